// Ed25519 sign and verify and X25519 in the library's WebAssembly build beside
// libsodium's own WebAssembly build (npm "libsodium"), in node and in headless
// Chromium, each side by side in one run; prints operations a second and ratios.
// Usage: node comparar.mjs <medir.mjs from ./construir>
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const MEDIR = path.resolve(process.argv[2] ?? "medir.mjs");
const SODIO = createRequire(path.join(AQUI, "package.json")).resolve("libsodium").replace(/modules\/libsodium\.js$/, "modules-esm/libsodium.mjs");
const RODADAS = 5;

// Runs in node and in the page: the best of RODADAS rounds, the two sides alternating.
async function medir(urlMedir, urlSodio, rodadas) {
  const { default: criar } = await import(urlMedir);
  const { default: criarSodio } = await import(urlSodio);
  const s = await criarSodio();
  const saida = [];
  const nosso = await criar({ print: (t) => saida.push(t) });
  const [semente, pk, sk, assinatura, m, q] = [32, 32, 64, 64, 100, 32].map((n) => s._malloc(n));
  s.HEAPU8.fill(7, semente, semente + 32);
  s.HEAPU8.fill(109, m, m + 100);
  s._crypto_sign_seed_keypair(pk, sk, semente);
  s._crypto_sign_detached(assinatura, 0, m, 100, 0, sk);
  const porSegundo = (n, f) => {
    const t = performance.now();
    for (let i = 0; i < n; i++) f();
    return n / ((performance.now() - t) / 1000);
  };
  const melhor = { nosso: {}, sodio: {} };
  const guardar = (lado, k, v) => (melhor[lado][k] = Math.max(melhor[lado][k] ?? 0, v));
  for (let r = 0; r < rodadas; r++) {
    nosso.callMain(["primitivas"]);
    for (const [k, v] of Object.entries(JSON.parse(saida.pop()))) guardar("nosso", k, v);
    guardar("sodio", "assinar", porSegundo(2000, () => s._crypto_sign_detached(assinatura, 0, m, 100, 0, sk)));
    guardar("sodio", "verificar", porSegundo(2000, () => s._crypto_sign_verify_detached(assinatura, m, 100, 0, pk)));
    guardar("sodio", "x25519", porSegundo(2000, () => s._crypto_scalarmult(q, semente, pk)));
  }
  return melhor;
}

function imprimir(onde, r) {
  console.log(`${onde}: operations a second (best of ${RODADAS})        library    libsodium.js   libsodium/library`);
  for (const [k, nome] of Object.entries({ assinar: "Ed25519 sign", verificar: "Ed25519 verify", x25519: "X25519" }))
    console.log(`  ${nome.padEnd(44)} ${r.nosso[k].toFixed(0).padStart(8)} ${r.sodio[k].toFixed(0).padStart(14)} ${(r.sodio[k] / r.nosso[k]).toFixed(2).padStart(18)}`);
}

imprimir("node", await medir(pathToFileURL(MEDIR).href, pathToFileURL(SODIO).href, RODADAS));

const { chromium } = createRequire(path.join(AQUI, "../../../web/package.json"))("playwright-core");
const arquivos = { "/medir.mjs": MEDIR, "/sodio.mjs": SODIO };
const servidor = http.createServer((req, res) => {
  if (req.url === "/") return res.writeHead(200, { "content-type": "text/html" }), res.end("<!doctype html><title>medir</title>");
  const f = arquivos[req.url];
  if (!f) return res.writeHead(404), res.end();
  res.writeHead(200, { "content-type": "text/javascript" });
  fs.createReadStream(f).pipe(res);
});
await new Promise((r) => servidor.listen(0, "127.0.0.1", r));
const navegador = await chromium.launch({ executablePath: process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium" });
try {
  const pagina = await navegador.newPage();
  await pagina.goto(`http://127.0.0.1:${servidor.address().port}/`);
  const r = await pagina.evaluate(
    async ([fonte, rodadas]) => (0, eval)(`(${fonte})`)("/medir.mjs", "/sodio.mjs", rodadas),
    [medir.toString(), RODADAS],
  );
  imprimir("headless Chromium", r);
} finally {
  await navegador.close();
  servidor.close();
}
