// The built web interface (web/out) signed in on the desktop through a
// stand-in bridge, its REST calls sent to the stand-in API and its gateway to
// the stand-in gateway: a "dm.message" from another account's device becomes
// a native notification with the decrypted preview, and its route, handed
// back as the native side does on a click, opens the conversation; the
// messages page reads and sends in a conversation with another account,
// sends files (picked, dropped, recorded) the other side can decrypt, and
// says when the conversation's verification code changed.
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
  // A fake microphone that needs no prompt, for the voice message.
  cena = await iniciarCena({ argumentos: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] });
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

// The plaintext of an attachment as the other side reads it: its descriptor
// from the decrypted message, its ciphertext from what the server kept.
async function abrirAnexo(descritor) {
  const guardado = cena.servico.anexos.get(descritor.id);
  assert.ok(guardado, `the server keeps attachment ${descritor.id}`);
  const chave = await crypto.subtle.importKey("raw", Buffer.from(descritor.chave, "base64"), "AES-GCM", false, ["decrypt"]);
  return Buffer.from(await crypto.subtle.decrypt({ name: "AES-GCM", iv: Buffer.from(descritor.iv, "base64") }, chave, guardado.bytes));
}

const anexosDe = (l) => (l.texto.startsWith("pirela:anexo:v1\n") ? JSON.parse(l.texto.slice(16)) : null);

it("files picked, dropped and recorded go encrypted, the other side opens them, and a new device changes the verified code", async () => {
  const dana = await cena.aparelho("84");
  cena.servico.nomes["84"] = "Dana";
  const { dm } = await dana.ok("criar_dm", dana.acesso, "84", "81");
  const { ctx, pagina } = await abrirPagina(`/mensagens?dm=${dm}`);
  const parar = emitirMensagensDiretas(gateway, cena.servico);
  const daConta = async () => (await dana.sincronizar(dm)).mensagens.filter((l) => l.autor === "81" && anexosDe(l));
  try {
    const conversa = pagina.getByRole("region", { name: "Dana" });
    await conversa.getByText(/^Este navegador entrou na conversa cifrada\./).waitFor({ timeout: 30_000 });

    // A picked text file: ciphertext on the server, the plaintext for the other side, a preview here.
    const nota = "primeira linha\nsegunda linha\n";
    await conversa.locator('input[type="file"]').setInputFiles({ name: "nota.txt", mimeType: "text/plain", buffer: Buffer.from(nota) });
    await esperarAte(async () => (await daConta()).length === 1, 30_000, "the other side reading the attachment message");
    const [primeira] = await daConta();
    const lida = anexosDe(primeira);
    assert.equal(lida.anexos.length, 1);
    assert.deepEqual({ nome: lida.anexos[0].nome, tipo: lida.anexos[0].tipo, tamanho: lida.anexos[0].tamanho }, { nome: "nota.txt", tipo: "text/plain", tamanho: Buffer.byteLength(nota) });
    assert.notEqual(cena.servico.anexos.get(lida.anexos[0].id).bytes.toString("utf8"), nota, "the server never sees the plaintext");
    assert.equal((await abrirAnexo(lida.anexos[0])).toString("utf8"), nota);
    await conversa.getByRole("figure", { name: "nota.txt" }).getByText("segunda linha").waitFor({ timeout: 20_000 });

    // A drop: the notice while it hovers (nested enters counted), then the file goes.
    const fita = conversa.getByRole("list", { name: "Mensagens" });
    const png = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==", "base64");
    const arrasto = await pagina.evaluateHandle((bytes) => {
      const dt = new DataTransfer();
      dt.items.add(new File([new Uint8Array(bytes)], "ponto.png", { type: "image/png" }));
      return dt;
    }, [...png]);
    await fita.dispatchEvent("dragenter", { dataTransfer: arrasto });
    await fita.locator("li").first().dispatchEvent("dragenter", { dataTransfer: arrasto });
    await fita.dispatchEvent("dragleave", { dataTransfer: arrasto });
    await conversa.getByText("Solte para anexar em Dana").waitFor();
    await fita.dispatchEvent("dragover", { dataTransfer: arrasto });
    await fita.dispatchEvent("drop", { dataTransfer: arrasto });
    await esperarAte(async () => (await daConta()).length === 2, 30_000, "the dropped file reaching the other side");
    const solto = anexosDe((await daConta())[1]).anexos[0];
    assert.equal(solto.nome, "ponto.png");
    assert.deepEqual(await abrirAnexo(solto), png);
    assert.equal(await conversa.getByText("Solte para anexar em Dana").count(), 0);
    await conversa.getByRole("img", { name: "ponto.png" }).waitFor({ timeout: 20_000 });

    // A voice message from the fake microphone.
    await conversa.getByRole("button", { name: "Gravar mensagem de voz" }).click();
    await conversa.getByText("Gravando").waitFor({ timeout: 10_000 });
    await pagina.waitForTimeout(1_500);
    await conversa.getByRole("button", { name: "Enviar mensagem de voz" }).click();
    await esperarAte(async () => (await daConta()).length === 3, 30_000, "the voice message reaching the other side");
    const voz = anexosDe((await daConta())[2]).anexos[0];
    assert.equal(voz.nome, "mensagem-de-voz.webm");
    assert.equal(voz.voz, true);
    assert.ok(voz.duracao_ms >= 1_000 && voz.duracao_ms < 10_000, `duration ${voz.duracao_ms}`);
    assert.match(voz.tipo, /^audio\//);
    assert.ok((await abrirAnexo(voz)).length > 0);
    await conversa.locator('audio[aria-label^="Mensagem de voz, 0:0"]').waitFor({ timeout: 20_000 });

    // Confirming the code, then another device of Dana's joining: "mudou".
    await conversa.getByRole("button", { name: "Verificar" }).click();
    const codigo = pagina.getByRole("dialog", { name: "Código de verificação" });
    await codigo.getByRole("button", { name: "É o mesmo código" }).click();
    await conversa.getByRole("button", { name: "Verificado" }).waitFor({ timeout: 10_000 });
    const outro = await cena.aparelho("84");
    // It joins by itself; the event makes the page synchronise and see it.
    await outro.sincronizar(dm);
    await dana.enviar(dm, "troquei de celular");
    await conversa.getByText("troquei de celular").waitFor({ timeout: 20_000 });
    await conversa.getByText(/^Um aparelho novo de Dana entrou na conversa\./).waitFor({ timeout: 30_000 });
    await pagina.getByText(/^O código de verificação mudou desde que você o conferiu com Dana:/).waitFor({ timeout: 30_000 });
    await conversa.getByRole("button", { name: "Verificar" }).waitFor();
  } finally {
    parar();
    await ctx.close();
  }
});
