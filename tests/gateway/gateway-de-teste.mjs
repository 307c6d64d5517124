// Loopback stand-ins for the gateway tests: a realtime gateway (hello,
// identify or resume, heartbeats, numbered events kept for resuming, drops and
// close codes) and the REST API's message post (scripted answers, delays,
// "retry-after", de-duplication by nonce), on another origin with CORS.
import http from "node:http";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { WebSocketServer } = require("ws");

/** Resolves when `condicao()` holds, polling; rejects after `ms`. */
export async function esperarAte(condicao, ms = 10000, oque = "condition") {
  const fim = Date.now() + ms;
  while (!(await condicao())) {
    if (Date.now() > fim) throw new Error(`timed out waiting for ${oque}`);
    await new Promise((r) => setTimeout(r, 10));
  }
}

/**
 * The gateway. `opcoes`: intervaloMs (hello), tokens (accepted tokens), conta.
 * State the tests steer: semAck (heartbeats go unanswered), recusarResume.
 */
export async function iniciarGateway(opcoes = {}) {
  const g = {
    intervaloMs: opcoes.intervaloMs ?? 30000,
    tokens: new Set(opcoes.tokens ?? ["tk-bom"]),
    conta: opcoes.conta ?? "1001",
    semAck: false,
    recusarResume: null, // null, or the `reconectavel` of the invalid_session answer
    conexoes: 0,
    recebidos: [], // every frame, with the connection's number
    sessoes: new Map(), // id -> { eventos: [{seq, evento, dados}], seq }
    vivos: new Set(),
    proximaSessao: 1,
  };
  const servidor = http.createServer((_, res) => res.writeHead(426).end());
  const wss = new WebSocketServer({ server: servidor, path: "/gateway" });
  wss.on("connection", (ws) => {
    const n = ++g.conexoes;
    const c = { ws, n, sessao: null, pronta: false };
    g.vivos.add(c);
    ws.on("close", () => g.vivos.delete(c));
    const id = `sessao-${g.proximaSessao++}`;
    ws.send(JSON.stringify({ op: "hello", intervalo_ms: g.intervaloMs, sessao: id }));
    ws.on("message", (bruto) => {
      const q = JSON.parse(String(bruto));
      g.recebidos.push({ conexao: n, ...q });
      if (q.op === "heartbeat") {
        if (!g.semAck) ws.send(JSON.stringify({ op: "heartbeat_ack" }));
      } else if (q.op === "identify") {
        if (!g.tokens.has(q.token)) return ws.close(4002, "credencial_invalida");
        g.sessoes.set(id, { eventos: [], seq: 0 });
        c.sessao = id;
        c.pronta = true;
        ws.send(JSON.stringify({ op: "ready", conta: g.conta }));
      } else if (q.op === "resume") {
        const s = g.sessoes.get(q.sessao);
        if (g.recusarResume !== null || !s || !g.tokens.has(q.token)) {
          return ws.send(JSON.stringify({ op: "invalid_session", reconectavel: g.recusarResume ?? false }));
        }
        c.sessao = q.sessao;
        c.pronta = true;
        const faltam = s.eventos.filter((e) => e.seq > q.seq);
        ws.send(JSON.stringify({ op: "resumed", reenviados: faltam.length }));
        for (const e of faltam) ws.send(JSON.stringify({ op: "evento", ...e }));
      }
    });
  });
  await new Promise((r) => servidor.listen(0, "127.0.0.1", r));
  const porta = servidor.address().port;
  return {
    estado: g,
    endereco: `ws://127.0.0.1:${porta}/gateway`,
    /** Numbers the event in every session and sends it to the connections that are ready. */
    emitir(evento, dados) {
      for (const [id, s] of g.sessoes) {
        const e = { evento, seq: ++s.seq, dados };
        s.eventos.push(e);
        for (const c of g.vivos) if (c.pronta && c.sessao === id) c.ws.send(JSON.stringify({ op: "evento", ...e }));
      }
    },
    /** Sends a text frame as it is to the connections that are ready. */
    enviarCru(texto) {
      for (const c of g.vivos) if (c.pronta) c.ws.send(texto);
    },
    /** Drops every connection without a close frame. */
    derrubar() {
      for (const c of g.vivos) c.ws.terminate();
    },
    fecharCom(codigo) {
      for (const c of g.vivos) c.ws.close(codigo);
    },
    prontas: () => [...g.vivos].filter((c) => c.pronta).length,
    async fechar() {
      for (const c of wss.clients) c.terminate();
      await new Promise((r) => wss.close(() => r()));
      await new Promise((r) => servidor.close(() => r()));
    },
  };
}

