// The library in headless Chromium: the ES module and its .wasm served as the
// window serves them, under a policy without unsafe-eval.
// Run: node --test tests/e2ee/pagina.test.mjs (needs the built module).
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const WEB = path.resolve(AQUI, "../../web");
const GERADO = process.env.PIRELA_E2EE_GERADO ?? path.join(WEB, "src/nucleo/gerado");
const { chromium } = createRequire(path.join(WEB, "package.json"))("playwright-core");

const POLITICA = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'";
const TIPOS = { html: "text/html", js: "text/javascript", wasm: "application/wasm" };

function servir(req, res) {
  const caminho = new URL(req.url, "http://x").pathname;
  const arquivo = caminho.startsWith("/gerado/")
    ? path.join(GERADO, path.basename(caminho))
    : path.join(AQUI, "pagina", path.basename(caminho === "/" ? "index.html" : caminho));
  if (!fs.existsSync(arquivo)) {
    res.writeHead(404);
    return res.end();
  }
  res.writeHead(200, {
    "content-type": TIPOS[path.extname(arquivo).slice(1)] ?? "application/octet-stream",
    "content-security-policy": POLITICA,
  });
  fs.createReadStream(arquivo).pipe(res);
}

let servidor;
let origem;
let navegador;

before(async () => {
  assert.ok(fs.existsSync(path.join(GERADO, "tuq_e2ee_wasm_bg.wasm")), `${GERADO} has no module: run web/wasm/construir-wasm`);
  servidor = http.createServer(servir);
  await new Promise((r) => servidor.listen(0, "127.0.0.1", r));
  origem = `http://127.0.0.1:${servidor.address().port}`;
  navegador = await chromium.launch({ executablePath: process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium" });
});

after(async () => {
  await navegador?.close();
  await new Promise((r) => (servidor ? servidor.close(r) : r()));
});

test("two devices exchange a message in the browser, nothing breaks the policy", async () => {
  const pagina = await navegador.newPage();
  const erros = [];
  pagina.on("pageerror", (e) => erros.push(String(e)));
  await pagina.goto(origem + "/");
  await pagina.waitForFunction(() => window.resultado !== undefined, null, { timeout: 30000 });
  const r = await pagina.evaluate(() => window.resultado);
  assert.equal(r.falha, undefined, r.falha);
  assert.deepEqual(r.violacoes, []);
  assert.deepEqual(erros, []);
  assert.equal(r.tipo, "texto");
  assert.equal(r.texto, "olá do navegador");
  assert.equal(r.remetente, "a1");
  assert.equal(r.erro, "bytes MLS malformados");
  assert.equal(r.codigos[0], r.codigos[1]);
  assert.match(r.codigos[0], /^\d{5}( \d{5}){5}$/);
  assert.equal(r.cofre, "histórico");
  assert.deepEqual(r.importado, ["a1", "b1"]);
  await pagina.close();
});
