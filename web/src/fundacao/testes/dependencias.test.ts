// Imports flow one way: areas use the foundations, never the reverse, and an
// area reaches another only through that area's public index.ts. The page
// shell is the one place that composes another area's provider.
import fs from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";

const SRC = path.resolve(import.meta.dirname, "../..");
const FUNDACAO = path.join(SRC, "fundacao");

// What the foundations may take from an area, by file.
const PERMITIDOS_NA_FUNDACAO: Record<string, string[]> = {
  "layout/CascaDaPagina.tsx": ["@/nucleo", "@/e2ee"],
};

// Reaches past another area's public entry that are tolerated: [file or
// folder under src, target under src, without extension].
const TOLERADOS: [string, string][] = [
  // Both WebAssembly glues are generated into one folder of the client core.
  ["e2ee/", "nucleo/gerado/"],
  // The client core's provider came before the gateway's public entry.
  ["nucleo/ProvedorDeNucleo.tsx", "gateway/useGateway"],
];

function arquivos(pasta: string): string[] {
  return fs.readdirSync(pasta, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(pasta, e.name);
    if (e.isDirectory()) return e.name === "testes" ? [] : arquivos(p);
    return /\.(ts|tsx)$/.test(e.name) && !/\.test\.tsx?$/.test(e.name) ? [p] : [];
  });
}

function importacoes(arquivo: string): string[] {
  const texto = fs.readFileSync(arquivo, "utf8");
  return [...texto.matchAll(/(?:from\s+|import\(\s*|^import\s+)"([^"]+)"/gm)].map((m) => m[1]!);
}

/** The import's target relative to src ("nucleo", "nucleo/carregar"), or null for a package. */
function alvoEmSrc(arquivo: string, especificador: string): string | null {
  if (especificador.startsWith("@/")) return especificador.slice(2);
  if (!especificador.startsWith(".")) return null;
  return path.relative(SRC, path.resolve(path.dirname(arquivo), especificador)).split(path.sep).join("/");
}

// Every folder under src but the routes and the foundations is an area.
// Areas that have no public entry yet.
const SEM_ENTRADA: string[] = [];

const AREAS = fs.readdirSync(SRC, { withFileTypes: true })
  .filter((e) => e.isDirectory() && e.name !== "app" && e.name !== "fundacao")
  .map((e) => e.name);

describe("import directions", () => {
  it("the foundations import no other area of the interface", () => {
    const fora: string[] = [];
    for (const arquivo of arquivos(FUNDACAO)) {
      const relativo = path.relative(FUNDACAO, arquivo);
      for (const especificador of importacoes(arquivo)) {
        const alvo = alvoEmSrc(arquivo, especificador);
        if (alvo === null || alvo === "fundacao" || alvo.startsWith("fundacao/")) continue;
        if ((PERMITIDOS_NA_FUNDACAO[relativo] ?? []).includes(especificador)) continue;
        fora.push(`${relativo} -> ${especificador}`);
      }
    }
    expect(fora).toEqual([]);
  });

  it("every area has its public index.ts", () => {
    expect(AREAS.filter((a) => !SEM_ENTRADA.includes(a) && !fs.existsSync(path.join(SRC, a, "index.ts")))).toEqual([]);
  });

  it("areas and routes reach another area only through its index.ts", () => {
    const fora: string[] = [];
    for (const origem of [...AREAS, "app"]) {
      for (const arquivo of arquivos(path.join(SRC, origem))) {
        const relativo = path.relative(SRC, arquivo).split(path.sep).join("/");
        for (const especificador of importacoes(arquivo)) {
          const alvo = alvoEmSrc(arquivo, especificador);
          if (alvo === null) continue;
          const [area, ...dentro] = alvo.split("/");
          if (area === origem || !AREAS.includes(area!) || dentro.length === 0) continue;
          if (dentro.join("/") === "index" || dentro.join("/") === "index.ts") continue;
          if (TOLERADOS.some(([de, para]) => relativo.startsWith(de) && alvo.startsWith(para))) continue;
          fora.push(`${relativo} -> ${especificador}`);
        }
      }
    }
    expect(fora).toEqual([]);
  });
});
