// The forum's pure pieces: reading its answer, mention tokens turned into
// names for titles and excerpts, the query, and the tag limits.
import { foraDoCodigo } from "../conversa/historico";

export const TAGS_POR_POSTAGEM = 5;
export const TAGS_POR_FORUM = 20;
export const MAXIMO_DO_CORPO = 4000;
export const MAXIMO_DO_TITULO = 100;
export const MAXIMO_DA_BUSCA = 100;

export interface Postagem {
  id: string;
  titulo: string;
  trecho: string | null;
  tags: string[];
  resolvido: boolean;
  autor: string;
  respostas: number;
  atividade: string | null;
}

export interface Forum {
  tags: string[];
  postagens: Postagem[];
}

type Objeto = Record<string, unknown>;
const objeto = (v: unknown): Objeto => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Objeto) : {});
const textos = (v: unknown): string[] => (Array.isArray(v) ? v.filter((x): x is string => typeof x === "string") : []);

export function lerForum(v: unknown): Forum {
  const o = objeto(v);
  const postagens = (Array.isArray(o.postagens) ? o.postagens : []).flatMap((x) => {
    const p = objeto(x);
    if (typeof p.id !== "string") return [];
    return [{
      id: p.id,
      titulo: typeof p.titulo === "string" ? p.titulo : "",
      trecho: typeof p.trecho === "string" ? p.trecho : null,
      tags: textos(p.tags),
      resolvido: p.resolvido === true,
      autor: typeof p.autor === "string" ? p.autor : "",
      respostas: typeof p.respostas === "number" ? p.respostas : 0,
      atividade: typeof p.atividade === "string" ? p.atividade : null,
    }];
  });
  return { tags: textos(o.tags), postagens };
}

/** The list's query: the chosen tag, and the trimmed search when not empty. */
export function consultaDoForum(tag: string | null, texto: string): URLSearchParams {
  const q = new URLSearchParams();
  if (tag) q.set("tag", tag);
  const t = texto.trim();
  if (t) q.set("q", t);
  return q;
}

export interface Nomes {
  pessoa(conta: string): string | null;
  cargo(papel: string): string | null;
  canal(canal: string): string | null;
}

const TOKEN = /<@&(\d+)>|<@(\d+)>|<#(\d+)>/g;

/** Mention tokens as names, outside backtick code spans; unknown targets stay as written. */
export function comNomes(texto: string, nomes: Nomes): string {
  const trocar = (trecho: string) => trecho.replace(TOKEN, (todo, papel?: string, conta?: string, canal?: string) => {
    if (papel) { const n = nomes.cargo(papel); return n === null ? todo : `@${n}`; }
    if (conta) { const n = nomes.pessoa(conta); return n === null ? todo : `@${n}`; }
    const n = nomes.canal(canal!);
    return n === null ? todo : `#${n}`;
  });
  return foraDoCodigo(texto, trocar);
}

/** The forum tags field: split at commas, trimmed, empty names dropped. */
export function tagsDoCampo(texto: string): string[] {
  return texto.split(",").map((t) => t.trim()).filter((t) => t !== "");
}

export const respostas = (n: number) => (n === 1 ? "1 resposta" : `${n} respostas`);

/** The body's own check, after trimming. */
export function erroDoCorpo(corpo: string): string | null {
  const t = corpo.trim();
  if (t === "") return "Escreva a pergunta ou o assunto.";
  if ([...t].length > MAXIMO_DO_CORPO) return "No máximo 4.000 caracteres.";
  return null;
}

/** Toggling a tag of a new post; null when it would be the sixth. */
export function alternarTag(escolhidas: readonly string[], tag: string): string[] | null {
  if (escolhidas.includes(tag)) return escolhidas.filter((t) => t !== tag);
  if (escolhidas.length >= TAGS_POR_POSTAGEM) return null;
  return [...escolhidas, tag];
}
