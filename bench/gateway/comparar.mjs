// One run: gateway events per second through the state machine natively and
// in WebAssembly under node (the shell's path: frame text parsed, fed as an
// input, outputs parsed), against a plain JSON parse-and-dispatch loop; then
// reconnect-to-ready through the real connection shell against the stand-in
// gateway, against a bare socket doing connect, identify and ready. Prints ratios.
// Usage: node comparar.mjs <bench_gateway> <folder with tuq_client_wasm.js>
// (build bench_gateway without the sanitizers; needs web/node_modules and
// tests/gateway/node_modules).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const [nativo, gerado] = process.argv.slice(2);
if (!nativo || !gerado) {
  console.error("usage: node comparar.mjs <bench_gateway> <gerado>");
  process.exit(2);
}
const AQUI = path.dirname(fileURLToPath(import.meta.url));
const RAIZ = path.resolve(AQUI, "../..");
const EVENTOS = 200_000;
const RECONEXOES = 10;

const quadro = JSON.stringify({
  op: "evento",
  evento: "message.created",
  seq: 1,
  dados: {
    id: "123456789012345678",
    canal: "987654321098765432",
    guild: "555555555555555555",
    autor: { id: "111111111111111111", nome: "Fulana de Tal", avatar: "a1b2c3" },
    conteudo: "oi pessoal, **tudo bem** com vocês hoje? olha https://exemplo.com.br/x",
    flags: 0,
    anexos: [],
    mencoes: ["222222222222222222"],
  },
});
const temporaria = fs.mkdtempSync(path.join(os.tmpdir(), "bench-gateway-"));
fs.writeFileSync(path.join(temporaria, "quadro.json"), quadro);

const preparo = [
  { op: "sessao", dados: { tipo: "conectar", dados: { token: "t", intents: 61 } } },
  { op: "abriu" },
  { op: "quadro", dados: { op: "hello", intervalo_ms: 41250, sessao: "s" } },
  { op: "quadro", dados: { op: "ready", conta: "1" } },
];

function porSegundo(n, f) {
  const t0 = performance.now();
  f();
  return n / ((performance.now() - t0) / 1000);
}

// --- events per second
const n = JSON.parse(execFileSync(nativo, [String(EVENTOS), path.join(temporaria, "quadro.json")], { encoding: "utf8" }));
const nativoTexto = n.eventos / n.segundos_texto;
const nativoJson = n.eventos / n.segundos_json;

const { default: criar } = await import(pathToFileURL(path.join(gerado, "tuq_client_wasm.js")).href);
const modulo = await criar({ wasmBinary: fs.readFileSync(path.join(gerado, "tuq_client_wasm_bg.wasm")) });
const c = new modulo.cliente(7n);
for (const e of preparo) c.despachar(JSON.stringify(e));
let entregues = 0;
const wasm = porSegundo(EVENTOS, () => {
  for (let i = 0; i < EVENTOS; i++) {
    const saidas = JSON.parse(c.despachar(JSON.stringify({ op: "quadro", dados: JSON.parse(quadro) })));
    entregues += saidas.length;
  }
});
c.delete();

// The baseline: what a page would do deciding in plain script.
let seq = 0;
const avisos = [];
const base = porSegundo(EVENTOS, () => {
  for (let i = 0; i < EVENTOS; i++) {
    const q = JSON.parse(quadro);
    switch (q.op) {
      case "evento":
        if (typeof q.seq !== "number" || typeof q.evento !== "string") throw new Error("quadro inválido");
        seq = q.seq;
        avisos.push({ tipo: "evento", evento: q.evento, dados: q.dados });
        break;
      case "heartbeat_ack":
        break;
      default:
        throw new Error("op desconhecido");
    }
    if (avisos.length > 1000) avisos.length = 0;
  }
});
void seq;

