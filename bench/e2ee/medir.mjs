// Prints the module's figures beside the client core's, measured in one run, and,
// given the primitives' module (bench/mls/wasm/construir), the 1,000 messages
// beside the same messages' bare primitives in the same page.
// Usage: node bench/e2ee/medir.mjs [folder with both modules] [primitives' medir.mjs]
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const WEB = path.resolve(AQUI, "../../web");
const GERADO = path.resolve(process.argv[2] ?? path.join(WEB, "src/nucleo/gerado"));
const PRIMITIVAS = process.argv[3] ? path.resolve(process.argv[3]) : null;
const { chromium } = createRequire(path.join(WEB, "package.json"))("playwright-core");

const MODULOS = { e2ee: "tuq_e2ee_wasm", nucleo: "tuq_client_wasm" };
const VEZES = 15;
const MENSAGENS = 1000;
const AQUECER = 200;

function tamanhos(nome) {
  const b = fs.readFileSync(path.join(GERADO, `${nome}_bg.wasm`));
  const br = zlib.brotliCompressSync(b, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } });
  return { cru: b.length, brotli: br.length };
}

const PAGINA = `<!doctype html><meta charset="utf-8"><script type="module" src="/medir.js"></script>`;
const SCRIPT = `
const nome = new URL(location.href).searchParams.get("m");
const t0 = performance.now();
const { default: criar } = await import("/gerado/" + nome + ".js");
const m = await criar();
const instanciar = performance.now() - t0;
let mensagens;
if (m.aparelho) {
  const a = new m.aparelho("a"), b = new m.aparelho("b");
  b.entrar(a.abrirConversa("g", [b.pacoteDeChave()]));
  const texto = "x".repeat(100);
  // Warmed up first, like the primitives below: both then run on optimised code.
  for (let i = 0; i < ${AQUECER}; i++) b.decifrar("g", a.cifrar("g", texto));
  const t1 = performance.now();
  for (let i = 0; i < ${MENSAGENS}; i++) if (b.decifrar("g", a.cifrar("g", texto)) !== texto) throw new Error("diferente");
  mensagens = performance.now() - t1;
  a.free(); b.free();
}
let primitivas;
if (m.aparelho && ${PRIMITIVAS !== null}) {
  // Each message's signature, verification, AEADs and key steps on the library's own primitives.
  const { default: criarMedida } = await import("/primitivas.mjs");
  const saida = [];
  const p = await criarMedida({ print: (t) => saida.push(t) });
  p.callMain(["mensagens", "${AQUECER}", "100"]);
  p.callMain(["mensagens", "${MENSAGENS}", "100"]);
  primitivas = JSON.parse(saida.pop()).ms;
}
window.resultado = { instanciar, mensagens, primitivas };
`;

function servir(req, res) {
  const u = new URL(req.url, "http://x");
  if (u.pathname === "/") return res.writeHead(200, { "content-type": "text/html" }), res.end(PAGINA);
  if (u.pathname === "/medir.js") return res.writeHead(200, { "content-type": "text/javascript" }), res.end(SCRIPT);
  if (u.pathname === "/primitivas.mjs" && PRIMITIVAS)
    return res.writeHead(200, { "content-type": "text/javascript" }), fs.createReadStream(PRIMITIVAS).pipe(res);
  const f = path.join(GERADO, path.basename(u.pathname));
  if (!u.pathname.startsWith("/gerado/") || !fs.existsSync(f)) return res.writeHead(404), res.end();
  res.writeHead(200, { "content-type": f.endsWith(".wasm") ? "application/wasm" : "text/javascript" });
  fs.createReadStream(f).pipe(res);
}

const mediana = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const servidor = http.createServer(servir);
await new Promise((r) => servidor.listen(0, "127.0.0.1", r));
const origem = `http://127.0.0.1:${servidor.address().port}`;
const navegador = await chromium.launch({ executablePath: process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium" });
const medidas = { e2ee: [], nucleo: [], mensagens: [], primitivas: [] };
try {
  for (let i = 0; i < VEZES; i++) {
    for (const [chave, nome] of Object.entries(MODULOS)) {
      // A fresh context each time: nothing cached between loads.
      const ctx = await navegador.newContext();
      const p = await ctx.newPage();
      await p.goto(`${origem}/?m=${nome}`);
      await p.waitForFunction(() => window.resultado !== undefined, null, { timeout: 60000 });
      const r = await p.evaluate(() => window.resultado);
      medidas[chave].push(r.instanciar);
      if (r.mensagens !== undefined) medidas.mensagens.push(r.mensagens);
      if (r.primitivas !== undefined) medidas.primitivas.push(r.primitivas);
      await ctx.close();
    }
  }
} finally {
  await navegador.close();
  servidor.close();
}

const e = tamanhos(MODULOS.e2ee), n = tamanhos(MODULOS.nucleo);
const ie = mediana(medidas.e2ee), inu = mediana(medidas.nucleo), msg = mediana(medidas.mensagens);
console.log(`wasm size, raw:     e2ee ${e.cru} B, client core ${n.cru} B, ratio ${(e.cru / n.cru).toFixed(2)}`);
console.log(`wasm size, brotli:  e2ee ${e.brotli} B, client core ${n.brotli} B, ratio ${(e.brotli / n.brotli).toFixed(2)}`);
console.log(`instantiate in the page (median of ${VEZES}): e2ee ${ie.toFixed(1)} ms, client core ${inu.toFixed(1)} ms, ratio ${(ie / inu).toFixed(2)}`);
console.log(`${MENSAGENS} messages encrypted + decrypted through the page API (median of ${VEZES}): ${msg.toFixed(0)} ms, ${((msg * 1000) / MENSAGENS).toFixed(0)} µs a message`);
if (medidas.primitivas.length) {
  const prim = mediana(medidas.primitivas);
  console.log(`the same ${MENSAGENS} messages' bare primitives in the same page (median of ${VEZES}): ${prim.toFixed(0)} ms; page API / primitives ${(msg / prim).toFixed(2)}`);
}
