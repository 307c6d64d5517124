// The prefixed formats: a fixed first line, then one JSON object.
type Objeto = Record<string, unknown>;

/** The JSON after `prefixo` + line feed, or null when the text is not of that format. */
export function lerPrefixado(texto: string, prefixo: string): Objeto | null {
  if (!texto.startsWith(prefixo + "\n")) return null;
  try {
    const v: unknown = JSON.parse(texto.slice(prefixo.length + 1));
    return v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Objeto) : null;
  } catch {
    return null;
  }
}
