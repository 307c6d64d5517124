// Shared pieces of the page tests in Chromium: the static export on
// a loopback server, and every REST call of the page (its own origin's
// /api/v1 and the build's API base) forwarded to the stand-in API.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
export const RAIZ = path.resolve(AQUI, "../..");
export const WEB = path.join(RAIZ, "web");
export const OUT = path.join(WEB, "out");
// The API base the export was built with (next.config's default unless the build set one).
export const BASE_DA_API = process.env.PIRELA_BASE_DA_API ?? "https://pirela.com.br/api/v1";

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
export async function encaminharApi(ctx, api, origemDaPagina) {
  const base = new URL(BASE_DA_API);
  const chamadas = [];
  await ctx.route((url) => (url.origin === origemDaPagina && url.pathname.startsWith("/api/v1/")) ||
    (url.origin === base.origin && url.pathname.startsWith(base.pathname + "/")), async (rota) => {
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
