// Imports flow one way: areas use the foundations, never the reverse. The page
// shell is the one place that composes another area's provider.
import fs from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";

const FUNDACAO = path.resolve(import.meta.dirname, "..");
const PERMITIDOS: Record<string, string[]> = {
  "layout/CascaDaPagina.tsx": ["@/nucleo", "@/e2ee"],
  // The messages home warms the encryption library for its conversations.
  "paginas/InicioDasMensagens.tsx": ["@/e2ee"],
};

function arquivos(pasta: string): string[] {
  return fs.readdirSync(pasta, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(pasta, e.name);
    if (e.isDirectory()) return e.name === "testes" ? [] : arquivos(p);
    return /\.(ts|tsx)$/.test(e.name) ? [p] : [];
  });
}

describe("foundations", () => {
  it("import no other area of the interface", () => {
    const fora: string[] = [];
    for (const arquivo of arquivos(FUNDACAO)) {
      const relativo = path.relative(FUNDACAO, arquivo);
      const texto = fs.readFileSync(arquivo, "utf8");
      for (const m of texto.matchAll(/(?:from\s+|import\()"(@\/[^"]+)"/g)) {
        const alvo = m[1]!;
        if (alvo.startsWith("@/fundacao")) continue;
        if ((PERMITIDOS[relativo] ?? []).includes(alvo)) continue;
        fora.push(`${relativo} -> ${alvo}`);
      }
    }
    expect(fora).toEqual([]);
  });
});
