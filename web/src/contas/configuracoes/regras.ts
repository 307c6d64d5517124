// Rules of the settings page that need no screen: the sections and their
// search, the masks of the summaries, the age-band labels and table, and the
// checks that run before any request.
import { FalhaDaApi, SemRede } from "@/fundacao/api";
import { CHAVES_DAS_SECOES, type ChaveDaSecao } from "@/fundacao/layout";
import {
  LIMITE_MAXIMO_DE_MINUTOS,
  LIMITE_MINIMO_DE_MINUTOS,
  PADROES_POR_FAIXA,
  type FaixaEtaria,
  type NomeDoIcone,
  type PadroesDaConta,
} from "@/fundacao/kit";

export type GrupoDaSecao = "Você" | "App" | "Escola";

export interface SecaoDasConfiguracoes {
  chave: ChaveDaSecao;
  nome: string;
  icone: NomeDoIcone;
  grupo: GrupoDaSecao;
}

const DADOS_DAS_SECOES: Record<ChaveDaSecao, Omit<SecaoDasConfiguracoes, "chave">> = {
  perfil: { nome: "Perfil", icone: "user", grupo: "Você" },
  conta: { nome: "Conta e segurança", icone: "key", grupo: "Você" },
  privacidade: { nome: "Privacidade", icone: "eye", grupo: "Você" },
  idade: { nome: "Verificação de idade", icone: "shield", grupo: "Você" },
  supervisao: { nome: "Supervisão parental", icone: "users", grupo: "Você" },
  mensagens: { nome: "Mensagens diretas", icone: "lock", grupo: "Você" },
  denuncias: { nome: "Minhas denúncias", icone: "flag", grupo: "Você" },
  voz: { nome: "Voz e vídeo", icone: "mic", grupo: "App" },
  notificacoes: { nome: "Notificações", icone: "bell", grupo: "App" },
  aparencia: { nome: "Aparência", icone: "sparkle", grupo: "App" },
  chamadas: { nome: "Chamadas e transmissões", icone: "desktop", grupo: "App" },
  educacional: { nome: "Conta educacional", icone: "book", grupo: "Escola" },
};

export const SECOES_DAS_CONFIGURACOES: readonly SecaoDasConfiguracoes[] = CHAVES_DAS_SECOES.map((chave) => ({
  chave,
  ...DADOS_DAS_SECOES[chave],
}));

export const GRUPOS_DAS_SECOES: readonly GrupoDaSecao[] = ["Você", "App", "Escola"];

/** Lower case without diacritics, for the section search. */
export function normalizarBusca(texto: string): string {
  return texto.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();
}

/** The sections whose name holds the trimmed query; all of them for an empty one. */
export function buscarSecoes(consulta: string): SecaoDasConfiguracoes[] {
  const procurado = normalizarBusca(consulta.trim());
  if (procurado === "") return [...SECOES_DAS_CONFIGURACOES];
  return SECOES_DAS_CONFIGURACOES.filter((s) => normalizarBusca(s.nome).includes(procurado));
}

/** Where the page goes for a `secao`, `de` and `editar`, by screen width. */
export type Vista =
  | { tipo: "secao"; secao: ChaveDaSecao }
  | { tipo: "editor" }
  | { tipo: "lista" };

export function vistaDasConfiguracoes(secao: ChaveDaSecao | null, editar: string | null, estreito: boolean): Vista {
  if (!estreito) return { tipo: "secao", secao: secao ?? "perfil" };
  if (secao === "perfil" && editar === "1") return { tipo: "editor" };
  if (secao === null || secao === "perfil") return { tipo: "lista" };
  return { tipo: "secao", secao };
}

// ---- masks of the summaries

// The kept characters come from the part before "@" only, so a short name
// never shows the "@" twice.

/** Compact list: first character, "••••@" and the domain. */
export function mascararEmailCurto(email: string | null | undefined): string {
  if (!email) return "—";
  const arroba = email.indexOf("@");
  if (arroba < 0) return email;
  return `${email.slice(0, Math.min(1, arroba))}••••@${email.slice(arroba + 1)}`;
}

