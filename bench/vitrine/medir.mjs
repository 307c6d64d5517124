// The assistant's stream reader against a plain split-and-parse of the same
// text: a 5 MB body of "data:" lines (progress steps with accented text, then
// one large final event) fed in chunks of 1 byte to 64 KB; printed as times
// and as the ratio to the plain parse.
// Usage: node bench/vitrine/medir.mjs (needs web/node_modules)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath, pathToFileURL } from "node:url";

const RAIZ = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const WEB = path.join(RAIZ, "web");
const { transformWithOxc } = await import(pathToFileURL(createRequire(path.join(WEB, "package.json")).resolve("vite")).href);

// The reader module has no imports, so it is compiled alone.
const fonte = path.join(WEB, "src/vitrine/leitor-de-eventos.ts");
const { code } = await transformWithOxc(fs.readFileSync(fonte, "utf8"), fonte, { lang: "ts" });
const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "bench-vitrine-"));
fs.writeFileSync(path.join(pasta, "leitor.mjs"), code);
const { LeitorDeEventos, eventoDaLinha } = await import(pathToFileURL(path.join(pasta, "leitor.mjs")).href);
fs.rmSync(pasta, { recursive: true, force: true });

const ALVO = 5 * 1024 * 1024;
const produtos = Array.from({ length: 2000 }, (_, i) => ({ id: String(i), titulo: `Notebook ${i} — edição ação`, menor_preco_texto: "R$ 4.999,90" }));
const ultima = `data: ${JSON.stringify({ tipo: "resposta", resposta: { texto: "Análise".repeat(2000), catalogo: produtos } })}\n`;
const linhas = [];
let tamanho = Buffer.byteLength(ultima);
for (let i = 0; tamanho < ALVO; i++) {
  const l = `data: ${JSON.stringify({ tipo: "etapa", texto: `Conferindo preços e avaliações da oferta ${i}… ✓` })}\n`;
  linhas.push(l);
  tamanho += Buffer.byteLength(l);
}
linhas.push(ultima);
const texto = linhas.join("");
const bytes = new TextEncoder().encode(texto);

function simples() {
  let n = 0;
  for (const l of new TextDecoder().decode(bytes).split("\n")) if (eventoDaLinha(l)) n++;
  return n;
}

function emPedacos(tamanhoDoPedaco) {
  const leitor = new LeitorDeEventos();
  let n = 0;
  for (let i = 0; i < bytes.length; i += tamanhoDoPedaco) n += leitor.ler(bytes.subarray(i, i + tamanhoDoPedaco)).length;
  return n + leitor.fim().length;
}

function medir(fn, rodadas = 3) {
  let melhor = Infinity;
  let r;
  for (let i = 0; i < rodadas; i++) {
    const t = performance.now();
    r = fn();
    melhor = Math.min(melhor, performance.now() - t);
  }
  return { ms: melhor, eventos: r };
}

const base = medir(simples);
console.log(`body: ${(bytes.length / 1048576).toFixed(2)} MiB, ${base.eventos} events`);
console.log(`plain split-and-parse: ${base.ms.toFixed(1)} ms`);
for (const t of [1, 16, 256, 4096, 65536]) {
  const m = medir(() => emPedacos(t), t === 1 ? 1 : 3);
  if (m.eventos !== base.eventos) throw new Error(`chunks of ${t}: ${m.eventos} events, expected ${base.eventos}`);
  console.log(`chunks of ${String(t).padStart(5)} B: ${m.ms.toFixed(1).padStart(8)} ms  ratio ${(m.ms / base.ms).toFixed(2)}`);
}
