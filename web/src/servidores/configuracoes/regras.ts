// The server settings page's decisions, kept apart from React so each is
// tested by a table: sections, counts, role moves, the per-role mask queue,
// AutoMod terms, audit sentences and the audit CSV.
import { escreverMascara, lerMascara } from "../permissoes";
import { nomeDoMembro, type Membro, type Papel } from "../tipos";

export const SECOES_DO_SERVIDOR = [
  { chave: "visao", rotulo: "Visão geral" },
  { chave: "membros", rotulo: "Membros" },
  { chave: "convites", rotulo: "Convites" },
  { chave: "banimentos", rotulo: "Banimentos" },
  { chave: "integracoes", rotulo: "Integrações" },
  { chave: "cargos", rotulo: "Cargos e permissões" },
  { chave: "automod", rotulo: "AutoMod" },
  { chave: "registro", rotulo: "Registro de auditoria" },
] as const;

export type ChaveDaSecaoDoServidor = (typeof SECOES_DO_SERVIDOR)[number]["chave"];

/** The asked section, or null when absent or not one of the eight. */
export function lerSecaoDoServidor(bruta: string | null | undefined): ChaveDaSecaoDoServidor | null {
  return SECOES_DO_SERVIDOR.some((s) => s.chave === bruta) ? (bruta as ChaveDaSecaoDoServidor) : null;
}

export function enderecoDaSecaoDoServidor(servidor: string, secao: ChaveDaSecaoDoServidor): string {
  return `/servidor?${new URLSearchParams({ id: servidor, secao }).toString()}`;
}

/** First letters of the first two words, upper case. */
export function iniciaisDoServidor(nome: string): string {
  return nome.trim().split(/\s+/).filter(Boolean).slice(0, 2)
    .map((p) => [...p][0] ?? "").join("").toLocaleUpperCase("pt-BR");
}

/** "12+ membros com esse nome. Clique em…" */
export function textoDosMembros(carregados: number, haMais: boolean, buscando: boolean): string {
  const palavra = carregados === 1 && !haMais ? "membro" : "membros";
  return `${carregados}${haMais ? "+" : ""} ${palavra}${buscando ? " com esse nome" : ""}`
    + ". Clique em alguém para ver o perfil, mudar cargos, expulsar ou banir.";
}

/** "07/01/2027 18:30" */
export function dataEHora(iso: string | null | undefined): string {
  const t = iso ? Date.parse(iso) : NaN;
  if (!Number.isFinite(t)) return "";
  const d = new Date(t);
  return `${d.toLocaleDateString("pt-BR")} ${d.toLocaleTimeString("pt-BR", { hour: "2-digit", minute: "2-digit" })}`;
}

// Roles.

/** Highest first, as the editor lists them. */
export function papeisOrdenados(papeis: readonly Papel[]): Papel[] {
  return [...papeis].sort((a, b) => b.posicao - a.posicao);
}

export interface PassoDaTroca {
  papel: string;
  posicao: number;
  /** Where the role was, to put it back when the move fails halfway. */
  antes: number;
}

/**
 * Swapping neighbours U (upper) and L (lower): L takes U's position (one more
 * when both are equal), U takes L's old one. L's change goes first.
 */
export function trocaDePosicoes(acima: Papel, abaixo: Papel): [PassoDaTroca, PassoDaTroca] {
  const subir = acima.posicao === abaixo.posicao ? acima.posicao + 1 : acima.posicao;
  return [
    { papel: abaixo.id, posicao: subir, antes: abaixo.posicao },
    { papel: acima.id, posicao: abaixo.posicao, antes: acima.posicao },
  ];
}

/**
 * Sends a move one PATCH after the other; when the second fails the first is
 * put back, so a failure never leaves half a move. Rethrows the failure.
 */
export async function moverPapel(
  passos: readonly [PassoDaTroca, PassoDaTroca],
  enviar: (papel: string, posicao: number) => Promise<unknown>,
): Promise<void> {
  const [primeiro, segundo] = passos;
  await enviar(primeiro.papel, primeiro.posicao);
  try {
    await enviar(segundo.papel, segundo.posicao);
  } catch (erro) {
    await enviar(primeiro.papel, primeiro.antes).catch(() => undefined);
    throw erro;
  }
}

/**
 * The masks being sent, per role. Each toggle starts from the latest wanted
 * mask (not the stored one), and a role's PATCHes go one after another, so two
 * quick toggles never erase each other. Once a role's last PATCH has settled
 * and `aoAssentar` (the roles' refetch) is done, the stored mask rules again.
 */
