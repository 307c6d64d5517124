// Shared pieces of the page tests in Chromium: the static export on
// a loopback server, and every REST call of the page (its own origin's
// /api/v1 and the build's API base) forwarded to the stand-in API.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { after, afterEach, before, beforeEach } from "node:test";
import { fileURLToPath } from "node:url";
import { iniciarServidor } from "../web/servidor.mjs";
import { criarApiDeTeste } from "./api-de-teste.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
export const RAIZ = path.resolve(AQUI, "../..");
export const WEB = path.join(RAIZ, "web");
export const OUT = path.join(WEB, "out");
// The API base the export was built with (next.config's default unless the build set one).
export const BASE_DA_API = process.env.PIRELA_BASE_DA_API ?? "https://pirela.com.br/api/v1";
export const CHROMIUM = process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium";

/** A throw-away CA and a server certificate for the given names, in a fresh folder. */
export function certificados(nomes = []) {
  const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "paginas-ca-"));
  execFileSync(path.join(RAIZ, "tests/apoio/ca-de-teste"), [pasta]);
  if (nomes.length > 0) {
    // Re-issue the server certificate for these names, signed by the same CA.
    const ext = path.join(pasta, "nomes.ext");
    fs.writeFileSync(ext, [
      "basicConstraints=CA:FALSE", "keyUsage=critical,digitalSignature", "extendedKeyUsage=serverAuth",
      `subjectAltName=${["IP:127.0.0.1", "DNS:localhost", ...nomes.map((n) => `DNS:${n}`)].join(",")}`, "",
    ].join("\n"));
    const csr = path.join(pasta, "servidor.csr");
    execFileSync("openssl", ["req", "-new", "-key", path.join(pasta, "servidor.key"), "-out", csr, "-subj", "/CN=localhost"], { stdio: "ignore" });
    execFileSync("openssl", ["x509", "-req", "-in", csr, "-CA", path.join(pasta, "ca.pem"), "-CAkey", path.join(pasta, "ca.key"),
      "-CAcreateserial", "-out", path.join(pasta, "servidor.pem"), "-days", "2", "-extfile", ext], { stdio: "ignore" });
  }
  return pasta;
}

/**
 * Sends the page's REST calls to the stand-in. Each forwarded call is noted
 * as [origin kind ("pagina" or "api"), method, path below /api/v1].
 */
export async function encaminharApi(ctx, api, origemDaPagina, { direto = null } = {}) {
  const base = new URL(BASE_DA_API);
  const chamadas = [];
  await ctx.route((url) => (url.origin === origemDaPagina && url.pathname.startsWith("/api/v1/")) ||
    (url.origin === base.origin && url.pathname.startsWith(base.pathname + "/") && !direto?.(url)), async (rota) => {
    const url = new URL(rota.request().url());
    const daPagina = url.origin === origemDaPagina;
    const abaixo = url.pathname.slice((daPagina ? "/api/v1" : base.pathname).length);
    if (rota.request().method() !== "OPTIONS") chamadas.push([daPagina ? "pagina" : "api", rota.request().method(), abaixo + url.search]);
    try {
      const resposta = await rota.fetch({ url: `https://127.0.0.1:${api.porta}/api/v1${abaixo}${url.search}`, timeout: 20_000 });
      await rota.fulfill({ response: resposta });
    } catch {
      await rota.abort("connectionfailed").catch(() => {});
    }
  });
  return chamadas;
}

/**
 * Waits up to 10 s for a text field to empty, and answers its value: a
 * composer clears when its send is answered, a moment after the text shows.
 */
export function valorAoEsvaziar(campo) {
  return campo.evaluate((el) => new Promise((ok) => {
    const ate = Date.now() + 10_000;
    const ver = () => (el.value === "" || Date.now() > ate ? ok(el.value) : setTimeout(ver, 50));
    ver();
  }));
}

/**
 * Registers what a page suite needs around its tests: the stand-in API, the
 * export on a loopback server and one Chromium, the API's script cleared
 * before each test and every context closed after it. `paginaDoExport` is a
 * file the suite's pages need, so a missing build fails at once; `direto`
 * (url → bool) picks the calls that go to the stand-in unrouted.
 */
export function suiteDePaginas(paginaDoExport, { argumentos = [], direto = null } = {}) {
  const suite = {};
  const abertos = new Set();
  let pastaDaCa;
  before(async () => {
    assert.ok(fs.existsSync(path.join(OUT, paginaDoExport)), "web/out is missing: build the web interface first");
    pastaDaCa = certificados();
    suite.api = await criarApiDeTeste({ certificados: pastaDaCa });
    suite.paginas = await iniciarServidor(OUT);
    const { chromium } = createRequire(path.join(WEB, "package.json"))("playwright-core");
    // Calls `direto` names reach the stand-in itself, unbuffered (a routed
    // answer arrives whole, which hides a streamed one): the API's host
    // resolves to it.
    const resolver = direto ? [`--host-resolver-rules=MAP ${new URL(BASE_DA_API).hostname} 127.0.0.1:${suite.api.porta}`] : [];
    suite.navegador = await chromium.launch({ executablePath: CHROMIUM, args: [...argumentos, ...resolver] });
  });
  after(async () => {
    await suite.navegador?.close();
    await suite.paginas?.fechar();
    await suite.api?.fechar();
    if (pastaDaCa) fs.rmSync(pastaDaCa, { recursive: true, force: true });
  });
  beforeEach(() => suite.api.limpar());
  afterEach(async () => {
    for (const ctx of abertos) await ctx.close().catch(() => {});
    abertos.clear();
  });
  /** A fresh context whose REST calls go to the stand-in; `chamadas` notes them. */
  suite.contexto = async (opcoes = {}) => {
    const ctx = await suite.navegador.newContext({ ignoreHTTPSErrors: true, ...opcoes });
    abertos.add(ctx);
    const chamadas = await encaminharApi(ctx, suite.api, suite.paginas.origem, { direto });
    return { ctx, chamadas };
  };
  return suite;
}
