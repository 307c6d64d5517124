// The emoji picker's data: the Unicode set with Brazilian Portuguese labels,
// loaded on first open, and the service's own emoji from the art catalogue.
import catalogo from "../../arte/emojis.json";

export interface EmojiDoSeletor {
  /** What is inserted: the character, or ":" + shortcode + ":" for the service's own. */
  valor: string;
  rotulo: string;
  tags: string[];
  /** The image of a service emoji. */
  imagem?: string;
}

export interface GrupoDeEmojis {
  nome: string;
  emojis: EmojiDoSeletor[];
}

export const CHAVE_DOS_RECENTES = "tuq.emojis-recentes";
export const MAXIMO_DE_RECENTES = 24;
export const MAXIMO_DE_RESULTADOS = 160;

// The data set's groups by number; 2 (components: skin tones, hair) is left out.
const NOMES_DOS_GRUPOS: Record<number, string> = {
  0: "Carinhas e emoções",
  1: "Pessoas e corpo",
  3: "Animais e natureza",
  4: "Comida e bebida",
  5: "Viagens e lugares",
  6: "Atividades",
  7: "Objetos",
  8: "Símbolos",
  9: "Bandeiras",
};

interface EntradaDoCatalogo {
  shortcode: string;
  nome: string;
  arquivo: string;
  colecao: string;
  grupo: string;
  antigos?: string[];
}
const CATALOGO = (catalogo as { emojis: EntradaDoCatalogo[] }).emojis;

export const PROPRIOS: EmojiDoSeletor[] = CATALOGO.map((e) => ({
    valor: `:${e.shortcode}:`,
    rotulo: e.nome,
    tags: [e.shortcode, e.colecao, e.grupo],
    imagem: `/emojis/png-64/${e.arquivo}.png`,
  }));

// A former shortcode still names its emoji.
const PROPRIOS_POR_VALOR = new Map(PROPRIOS.map((e) => [e.valor, e]));
CATALOGO.forEach((e, i) => {
  for (const antigo of e.antigos ?? []) if (!PROPRIOS_POR_VALOR.has(`:${antigo}:`)) PROPRIOS_POR_VALOR.set(`:${antigo}:`, PROPRIOS[i]!);
});

/** The service emoji a ":qz_…:" code names, or null. */
export function emojiProprio(codigo: string): EmojiDoSeletor | null {
  return PROPRIOS_POR_VALOR.get(codigo) ?? null;
}

interface EntradaCompacta {
  group?: number;
  label: string;
  tags?: string[];
  unicode: string;
  order?: number;
}

/** The Unicode groups in the picker's order. */
export function gruposDoConjunto(dados: readonly EntradaCompacta[]): GrupoDeEmojis[] {
  const grupos = new Map<number, EmojiDoSeletor[]>();
  for (const e of [...dados].sort((a, b) => (a.order ?? 0) - (b.order ?? 0))) {
    if (e.group === undefined || !(e.group in NOMES_DOS_GRUPOS)) continue;
    const lista = grupos.get(e.group) ?? [];
    lista.push({ valor: e.unicode, rotulo: e.label, tags: e.tags ?? [] });
    grupos.set(e.group, lista);
  }
  return Object.keys(NOMES_DOS_GRUPOS)
    .map(Number)
    .filter((g) => grupos.has(g))
    .map((g) => ({ nome: NOMES_DOS_GRUPOS[g]!, emojis: grupos.get(g)! }));
}

let carregando: Promise<GrupoDeEmojis[]> | null = null;

/** Loads the data set once per page. */
export function carregarEmojis(): Promise<GrupoDeEmojis[]> {
  carregando ??= import("emojibase-data/pt/compact.json")
    .then((m) => gruposDoConjunto((m.default ?? m) as unknown as EntradaCompacta[]))
    .catch((e: unknown) => {
      carregando = null;
      throw e;
    });
  return carregando;
}

/** Lower case without accents, so "coracao" finds "coração". */
export function semAcentos(texto: string): string {
  return texto.normalize("NFD").replace(/\p{M}/gu, "").toLocaleLowerCase("pt-BR");
}

/** Search over labels and tags; the service's own come first; 160 at most. */
export function buscarEmojis(termo: string, grupos: readonly GrupoDeEmojis[]): EmojiDoSeletor[] {
  const t = semAcentos(termo.trim());
  if (t === "") return [];
  const casa = (e: EmojiDoSeletor) => semAcentos(e.rotulo).includes(t) || e.tags.some((tag) => semAcentos(tag).includes(t));
  const saida: EmojiDoSeletor[] = [];
  for (const e of [...PROPRIOS, ...grupos.flatMap((g) => g.emojis)]) {
    if (saida.length >= MAXIMO_DE_RESULTADOS) break;
    if (casa(e)) saida.push(e);
  }
  return saida;
}

export function lerRecentes(armazenamento: Pick<Storage, "getItem"> | null = localStorageOuNulo()): string[] {
  try {
    const v: unknown = JSON.parse(armazenamento?.getItem(CHAVE_DOS_RECENTES) ?? "[]");
    return Array.isArray(v) ? v.filter((x): x is string => typeof x === "string").slice(0, MAXIMO_DE_RECENTES) : [];
  } catch {
    return [];
  }
}

/** A choice moves to the front of the recent list. */
export function guardarRecente(valor: string, armazenamento: Pick<Storage, "getItem" | "setItem"> | null = localStorageOuNulo()): string[] {
  const lista = [valor, ...lerRecentes(armazenamento).filter((v) => v !== valor)].slice(0, MAXIMO_DE_RECENTES);
  try {
    armazenamento?.setItem(CHAVE_DOS_RECENTES, JSON.stringify(lista));
  } catch {
    // a full or refused storage only forgets the list
  }
  return lista;
}

function localStorageOuNulo(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

const CODIGO_PROPRIO = /:qz_[a-z0-9_]{1,37}:/g;

/** The text cut into plain pieces and known service emoji, for the composer's preview. */
export function pedacosComEmojis(texto: string): (string | EmojiDoSeletor)[] {
  const saida: (string | EmojiDoSeletor)[] = [];
  let desde = 0;
  for (const m of texto.matchAll(CODIGO_PROPRIO)) {
    const e = emojiProprio(m[0]);
    if (!e) continue;
    if (m.index > desde) saida.push(texto.slice(desde, m.index));
    saida.push(e);
    desde = m.index + m[0].length;
  }
  if (desde < texto.length) saida.push(texto.slice(desde));
  return saida;
}

export const temEmojiProprio = (texto: string): boolean => pedacosComEmojis(texto).some((p) => typeof p !== "string");