export class FilaDeMascaras {
  private readonly pendentes = new Map<string, bigint>();
  private readonly cadeias = new Map<string, Promise<void>>();

  constructor(
    private readonly enviar: (papel: string, mascara: string) => Promise<unknown>,
    private readonly aoFalhar: (erro: unknown) => void,
    private readonly aoAssentar: (papel: string) => Promise<unknown>,
    private readonly aoMudar: () => void = () => {},
  ) {}

  /** The mask to show: the latest wanted one, else the stored one. */
  mascara(papel: string, guardada: string): bigint {
    return this.pendentes.get(papel) ?? lerMascara(guardada);
  }

  mudar(papel: string, guardada: string, bits: bigint, ligar: boolean): void {
    const base = this.mascara(papel, guardada);
    const nova = ligar ? base | bits : base & ~bits;
    this.pendentes.set(papel, nova);
    this.aoMudar();
    const anterior = this.cadeias.get(papel) ?? Promise.resolve();
    const esta: Promise<void> = anterior
      .then(() => this.enviar(papel, escreverMascara(nova)))
      .then(() => undefined, (erro: unknown) => this.aoFalhar(erro))
      .then(async () => {
        if (this.cadeias.get(papel) !== esta) return;
        await this.aoAssentar(papel).catch(() => undefined);
        if (this.cadeias.get(papel) !== esta) return;
        this.cadeias.delete(papel);
        this.pendentes.delete(papel);
        this.aoMudar();
      });
    this.cadeias.set(papel, esta);
  }

  /** Resolves once every role's queue is empty. */
  async assentada(): Promise<void> {
    while (this.cadeias.size > 0) await Promise.all([...this.cadeias.values()]);
  }
}

export interface CorDoCargo {
  nome: string;
  cor: number | null;
}

export const CORES_DOS_CARGOS: readonly CorDoCargo[] = [
  { nome: "Sem cor", cor: null },
  { nome: "Girino", cor: 0x2fb46e },
  { nome: "Girino claro", cor: 0x52d18b },
  { nome: "Âmbar", cor: 0xf5b841 },
  { nome: "Âmbar escuro", cor: 0xe39a1e },
  { nome: "Bochecha", cor: 0xff9ba8 },
  { nome: "Alerta", cor: 0xf06a6a },
  { nome: "Céu", cor: 0x6bb8f2 },
  { nome: "Céu claro", cor: 0x7cc4f5 },
  { nome: "Lagoa", cor: 0x7e9488 },
];

export function hexDaCor(cor: number | null): string | null {
  return cor !== null && cor > 0 ? `#${cor.toString(16).padStart(6, "0")}` : null;
}

// AutoMod.

export const MAXIMO_DE_TERMOS = 100;

/** One term per line, trimmed, blank lines dropped. */
export function termosDoTexto(texto: string): string[] {
  return texto.split(/\r?\n/).map((t) => t.trim()).filter((t) => t !== "");
}

/** The terms' refusal, or null. Lengths count code points. */
export function falhaDosTermos(termos: readonly string[]): string | null {
  if (termos.length > MAXIMO_DE_TERMOS) return "No máximo 100 termos.";
  if (termos.some((t) => [...t].length < 2 || [...t].length > 40)) return "Cada termo tem de 2 a 40 caracteres.";
  return null;
}

// The audit log.

export interface EntradaDeAuditoria {
  id: string;
  acao: string;
  ator: string | null;
  nome_do_ator?: string | null;
  alvo: string | null;
  nome_do_alvo?: string | null;
  detalhe?: Record<string, unknown> | null;
  motivo: string | null;
  em: string;
}

export interface AppConhecido {
  id: string;
  nome: string;
  bot?: string | null;
}

export interface Conhecidos {
  membros: readonly Membro[];
  apps: readonly AppConhecido[];
}

function nomeDaConta(conta: string, conhecidos: Conhecidos): string | null {
  const membro = conhecidos.membros.find((m) => m.conta === conta);
  if (membro) return nomeDoMembro(membro);
  return conhecidos.apps.find((a) => a.bot === conta)?.nome ?? null;
}

export function nomeDoAtor(e: EntradaDeAuditoria, conhecidos: Conhecidos): string {
  if (e.ator === null) return "Sistema";
  return e.nome_do_ator || nomeDaConta(e.ator, conhecidos) || "alguém que saiu";
}

export function nomeDoAlvo(e: EntradaDeAuditoria, conhecidos: Conhecidos): string {
  if (e.alvo === null) return "alguém";
  return e.nome_do_alvo || nomeDaConta(e.alvo, conhecidos) || "alguém que saiu";
}

