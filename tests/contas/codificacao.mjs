// The image editor's output in both engines: headless Chromium (WebP, the
// canvas filter, and the pixel maths measured against it) and the desktop's
// WebKitGTK (through codificacao_webkit.py; JPEG at the same quality, since
// it encodes no WebP). Run inside scripts/com-servicos (needs a display).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { CHROMIUM, WEB } from "../apoio/paginas.mjs";
import { construirBanca, servirBanca } from "../servidores/banca.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(WEB, "package.json"));
const LIMITE = 2_097_152;

function conferir(motor, r, tipo) {
  assert.equal(r.falha, undefined, `${motor}: ${r.falha}`);
  assert.deepEqual([r.avatar.tipo, r.avatar.largura, r.avatar.altura], [tipo, 512, 512], `${motor} avatar`);
  assert.deepEqual([r.capa.tipo, r.capa.largura, r.capa.altura], [tipo, 1500, 500], `${motor} capa`);
  assert.ok(r.avatar.tamanho < LIMITE && r.capa.tamanho < LIMITE, `${motor}: under the upload limit`);
}

const pasta = await construirBanca({}, path.join(AQUI, "banca-imagem"));
fs.cpSync(path.join(AQUI, "imagens"), path.join(pasta, "imagens"), { recursive: true });
const { origem, fechar } = await servirBanca(pasta);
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
  await fechar();
  fs.rmSync(pasta, { recursive: true, force: true });
}
console.log(`${2 - falhas} passed, ${falhas} failed`);
process.exitCode = falhas ? 1 : 0;
