// The built web interface (web/out) signed in on the desktop through a
// stand-in bridge, its REST calls sent to the stand-in API and its gateway to
// the stand-in gateway: a "dm.message" from another account's device becomes
// a native notification with the decrypted preview, and its route, handed
// back as the native side does on a click, opens the conversation; the
// messages page reads and sends in a conversation with another account.
// Run: node --test tests/mensagens/pagina.test.mjs (needs web/out, the
// encryption library and tests/gateway's node_modules).
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, it } from "node:test";
import { fileURLToPath } from "node:url";
import { emitirMensagensDiretas, esperarAte, iniciarGateway } from "../gateway/gateway-de-teste.mjs";
import { iniciarServidor } from "../web/servidor.mjs";
import { iniciarCena } from "./apoio.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const OUT = path.resolve(AQUI, "../../web/out");
const BASE_DA_API = new URL(process.env.PIRELA_BASE_DA_API ?? "https://pirela.com.br/api/v1");
const WebSocket = createRequire(path.resolve(AQUI, "../gateway/package.json"))("ws");

let cena;
let servidor;
let gateway;

before(async () => {
  assert.ok(fs.existsSync(path.join(OUT, "index.html")), "web/out is missing: build the web interface first");
  cena = await iniciarCena();
  servidor = await iniciarServidor(OUT);
  gateway = await iniciarGateway({ tokens: ["conta-81"], conta: "81" });
});

after(async () => {
  await cena?.fechar();
  await servidor?.fechar();
  await gateway?.fechar();
});

// The flag and the IPC object the shell injects; native notifications are kept.
const PONTE = `
  window.__notificacoes = [];
  Object.defineProperty(window, "__PIRELA_DESKTOP__", { value: true });
  Object.defineProperty(window, "__PIRELA_IPC__", { value: { invocar: async (c, a) => {
    if (c === "sessao_renovar") {
      return { acesso: "conta-81", conta: "81", acesso_expira_em: new Date(Date.now() + 3600e3).toISOString(), expira_em: "" };
    }
    if (c === "notificar_nativo") window.__notificacoes.push(a);
    return null;
  } } });`;

async function abrirPagina(rota = "/privacidade") {
  const ctx = await cena.navegador.newContext({ ignoreHTTPSErrors: true });
  await ctx.route(
    (url) => url.origin === BASE_DA_API.origin && url.pathname.startsWith(BASE_DA_API.pathname + "/"),
    async (rota) => {
      const url = new URL(rota.request().url());
      const abaixo = url.pathname.slice(BASE_DA_API.pathname.length);
      try {
        const resposta = await rota.fetch({ url: `https://127.0.0.1:${cena.api.porta}/api/v1${abaixo}${url.search}`, timeout: 20_000 });
        await rota.fulfill({ response: resposta });
      } catch {
        await rota.abort("connectionfailed").catch(() => {});
      }
    },
  );
  await ctx.routeWebSocket(/\/gateway$/, (rota) => {
    const acima = new WebSocket(gateway.endereco);
    const espera = [];
    acima.on("open", () => espera.splice(0).forEach((m) => acima.send(m)));
    acima.on("message", (m) => rota.send(String(m)));
    acima.on("close", () => rota.close().catch(() => {}));
    rota.onMessage((m) => (acima.readyState === WebSocket.OPEN ? acima.send(m) : espera.push(m)));
    rota.onClose(() => acima.close());
  });
  const pagina = await ctx.newPage();
  await pagina.addInitScript(PONTE);
  await pagina.goto(servidor.origem + rota);
  return { ctx, pagina };
}

it("a direct message notifies with its decrypted preview, and its route opens the conversation", async () => {
  const { ctx, pagina } = await abrirPagina();
  const parar = emitirMensagensDiretas(gateway, cena.servico);
  try {
    await esperarAte(() => gateway.prontas() === 1, 20_000, "the page's gateway session");
    const b = await cena.aparelho("82");
    cena.servico.nomes["82"] = "Bruna";
    const { dm } = await b.ok("criar_dm", b.acesso, "82", "81");
    // The first event makes the page's device and brings it into the conversation.
    await b.enviar(dm, "antes de você chegar");
    const daPagina = () => [...cena.servico.dispositivos].filter(([, d]) => d.conta === "81").map(([id]) => id);
    await esperarAte(
      () => cena.servico.dms.get(dm).mensagens.some((m) => daPagina().includes(m.dispositivo)),
      30_000,
      "the page's device joining the conversation",
    );
    const s = await b.sincronizar(dm);
    assert.ok(s.mensagens.some((l) => l.aviso && l.texto === "aparelho_novo" && l.autor === "81"));
    await b.enviar(dm, "já chegou?");
    const notificacoes = () => pagina.evaluate(() => window.__notificacoes);
    await esperarAte(async () => (await notificacoes()).some((n) => n.corpo === "já chegou?"), 30_000, "the notification");
    const n = (await notificacoes()).find((x) => x.corpo === "já chegou?");
    assert.deepEqual(n, { titulo: "Bruna", corpo: "já chegou?", url: `/mensagens?dm=${dm}` });

    await pagina.evaluate((rota) => window.dispatchEvent(new CustomEvent("pirela:abrir", { detail: rota })), n.url);
    await pagina.waitForURL((u) => u.pathname.replace(/\/$/, "").endsWith("/mensagens") && u.searchParams.get("dm") === dm, {
      timeout: 15_000,
    });
  } finally {
    parar();
    await ctx.close();
  }
});

