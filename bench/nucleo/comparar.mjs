// One run, three engines: the proof search natively, in WebAssembly under
// node and as a plain node:crypto loop over the same window; markup parsing
// natively and in WebAssembly on the same 1 MB message mix. Prints ratios.
// Usage: node comparar.mjs <bench_nucleo> <folder with tuq_client_wasm.js>
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const [nativo, gerado] = process.argv.slice(2);
if (!nativo || !gerado) {
  console.error("usage: node comparar.mjs <bench_nucleo> <gerado>");
  process.exit(2);
}
const NONCES = 1_000_000;
const RODADAS = 5;
const DESAFIO = "desafio-de-referencia-0123456789";

// A deterministic 1 MB mix of what messages hold.
const linhas = [
  "oi pessoal, tudo bem com vocês hoje?",
  "**importante:** a reunião mudou para *amanhã* às 10h",
  "olha isso https://exemplo.com.br/noticias/2026/12/31?ref=pirela.",
  "<@123456789012345678> e <@&987654321> vejam o canal <#555555555>",
  "que dia :qz_frevo: :qz_carnaval: :qz_nao_existe:",
  "- item um\n- item dois com `código`\n1. primeiro\n2. segundo",
  "> citando alguém com ||spoiler|| e ~~riscado~~ e __sublinhado__",
  "```js\nconst x = 1;\nconsole.log(x);\n```",
  "# Título\n-# texto pequeno\n[link com texto](https://pirela.com.br/ajuda)",
  "nome_de_usuario_com_sublinhados e 2*3*4 e ``vazio``",
];
let mistura = "";
for (let i = 0; mistura.length < 1_000_000; i++) mistura += linhas[(i * 7) % linhas.length] + "\n";
const arquivo = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "bench-nucleo-")), "mistura.txt");
fs.writeFileSync(arquivo, mistura);
const bytes = Buffer.byteLength(mistura);

const n = JSON.parse(execFileSync(nativo, [String(NONCES), arquivo, String(RODADAS)], { encoding: "utf8" }));

const { default: criar } = await import(path.resolve(gerado, "tuq_client_wasm.js"));
const m = await criar({ wasmBinary: fs.readFileSync(path.resolve(gerado, "tuq_client_wasm_bg.wasm")) });

let t0 = performance.now();
m.procurar_prova(DESAFIO, 255, 0, NONCES);
const wasmProva = NONCES / ((performance.now() - t0) / 1000);

function zeros(d) {
  let z = 0;
  for (const b of d) {
    if (b === 0) { z += 8; continue; }
    return z + Math.clz32(b) - 24;
  }
  return z;
}
t0 = performance.now();
for (let i = 0; i < NONCES; i++) if (zeros(createHash("sha256").update(`${DESAFIO}:${i}`).digest()) >= 255) break;
const jsProva = NONCES / ((performance.now() - t0) / 1000);

const c = new m.cliente(1n);
c.marcacao(mistura);
t0 = performance.now();
for (let r = 0; r < RODADAS; r++) c.marcacao(mistura);
const wasmMb = (bytes * RODADAS) / 1e6 / ((performance.now() - t0) / 1000);
c.delete();
fs.rmSync(path.dirname(arquivo), { recursive: true, force: true });

const f = (v) => v.toLocaleString("en-US", { maximumFractionDigits: 0 });
console.log(`proof search, ${f(NONCES)} nonces (nonces/s):`);
console.log(`  native        ${f(n.nonces_por_s)}`);
console.log(`  wasm (node)   ${f(wasmProva)}   native/wasm ${(n.nonces_por_s / wasmProva).toFixed(2)}`);
console.log(`  node:crypto   ${f(jsProva)}   wasm/node:crypto ${(wasmProva / jsProva).toFixed(2)}`);
console.log(`markup parse, ${(bytes / 1e6).toFixed(2)} MB mix x ${RODADAS} (MB/s):`);
console.log(`  native        ${n.marcacao_mb_s.toFixed(1)}`);
console.log(`  wasm (node)   ${wasmMb.toFixed(1)}   native/wasm ${(n.marcacao_mb_s / wasmMb).toFixed(2)}`);