function nomeDoApp(e: EntradaDeAuditoria, conhecidos: Conhecidos, semAlvo = "um app"): string {
  if (e.alvo === null) return semAlvo;
  return conhecidos.apps.find((a) => a.id === e.alvo || a.bot === e.alvo)?.nome ?? "um app";
}

const FRASES_COM_ALVO: Record<string, (alvo: string) => string> = {
  "guild.ownership_transferred": (a) => `transferiu a propriedade do servidor para ${a}`,
  "member.role_added": (a) => `deu um cargo a ${a}`,
  "member.role_removed": (a) => `tirou um cargo de ${a}`,
  "member.kicked": (a) => `expulsou ${a}`,
  "member.banned": (a) => `baniu ${a}`,
  "member.timeout": (a) => `pôs ${a} de castigo`,
  "member.timeout_removed": (a) => `tirou o castigo de ${a}`,
  "member.nickname_changed": (a) => `mudou o apelido de ${a}`,
  "voice.server_muted": (a) => `silenciou ${a} na voz`,
  "voice.server_unmuted": (a) => `devolveu a voz a ${a}`,
  "voice.server_deafened": (a) => `ensurdeceu ${a} na voz`,
  "voice.server_undeafened": (a) => `devolveu o som a ${a}`,
  "voice.disconnected": (a) => `desconectou ${a} da voz`,
  "voice.moved": (a) => `moveu ${a} para outro canal de voz`,
  "stage.speaker_added": (a) => `pôs ${a} no palco`,
  "stage.speaker_removed": (a) => `tirou ${a} do palco`,
};

const FRASES_FIXAS: Record<string, string> = {
  "guild.automod_changed": "mudou as regras do AutoMod",
  "guild.verification_raised": "exigiu verificação para entrar, por entrada em massa",
  "invite.revoked": "revogou um convite",
  "message.deleted": "apagou uma mensagem de outra pessoa",
  "stage.opened": "abriu um palco",
  "stage.closed": "encerrou um palco",
  "stage_event.created": "criou um evento",
  "stage_event.cancelled": "cancelou um evento",
};

/** The action's sentence; an unknown action reads as its code. */
export function fraseDaAcao(e: EntradaDeAuditoria, conhecidos: Conhecidos): string {
  const detalhe = e.detalhe ?? {};
  const fixa = FRASES_FIXAS[e.acao];
  if (fixa) return fixa;
  const comAlvo = FRASES_COM_ALVO[e.acao];
  if (comAlvo) return comAlvo(nomeDoAlvo(e, conhecidos));
  switch (e.acao) {
    case "guild.icon_changed":
      return detalhe.depois === null || detalhe.depois === undefined ? "removeu o ícone do servidor" : "mudou o ícone do servidor";
    case "app.installed": return `instalou ${nomeDoApp(e, conhecidos)}`;
    case "app.removed": return `removeu ${nomeDoApp(e, conhecidos)}`;
    case "app.scopes_changed": return `mudou as permissões de ${nomeDoApp(e, conhecidos)}`;
    case "app.channels_changed": return `mudou em quais canais ${nomeDoApp(e, conhecidos, "o app")} fica ativo`;
    case "app.command_answered": {
      const comando = typeof detalhe.comando === "string" ? detalhe.comando : "comando";
      const por = typeof detalhe.instalado_por === "string" ? ` · instalado por ${detalhe.instalado_por}` : "";
      return `respondeu a /${comando}${por}`;
    }
    case "forum.post_resolved":
      return detalhe.resolvido === true ? "marcou uma postagem do fórum como resolvida" : "reabriu uma postagem do fórum";
    default: return e.acao;
  }
}

/** A CSV cell: quoted, inner quotes doubled, a formula-looking start defused with an apostrophe. */
export function celulaDoCsv(valor: string): string {
  const seguro = /^[=+\-@\t\r]/.test(valor) ? `'${valor}` : valor;
  return `"${seguro.replace(/"/g, '""')}"`;
}

/** The audit export: a byte-order mark, then ";"-separated lines joined by CR LF. */
export function csvDoRegistro(entradas: readonly EntradaDeAuditoria[], conhecidos: Conhecidos): string {
  const linhas = [
    ["Quando", "Autor", "Ação", "Motivo", "Código"],
    ...entradas.map((e) => [dataEHora(e.em), nomeDoAtor(e, conhecidos), fraseDaAcao(e, conhecidos), e.motivo ?? "", e.acao]),
  ];
  return "\uFEFF" + linhas.map((l) => l.map(celulaDoCsv).join(";")).join("\r\n");
}

export const LIMITE_DA_EXPORTACAO = 10_000;
