// Frame times of the channel conversation view in headless Chromium: a
// channel of 10,000 loaded messages scrolled up and down while 100 live
// messages a second arrive through the stand-in gateway, against the same
// view on an empty channel under the same scrolling and events.
// Usage: node bench/conversa/medir.mjs (needs the built libraries in web/src/nucleo/gerado)
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { criarApiDeTeste, regrasDosCanais } from "../../tests/apoio/api-de-teste.mjs";
import { certificados, encaminharApi, WEB } from "../../tests/apoio/paginas.mjs";
import { construirBanca, servirBanca } from "../../tests/servidores/banca.mjs";
import { iniciarGateway } from "../../tests/gateway/gateway-de-teste.mjs";

const require = createRequire(path.join(WEB, "package.json"));
const { chromium } = require("playwright-core");
const MENSAGENS = 10_000;
const POR_SEGUNDO = 100;
const SEGUNDOS = 5;

const pastaDaCa = certificados();
const gateway = await iniciarGateway({ conta: "1" });
gateway.estado.tokens = { has: (t) => typeof t === "string" && t.startsWith("acesso-") };
const pastaDaBanca = await construirBanca({ NEXT_PUBLIC_ENDERECO_DO_GATEWAY: gateway.endereco });
const api = await criarApiDeTeste({ certificados: pastaDaCa });
const banca = await servirBanca(pastaDaBanca);
const navegador = await chromium.launch({ executablePath: process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium" });

async function medir(quantas) {
  api.limpar();
  api.conversa.historia("10", quantas);
  api.conversa.tamanhoDaPagina = 500;
  api.roteiro(regrasDosCanais());
  const ctx = await navegador.newContext({ viewport: { width: 1200, height: 800 }, ignoreHTTPSErrors: true });
  await encaminharApi(ctx, api, banca.origem);
  const pagina = await ctx.newPage();
  await pagina.goto(`${banca.origem}/?peca=canais&servidor=100&canal=10`);
  const fita = pagina.getByRole("log", { name: "Mensagens em #geral" });
  await fita.waitFor({ timeout: 60_000 });
  await pagina.getByRole("heading", { name: "Bem-vindo(a) a #geral!" }).or(fita.getByText(`mensagem ${quantas}`, { exact: true }))
    .first().waitFor({ timeout: 60_000 });
  // Every page loaded: scroll to the top until the welcome header shows.
  const t0 = Date.now();
  while (!(await pagina.getByRole("heading", { name: "Bem-vindo(a) a #geral!" }).isVisible())) {
    await fita.evaluate((f) => { f.scrollTop = 0; f.dispatchEvent(new Event("scroll")); });
    await new Promise((ok) => setTimeout(ok, 50));
    if (Date.now() - t0 > 300_000) throw new Error("a história não terminou de carregar");
  }
  const carregadas = await fita.locator("[data-mensagem]").count();
  const emissor = setInterval(() => {
    for (const m of api.conversa.acrescentar("10", POR_SEGUNDO / 10)) gateway.emitir("message.created", m);
  }, 100);
  const quadros = await fita.evaluate(async (f, ms) => {
    const tempos = [];
    let antes = performance.now();
    const fim = antes + ms;
    let sentido = 1;
    await new Promise((ok) => {
      const passo = (agora) => {
        tempos.push(agora - antes);
        antes = agora;
        f.scrollTop += sentido * 120;
        if (f.scrollTop <= 0 || f.scrollTop + f.clientHeight >= f.scrollHeight) sentido = -sentido;
        if (agora < fim) requestAnimationFrame(passo);
        else ok();
      };
      requestAnimationFrame(passo);
    });
    return tempos.slice(1);
  }, SEGUNDOS * 1000);
  clearInterval(emissor);
  await ctx.close();
  quadros.sort((a, b) => a - b);
  const media = quadros.reduce((a, b) => a + b, 0) / quadros.length;
  const p95 = quadros[Math.floor(quadros.length * 0.95)];
  return { carregadas, quadros: quadros.length, media, p95, pior: quadros.at(-1) };
}

try {
  const vazia = await medir(0);
  const cheia = await medir(MENSAGENS);
  const linha = (nome, r) => `${nome.padEnd(22)} ${String(r.carregadas).padStart(6)} mensagens  ${String(r.quadros).padStart(5)} quadros  média ${r.media.toFixed(2)} ms  p95 ${r.p95.toFixed(2)} ms  pior ${r.pior.toFixed(1)} ms`;
  console.log(`rolagem com ${POR_SEGUNDO} mensagens por segundo chegando, ${SEGUNDOS} s`);
  console.log(linha("canal vazio", vazia));
  console.log(linha(`canal de ${MENSAGENS}`, cheia));
  console.log(`razão da média ${(cheia.media / vazia.media).toFixed(2)}×  razão do p95 ${(cheia.p95 / vazia.p95).toFixed(2)}×`);
} finally {
  await navegador.close();
  await banca.fechar();
  await api.fechar();
  await gateway.fechar();
  fs.rmSync(pastaDaCa, { recursive: true, force: true });
  fs.rmSync(pastaDaBanca, { recursive: true, force: true });
}
