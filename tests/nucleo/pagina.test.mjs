// The static export in headless Chromium: a signed-in page loads the client
// core once, streamed as application/wasm; a page whose library cannot load
// keeps working. Run: node --test tests/nucleo/pagina.test.mjs (needs web/out).
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const WEB = path.resolve(AQUI, "../../web");
const OUT = process.env.PIRELA_WEB_OUT ?? path.join(WEB, "out");
const { chromium } = createRequire(path.join(WEB, "package.json"))("playwright-core");

const TIPOS = { html: "text/html", js: "text/javascript", css: "text/css", wasm: "application/wasm", txt: "text/plain",
  json: "application/json", svg: "image/svg+xml", png: "image/png", woff2: "font/woff2", woff: "font/woff", ico: "image/x-icon" };

// What the stand-in does with the library's file: "ok" or "ausente" (404).
let wasm = "ok";
const pedidosDeWasm = [];

// Only the client core's file counts: signed in, the page also loads the encryption library.
const ehDoNucleo = (caminho) => /\/tuq_client_wasm_bg\.[\w-]+\.wasm$/.test(caminho);

function servir(req, res) {
  const url = new URL(req.url, "http://x");
  if (url.pathname === "/api/v1/auth/refresh") {
    const agora = Date.now();
    res.writeHead(200, { "content-type": "application/json" });
    return res.end(JSON.stringify({
      acesso: "acesso-de-teste",
      acesso_expira_em: new Date(agora + 3_600_000).toISOString(),
      expira_em: new Date(agora + 86_400_000).toISOString(),
      conta: "1",
    }));
  }
  if (url.pathname.startsWith("/api/")) {
    res.writeHead(404, { "content-type": "application/json" });
    return res.end('{"code":"UNKNOWN"}');
  }
  if (ehDoNucleo(url.pathname)) {
    pedidosDeWasm.push(url.pathname);
    if (wasm === "ausente") {
      res.writeHead(404);
      return res.end();
    }
  }
  let rel = decodeURIComponent(url.pathname).replace(/^\/+/, "") || "index.html";
  const partes = rel.split("/").filter((p) => p && p !== "." && p !== "..");
  rel = partes.join("/");
  for (const c of [rel, rel + ".html", path.join(rel, "index.html")]) {
    const f = path.join(OUT, c);
    if (fs.existsSync(f) && fs.statSync(f).isFile()) {
      res.writeHead(200, { "content-type": TIPOS[path.extname(f).slice(1)] ?? "application/octet-stream" });
      return fs.createReadStream(f).pipe(res);
    }
  }
  res.writeHead(404);
  res.end();
}

let servidor;
let origem;
let navegador;

before(async () => {
  assert.ok(fs.existsSync(path.join(OUT, "index.html")), `${OUT} is missing: build the web interface first`);
  servidor = http.createServer(servir);
  await new Promise((r) => servidor.listen(0, "127.0.0.1", r));
  origem = `http://127.0.0.1:${servidor.address().port}`;
  navegador = await chromium.launch({
    executablePath: process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium",
    // Only the loopback stand-in answers: every other host fails to resolve, without a lookup.
    args: ["--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"],
  });
});

after(async () => {
  await navegador?.close();
  await new Promise((r) => (servidor ? servidor.close(r) : r()));
});

test("the export holds the library once, under its stem", () => {
  const nomes = fs.readdirSync(path.join(OUT, "_next/static/media")).filter((n) => n.startsWith("tuq_client_wasm_bg."));
  assert.equal(nomes.length, 1);
  assert.match(nomes[0], /^tuq_client_wasm_bg\.[\w-]+\.wasm$/);
});

async function abrir(rota) {
  const ctx = await navegador.newContext();
  const pagina = await ctx.newPage();
  const consola = [];
  pagina.on("console", (m) => consola.push({ tipo: m.type(), texto: m.text() }));
  pagina.on("pageerror", (e) => consola.push({ tipo: "pageerror", texto: String(e) }));
  const respostas = [];
  pagina.on("response", (r) => {
    if (ehDoNucleo(new URL(r.url()).pathname)) respostas.push(r);
  });
  await pagina.goto(origem + rota);
  return { ctx, pagina, consola, respostas };
}

async function esperar(condicao, ms = 15000) {
  const limite = Date.now() + ms;
  while (!condicao()) {
    if (Date.now() > limite) throw new Error("timed out waiting");
    await new Promise((r) => setTimeout(r, 20));
  }
}

test("a signed-in page loads the library once, streamed as application/wasm", async () => {
  wasm = "ok";
  pedidosDeWasm.length = 0;
  for (const rota of ["/", "/mensagens"]) {
    const antes = pedidosDeWasm.length;
    const { ctx, pagina, consola, respostas } = await abrir(rota);
    await esperar(() => respostas.length >= 1);
    await pagina.waitForLoadState("networkidle");
    assert.equal(pedidosDeWasm.length - antes, 1, `one download on ${rota}`);
    assert.equal(respostas[0].headers()["content-type"], "application/wasm");
    assert.match(new URL(respostas[0].url()).pathname, /^\/_next\/static\/media\/tuq_client_wasm_bg\.[\w-]+\.wasm$/);
    assert.deepEqual(consola.filter((m) => /instantiateStreaming|núcleo|useNucleo/.test(m.texto)), [], rota);
    await ctx.close();
  }
});

test("when the library cannot load the page keeps running and says why once", async () => {
  wasm = "ausente";
  const { ctx, pagina, consola } = await abrir("/");
  await esperar(() => consola.some((m) => m.tipo === "error" && /núcleo do cliente/.test(m.texto)));
  await pagina.waitForLoadState("networkidle");
  assert.equal(consola.filter((m) => m.tipo === "error" && m.texto === "o núcleo do cliente não carregou; a conversa fica sem tempo real").length, 1);
  assert.equal(consola.filter((m) => m.tipo === "pageerror").length, 0);
  assert.ok(await pagina.evaluate(() => document.body.childElementCount > 0));
  await ctx.close();
  wasm = "ok";
});