/** Account summary: first two characters, "***@" and the domain. */
export function mascararEmailDoResumo(email: string | null | undefined): string {
  if (!email) return "—";
  const arroba = email.indexOf("@");
  if (arroba < 0) return "—";
  return `${email.slice(0, Math.min(2, arroba))}***@${email.slice(arroba + 1)}`;
}

export interface Telefone {
  final: string;
  encontravel: boolean;
}

/** "•••••-1234 · encontrável" or "… · oculto". */
export function resumoDoTelefone(telefone: Telefone): string {
  return `•••••-${telefone.final} · ${telefone.encontravel ? "encontrável" : "oculto"}`;
}

/** "{segredo}" in groups of four characters. */
export function agruparSegredo(segredo: string): string {
  return (segredo.match(/.{1,4}/g) ?? []).join(" ");
}

/** Only an authenticator address may become a link. */
export function linkDoAutenticador(uri: string | null | undefined): string | null {
  return typeof uri === "string" && uri.startsWith("otpauth:") ? uri : null;
}

export function resumoDasPasskeys(quantas: number, mfaAtivo: boolean): string {
  const chaves = quantas === 0 ? "Nenhuma passkey" : quantas === 1 ? "1 passkey" : `${quantas} passkeys`;
  return `${chaves} · ${mfaAtivo ? "app autenticador ativo" : "duas etapas desligada"}`;
}

export function resumoDaPasskeyCurto(quantas: number): string {
  if (quantas === 0) return "Nenhuma — entre sem senha criando uma";
  return quantas === 1 ? "Ativa · 1 chave" : `Ativa · ${quantas} chaves`;
}

// ---- age bands

export type Faixa = FaixaEtaria | "protegido";

/** A band as the service sends it; anything unknown (or null) is protected mode. */
export function lerFaixa(valor: unknown): Faixa {
  return valor === "de13a15" || valor === "de16a17" || valor === "adulto" ? valor : "protegido";
}

export const ROTULOS_DA_FAIXA: Record<Faixa, { idade: string; painel: string; resumo: string; lista: string }> = {
  de13a15: { idade: "13–15", painel: "13–15 anos", resumo: "Faixa 13 a 15", lista: "13 a 15 anos, verificada" },
  de16a17: { idade: "16–17", painel: "16–17 anos", resumo: "Faixa 16 a 17", lista: "16 a 17 anos, verificada" },
  adulto: { idade: "18+", painel: "18+", resumo: "Faixa 18+", lista: "18+ verificada" },
  protegido: { idade: "modo protegido", painel: "modo protegido", resumo: "Modo protegido", lista: "Modo protegido — ainda não verificada" },
};

/** The account summary's words for a band; a null band says it is not verified yet. */
export function rotuloDoResumo(valor: unknown): string {
  if (valor === null || valor === undefined) return "Ainda não verificada — a conta segue o modo mais protegido";
  return ROTULOS_DA_FAIXA[lerFaixa(valor)].resumo;
}

export const MEIOS_DE_VERIFICACAO: Record<string, string> = {
  autodeclarada: "autodeclaração",
  documento_oficial: "documento oficial",
  estimativa_facial: "estimativa facial",
  responsavel_verificado: "atestado do responsável",
  atestado_de_teste: "atestado de teste (ambiente de testes)",
};

export type Selo = "Permitido" | "Com responsável" | "Oculto";
export interface CelulaDaFaixa {
  selo: Selo;
  texto?: string;
}
export interface LinhaDaTabela {
  recurso: string;
  celulas: [CelulaDaFaixa, CelulaDaFaixa, CelulaDaFaixa];
}

const FAIXAS_DA_TABELA: readonly FaixaEtaria[] = ["de13a15", "de16a17", "adulto"];

function porRegra(permitido: boolean): CelulaDaFaixa {
  return { selo: permitido ? "Permitido" : "Com responsável" };
}

function celulasDe(f: (p: PadroesDaConta, faixa: FaixaEtaria) => CelulaDaFaixa, padroes: Record<FaixaEtaria, PadroesDaConta>) {
  return FAIXAS_DA_TABELA.map((faixa) => f(padroes[faixa], faixa)) as LinhaDaTabela["celulas"];
}