/**
 * Pushes "dm.message" for every message the stand-in API's direct-message
 * service keeps (tests/apoio/mensagens-diretas.mjs): the DM, its author and
 * whether it is a call signal. Answers the function that stops it.
 */
export function emitirMensagensDiretas(gateway, servico) {
  servico.aoPublicar = (dm, m) => {
    if (m.tipo === "commit") return;
    gateway.emitir("dm.message", { dm, id: m.id, autor: m.autor, chamada: m.tipo === "chamada" });
  };
  return () => {
    servico.aoPublicar = null;
  };
}

/**
 * The message post of the REST API. `roteiro(canal, corpo, tentativa)` may
 * answer { status, corpo, cabecalhos, atrasoMs } or "cair" (connection
 * dropped); null means "create the message". A nonce already created answers
 * the same message again.
 */
export async function iniciarApi(origemDaPagina, roteiro = () => null) {
  const a = { criadas: [], pedidos: [], porNonce: new Map(), proximoId: 5000n, roteiro };
  const cors = {
    "access-control-allow-origin": origemDaPagina,
    "access-control-allow-headers": "content-type, authorization",
    "access-control-allow-methods": "POST",
    "access-control-expose-headers": "retry-after",
  };
  const servidor = http.createServer((req, res) => {
    let texto = "";
    req.on("data", (p) => (texto += p));
    req.on("end", () => {
      if (req.method === "OPTIONS") return res.writeHead(204, cors).end();
      const m = /^\/api\/v1\/channels\/([0-9]+)\/messages$/.exec(req.url ?? "");
      if (req.method !== "POST" || !m) return res.writeHead(404, { ...cors, "content-type": "application/json" }).end('{"code":"UNKNOWN_CHANNEL"}');
      const corpo = JSON.parse(texto);
      const canal = m[1];
      const tentativa = a.pedidos.filter((p) => p.corpo.nonce === corpo.nonce).length + 1;
      a.pedidos.push({ canal, corpo, tentativa, autorizacao: req.headers.authorization ?? null, em: Date.now() });
      const plano = a.roteiro(canal, corpo, tentativa);
      const responder = () => {
        if (plano === "cair") return req.socket.destroy();
        if (plano && plano.status) {
          return res
            .writeHead(plano.status, { ...cors, "content-type": "application/json", ...(plano.cabecalhos ?? {}) })
            .end(plano.corpo === undefined ? "" : JSON.stringify(plano.corpo));
        }
        let id = a.porNonce.get(corpo.nonce);
        if (!id) {
          id = String(a.proximoId++);
          a.porNonce.set(corpo.nonce, id);
          a.criadas.push({ id, canal, conteudo: corpo.conteudo, nonce: corpo.nonce });
        }
        res.writeHead(200, { ...cors, "content-type": "application/json" }).end(JSON.stringify({ id, canal }));
      };
      if (plano && plano.atrasoMs) setTimeout(responder, plano.atrasoMs);
      else responder();
    });
  });
  await new Promise((r) => servidor.listen(0, "127.0.0.1", r));
  return {
    estado: a,
    base: `http://127.0.0.1:${servidor.address().port}/api/v1`,
    async fechar() {
      servidor.closeAllConnections?.();
      await new Promise((r) => servidor.close(() => r()));
    },
  };
}
