// First-load cost of the start page against an empty Next.js page exported
// the same way: JavaScript and CSS bytes (raw and brotli) named by the HTML,
// and time to first contentful paint in headless Chromium (median of runs).
// Usage: node bench/web/primeira-carga.mjs  (needs web/out and web/node_modules)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { iniciarServidor } from "../../tests/web/servidor.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const WEB = path.resolve(AQUI, "../../web");
const require = createRequire(path.join(WEB, "package.json"));
const { chromium } = require("playwright-core");
const RODADAS = Number(process.env.RODADAS ?? 7);

function construirVazia() {
  // Inside web/ so the bundler resolves the same installed packages.
  const pasta = fs.mkdtempSync(path.join(WEB, ".bench-vazia-"));
  fs.mkdirSync(path.join(pasta, "app"));
  fs.writeFileSync(path.join(pasta, "package.json"), JSON.stringify({ name: "vazia", private: true }));
  fs.writeFileSync(
    path.join(pasta, "next.config.mjs"),
    'export default { output: "export", generateBuildId: async () => "vazia" };\n',
  );
  fs.writeFileSync(
    path.join(pasta, "tsconfig.json"),
    JSON.stringify({ compilerOptions: { strict: true, jsx: "react-jsx", module: "esnext", moduleResolution: "bundler", noEmit: true, skipLibCheck: true, isolatedModules: true, esModuleInterop: true, lib: ["dom", "esnext"] }, exclude: ["out", "node_modules"] }),
  );
  fs.writeFileSync(
    path.join(pasta, "app", "layout.tsx"),
    'export default function L({ children }: { children: React.ReactNode }) { return <html lang="pt-BR"><body>{children}</body></html>; }\n',
  );
  fs.writeFileSync(path.join(pasta, "app", "page.tsx"), "export default function P() { return <main>vazia</main>; }\n");
  execFileSync(path.join(WEB, "node_modules", ".bin", "next"), ["build"], {
    cwd: pasta,
    env: { ...process.env, NEXT_TELEMETRY_DISABLED: "1" },
    stdio: process.env.BENCH_VERBOSO ? "inherit" : "pipe",
  });
  return pasta;
}

function bytesDaPrimeiraCarga(out) {
  const html = fs.readFileSync(path.join(out, "index.html"), "utf8");
  const refs = new Set();
  for (const m of html.matchAll(/<script[^>]*\ssrc="([^"]+)"/g)) refs.add(m[1]);
  for (const m of html.matchAll(/<link[^>]*rel="(?:stylesheet|preload|modulepreload)"[^>]*href="([^"]+\.(?:js|css))"/g)) refs.add(m[1]);
  const soma = { js: 0, jsBr: 0, css: 0, cssBr: 0 };
  for (const ref of refs) {
    const bytes = fs.readFileSync(path.join(out, ref.split("?")[0]));
    const br = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    if (ref.endsWith(".css")) { soma.css += bytes.length; soma.cssBr += br; }
    else { soma.js += bytes.length; soma.jsBr += br; }
  }
  return soma;
}

async function fcp(navegador, out) {
  const servidor = await iniciarServidor(out, () => ({ status: 401, corpo: { code: "UNAUTHORIZED" } }));
  const tempos = [];
  try {
    for (let i = 0; i < RODADAS; i++) {
      const ctx = await navegador.newContext();
      const pagina = await ctx.newPage();
      await pagina.goto(servidor.origem + "/");
      const t = await pagina.evaluate(() => new Promise((resolver) => {
        const achar = () => performance.getEntriesByName("first-contentful-paint")[0]?.startTime;
        const ja = achar();
        if (ja !== undefined) return resolver(ja);
        new PerformanceObserver(() => { const v = achar(); if (v !== undefined) resolver(v); }).observe({ type: "paint", buffered: true });
      }));
      tempos.push(t);
      await ctx.close();
    }
  } finally {
    await servidor.fechar();
  }
  tempos.sort((a, b) => a - b);
  return tempos[Math.floor(tempos.length / 2)];
}

const vazia = construirVazia();
try {
  const nossa = bytesDaPrimeiraCarga(path.join(WEB, "out"));
  const base = bytesDaPrimeiraCarga(path.join(vazia, "out"));
  const navegador = await chromium.launch({ executablePath: process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium" });
  const fcpNossa = await fcp(navegador, path.join(WEB, "out"));
  const fcpBase = await fcp(navegador, path.join(vazia, "out"));
  await navegador.close();
  const linha = (nome, a, b, unidade) =>
    console.log(`${nome.padEnd(24)} ${String(Math.round(a)).padStart(9)} ${unidade}  vazia ${String(Math.round(b)).padStart(9)} ${unidade}  razão ${b > 0 ? (a / b).toFixed(2) : "—"}`);
  console.log("primeira carga da página inicial contra uma página Next.js vazia");
  linha("JavaScript (bruto)", nossa.js, base.js, "B");
  linha("JavaScript (brotli)", nossa.jsBr, base.jsBr, "B");
  linha("CSS (bruto)", nossa.css, base.css, "B");
  linha("CSS (brotli)", nossa.cssBr, base.cssBr, "B");
  linha(`FCP (mediana de ${RODADAS})`, fcpNossa, fcpBase, "ms");
} finally {
  fs.rmSync(vazia, { recursive: true, force: true });
}