/** "O que cada faixa etária pode fazer", from the shared defaults. */
export function tabelaDasFaixas(padroes: Record<FaixaEtaria, PadroesDaConta> = PADROES_POR_FAIXA): LinhaDaTabela[] {
  return [
    { recurso: "Mensagens diretas de quem não é amigo", celulas: celulasDe((p) => porRegra(!p.dm_apenas_amigos), padroes) },
    { recurso: "Aparecer em busca e recomendação", celulas: celulasDe((p) => porRegra(p.perfil_descobrivel), padroes) },
    { recurso: "Câmera e tela com adulto desconhecido", celulas: celulasDe((p) => porRegra(p.camera_com_desconhecido), padroes) },
    { recurso: "Voz com adulto desconhecido", celulas: celulasDe((p) => porRegra(p.voz_com_desconhecido), padroes) },
    { recurso: "Entrar em servidor público sem convite", celulas: celulasDe((p) => porRegra(p.servidor_publico), padroes) },
    {
      recurso: "Canais classificados acima da faixa",
      celulas: celulasDe((_, faixa) => ({ selo: faixa === "adulto" ? "Permitido" : "Oculto" }), padroes),
    },
    {
      recurso: "Limite diário de uso",
      celulas: celulasDe((p) => p.limite_diario_minutos === null
        ? { selo: "Permitido", texto: "Sem limite" }
        : { selo: "Com responsável", texto: `${formatarHoras(p.limite_diario_minutos / 60)} h por dia` }, padroes),
    },
  ];
}

function formatarHoras(horas: number): string {
  return Number.isInteger(horas) ? String(horas) : horas.toLocaleString("pt-BR", { maximumFractionDigits: 1 });
}

// ---- checks before any request

export type Verificacao<T> = { ok: true; valor: T } | { ok: false; erro: string };

const ok = <T>(valor: T): Verificacao<T> => ({ ok: true, valor });
const erro = <T>(texto: string): Verificacao<T> => ({ ok: false, erro: texto });

export function verificarMinutos(texto: string): Verificacao<number> {
  const limpo = texto.trim();
  if (!/^\d{1,4}$/.test(limpo)) return erro("Informe os minutos, só com números.");
  const minutos = Number(limpo);
  if (minutos < LIMITE_MINIMO_DE_MINUTOS) return erro(`No mínimo ${LIMITE_MINIMO_DE_MINUTOS} minutos.`);
  if (minutos > LIMITE_MAXIMO_DE_MINUTOS) return erro(`No máximo ${LIMITE_MAXIMO_DE_MINUTOS} minutos (12 horas).`);
  return ok(minutos);
}

const HORARIO = /^([01]\d|2[0-3]):[0-5]\d$/;

export function verificarSilencio(inicio: string, fim: string): { inicio?: string; fim?: string } {
  const erros: { inicio?: string; fim?: string } = {};
  if (!HORARIO.test(inicio)) erros.inicio = "Use o formato 22:00.";
  if (!HORARIO.test(fim)) erros.fim = "Use o formato 07:00.";
  else if (inicio === fim) erros.fim = "O começo e o fim não podem ser o mesmo horário.";
  return erros;
}

export function verificarCodigoDoResponsavel(texto: string): Verificacao<string> {
  const digitos = texto.replace(/[\s-]/g, "");
  return /^\d{6,20}$/.test(digitos) ? ok(digitos) : erro("Confira o código: são só números.");
}

export function verificarNascimento(texto: string): Verificacao<string> {
  return /^\d{4}-\d{2}-\d{2}$/.test(texto) ? ok(texto) : erro("Informe a data de nascimento.");
}

export function verificarCodigoSms(texto: string): Verificacao<string> {
  const limpo = texto.trim();
  return /^\d{4,10}$/.test(limpo) ? ok(limpo) : erro("Digite o código que chegou por SMS.");
}

export const TAMANHO_DO_CAMPO_DO_AUTENTICADOR = 9;

export function verificarCodigoDoAutenticador(texto: string): Verificacao<number> {
  const digitos = texto.replace(/[\s-]/g, "");
  return /^\d{6}$/.test(digitos) ? ok(Number(digitos)) : erro("O código tem 6 dígitos.");
}

export interface TrocaDeSenha {
  atual: string;
  nova: string;
  repetir: string;
  codigo: string;
}
export type ErrosDaTroca = Partial<Record<keyof TrocaDeSenha, string>>;

