// The built web interface (web/out) signed in through a stand-in of the
// native bridge, in headless Chromium: its client core provider opens the
// gateway (answered by a socket route of the test), and a refused gateway
// connects again once the session renews the access token.
// Run: node --test tests/gateway/pagina-real.test.mjs (needs web/out).
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { iniciarServidor } from "../web/servidor.mjs";
import { rotearGateway } from "../apoio/gateway-por-rota.mjs";
import { esperarAte } from "./gateway-de-teste.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const WEB = path.resolve(AQUI, "../../web");
const OUT = path.join(WEB, "out");
const { chromium } = createRequire(path.join(WEB, "package.json"))("playwright-core");

let navegador;
let servidor;

before(async () => {
  assert.ok(fs.existsSync(path.join(OUT, "index.html")), "web/out is missing: build the web interface first");
  servidor = await iniciarServidor(OUT);
  navegador = await chromium.launch({ executablePath: process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium" });
});

after(async () => {
  await navegador?.close();
  await servidor?.fechar();
});

// The flag and the IPC object the shell injects; each renewal answers the next token.
function ponteFalsa(tokens, validadeMs) {
  return `
    window.__renovacoes = 0;
    const tokens = ${JSON.stringify(tokens)};
    Object.defineProperty(window, "__PIRELA_DESKTOP__", { value: true });
    Object.defineProperty(window, "__PIRELA_IPC__", { value: { invocar: async (c) => {
      if (c !== "sessao_renovar") return null;
      const acesso = tokens[Math.min(window.__renovacoes++, tokens.length - 1)];
      return { acesso, conta: "42", acesso_expira_em: new Date(Date.now() + ${validadeMs}).toISOString(), expira_em: "" };
    } } });`;
}

async function abrir(tokens, validadeMs, aoIdentificar) {
  const ctx = await navegador.newContext();
  await ctx.route(/\/api\/v1\//, (r) => r.fulfill({ status: 200, contentType: "application/json", body: "null" }));
  const sockets = await rotearGateway(ctx, aoIdentificar);
  const pagina = await ctx.newPage();
  await pagina.addInitScript(ponteFalsa(tokens, validadeMs));
  await pagina.goto(servidor.origem + "/privacidade");
  const identificacoes = () => sockets.flatMap((s) => s.recebidos.filter((q) => q.op === "identify"));
  return { ctx, pagina, sockets, identificacoes };
}

describe("the built page's gateway", () => {
  it("signed in, it identifies with the access token and the intents 61", async () => {
    const p = await abrir(["tok-1"], 3600e3, (s) => s.ws.send(JSON.stringify({ op: "ready", conta: "42" })));
    try {
      await esperarAte(() => p.identificacoes().length === 1, 20000, "identify");
      assert.deepEqual(p.identificacoes()[0], { op: "identify", token: "tok-1", intents: 61 });
      assert.equal(p.sockets.length, 1);
    } finally {
      await p.ctx.close();
    }
  });

  it("refused with an expired token, it connects again once the session renews", async () => {
    // The access token lasts 61 s, so the session renews it after about 1 s.
    const p = await abrir(["tok-velho", "tok-novo"], 61_000, (s, q) => {
      if (q.token === "tok-novo") s.ws.send(JSON.stringify({ op: "ready", conta: "42" }));
      else s.ws.close({ code: 4002, reason: "credencial_invalida" });
    });
    try {
      await esperarAte(() => p.identificacoes().length === 2, 20000, "a second identify");
      assert.deepEqual(
        p.identificacoes().map((q) => q.token),
        ["tok-velho", "tok-novo"],
      );
      await esperarAte(() => p.pagina.evaluate(() => window.__renovacoes >= 2), 5000, "the renewal");
    } finally {
      await p.ctx.close();
    }
  });
});
