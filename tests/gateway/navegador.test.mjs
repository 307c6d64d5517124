// The connection shell and the real client core in headless Chromium, against
// the stand-in gateway and REST API on loopback.
// Run: node --test tests/gateway/navegador.test.mjs (needs the WebAssembly
// build in PIRELA_NUCLEO_GERADO and web/node_modules).
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { esperarAte, iniciarApi, iniciarGateway } from "./gateway-de-teste.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const WEB = path.resolve(AQUI, "../../web");
const GERADO = process.env.PIRELA_NUCLEO_GERADO ?? path.join(WEB, "src/nucleo/gerado");
const requireWeb = createRequire(path.join(WEB, "package.json"));
const { chromium } = requireWeb("playwright-core");
const { build } = requireWeb("rolldown");

let navegador;
let paginaHttp;
let origem;

async function empacotar() {
  const r = await build({
    input: path.join(AQUI, "pagina/entrada.ts"),
    resolve: { alias: { "#nucleo": path.join(GERADO, "tuq_client_wasm.js") } },
    platform: "browser",
    write: false,
    output: { format: "esm" },
  });
  return r.output[0].code;
}

before(async () => {
  assert.ok(fs.existsSync(path.join(GERADO, "tuq_client_wasm_bg.wasm")), `no WebAssembly build in ${GERADO}`);
  const js = await empacotar();
  const wasm = fs.readFileSync(path.join(GERADO, "tuq_client_wasm_bg.wasm"));
  paginaHttp = http.createServer((req, res) => {
    if (req.url === "/pagina.js") return res.writeHead(200, { "content-type": "text/javascript" }).end(js);
    if (req.url === "/tuq_client_wasm_bg.wasm") return res.writeHead(200, { "content-type": "application/wasm" }).end(wasm);
    res.writeHead(200, { "content-type": "text/html" }).end('<!doctype html><script type="module" src="/pagina.js"></script>');
  });
  await new Promise((r) => paginaHttp.listen(0, "127.0.0.1", r));
  origem = `http://127.0.0.1:${paginaHttp.address().port}`;
  navegador = await chromium.launch({ executablePath: process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium" });
});

after(async () => {
  await navegador?.close();
  await new Promise((r) => (paginaHttp ? paginaHttp.close(() => r()) : r()));
});

async function abrirPagina(gateway, api, semente = "12345") {
  const ctx = await navegador.newContext();
  const pagina = await ctx.newPage();
  const erros = [];
  pagina.on("pageerror", (e) => erros.push(e.message));
  await pagina.goto(origem + "/");
  await pagina.waitForFunction(() => globalThis.gw !== undefined);
  await pagina.evaluate(([g, a, s]) => globalThis.gw.abrir(g, a, s), [gateway.endereco, api?.base ?? "http://127.0.0.1:9/api/v1", semente]);
  const avisos = () => pagina.evaluate(() => globalThis.gw.avisos);
  const estados = async () => (await avisos()).filter((a) => a.tipo === "estado").map((a) => a.estado);
  const ate = (f, oque, ms = 15000) => esperarAte(async () => f(await avisos()), ms, oque);
  return { ctx, pagina, avisos, estados, ate, erros };
}

const ultimoEstado = (avisos) => avisos.filter((a) => a.tipo === "estado").at(-1)?.estado;

describe("gateway session in the browser", () => {
  it("connects, drops and resumes without losing or repeating an event", async () => {
    const g = await iniciarGateway({ intervaloMs: 150 });
    const p = await abrirPagina(g);
    try {
      await p.pagina.evaluate(() => globalThis.gw.conexao.conectar("tk-bom", 61));
      await p.ate((a) => ultimoEstado(a) === "pronto", "ready");
      g.emitir("message.created", { id: "1" });
      g.emitir("message.created", { id: "2" });
      await p.ate((a) => a.filter((x) => x.tipo === "evento").length === 2, "two events");
      await esperarAte(() => g.estado.recebidos.some((q) => q.op === "heartbeat"), 5000, "a heartbeat");

      g.derrubar();
      await p.ate((a) => ultimoEstado(a) === "esperando", "back-off after the drop");
      g.emitir("message.created", { id: "3" }); // missed while down
      await p.ate((a) => ultimoEstado(a) === "pronto", "resumed");
      await p.ate((a) => a.filter((x) => x.tipo === "evento").length >= 3, "the missed event");
      g.emitir("message.created", { id: "4" });
      await p.ate((a) => a.filter((x) => x.tipo === "evento").length >= 4, "a live event after resuming");

      const ids = (await p.avisos()).filter((x) => x.tipo === "evento").map((x) => x.dados.id);
      assert.deepEqual(ids, ["1", "2", "3", "4"]);
      const identificacoes = g.estado.recebidos.filter((q) => q.op === "identify");
      assert.deepEqual(identificacoes.map(({ token, intents }) => ({ token, intents })), [{ token: "tk-bom", intents: 61 }]);
      const resume = g.estado.recebidos.find((q) => q.op === "resume");
      assert.deepEqual({ sessao: resume.sessao, seq: resume.seq, token: resume.token }, { sessao: "sessao-1", seq: 2, token: "tk-bom" });
      assert.deepEqual((await p.estados()).slice(0, 6), ["conectando", "identificando", "pronto", "esperando", "conectando", "identificando"]);
      assert.deepEqual(p.erros, []);
    } finally {
      await p.ctx.close();
      await g.fechar();
    }
  });

  it("bad frames are thrown out as page errors and the session carries on", async () => {
    const g = await iniciarGateway({ intervaloMs: 30000 });
    const p = await abrirPagina(g);
    try {
      await p.pagina.evaluate(() => globalThis.gw.conexao.conectar("tk-bom", 61));
      await p.ate((a) => ultimoEstado(a) === "pronto", "ready");
      const ruins = ["{nao é json", '{"op":"dispatch","t":1}', '{"op":"evento","evento":"x","seq":-4,"dados":null}', "[1,2]"];
      for (const r of ruins) g.enviarCru(r);
      g.emitir("message.created", { id: "depois" });
      await p.ate((a) => a.some((x) => x.tipo === "evento"), "the good event after the bad frames");
      assert.equal(p.erros.length, ruins.length, p.erros.join("\n"));
      assert.ok(p.erros.some((e) => /quadro desconhecido: dispatch/.test(e)));
      assert.deepEqual((await p.avisos()).filter((x) => x.tipo === "evento").map((x) => x.dados.id), ["depois"]);
      assert.equal(ultimoEstado(await p.avisos()), "pronto");
      assert.equal(g.estado.conexoes, 1);
    } finally {
      await p.ctx.close();
      await g.fechar();
    }
  });

  it("a frame nested 100,000 deep is thrown out and the events around it arrive", async () => {
    const g = await iniciarGateway({ intervaloMs: 30000 });
    const p = await abrirPagina(g);
    try {
      await p.pagina.evaluate(() => globalThis.gw.conexao.conectar("tk-bom", 61));
      await p.ate((a) => ultimoEstado(a) === "pronto", "ready");
      g.emitir("message.created", { id: "antes" });
      const fundo = 100_000;
      g.enviarCru(`{"op":"evento","evento":"x","seq":99,"dados":${"[".repeat(fundo)}${"]".repeat(fundo)}}`);
      g.emitir("message.created", { id: "depois" });
      await p.ate((a) => a.filter((x) => x.tipo === "evento").length === 2, "both ordinary events");
      assert.deepEqual((await p.avisos()).filter((x) => x.tipo === "evento").map((x) => x.dados.id), ["antes", "depois"]);
      assert.equal(p.erros.length, 1, p.erros.join("\n"));
      assert.match(p.erros[0], /aninhado além de 511 níveis/);
      assert.equal(ultimoEstado(await p.avisos()), "pronto");
      assert.equal(g.estado.conexoes, 1);
    } finally {
      await p.ctx.close();
      await g.fechar();
    }
  });

  it("a missing heartbeat acknowledgement reconnects", async () => {
    const g = await iniciarGateway({ intervaloMs: 100 });
    const p = await abrirPagina(g);
    try {
      g.estado.semAck = true;
      await p.pagina.evaluate(() => globalThis.gw.conexao.conectar("tk-bom", 61));
      await p.ate((a) => a.some((x) => x.tipo === "estado" && x.estado === "esperando"), "back-off after the missed ack");
      g.estado.semAck = false;
      await esperarAte(() => g.estado.conexoes >= 2 && g.prontas() === 1, 10000, "a new connection");
      await p.ate((a) => ultimoEstado(a) === "pronto", "ready again");
    } finally {
      await p.ctx.close();
      await g.fechar();
    }
  });

  it("a refused token ends in recusado and stops trying", async () => {
    const g = await iniciarGateway({ intervaloMs: 150 });
    const p = await abrirPagina(g);
    try {
      await p.pagina.evaluate(() => globalThis.gw.conexao.conectar("tk-vencido", 61));
      await p.ate((a) => ultimoEstado(a) === "recusado", "recusado");
      assert.ok((await p.avisos()).some((a) => a.tipo === "precisa_login"));
      // Longer than the first back-off (at most 1 s): no second attempt.
      await new Promise((r) => setTimeout(r, 1500));
      assert.equal(g.estado.conexoes, 1);
      assert.equal(ultimoEstado(await p.avisos()), "recusado");
      // A new connect with a good token leaves it.
      await p.pagina.evaluate(() => globalThis.gw.conexao.conectar("tk-bom", 61));
      await p.ate((a) => ultimoEstado(a) === "pronto", "ready with the new token");
    } finally {
      await p.ctx.close();
      await g.fechar();
    }
  });

  const fechamentos = [
    { codigo: 4001, recusa: false },
    { codigo: 4002, recusa: true },
    { codigo: 4003, recusa: false },
    { codigo: 4004, recusa: false },
    { codigo: 4005, recusa: false },
    { codigo: 4006, recusa: false },
    { codigo: 4999, recusa: false },
  ];
  it("each close code: only 4002 stops, the others reconnect", async () => {
    const g = await iniciarGateway({ intervaloMs: 30000 });
    const p = await abrirPagina(g);
    try {
      await p.pagina.evaluate(() => globalThis.gw.conexao.conectar("tk-bom", 61));
      for (const f of fechamentos) {
        await p.ate((a) => ultimoEstado(a) === "pronto", `ready before ${f.codigo}`);
        const antes = (await p.estados()).length;
        g.fecharCom(f.codigo);
        await p.ate((a) => a.filter((x) => x.tipo === "estado").length > antes, `reaction to ${f.codigo}`);
        assert.equal((await p.estados())[antes], f.recusa ? "recusado" : "esperando", `close ${f.codigo}`);
        if (f.recusa) await p.pagina.evaluate(() => globalThis.gw.conexao.conectar("tk-bom", 61));
      }
      await p.ate((a) => ultimoEstado(a) === "pronto", "ready at the end");
    } finally {
      await p.ctx.close();
      await g.fechar();
    }
  });
});

describe("outgoing queue in the browser", () => {
  it("three channels post in order while one backs off; a repost reuses its nonce", async () => {
    const g = await iniciarGateway();
    const api = await iniciarApi(origem, (canal, corpo, tentativa) => {
      if (canal === "20" && corpo.conteudo === "b1" && tentativa === 1)
        return { status: 429, corpo: { code: "RATE_LIMITED" }, cabecalhos: { "retry-after": "1" } };
      if (canal === "30" && corpo.conteudo === "c1" && tentativa === 1) return "cair";
      if (canal === "10") return { atrasoMs: 30 };
      return null;
    });
    const p = await abrirPagina(g, api);
    try {
      await p.pagina.evaluate(() => globalThis.gw.conexao.conectar("tk-bom", 61));
      await p.ate((a) => ultimoEstado(a) === "pronto", "ready");
      const nonces = await p.pagina.evaluate(() => {
        const c = globalThis.gw.conexao;
        const r = [];
        for (const [canal, texto] of [["10", "a1"], ["20", "b1"], ["30", "c1"], ["10", "a2"], ["20", "b2"], ["30", "c2"], ["10", "a3"], ["20", "b3"], ["30", "c3"]])
          r.push(c.enviar(canal, texto, texto === "a2" ? "4000" : undefined));
        return r;
      });
      assert.equal(new Set(nonces).size, 9);
      await p.ate((a) => a.filter((x) => x.tipo === "confirmada").length === 9, "nine confirmations", 20000);

      const por = (canal) => api.estado.criadas.filter((m) => m.canal === canal).map((m) => m.conteudo);
      assert.deepEqual(por("10"), ["a1", "a2", "a3"]);
      assert.deepEqual(por("20"), ["b1", "b2", "b3"]);
      assert.deepEqual(por("30"), ["c1", "c2", "c3"]);
      assert.equal(api.estado.criadas.length, 9, "no message created twice");

      const pedidosDe = (conteudo) => api.estado.pedidos.filter((x) => x.corpo.conteudo === conteudo);
      const b1 = pedidosDe("b1");
      assert.equal(b1.length, 2);
      assert.equal(b1[0].corpo.nonce, b1[1].corpo.nonce);
      assert.ok(b1[1].em - b1[0].em >= 950, `retry-after 1 honoured (${b1[1].em - b1[0].em} ms)`);
      // Channel 10 did not wait for channel 20's back-off.
      const ultimoDe10 = Math.max(...["a1", "a2", "a3"].map((c) => pedidosDe(c)[0].em));
      assert.ok(ultimoDe10 < b1[1].em);
      const c1 = pedidosDe("c1");
      assert.equal(c1.length, 2);
      assert.equal(c1[0].corpo.nonce, c1[1].corpo.nonce, "the repost after a network failure reuses its nonce");

      assert.deepEqual(pedidosDe("a2")[0].corpo, { conteudo: "a2", nonce: nonces[3], responde_a: "4000", anexos: [] });
      assert.ok(api.estado.pedidos.every((x) => x.autorizacao === "Bearer tk-bom"));
      const avisos = await p.avisos();
      assert.ok(avisos.some((x) => x.tipo === "envio" && x.nonce === nonces[1] && x.situacao.tipo === "recuando"));
      assert.equal(avisos.filter((x) => x.tipo === "enfileirado").length, 9);
      assert.deepEqual(p.erros, []);
    } finally {
      await p.ctx.close();
      await api.fechar();
      await g.fechar();
    }
  });

  it("a refused post pauses the queue until the access token is renewed", async () => {
    const g = await iniciarGateway();
    // The API accepts only the renewed token.
    const api = await iniciarApi(origem, () =>
      api.estado.pedidos.at(-1).autorizacao === "Bearer tk-novo" ? null : { status: 401, corpo: { code: "UNAUTHORIZED" } },
    );
    const p = await abrirPagina(g, api);
    try {
      await p.pagina.evaluate(() => globalThis.gw.conexao.conectar("tk-bom", 61));
      await p.ate((a) => ultimoEstado(a) === "pronto", "ready");
      await p.pagina.evaluate(() => globalThis.gw.conexao.enviar("10", "x1"));
      await p.ate((a) => a.some((x) => x.tipo === "precisa_login"), "the queue asks for a sign-in");
      await p.pagina.evaluate(() => globalThis.gw.conexao.enviar("10", "x2"));
      await p.pagina.evaluate(() => globalThis.gw.conexao.trocarAcesso("tk-novo"));
      await p.ate((a) => a.filter((x) => x.tipo === "confirmada").length === 2, "both posted with the renewed token");
      assert.deepEqual(api.estado.criadas.map((m) => m.conteudo), ["x1", "x2"]);
      // The live gateway socket was not touched.
      assert.equal(g.estado.conexoes, 1);
    } finally {
      await p.ctx.close();
      await api.fechar();
      await g.fechar();
    }
  });
});
