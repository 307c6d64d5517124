// What a conversation shows of its local rows: actions applied, compact runs,
// the list's badge and preview, and the rules of attachments put in or taken out.
import { instanteDoId, TAMANHO_MAXIMO_DO_ANEXO, ARQUIVOS_POR_MENSAGEM } from "@/fundacao/kit";
import { eAcao, lerPrefixado, PREFIXO_ACAO, previaDaMensagem, type MensagemLocal } from "./formatos";
import { idDoServidor } from "./ordem";

export interface MensagemMostrada extends MensagemLocal {
  editada?: string;
  apagada?: true;
  /** Emoji → accounts, in the order the emoji first came. */
  reacoes: Map<string, Set<string>>;
}

/**
 * Edits, deletions and reactions are messages of their own, applied when
 * shown. Rights follow each row's `autor`, which the engine took from the
 * sender it verified, never from a field the server wrote.
 */
export function aplicarAcoes(linhas: MensagemLocal[]): MensagemMostrada[] {
  const acao = (l: MensagemLocal) => !l.aviso && lerPrefixado(l.texto, PREFIXO_ACAO) !== null;
  const mostradas = new Map<string, MensagemMostrada>();
  for (const l of linhas) if (!acao(l)) mostradas.set(l.id, { ...l, reacoes: new Map() });
  for (const l of linhas) {
    if (!acao(l) || !eAcao(l.texto)) continue;
    const a = lerPrefixado(l.texto, PREFIXO_ACAO)!;
    const alvo = mostradas.get(a.alvo as string);
    if (!alvo || alvo.aviso) continue;
    if (a.tipo === "editar" && l.autor === alvo.autor) alvo.editada = a.texto as string;
    else if (a.tipo === "apagar" && l.autor === alvo.autor) alvo.apagada = true;
    else if (a.tipo === "reagir") {
      const emoji = a.emoji as string;
      const contas = alvo.reacoes.get(emoji) ?? new Set<string>();
      if (a.sim) contas.add(l.autor);
      else contas.delete(l.autor);
      if (contas.size > 0) alvo.reacoes.set(emoji, contas);
      else alvo.reacoes.delete(emoji);
    }
  }
  const saida = [...mostradas.values()];
  for (const m of saida) if (m.apagada) m.reacoes.clear();
  return saida;
}

/** Creation time of a row; a local id "N.k" is dated by N. */
export function instanteDaLinha(id: string): number {
  try {
    return instanteDoId(idDoServidor(id));
  } catch {
    return 0;
  }
}

export const JANELA_COMPACTA_MS = 5 * 60_000;

/** A message right after another by the same author, within 5 minutes, is drawn without its header. */
export function eCompacta(anterior: MensagemLocal | undefined, atual: MensagemLocal): boolean {
  if (!anterior || anterior.aviso || atual.aviso || anterior.autor !== atual.autor) return false;
  return instanteDaLinha(atual.id) - instanteDaLinha(anterior.id) < JANELA_COMPACTA_MS;
}

export function selo(naoLidas: number): string | null {
  if (!(naoLidas > 0)) return null;
  return naoLidas > 99 ? "99+" : String(naoLidas);
}

/** The list's line of a conversation: its last message after the actions, or null when it has none. */
export function previaDaConversa(linhas: MensagemLocal[]): string | null {
  const mostradas = aplicarAcoes(linhas).filter((m) => !m.aviso);
  const ultima = mostradas[mostradas.length - 1];
  if (!ultima) return null;
  if (ultima.apagada) return "Mensagem apagada";
  return ultima.editada ?? previaDaMensagem(ultima.texto);
}

export function nomeDaConversa(com: { nome: string }[]): string {
  return com.length === 0 ? "Conversa" : com.map((p) => p.nome).join(", ");
}

/** Only a decimal id opens a conversation; anything else in the address opens none. */
export function dmDaConsulta(valor: string | null | undefined): string | null {
  return valor && /^[0-9]+$/.test(valor) ? valor : null;
}

const numero = new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 1 });

export function tamanhoLegivel(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${Math.round(bytes / 1024)} KB`;
  return `${numero.format(Math.round((bytes / (1024 * 1024)) * 10) / 10)} MB`;
}

/** The files of one pick or drop: the first 10, or the refusal of the first one past 25 MB. */
export function escolherArquivos<T extends { name: string; size: number }>(
  arquivos: readonly T[],
): { arquivos: T[] } | { erro: string } {
  const primeiros = arquivos.slice(0, ARQUIVOS_POR_MENSAGEM);
  const grande = primeiros.find((a) => a.size > TAMANHO_MAXIMO_DO_ANEXO);
  return grande ? { erro: `“${grande.name}” passa de 25 MB.` } : { arquivos: primeiros };
}

export type FalhaDeAnexo =
  | { etapa: "decifrar" }
  | { etapa: "salvar" }
  | { etapa: "buscar"; status: number | null };

export function textoDaFalhaDeAnexo(falha: FalhaDeAnexo, nome: string): string {
  if (falha.etapa === "decifrar") {
    return `Não consegui abrir “${nome}”: o arquivo cifrado não confere neste aparelho. Peça para enviarem de novo.`;
  }
  if (falha.etapa === "salvar") {
    return `Não consegui salvar “${nome}” no aparelho. Confira se há espaço livre e tente de novo.`;
  }
  const s = falha.status ?? 0;
  if (s === 401) return "A sua sessão expirou. Entre de novo para baixar o arquivo.";
  if (s === 403 || s === 404) return `“${nome}” não está mais disponível para você: ele foi apagado ou você perdeu o acesso.`;
  if (s === 429) return "Muitos downloads em pouco tempo. Espere um instante e tente de novo.";
  if (s >= 500) return `O servidor não entregou “${nome}” agora. Tente de novo em alguns minutos.`;
  return `Não consegui baixar “${nome}”. Confira a conexão e tente de novo.`;
}
