/** "#rrggbb" of a role colour; nothing for zero, negatives, null or values past 0xFFFFFF. */
export function corDoCargo(cor: number | null | undefined): string | undefined {
  if (cor === null || cor === undefined || !Number.isInteger(cor) || cor <= 0 || cor > 0xffffff) return undefined;
  return "#" + cor.toString(16).padStart(6, "0");
}

/** The role colour mixed into the text colour by --cargo-tinta (100% when unset). */
export function tintaDoCargo(cor: number | null | undefined): string | undefined {
  const hex = corDoCargo(cor);
  if (!hex) return undefined;
  return `color-mix(in oklab, ${hex} var(--cargo-tinta, 100%), var(--text))`;
}

const PALETA_DA_SEMENTE = [
  "var(--qz-info-300)",
  "var(--qz-ambar-400)",
  "var(--qz-rosa-bochecha)",
  "var(--qz-girino-400)",
] as const;

export function corDaSemente(semente: string): string {
  let h = 0;
  for (const caractere of semente) {
    h = (Math.imul(31, h) + caractere.charCodeAt(0)) >>> 0;
  }
  return PALETA_DA_SEMENTE[h % 4]!;
}

export function iniciais(nome: string): string {
  const palavras = nome.trim().split(/\s+/).filter((p) => p !== "");
  if (palavras.length === 0) return "?";
  const primeira = Array.from(palavras[0]!)[0] ?? "";
  const ultima = palavras.length > 1 ? (Array.from(palavras[palavras.length - 1]!)[0] ?? "") : "";
  const r = (primeira + ultima).toUpperCase();
  return r === "" ? "?" : r;
}
