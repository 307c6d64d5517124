// Mention suggestions: what the text before the caret asks for, how the
// candidates rank, and what choosing one writes.
export type TipoDeMencao = "pessoa" | "cargo" | "canal";

export interface CandidatoDeMencao {
  id: string;
  nome: string;
  usuario?: string;
  tipo: TipoDeMencao;
}

export interface Gatilho {
  sinal: "@" | "#";
  termo: string;
  /** Where the "@" or "#" stands. */
  inicio: number;
}

export const MAXIMO_DE_SUGESTOES = 8;

const GATILHO = /(?:^|\s)([@#])([\p{L}\p{N}_.-]{0,32})$/u;

/** An "@" or "#" at the start or after white space, with up to 32 name characters ending at the caret. */
export function gatilhoDaMencao(texto: string, cursor: number): Gatilho | null {
  const antes = texto.slice(0, cursor);
  const m = GATILHO.exec(antes);
  if (!m) return null;
  return { sinal: m[1] as "@" | "#", termo: m[2]!, inicio: cursor - m[2]!.length - 1 };
}

const minusculo = (t: string) => t.toLocaleLowerCase("pt-BR");

/** Rank 0 when the name or username starts with the term, 1 when either contains it; others are dropped. */
export function ordenarCandidatos(candidatos: readonly CandidatoDeMencao[], termo: string): CandidatoDeMencao[] {
  const t = minusculo(termo);
  const comPosto = candidatos.flatMap((c) => {
    const campos = [c.nome, c.usuario ?? ""].map(minusculo);
    const posto = campos.some((x) => x.startsWith(t)) ? 0 : campos.some((x) => x.includes(t)) ? 1 : -1;
    return posto < 0 ? [] : [{ c, posto }];
  });
  comPosto.sort((a, b) => a.posto - b.posto || a.c.nome.localeCompare(b.c.nome, "pt-BR"));
  return comPosto.slice(0, MAXIMO_DE_SUGESTOES).map((x) => x.c);
}

/** Replaces the trigger and its term with the name and a space; the caret goes after it. */
export function inserirMencao(texto: string, g: Gatilho, cursor: number, c: CandidatoDeMencao): { texto: string; cursor: number } {
  const escrito = `${c.tipo === "canal" ? "#" : "@"}${c.nome} `;
  return { texto: texto.slice(0, g.inicio) + escrito + texto.slice(cursor), cursor: g.inicio + escrito.length };
}

/** A mention as it travels. */
export function formaDaMencao(c: Pick<CandidatoDeMencao, "id" | "tipo">): string {
  if (c.tipo === "cargo") return `<@&${c.id}>`;
  if (c.tipo === "canal") return `<#${c.id}>`;
  return `<@${c.id}>`;
}