/**
 * The local checks of the password change; `erroDaSenha` is the field
 * validator's word on the new password. With two-step on, the code is needed.
 */
export function verificarTrocaDeSenha(
  dados: TrocaDeSenha,
  mfaAtivo: boolean,
  erroDaSenha: string | undefined,
): { erros: ErrosDaTroca; corpo: { atual: string; nova: string; codigo?: number } | null } {
  const erros: ErrosDaTroca = {};
  if (dados.atual.length < 1) erros.atual = "Informe a senha atual.";
  if (erroDaSenha) erros.nova = erroDaSenha;
  if (dados.repetir !== dados.nova) erros.repetir = "As duas senhas não são iguais.";
  const codigo = dados.codigo.replace(/[\s-]/g, "");
  if (codigo !== "" && !/^\d{6}$/.test(codigo)) erros.codigo = "O código tem 6 dígitos.";
  else if (codigo === "" && mfaAtivo) erros.codigo = "Informe o código do app autenticador.";
  if (Object.keys(erros).length > 0) return { erros, corpo: null };
  return { erros, corpo: { atual: dados.atual, nova: dados.nova, ...(mfaAtivo ? { codigo: Number(codigo) } : {}) } };
}

export const TAMANHO_DO_NOME_DA_PASSKEY = 64;

export function nomeDaPasskey(texto: string): string {
  const nome = texto.trim().slice(0, TAMANHO_DO_NOME_DA_PASSKEY);
  return nome === "" ? "Passkey" : nome;
}

/** A released protection lasts 364 days. */
export function expiracaoDoConsentimento(agora: number = Date.now()): string {
  return new Date(agora + 364 * 86_400_000).toISOString();
}

// ---- dates

/** A date as the page shows it (day/month/year); an unreadable one as it came. */
export function formatarData(iso: string | null | undefined): string {
  if (!iso) return "";
  const data = /^\d{4}-\d{2}-\d{2}$/.test(iso) ? new Date(`${iso}T12:00:00Z`) : new Date(iso);
  if (Number.isNaN(data.getTime())) return iso;
  return data.toLocaleDateString("pt-BR", /^\d{4}-\d{2}-\d{2}$/.test(iso) ? { timeZone: "UTC" } : undefined);
}

const PASSOS_DO_TEMPO: [Intl.RelativeTimeFormatUnit, number][] = [
  ["year", 31_536_000], ["month", 2_592_000], ["week", 604_800], ["day", 86_400], ["hour", 3_600], ["minute", 60],
];

/** "há 3 dias", "ontem", "agora". */
export function tempoRelativo(iso: string | null | undefined, agora: number = Date.now()): string {
  const instante = iso ? new Date(iso).getTime() : NaN;
  if (Number.isNaN(instante)) return iso ?? "";
  const segundos = Math.round((instante - agora) / 1000);
  const formato = new Intl.RelativeTimeFormat("pt-BR", { numeric: "auto" });
  for (const [unidade, tamanho] of PASSOS_DO_TEMPO) {
    if (Math.abs(segundos) >= tamanho) return formato.format(Math.trunc(segundos / tamanho), unidade);
  }
  return formato.format(0, "second");
}

// ---- words of failed calls

/** The phone block's words: sending the number, or confirming the code. */
export function palavrasDoTelefone(erro: unknown, passo: "enviar" | "confirmar"): string {
  if (erro instanceof FalhaDaApi && erro.status === 429) return "Muitos pedidos de código. Tente de novo mais tarde.";
  if (erro instanceof FalhaDaApi && erro.codigo === "UNAVAILABLE") return "O envio de SMS está indisponível agora.";
  return passo === "enviar"
    ? "Não consegui enviar o código. Confira o número."
    : "O código não confere, ou o número já está em outra conta.";
}

const NAO_CONCLUI = "Não consegui concluir agora. Tente de novo em instantes.";

/** Two-step dialogs: a refusal (status under 500) is the user's input; anything else is ours. */
export function palavrasDoMfa(erro: unknown, dialogo: "ligar" | "desligar"): string {
  if (erro instanceof FalhaDaApi && erro.status < 500) {
    return dialogo === "ligar"
      ? "O código não confere. Confira se o relógio do celular está certo e use o código seguinte."
      : "A senha ou o código não conferem.";
  }
  return NAO_CONCLUI;
}

