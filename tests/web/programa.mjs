// The web interface inside the built program's real window, driven through
// the web inspector: the embedded export under the private scheme and its
// content security policy, hydration, native route events, link mapping and
// the stored theme. Run inside scripts/com-servicos:
//   node --experimental-websocket programa.mjs <pirela>
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ambienteIsolado, conectarAPagina, criarEspera, dormir, iniciarComInspetor } from "../apoio/inspetor.mjs";

const [programa] = process.argv.slice(2);
const raiz = mkdtempSync(join(tmpdir(), "web-programa-"));
const ambiente = ambienteIsolado(raiz);

let processo;
function terminar(codigo, texto) {
  if (texto) console.error(texto);
  try { processo?.kill("SIGKILL"); } catch {}
  rmSync(raiz, { recursive: true, force: true });
  process.exit(codigo);
}
setTimeout(() => terminar(1, "FALHOU: time-out"), 200_000).unref();

const esperar = criarEspera({ limite: 60_000, intervalo: 100, falhar: (texto) => { throw new Error(texto); } });

async function conectar(porta) {
  const pagina = await conectarAPagina(porta, esperar);
  // Values come back as JSON text: the inspector hands plain values only.
  return async (expressao) => {
    const r = await pagina.avaliar(`JSON.stringify(${expressao})`);
    if (r.error || r.result?.wasThrown) throw new Error(`evaluate ${expressao}: ${JSON.stringify(r)}`);
    return JSON.parse(r.result.result.value ?? "null");
  };
}

const ESTADO = `({
  titulo: document.title,
  tema: document.documentElement.getAttribute("data-theme"),
  lang: document.documentElement.lang,
  fundo: document.body ? getComputedStyle(document.body).backgroundColor : null,
  caminho: location.pathname + location.search,
  hidratada: !!document.body && Object.keys(document.body).some((k) => k.startsWith("__react")),
  desktop: window.__PIRELA_DESKTOP__ === true,
  marca: window.__marca ?? null,
  violacoes: window.__violacoes ?? null,
})`;

try {
  let porta;
  ({ processo, porta } = await iniciarComInspetor(programa, ambiente));
  const avaliar = await conectar(porta);
  const estado = () => avaliar(ESTADO);

  // The start page, served from the executable and hydrated under its policy.
  let e = await esperar(async () => { const v = await estado(); return v.hidratada && v; }, "the start page to hydrate");
  assert.equal(e.titulo, "Pirela");
  assert.equal(e.tema, "dark");
  assert.equal(e.lang, "pt-BR");
  assert.equal(e.fundo, "rgb(21, 29, 24)");
  assert.equal(e.desktop, true);

  // A static page, so the checks below do not depend on where a signed-out start page sends the user.
  await avaliar(`(location.href = "/privacidade", 0)`);
  e = await esperar(async () => { const v = await estado(); return v.hidratada && v.caminho === "/privacidade" && v; }, "the privacy page");
  assert.equal(e.titulo, "Privacidade · Pirela");

  await avaliar(`(window.__marca = 1, window.__violacoes = [],
    document.addEventListener("securitypolicyviolation", (v) => __violacoes.push(v.violatedDirective + " " + v.blockedURI)), 0)`);

  // Native route events: only in-app routes are followed, inside the same document.
  for (const d of ['"//evil.example/x"', '"https://evil.example/"', "7"]) {
    await avaliar(`(window.dispatchEvent(new CustomEvent("pirela:abrir", { detail: ${d} })), 0)`);
  }
  await dormir(500);
  assert.equal((await estado()).caminho, "/privacidade");
  await avaliar(`(window.dispatchEvent(new CustomEvent("pirela:abrir", { detail: "/vitrine?aba=ofertas" })), 0)`);
  e = await esperar(async () => { const v = await estado(); return v.caminho === "/vitrine?aba=ofertas" && v; }, "the showcase route");
  assert.equal(e.marca, 1, "an in-app route does not reload the document");

  // A product link of the web origin opens the showcase page inside the app.
  await avaliar(`(() => { const a = document.createElement("a"); a.href = "/p/9"; a.textContent = "p"; document.body.prepend(a); a.click(); return 0; })()`);
  e = await esperar(async () => { const v = await estado(); return v.caminho === "/vitrine/produto?id=9" && v; }, "the product route");
  assert.equal(e.marca, 1);
  assert.deepEqual(e.violacoes, []);

  // The stored theme applies on the next load; garbage keeps the dark theme.
  for (const [guardado, tema, fundo] of [["claro", "light", "rgb(255, 255, 255)"], ["roxo", "dark", "rgb(21, 29, 24)"]]) {
    // The mark dies with the document, so the wait below sees the new load.
    await avaliar(`(window.__marca = 2, localStorage.setItem("pirela.tema", ${JSON.stringify(guardado)}), location.href = "/privacidade", 0)`);
    e = await esperar(async () => { const v = await estado(); return v.hidratada && v.caminho === "/privacidade" && v.marca === null && v; }, "the reload");
    assert.equal(e.tema, tema, guardado);
    assert.equal(e.fundo, fundo, guardado);
    assert.equal(e.titulo, "Privacidade · Pirela");
  }
  terminar(0);
} catch (erro) {
  terminar(1, `FALHOU: ${erro?.stack ?? erro}`);
}
