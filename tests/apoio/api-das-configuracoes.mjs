// Default answers of the stand-in API for the settings page, so it runs with
// no rules: a signed-in adult with nothing linked, no phone, no passkey,
// two-step verification off, a plain profile and no per-server profile,
// default privacy settings, no requests, purges, reports or sanctions.
// Tests replace any of them with rules.

const CONTA = {
  conta: "1", username: "ana", nome_de_exibicao: "Ana", avatar: null,
  email: "ana@exemplo.com", email_verificado: true, faixa_etaria: "adulto",
  pode_subir_foto: true, desde: "2025-03-10T12:00:00Z",
  perfil: {
    pronomes: null, sobre: null, status: null, cor_destaque: "girino", capa_cor: null, capa_imagem: null,
    visibilidade: { status: true, servidores_em_comum: false, desde: false },
  },
};

const PAINEL = {
  faixa: "adulto", servidores: [], contatos: [], denuncias: [], uso_hoje_minutos: 0,
  silencio_pelo_responsavel: false, protecoes: [],
};

const IDADE = {
  faixa: "adulto", precisa_verificar: false, meio: "documento_oficial",
  verificada_em: "2026-03-02T12:00:00Z", verificacao_por_cpf: true,
};

// What deleting the account does to each kind of data.
const AVISO_DE_EXCLUSAO = [
  { categoria: "mensagens_diretas", efeito: "eliminado", dias: 30, porque: "Só quem conversou tinha a chave.", fundamento: null },
  { categoria: "mensagens_em_servidor", efeito: "autor_anonimizado", dias: null, porque: "A conversa dos outros continua de pé.", fundamento: null },
  { categoria: "registro_de_conexao", efeito: "mantido_por_obrigacao_legal", dias: 180, porque: "A lei manda guardar.", fundamento: "Marco Civil da Internet, art. 15" },
];

const PADROES = new Map([
  ["GET /users/@me", CONTA],
  ["GET /me/phone", null],
  ["GET /me/passkeys", []],
  ["GET /auth/mfa", { ativo: false, codigos_restantes: 0 }],
  ["GET /devices", [{ id: "d1", nome: "Chromium no Linux", plataforma: "web", visto_em: new Date().toISOString(), sessoes: 1, atual: true }]],
  ["GET /me/age", IDADE],
  ["GET /me/panel", PAINEL],
  ["GET /me/links", []],
  ["GET /me/contact-approvals", []],
  ["GET /users/@me/guild-profiles", []],
  ["GET /users/@me/devices/push/list", []],
  ["GET /users/@me/chat-privacy", {
    aparecer_online: true, pode_compartilhar_atividade: false, compartilhar_atividade: false,
    confirmacao_de_leitura: true, mensagens_de_desconhecidos: "pedidos",
  }],
  ["GET /users/@me/requests", []],
  ["GET /users/@me/message-purges", []],
  ["GET /users/@me/deletion-notice", AVISO_DE_EXCLUSAO],
  ["GET /reports", []],
  ["GET /users/@me/sanctions", []],
]);

/** The default answer for `metodo caminho`, or undefined when this module has none. */
export function padraoDasConfiguracoes(metodo, caminho) {
  const chave = `${metodo} ${caminho}`;
  return PADROES.has(chave) ? { status: 200, corpo: PADROES.get(chave) } : undefined;
}
