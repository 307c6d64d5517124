// Shared pieces of the encrypted-messages tests in headless Chromium: the
// engine bundled from web/src with the API base of a stand-in API on
// loopback, served beside the encryption library; one browser context per
// device, so each has its own database.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { criarApiDeTeste } from "../apoio/api-de-teste.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const RAIZ = path.resolve(AQUI, "../..");
const WEB = path.join(RAIZ, "web");
export const GERADO = process.env.PIRELA_E2EE_GERADO ?? path.join(WEB, "src/nucleo/gerado");
const requireWeb = createRequire(path.join(WEB, "package.json"));
const { chromium } = requireWeb("playwright-core");
const { build } = requireWeb("rolldown");

async function empacotar(entrada, base) {
  const r = await build({
    input: entrada,
    resolve: { alias: { "@": path.join(WEB, "src") } },
    platform: "browser",
    // The page's style sheets come in through the toolkit; these pages draw nothing.
    plugins: [
      {
        name: "sem-estilos",
        resolveId: (fonte) => (fonte.endsWith(".css") ? "\0sem-estilos" : null),
        load: (id) => (id === "\0sem-estilos" ? "export {};" : null),
      },
    ],
    write: false,
    transform: {
      define: {
        "process.env.NEXT_PUBLIC_BASE_DA_API": JSON.stringify(base),
        "process.env.NODE_ENV": JSON.stringify("production"),
      },
    },
    output: { format: "esm", dir: "/saida" },
    logLevel: "silent",
  });
  return new Map(r.output.filter((o) => o.type === "chunk").map((o) => [o.fileName, o.code]));
}

/** The stand-in API, the page with the engine, and Chromium. */
/**
 * `argumentos` go to Chromium; `arquivos` maps a served file's name to its
 * path on disk (for pages that load more than the bundle and the library).
 */
export async function iniciarCena({ entrada = path.join(AQUI, "pagina/entrada.ts"), argumentos = [], arquivos = {} } = {}) {
  const wasm = path.join(GERADO, "tuq_e2ee_wasm_bg.wasm");
  if (!fs.existsSync(wasm)) throw new Error(`${GERADO} has no encryption library: build the WebAssembly first`);
  const certificados = fs.mkdtempSync(path.join(os.tmpdir(), "mensagens-ca-"));
  execFileSync(path.join(RAIZ, "tests/apoio/ca-de-teste"), [certificados]);
  const api = await criarApiDeTeste({ certificados });
  const pedacos = await empacotar(entrada, `https://127.0.0.1:${api.porta}/api/v1`);
  const servidor = http.createServer((req, res) => {
    const nome = path.basename(new URL(req.url, "http://x").pathname);
    if (Object.hasOwn(arquivos, nome)) {
      const tipo = nome.endsWith(".wasm") ? "application/wasm" : "text/javascript";
      return res.writeHead(200, { "content-type": tipo }).end(fs.readFileSync(arquivos[nome]));
    }
    // The encryption library, and the client core's for a proof of work.
    if (nome.endsWith(".wasm") && fs.existsSync(path.join(GERADO, nome))) {
      return res.writeHead(200, { "content-type": "application/wasm" }).end(fs.readFileSync(path.join(GERADO, nome)));
    }
    if (pedacos.has(nome)) return res.writeHead(200, { "content-type": "text/javascript" }).end(pedacos.get(nome));
    const principal = [...pedacos.keys()][0];
    res.writeHead(200, { "content-type": "text/html" }).end(`<!doctype html><script>globalThis.process = { env: {} };</script><script type="module" src="/${principal}"></script>`);
  });
  await new Promise((r) => servidor.listen(0, "127.0.0.1", r));
  const origem = `http://127.0.0.1:${servidor.address().port}`;
  const navegador = await chromium.launch({ executablePath: process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium", args: argumentos });
  const contextos = [];

  /** A new device of `conta`: a browser context with an empty database. */
  async function aparelho(conta) {
    const ctx = await navegador.newContext({ ignoreHTTPSErrors: true });
    contextos.push(ctx);
    const pagina = await ctx.newPage();
    const erros = [];
    pagina.on("pageerror", (e) => erros.push(String(e)));
    await pagina.goto(origem + "/");
    await pagina.waitForFunction(() => globalThis.pronto === true, null, { timeout: 30_000 });
    const acesso = `conta-${conta}`;
    const a = {
      conta,
      acesso,
      pagina,
      erros,
      /** Calls an engine operation in the page; a throw comes back as { erro }. */
      async chamar(nome, ...args) {
        return pagina.evaluate(
          async ([n, xs]) => {
            try {
              return { valor: await globalThis.motor[n](...xs) };
            } catch (e) {
              return { erro: e instanceof Error ? e.message : String(e), codigo: e?.codigo ?? null };
            }
          },
          [nome, args],
        );
      },
      async ok(nome, ...args) {
        const r = await a.chamar(nome, ...args);
        if ("erro" in r) throw new Error(`${nome} failed: ${r.erro}`);
        return r.valor;
      },
      sincronizar: (dm) => a.ok("sincronizar_dm", acesso, conta, dm),
      enviar: (dm, texto) => a.ok("enviar_dm", acesso, conta, dm, texto),
      linhas: (dm) => a.ok("mensagens_da_dm", conta, dm),
      dispositivo: () => a.ok("dispositivo_local", conta),
    };
    await a.ok("publicar_pacotes", acesso, conta);
    return a;
  }

  return {
    api,
    origem,
    servico: api.mensagens,
    navegador,
    aparelho,
    async fechar() {
      for (const c of contextos) await c.close().catch(() => {});
      await navegador.close();
      await new Promise((r) => servidor.close(r));
      await api.fechar();
      fs.rmSync(certificados, { recursive: true, force: true });
    },
  };
}

/** Texts of the rows that are messages, with their authors. */
export const textos = (linhas) => linhas.filter((l) => !l.aviso).map((l) => [l.autor, l.texto]);
