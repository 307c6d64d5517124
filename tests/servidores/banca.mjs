// Builds the servers' test bench (banca/) with the web interface's own
// sources and serves it on loopback, with web/out's static files (emoji
// pictures, fonts) behind it.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { after, afterEach, before, beforeEach } from "node:test";
import { fileURLToPath } from "node:url";
import { criarApiDeTeste } from "../apoio/api-de-teste.mjs";
import { BASE_DA_API, certificados, CHROMIUM, encaminharApi, OUT, WEB } from "../apoio/paginas.mjs";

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

/** Resolves once `condicao()` holds, polling; fails after 15 s. */
export async function esperarAte(condicao) {
  const fim = Date.now() + 15_000;
  while (!(await condicao())) {
    if (Date.now() > fim) throw new Error("tempo esgotado");
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

/**
 * One bench, one stand-in API and one Chromium for a suite, with the API's
 * rules and record cleared before each test and the test's context closed
 * after it. `contexto(opcoes)` opens that context with the API routed to it.
 * Options: `definicoes`, the bench's build-time values; `fontes`, the bench's
 * folder (as for construirBanca); `gateway`, the stand-in gateway's start
 * options: with it the bench talks to that gateway (`suite.gateway`); `args`,
 * Chromium's extra flags; `preparar(suite)`, the suite's own set-up once all
 * is up, whose answer (a function) runs first at teardown. Everything lives
 * on the answered object: node:test runs a file's root `before` hooks at
 * once, so another hook could not wait for these fields.
 */
export function suiteDaBanca({ definicoes = {}, fontes, gateway, args = [], preparar } = {}) {
  const { chromium } = require("playwright-core");
  const suite = {
    api: null, banca: null, navegador: null, gateway: null, ctx: null,
    async contexto(opcoes = {}) {
      suite.ctx = await suite.navegador.newContext({ ignoreHTTPSErrors: true, ...opcoes });
      await encaminharApi(suite.ctx, suite.api, suite.banca.origem);
      return suite.ctx;
    },
    recebidos: (metodo, caminho) => suite.api.requisicoes().filter((r) => r.metodo === metodo && r.caminho === caminho),
    corpos: (metodo, caminho) => suite.recebidos(metodo, caminho).map((r) => JSON.parse(r.corpo)),
  };
  let pastaDaBanca, pastaDaCa, desfazer;
  before(async () => {
    pastaDaCa = certificados();
    if (gateway) {
      // Imported only here: the gateway's packages are a fixture of its suites alone.
      const { iniciarGateway } = await import("../gateway/gateway-de-teste.mjs");
      suite.gateway = await iniciarGateway(gateway);
      // Every session the stand-in API opens is good for the stand-in gateway.
      suite.gateway.estado.tokens = { has: (t) => typeof t === "string" && t.startsWith("acesso-") };
      definicoes = { NEXT_PUBLIC_ENDERECO_DO_GATEWAY: suite.gateway.endereco, ...definicoes };
    }
    pastaDaBanca = await construirBanca(definicoes, fontes);
    [suite.api, suite.banca, suite.navegador] = await Promise.all([
      criarApiDeTeste({ certificados: pastaDaCa }),
      servirBanca(pastaDaBanca),
      chromium.launch({ executablePath: CHROMIUM, args }),
    ]);
    desfazer = await preparar?.(suite);
  });
  after(async () => {
    await desfazer?.();
    await suite.navegador?.close();
    await suite.banca?.fechar();
    await suite.api?.fechar();
    await suite.gateway?.fechar();
    for (const pasta of [pastaDaCa, pastaDaBanca]) if (pasta) fs.rmSync(pasta, { recursive: true, force: true });
  });
  beforeEach(() => suite.api.limpar());
  afterEach(async () => {
    await suite.ctx?.close();
    suite.ctx = null;
  });
  return suite;
}
