// Builds the servers' test bench (banca/) with the web interface's own
// sources and serves it on loopback, with web/out's static files (emoji
// pictures, fonts) behind it.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { BASE_DA_API, OUT, WEB } from "../apoio/paginas.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(WEB, "package.json"));

const TIPOS = {
  html: "text/html", js: "text/javascript", css: "text/css", svg: "image/svg+xml", png: "image/png",
  woff2: "font/woff2", woff: "font/woff", wasm: "application/wasm", json: "application/json",
};

/**
 * Builds a bench into a fresh folder; answers the folder. `definicoes` adds
 * build-time values; `banca` is the bench's folder (this one's by default),
 * which uses this bench's router stand-ins.
 */
export async function construirBanca(definicoes = {}, banca = path.join(AQUI, "banca")) {
  const { build } = await import(require.resolve("vite"));
  const saida = fs.mkdtempSync(path.join(os.tmpdir(), "banca-servidores-"));
  const navegacao = path.join(AQUI, "banca/navegacao.tsx");
  // The bench's own files live outside web/: their packages resolve from web/.
  const pacotesDaWeb = {
    name: "pacotes-da-web",
    enforce: "pre",
    resolveId(fonte, quem, opcoes) {
      if (!(quem?.startsWith(banca) || quem === navegacao) || fonte.startsWith(".") || fonte.startsWith("/") || fonte.startsWith("@/") || fonte.startsWith("\0")) return null;
      return this.resolve(fonte, path.join(WEB, "src", "banca.ts"), { ...opcoes, skipSelf: true });
    },
  };
  await build({
    root: banca,
    plugins: [pacotesDaWeb],
    configFile: false,
    logLevel: "error",
    base: "/",
    resolve: {
      alias: [
        { find: /^@\//, replacement: path.join(WEB, "src") + "/" },
        { find: /^next\/navigation$/, replacement: navegacao },
        { find: /^next\/link$/, replacement: navegacao },
      ],
      dedupe: ["react", "react-dom"],
    },
    define: {
      "process.env.NEXT_PUBLIC_BASE_DA_API": JSON.stringify(BASE_DA_API),
      "process.env.NODE_ENV": JSON.stringify("production"),
      ...Object.fromEntries(Object.entries(definicoes).map(([k, v]) => [`process.env.${k}`, JSON.stringify(v)])),
    },
    build: { outDir: saida, emptyOutDir: true, minify: false, target: "es2022" },
  });
  return saida;
}

/** Serves the built bench first, then web/out; answers { origem, fechar }. */
export async function servirBanca(pasta) {
  const servidor = http.createServer((req, res) => {
    const caminho = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const relativo = path.normalize(caminho === "/" ? "/index.html" : caminho).replace(/^(\.\.[/\\])+/, "");
    for (const raiz of [pasta, OUT]) {
      const arquivo = path.join(raiz, relativo);
      if (arquivo.startsWith(raiz) && fs.existsSync(arquivo) && fs.statSync(arquivo).isFile()) {
        res.writeHead(200, { "content-type": TIPOS[path.extname(arquivo).slice(1)] ?? "application/octet-stream" });
        return res.end(fs.readFileSync(arquivo));
      }
    }
    res.writeHead(404);
    res.end();
  });
  await new Promise((ok) => servidor.listen(0, "127.0.0.1", ok));
  return {
    origem: `http://127.0.0.1:${servidor.address().port}`,
    fechar: () => new Promise((ok) => servidor.close(ok)),
  };
}
