// The image editor's output in both engines: headless Chromium (WebP, the
// canvas filter, and the pixel maths measured against it) and the desktop's
// WebKitGTK (through codificacao_webkit.py; JPEG at the same quality, since
// it encodes no WebP). Run inside scripts/com-servicos (needs a display).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { CHROMIUM, WEB } from "../apoio/paginas.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(WEB, "package.json"));
const LIMITE = 2_097_152;

async function construir() {
  const { build } = await import(require.resolve("vite"));
  const saida = fs.mkdtempSync(path.join(os.tmpdir(), "banca-imagem-"));
  await build({
    root: path.join(AQUI, "banca-imagem"), configFile: false, logLevel: "error", base: "/",
    resolve: { alias: [{ find: /^@\//, replacement: path.join(WEB, "src") + "/" }] },
    build: { outDir: saida, emptyOutDir: true, minify: false, target: "es2022" },
  });
  fs.cpSync(path.join(AQUI, "imagens"), path.join(saida, "imagens"), { recursive: true });
  return saida;
}

const TIPOS = { html: "text/html", js: "text/javascript", png: "image/png", jpg: "image/jpeg" };

function servir(pasta) {
  const servidor = http.createServer((req, res) => {
    const relativo = path.normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    const arquivo = path.join(pasta, relativo === "/" ? "index.html" : relativo);
    if (!arquivo.startsWith(pasta) || !fs.existsSync(arquivo) || !fs.statSync(arquivo).isFile()) return res.writeHead(404).end();
    res.writeHead(200, { "content-type": TIPOS[path.extname(arquivo).slice(1)] ?? "application/octet-stream" });
    res.end(fs.readFileSync(arquivo));
  });
  return new Promise((ok) => servidor.listen(0, "127.0.0.1", () => ok(servidor)));
}

function conferir(motor, r, tipo) {
  assert.equal(r.falha, undefined, `${motor}: ${r.falha}`);
  assert.deepEqual([r.avatar.tipo, r.avatar.largura, r.avatar.altura], [tipo, 512, 512], `${motor} avatar`);
  assert.deepEqual([r.capa.tipo, r.capa.largura, r.capa.altura], [tipo, 1500, 500], `${motor} capa`);
  assert.ok(r.avatar.tamanho < LIMITE && r.capa.tamanho < LIMITE, `${motor}: under the upload limit`);
}

const pasta = await construir();
const servidor = await servir(pasta);
const origem = `http://127.0.0.1:${servidor.address().port}`;
let falhas = 0;
try {
  const { chromium } = require("playwright-core");
  const navegador = await chromium.launch({ executablePath: CHROMIUM });
  try {
    const pagina = await navegador.newPage();
    await pagina.goto(`${origem}/index.html`);
    await pagina.waitForFunction(() => document.title.startsWith("R:"), null, { timeout: 60_000 });
    const r = JSON.parse((await pagina.title()).slice(2));
    console.log("chromium", JSON.stringify(r));
    conferir("chromium", r, "image/webp");
    assert.equal(r.filtroNoCanvas, true);
    // The pixel maths stay within a few levels of the engine's own filter.
    assert.ok(r.diferenca !== null && r.diferenca < 3, `pixel maths differ by ${r.diferenca}`);
  } catch (e) {
    console.log(String(e));
    falhas++;
  } finally {
    await navegador.close();
  }
  const w = spawnSync(process.env.PIRELA_PYTHON ?? "/usr/bin/python3", [path.join(AQUI, "codificacao_webkit.py"), pasta], { encoding: "utf8" });
  process.stdout.write(w.stdout);
  process.stderr.write(w.stderr);
  try {
    const r = JSON.parse(w.stdout.split("\n").find((l) => l.startsWith("webkit "))?.slice(7) ?? "{}");
    conferir("webkit", r, "image/jpeg");
  } catch (e) {
    console.log(String(e));
    falhas++;
  }
} finally {
  servidor.close();
  fs.rmSync(pasta, { recursive: true, force: true });
}
console.log(`${2 - falhas} passed, ${falhas} failed`);
process.exitCode = falhas ? 1 : 0;
