import catalogo from "../../../arte/emojis.json";

export interface EmojiDoCatalogo {
  shortcode: string;
  nome: string;
  colecao: string;
  grupo: string;
  arquivo: string;
}

interface Entrada extends EmojiDoCatalogo {
  antigos?: string[];
}

// Both the shortcode and every former shortcode lead to the entry.
const PORNOME = new Map<string, EmojiDoCatalogo>();
for (const e of (catalogo as { emojis: Entrada[] }).emojis) {
  const entrada = { shortcode: e.shortcode, nome: e.nome, colecao: e.colecao, grupo: e.grupo, arquivo: e.arquivo };
  PORNOME.set(e.shortcode, entrada);
  for (const antigo of e.antigos ?? []) if (!PORNOME.has(antigo)) PORNOME.set(antigo, entrada);
}

/** The service emoji for a shortcode, with or without its colons. */
export function emojiDoServico(nome: string): EmojiDoCatalogo | null {
  const sem = nome.replace(/^:/, "").replace(/:$/, "");
  return PORNOME.get(sem) ?? null;
}

export function imagemDoEmoji(emoji: EmojiDoCatalogo, tamanho: 64 | 128): string {
  return `/emojis/png-${tamanho}/${emoji.arquivo}.png`;
}

/** The host of a URL; for "mailto:" the part after "@"; the text itself when it is no URL. */
export function hostDoLink(endereco: string): string {
  let url: URL;
  try {
    url = new URL(endereco);
  } catch {
    return endereco;
  }
  if (url.protocol === "mailto:") {
    const arroba = url.pathname.lastIndexOf("@");
    return arroba >= 0 ? url.pathname.slice(arroba + 1) : url.pathname;
  }
  return url.host;
}
