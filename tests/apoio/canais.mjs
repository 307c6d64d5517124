// The servers page's stand-in answers: two servers, their channels, members,
// roles, unreads and voice rooms, as rules for api-de-teste.mjs. The signed-in
// account is "1" (the stand-in's default session).
//
//   api.roteiro([...minhasRegras, ...regrasDosCanais({ gerente: true })]);
//
// `gerente` grants MANAGE_CHANNELS, MANAGE_ROLES and MANAGE_GUILD in server 100,
// `moderador` MANAGE_MESSAGES, MODERATE_MEMBERS and MOVE_MEMBERS; `escolar` makes it a school
// server whose class "7º A" holds the channel "duvidas".

export const BREJO = "100";
export const LAGOA = "200";
export const EVERYONE_DO_BREJO = "101";

export const CANAIS_DO_BREJO = [
  { id: "10", nome: "geral", tipo: "texto", posicao: 0, categoria: null, topico: "Conversa de todo dia", classificacao: 0 },
  { id: "20", nome: "Estudos", tipo: "categoria", posicao: 1, categoria: null },
  { id: "21", nome: "duvidas", tipo: "texto", posicao: 2, categoria: "20", classificacao: 0 },
  { id: "22", nome: "Sala de estudo", tipo: "voz", posicao: 3, categoria: "20", classificacao: 0 },
  { id: "30", nome: "Avisos", tipo: "categoria", posicao: 4, categoria: null },
  { id: "31", nome: "mural", tipo: "anuncio", posicao: 5, categoria: "30", classificacao: 0, privado: true },
];

const CANAIS_DA_LAGOA = [
  { id: "50", nome: "boas-vindas", tipo: "texto", posicao: 0, categoria: null, classificacao: 0 },
  { id: "51", nome: "off-topic", tipo: "texto", posicao: 1, categoria: null, classificacao: 0 },
];

const membro = (conta, nome, extra = {}) => ({
  conta, username: nome.toLowerCase(), nome_de_exibicao: nome, apelido: null, avatar: null, papeis: [], presenca: "online", ...extra,
});

export const MEMBROS_DO_BREJO = [
  membro("1", "Sapo", { papeis: ["102"] }),
  membro("2", "Rã", { dono: true }),
  membro("3", "Girino", { papeis: ["103"] }),
  membro("4", "Perereca"),
  membro("5", "Robozinho", { bot: true, presenca: null }),
  membro("6", "Cobra", { presenca: null }),
];

const PAPEIS_DO_BREJO = [
  { id: EVERYONE_DO_BREJO, nome: "@everyone", cor: null, posicao: 0, permissoes: "3" },
  { id: "102", nome: "Moderação", cor: 0x2fb46e, posicao: 3, permissoes: "256" },
  { id: "103", nome: "Monitoria", cor: null, posicao: 1, permissoes: "0" },
];

const perfil = (m) => ({
  conta: m.conta, avatar: null, apelido: m.apelido, nome_de_exibicao: m.nome_de_exibicao, username: m.username,
  pronomes: "ele/dele", sobre: null, cor_destaque: "girino", capa_cor: null, capa_imagem: null, dono: Boolean(m.dono),
  status: null, desde: "2026-03-01T00:00:00Z", entrou_em: "2026-05-10T00:00:00Z", servidores_em_comum: 2,
});