export function palavrasDaTrocaDeSenha(erro: unknown): string {
  if (erro instanceof SemRede) return "Sem conexão com o servidor. Tente de novo.";
  if (erro instanceof FalhaDaApi) {
    switch (erro.codigo) {
      case "UNAUTHORIZED": return "A senha atual ou o código não conferem.";
      case "MFA_REQUIRED": return "Informe o código do seu aplicativo autenticador.";
      case "RATE_LIMITED":
        return erro.tentarEm !== null
          ? `Tentativas demais. Tente de novo em ${erro.tentarEm} s.`
          : "Tentativas demais. Espere um pouco e tente de novo.";
      case "INVALID_PAYLOAD": return "A senha nova precisa de pelo menos 12 caracteres.";
    }
  }
  return "Não consegui trocar a senha agora. Tente de novo em instantes.";
}

// ---- supervision

export const TITULOS_DAS_PROTECOES: Record<string, { titulo: string; descricao: string }> = {
  camera_com_desconhecido: {
    titulo: "Transmitir tela ou câmera com adulto desconhecido",
    descricao: "Desligado por padrão. Com contatos conhecidos, continua possível.",
  },
  voz_com_desconhecido: { titulo: "Voz com adulto desconhecido", descricao: "Desligado: chamadas de voz só com quem já é contato." },
  dm_apenas_amigos: { titulo: "Mensagem direta de quem não é amigo", descricao: "Desligado: só amigos conseguem mandar mensagem direta." },
  servidor_publico: { titulo: "Entrar em servidor público sem convite", descricao: "Desligado: só entra em servidor por convite." },
  perfil_descobrivel: { titulo: "Aparecer na busca pública", descricao: "Desligado: o perfil fica invisível para desconhecidos." },
  limite_diario_minutos: { titulo: "Uso sem limite diário", descricao: "Desligado: vale o limite diário da faixa etária." },
};

/** Title and description of a protection's switch; a note follows the description after a blank. */
export function textosDaProtecao(nome: string, nota: string | null): { titulo: string; descricao: string } {
  const conhecida = TITULOS_DAS_PROTECOES[nome];
  const descricao = [conhecida?.descricao ?? "", nota ?? ""].filter((t) => t !== "").join(" ");
  return { titulo: conhecida?.titulo ?? nome, descricao };
}

export interface ProtecaoDoPainel {
  quem_altera: string;
  escopo: string | null;
}

/** Why a protection's switch is locked, or null when the viewer may change it. */
export function bloqueioDaProtecao(protecao: ProtecaoDoPainel, quemVe: "responsavel" | "proprio"): string | null {
  if (quemVe === "responsavel") {
    if (protecao.quem_altera === "responsavel" && protecao.escopo) return null;
    return protecao.quem_altera === "proprio" ? "Nesta faixa, a própria conta decide." : "Ninguém altera nesta faixa.";
  }
  if (protecao.quem_altera === "responsavel") return "Só seu responsável altera.";
  if (protecao.quem_altera === "proprio") return "Ainda não dá para alterar por aqui.";
  return "Ninguém altera nesta faixa.";
}

export const CATEGORIAS_DE_DENUNCIA: Record<string, string> = {
  aliciamento: "Aliciamento de criança ou adolescente",
  ameaca: "Ameaça",
  assedio: "Assédio",
  odio: "Discurso de ódio",
  risco_de_vida: "Risco de vida",
  spam: "Spam",
  abuso_infantil: "Abuso sexual infantil",
  conteudo_adulto: "Conteúdo adulto fora do lugar",
  intimo_nao_consentido: "Imagem íntima divulgada sem consentimento",
  outro: "Outro",
};

export function rotuloDaCategoria(categoria: string): string {
  return CATEGORIAS_DE_DENUNCIA[categoria] ?? categoria;
}

/** The minor view's words when no guardian is linked yet. */
export function semResponsavel(faixa: Faixa): string {
  return "Nenhum responsável vinculado ainda." +
    (faixa === "de16a17" ? " Na sua faixa, o vínculo é opcional." : " Na sua faixa, o vínculo é obrigatório para liberar recursos.");
}