// --- reconnect to ready
const requireWeb = createRequire(path.join(RAIZ, "web/package.json"));
const { build } = requireWeb("rolldown");
const pacote = await build({ input: path.join(RAIZ, "web/src/gateway/ConexaoDoGateway.ts"), write: false, output: { format: "esm" } });
const arquivoDaConexao = path.join(temporaria, "conexao.mjs");
fs.writeFileSync(arquivoDaConexao, pacote.output[0].code);
const { ConexaoDoGateway } = await import(pathToFileURL(arquivoDaConexao).href);
const { WebSocket } = createRequire(path.join(RAIZ, "tests/gateway/package.json"))("ws");
globalThis.WebSocket = WebSocket;
const { iniciarGateway, esperarAte } = await import(pathToFileURL(path.join(RAIZ, "tests/gateway/gateway-de-teste.mjs")).href);

const g = await iniciarGateway({ intervaloMs: 30000, tokens: ["t"] });
const interno = new modulo.cliente(11n);
const marcas = [];
const conexao = new ConexaoDoGateway(
  { despachar: (e) => JSON.parse(interno.despachar(JSON.stringify(e))) },
  { gateway: g.endereco, api: "http://127.0.0.1:9/api/v1" },
  (a) => {
    if (a.tipo === "estado") marcas.push({ estado: a.estado, t: performance.now() });
  },
);
conexao.conectar("t", 61);
await esperarAte(() => marcas.at(-1)?.estado === "pronto", 10000, "ready");
g.emitir("message.created", { id: "1" }); // a sequence, so that reconnections resume
const reconexoes = [];
const quedas = [];
for (let i = 0; i < RECONEXOES; i++) {
  marcas.length = 0;
  const t0 = performance.now();
  g.derrubar();
  await esperarAte(() => marcas.at(-1)?.estado === "pronto", 20000, "ready again");
  const abriu = marcas.find((m) => m.estado === "conectando").t;
  reconexoes.push(marcas.at(-1).t - abriu);
  quedas.push(marcas.at(-1).t - t0);
}
conexao.encerrar();
interno.delete();

async function conexaoCrua() {
  const t0 = performance.now();
  const ws = new WebSocket(g.endereco);
  await new Promise((pronto, falha) => {
    ws.onmessage = (ev) => {
      const q = JSON.parse(String(ev.data));
      if (q.op === "hello") ws.send(JSON.stringify({ op: "identify", token: "t", intents: 61 }));
      if (q.op === "ready") pronto();
    };
    ws.onerror = falha;
  });
  const t = performance.now() - t0;
  ws.terminate();
  return t;
}
const cruas = [];
for (let i = 0; i < RECONEXOES; i++) cruas.push(await conexaoCrua());
await g.fechar();

const mediana = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (x) => Math.round(x).toLocaleString("en-US");
console.log(`events through the gateway state machine (${EVENTOS} "message.created" frames of ${quadro.length} bytes)`);
console.log(`  native, JSON text in and out:      ${fmt(nativoTexto)} events/s`);
console.log(`  native, parsed input:              ${fmt(nativoJson)} events/s`);
console.log(`  WebAssembly under node (shell path): ${fmt(wasm)} events/s`);
console.log(`  plain parse-and-dispatch baseline: ${fmt(base)} events/s`);
console.log(`  ratio WebAssembly / baseline:      ${(wasm / base).toFixed(3)}`);
console.log(`  ratio native text / WebAssembly:   ${(nativoTexto / wasm).toFixed(3)}`);
console.log(`reconnect to ready against the stand-in (${RECONEXOES} drops, medians)`);
console.log(`  socket opened to "pronto" (resume): ${mediana(reconexoes).toFixed(2)} ms`);
console.log(`  bare connect, identify and ready:  ${mediana(cruas).toFixed(2)} ms`);
console.log(`  ratio shell / bare:                ${(mediana(reconexoes) / mediana(cruas)).toFixed(3)}`);
console.log(`  drop to "pronto" (with back-off):  ${mediana(quedas).toFixed(1)} ms`);
fs.rmSync(temporaria, { recursive: true, force: true });