export function regrasDosCanais({ gerente = false, moderador = false, escolar = false, sobreposicoes = [] } = {}) {
  const efetiva = String((gerente ? 256 + 512 + 4096 : 0) + (moderador ? 4 + 16384 + 262144 : 0) + 3);
  return [
    { metodo: "GET", caminho: "/users/@me/guilds", status: 200, corpo: [
      { id: BREJO, nome: "Brejo", icone: null, sou_dono: false },
      { id: LAGOA, nome: "Lagoa Azul", icone: `foto:${"ab".repeat(32)}.png`, sou_dono: false },
    ] },
    { metodo: "GET", caminho: `/guilds/${BREJO}/turmas`, status: 200, corpo: escolar
      ? { escolar: true, instituicao: false, turmas: [{ id: "900", nome: "7º A", canais: ["21"], canal_de_texto: "21", canal_de_aula: null }] }
      : { escolar: false, instituicao: false, turmas: [] } },
    { metodo: "POST", caminho: `/guilds/${BREJO}/turmas`, status: 201, corpo: { id: "901" } },
    { metodo: "POST", prefixo: "/channels/22/voice/members/", status: 204 },
    { metodo: "GET", caminho: "/channels/10/pins", status: 200, corpo: [
      { mensagem: "700", conteudo: "Leiam as regras antes de postar", autor: "2", por: "1", em: "2026-06-01T12:00:00Z" },
      { mensagem: "701", conteudo: null, autor: null, por: "2", em: "2026-06-02T12:00:00Z" },
    ] },
    { metodo: "DELETE", prefixo: "/channels/10/pins/", status: 204 },
    { metodo: "GET", caminho: "/channels/10/threads", status: 200, corpo: [{ id: "800", nome: "Provas de junho", criada_em: "2026-06-03T12:00:00Z" }] },
    { metodo: "GET", caminho: `/guilds/${BREJO}/channels`, status: 200, corpo: CANAIS_DO_BREJO },
    { metodo: "GET", caminho: `/guilds/${LAGOA}/channels`, status: 200, corpo: CANAIS_DA_LAGOA },
    { metodo: "GET", caminho: `/guilds/${BREJO}/unreads`, status: 200, corpo: [{ canal: "21", tem_novidade: true, lido: null }] },
    { metodo: "GET", caminho: `/guilds/${LAGOA}/unreads`, status: 200, corpo: [] },
    { metodo: "GET", caminho: `/guilds/${BREJO}/voice`, status: 200, corpo: [
      { canal: "22", guild: BREJO, origem: "x", versao: 1, participantes: [{ conta: "3", mudo: true }, { conta: "4", falando: true }] },
    ] },
    { metodo: "GET", caminho: `/guilds/${LAGOA}/voice`, status: 200, corpo: [] },
    { metodo: "GET", caminho: `/guilds/${BREJO}/members`, status: 200, corpo: MEMBROS_DO_BREJO },
    { metodo: "GET", caminho: `/guilds/${LAGOA}/members`, status: 200, corpo: [membro("1", "Sapo")] },
    { metodo: "GET", caminho: `/guilds/${BREJO}/roles`, status: 200, corpo: PAPEIS_DO_BREJO },
    { metodo: "GET", caminho: `/guilds/${LAGOA}/roles`, status: 200, corpo: [] },
    { metodo: "GET", prefixo: `/guilds/${BREJO}/members/1/permissions`, status: 200, corpo: { efetiva, passos: [] } },
    { metodo: "GET", prefixo: `/guilds/${LAGOA}/members/1/permissions`, status: 200, corpo: { efetiva: "3", passos: [] } },
    ...MEMBROS_DO_BREJO.map((m) => ({ metodo: "GET", caminho: `/guilds/${BREJO}/members/${m.conta}/profile`, status: 200, corpo: perfil(m) })),
    { metodo: "GET", prefixo: `/guilds/${BREJO}/channels/`, status: 200, corpo: sobreposicoes },
    { metodo: "PATCH", caminho: `/guilds/${BREJO}/channels`, status: 204 },
    { metodo: "PUT", prefixo: `/guilds/${BREJO}/channels/`, status: 204 },
    { metodo: "DELETE", prefixo: `/guilds/${BREJO}/channels/`, status: 204 },
    { metodo: "GET", prefixo: "/users/@me/notes/", status: 200, corpo: { texto: "" } },
    { metodo: "GET", prefixo: "/users/@me/notification-settings", status: 200, corpo: { preferencia: "so_mencoes", silenciado_ate: null } },
    { metodo: "GET", caminho: "/mentions", status: 200, corpo: [] },
    { metodo: "GET", caminho: "/users/@me", status: 200, corpo: { conta: "1", username: "sapo", nome_de_exibicao: "Sapo", avatar: null, faixa_etaria: "de16a17" } },
  ];
}
