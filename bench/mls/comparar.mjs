// Runs the native timings (mls_bench) and the same operations in ts-mls, then prints
// both and the ratios (ts-mls time / native time). Usage: node comparar.mjs <mls_bench>
import { execFileSync } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const aqui = dirname(fileURLToPath(import.meta.url));
const ts = await import(pathToFileURL(join(aqui, "../../tests/mls/interop/node_modules/ts-mls/dist/src/index.js")).href);
const cs = await ts.getCiphersuiteImpl(ts.getCiphersuiteFromName("MLS_128_DHKEMX25519_AES128GCM_SHA256_Ed25519"));
const cod = new TextEncoder();

async function microsPorVez(n, f) {
  const inicio = process.hrtime.bigint();
  for (let i = 0; i < n; i++) await f(i);
  return Number(process.hrtime.bigint() - inicio) / 1000 / n;
}
const pacote = (nome) => ts.generateKeyPackage({ credentialType: "basic", identity: cod.encode(nome) }, ts.defaultCapabilities(), ts.defaultLifetime, [], cs);
const adicao = (kp) => ({ proposalType: "add", add: { keyPackage: kp.publicPackage } });
async function grupo(n, nome) {
  const dono = await pacote("dono");
  let estado = await ts.createGroup(cod.encode(nome), dono.publicPackage, dono.privatePackage, [], cs);
  const outros = [];
  for (let i = 0; i < n - 1; i++) outros.push(await pacote(`m${i}`));
  const r = await ts.createCommit({ state: estado, cipherSuite: cs }, { extraProposals: outros.map(adicao), ratchetTreeExtension: true });
  return { estado: r.newState, welcome: r.welcome, outros };
}

const medidas = {};
medidas.pacote = await microsPorVez(200, () => pacote("a"));
medidas.grupo10 = await microsPorVez(20, (i) => grupo(10, `g${i}`));
const g = await grupo(10, "grupo");
let b = await ts.joinGroup(g.welcome, g.outros[0].publicPackage, g.outros[0].privatePackage, ts.emptyPskIndex, cs);
let dono = g.estado;
const commits = [];
for (let i = 0; i < 20; i++) {
  const r = await ts.createCommit({ state: dono, cipherSuite: cs }, { extraProposals: [adicao(await pacote(`x${i}`))], ratchetTreeExtension: true });
  dono = r.newState;
  commits.push(r.commit);
}
medidas.commit = await microsPorVez(20, async (i) => {
  b = (await ts.processPrivateMessage(b, commits[i].privateMessage, ts.emptyPskIndex, cs)).newState;
});
const kb = new Uint8Array(1024).fill(120);
medidas.mensagem1k = await microsPorVez(500, async () => {
  const m = await ts.createApplicationMessage(dono, kb, cs);
  dono = m.newState;
  b = (await ts.processPrivateMessage(b, m.privateMessage, ts.emptyPskIndex, cs)).newState;
});

const nativo = JSON.parse(execFileSync(process.argv[2], { encoding: "utf8" }));
const nomes = { pacote: "key package", grupo10: "group of 10 (create + one commit)", commit: "commit processing", mensagem1k: "encrypt + decrypt 1 KB" };
console.log("operation                           native µs    ts-mls µs    ts-mls/native");
for (const [k, nome] of Object.entries(nomes))
  console.log(`${nome.padEnd(34)} ${nativo[k].toFixed(1).padStart(10)} ${medidas[k].toFixed(1).padStart(12)} ${(medidas[k] / nativo[k]).toFixed(2).padStart(14)}`);