it("the messages page opens a conversation, sends text the other side reads, a \"dm.message\" refreshes it, and edits, reactions and deletions follow their author", async () => {
  const carla = await cena.aparelho("83");
  cena.servico.nomes["83"] = "Carla";
  const { dm } = await carla.ok("criar_dm", carla.acesso, "83", "81");
  const { ctx, pagina } = await abrirPagina(`/mensagens?dm=${dm}`);
  const parar = emitirMensagensDiretas(gateway, cena.servico);
  try {
    const conversa = pagina.getByRole("region", { name: "Carla" });
    // A device new to the conversation joins it on opening and says so.
    await conversa.getByText(/^Este navegador entrou na conversa cifrada\./).waitFor({ timeout: 30_000 });
    await pagina.getByRole("navigation", { name: "Conversas" }).locator('a[aria-current="page"]', { hasText: "Carla" }).waitFor();

    const caixa = conversa.getByRole("textbox");
    await caixa.fill("  tudo bem?\n ");
    await caixa.press("Control+Enter");
    await esperarAte(async () => (await caixa.inputValue()) === "", 20_000, "the composer cleared after sending");
    await conversa.getByText("tudo bem?").waitFor();
    await esperarAte(
      async () => (await carla.sincronizar(dm)).mensagens.some((l) => !l.aviso && l.autor === "81" && l.texto === "tudo bem?"),
      20_000,
      "the other side reading the trimmed text",
    );

    // Well inside the 30 s refresh, the event brings the answer in.
    await esperarAte(() => gateway.prontas() >= 1, 20_000, "the page's gateway session");
    await carla.enviar(dm, "tudo, e você?");
    await conversa.getByText("tudo, e você?").waitFor({ timeout: 15_000 });
    // The list's line follows what the open conversation took in.
    await pagina.getByRole("navigation", { name: "Conversas" }).locator("a", { hasText: "Carla" }).getByText("tudo, e você?").waitFor({ timeout: 15_000 });
    // Reading it sends the read mark up to that message.
    const ultimaDaCarla = cena.servico.dms.get(dm).mensagens.at(-1).id;
    await esperarAte(
      () => (cena.servico.dms.get(dm).leituras ?? []).some((l) => l.conta === "81" && l.ate === ultimaDaCarla),
      15_000,
      "the read mark",
    );

    // Edit in place: the other side gets an "editar" action by this account.
    const idDaMinha = (await conversa.locator("li", { hasText: "tudo bem?" }).last().getAttribute("id")).slice("dm-msg-".length);
    const minha = conversa.locator(`li[id="dm-msg-${idDaMinha}"]`);
    await minha.hover();
    await minha.getByRole("button", { name: "Editar mensagem" }).click();
    const edicao = minha.getByRole("textbox", { name: "Editar mensagem" });
    await edicao.fill("tudo ótimo?");
    await edicao.press("Control+Enter");
    await minha.getByText("(editado)").waitFor({ timeout: 20_000 });
    await minha.getByText("tudo ótimo?").waitFor();
    const acao = (l) => (l.texto.startsWith("pirela:acao:v1\n") ? JSON.parse(l.texto.slice(15)) : null);
    await esperarAte(
      async () => (await carla.sincronizar(dm)).mensagens.some((l) => l.autor === "81" && acao(l)?.tipo === "editar" && acao(l)?.alvo === idDaMinha),
      20_000,
      "the other side getting the edit",
    );

    // Someone else's edit of this account's message changes nothing; a reaction by anyone counts.
    const emAcao = (corpo) => "pirela:acao:v1\n" + JSON.stringify(corpo);
    await carla.ok("enviar_dm", carla.acesso, "83", dm, emAcao({ tipo: "editar", alvo: idDaMinha, texto: "não fui eu" }), "controle");
    await carla.ok("enviar_dm", carla.acesso, "83", dm, emAcao({ tipo: "reagir", alvo: idDaMinha, emoji: "🐸", sim: true }), "controle");
    const reacao = minha.getByRole("button", { name: /^🐸: / });
    await reacao.waitFor({ timeout: 15_000 });
    assert.equal(await reacao.getAttribute("aria-label"), "🐸: Carla · 1 reação");
    assert.equal(await minha.getByText("não fui eu").count(), 0);
    await minha.getByText("tudo ótimo?").waitFor();
    await reacao.click();
    await esperarAte(async () => (await reacao.getAttribute("aria-label")) === "🐸: Carla, você · 2 reações", 20_000, "the own reaction");
    assert.equal(await reacao.getAttribute("aria-pressed"), "true");

    // Deleting asks first, then leaves the line for everyone.
    await minha.hover();
    await minha.getByRole("button", { name: "Apagar mensagem" }).click();
    const dialogo = pagina.getByRole("alertdialog", { name: "Apagar mensagem?" });
    await dialogo.getByRole("button", { name: "Apagar" }).click();
    await minha.getByText("Mensagem apagada").waitFor({ timeout: 20_000 });
    assert.equal(await minha.getByRole("button", { name: /^🐸: / }).count(), 0);
  } finally {
    parar();
    await ctx.close();
  }
});
