// A channel's rows in headless Chromium: the bench (banca/) draws channel 10
// as a conversation view would, with the live store fed by the stand-in
// gateway and the channel client talking to the stand-in API.
// Run: node --test tests/canal/linhas.test.mjs (PIRELA_FOTOS=folder keeps screenshots)
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { regrasDoCanal, idDaMensagem } from "../apoio/api-de-teste.mjs";
import { esperarAte, suiteDaBanca } from "../servidores/banca.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const ESPERA = { timeout: 20_000 };
const FOTOS = process.env.PIRELA_FOTOS;
const suite = suiteDaBanca({ gateway: {}, fontes: path.join(AQUI, "banca") });

let mensagens;

async function abrir({ regras = [], tema = "escuro", largura = 900 } = {}) {
  const canal = regrasDoCanal();
  mensagens = canal.mensagens;
  suite.api.roteiro([...regras, ...canal.regras]);
  const ctx = await suite.contexto({ viewport: { width: largura, height: 760 } });
  const pagina = await ctx.newPage();
  await pagina.goto(`${suite.banca.origem}/?tema=${tema}`);
  await pagina.locator("#mensagem-" + mensagens.bomDia).waitFor(ESPERA);
  // The gateway names the session before the test speaks through it.
  await esperarAte(() => suite.gateway.prontas() > 0);
  return pagina;
}

const recebidos = (metodo, prefixo) => suite.api.requisicoes().filter((r) => r.metodo === metodo && r.caminho.startsWith(prefixo));

describe("a channel's rows", () => {
  it("draws authors, groups, replies, the mention highlight and the reactions with who reacted", async () => {
    const pagina = await abrir();
    const bomDia = pagina.locator(`#mensagem-${mensagens.bomDia}`);
    assert.match(await bomDia.locator(".linha__topo").textContent(), /^RãHoje às \d\d:\d\d$/);
    assert.match(await bomDia.getAttribute("class"), /linha--mencao/);
    assert.equal(await bomDia.getByText("@Sapo").count(), 1);
    // The next message of the same author is grouped: no name, no avatar.
    const seguinte = pagina.locator(`#mensagem-${mensagens.seguinte}`);
    assert.equal(await seguinte.locator(".linha__topo").count(), 0);
    const bot = pagina.locator(`#mensagem-${mensagens.doBot}`);
    assert.equal(await bot.getByText("BOT", { exact: true }).count(), 1);
    const resposta = pagina.locator(`#mensagem-${mensagens.resposta}`);
    assert.match(await resposta.getByRole("button", { name: /^Em resposta a/ }).textContent(), /Em resposta a Rã Bom dia, @Sapo!/);
    assert.equal(await pagina.getByText("Em resposta a uma mensagem que não está carregada").count(), 1);
    // What messages carry: an app embed with its button, attachments and the link's preview.
    await bot.getByRole("button", { name: "Confirmar presença" }).click();
    assert.deepEqual(await pagina.evaluate(() => window.__comandos), ["presenca"]);
    const encaminhada = pagina.locator(`#mensagem-${mensagens.encaminhada}`);
    assert.equal(await encaminhada.getByText("Encaminhada").count(), 1);
    const anexos = encaminhada.getByRole("list", { name: "Anexos" });
    assert.equal(await anexos.getByText("edital.pdf").count(), 1);
    assert.equal(await anexos.getByText("Anexo removido").count(), 1);
    await encaminhada.getByText("Edital 2026").waitFor(ESPERA);
    // The avatar opens the member card.
    await bomDia.getByRole("button", { name: "Cartão de Rã" }).click();
    assert.deepEqual(await pagina.evaluate(() => window.__cartoes), ["2"]);

    const joinha = bomDia.getByRole("button", { name: "👍 5 reações, inclusive a sua" });
    assert.equal(await joinha.getAttribute("aria-pressed"), "true");
    await joinha.hover();
    await bomDia.getByRole("tooltip").waitFor(ESPERA);
    assert.equal(await bomDia.getByRole("tooltip").textContent(), "Sapo, Rã, Girino e mais 2");
    assert.equal(recebidos("GET", `/channels/10/messages/${mensagens.bomDia}/reactions/`)[0].url.endsWith(`/reactions/%F0%9F%91%8D?limite=20`), true);

    // Pressing a pressed reaction takes the user's away at once and tells the service.
    await joinha.click();
    await bomDia.getByRole("button", { name: "👍 4 reações" }).waitFor(ESPERA);
    await esperarAte(() => recebidos("DELETE", `/channels/10/messages/${mensagens.bomDia}/reactions/`).length === 1);
    // The quick reactions: focus starts on the first, Escape returns it to "Reagir".
    await seguinte.hover();
    await seguinte.getByRole("button", { name: "Reagir" }).click();
    const rapidas = seguinte.getByRole("group", { name: "Reações rápidas" });
    assert.equal(await rapidas.getByRole("button", { name: "joinha" }).evaluate((b) => b === document.activeElement), true);
    await pagina.keyboard.press("Escape");
    assert.equal(await rapidas.count(), 0);
    assert.equal(await seguinte.getByRole("button", { name: "Reagir" }).evaluate((b) => b === document.activeElement), true);
    await seguinte.getByRole("button", { name: "Reagir" }).click();
    await rapidas.getByRole("button", { name: "sapo" }).click();
    await seguinte.getByRole("button", { name: "🐸 1 reação, inclusive a sua" }).waitFor(ESPERA);
    await esperarAte(() => recebidos("PUT", `/channels/10/messages/${mensagens.seguinte}/reactions/%F0%9F%90%B8`).length === 1);
    // "Mais emojis" opens the picker; a choice there reacts too.
    await seguinte.getByRole("button", { name: "Reagir" }).click();
    await rapidas.getByRole("button", { name: "Mais emojis" }).click();
    const seletor = pagina.getByRole("dialog", { name: "Emojis" });
    await seletor.waitFor(ESPERA);
    await seletor.getByRole("searchbox", { name: /Buscar emoji/ }).fill("festa");
    await seletor.locator(".seletor-de-emoji__emoji").first().click();
    await esperarAte(() => recebidos("PUT", `/channels/10/messages/${mensagens.seguinte}/reactions/`).length === 2);
  });

  it("takes edits, reactions and deletions from the gateway", async () => {
    const pagina = await abrir();
    suite.gateway.emitir("message.updated", { id: mensagens.seguinte, canal: "10", conteudo: "Mudei de ideia: **amanhã**" });
    const seguinte = pagina.locator(`#mensagem-${mensagens.seguinte}`);
    await seguinte.getByText("(editado)").waitFor(ESPERA);
    assert.equal(await seguinte.locator("strong").textContent(), "amanhã");
    suite.gateway.emitir("message.reaction", { id: mensagens.seguinte, canal: "10", emoji: "🎉", total: 2, conta: "3", reagiu: true });
    await seguinte.getByRole("button", { name: "🎉 2 reações" }).waitFor(ESPERA);
    suite.gateway.emitir("message.reaction", { id: mensagens.seguinte, canal: "10", emoji: "🎉", total: 3, conta: "1", reagiu: true });
    await seguinte.getByRole("button", { name: "🎉 3 reações, inclusive a sua" }).waitFor(ESPERA);
    suite.gateway.emitir("message.reaction", { id: mensagens.seguinte, canal: "10", emoji: "🎉", total: 0, conta: "1", reagiu: false });
    await seguinte.getByRole("button", { name: /🎉/ }).waitFor({ state: "detached", ...ESPERA });
    suite.gateway.emitir("message.deleted", { id: mensagens.bomDia, canal: "10" });
    await pagina.locator(`#mensagem-${mensagens.bomDia}`).waitFor({ state: "detached", ...ESPERA });
    // A reply to it now says its target is gone.
    await pagina.getByText("Em resposta a uma mensagem apagada").waitFor(ESPERA);
  });

  it("edits with names in place of mentions and saves the stored form; deleting another's message says it is audited", async () => {
    const pagina = await abrir({ regras: [
      { metodo: "PATCH", prefixo: "/channels/10/messages/", status: 200, corpo: {} },
      { metodo: "DELETE", prefixo: "/channels/10/messages/", status: 204 },
    ] });
    const minha = pagina.locator(`#mensagem-${mensagens.minha}`);
    await minha.hover();
    await minha.getByRole("button", { name: "Editar mensagem" }).click();
    const caixa = minha.getByRole("textbox", { name: "Editar mensagem" });
    assert.equal(await caixa.inputValue(), "Combinei com @Girino e @Monitoria no #geral, `<@2>` fica");
    assert.equal(await minha.getByText("Enter salva · Esc cancela").count(), 1);
    await caixa.press("End");
    await caixa.pressSequentially(" amanhã com @Per");
    const sugestoes = minha.getByRole("listbox");
    await sugestoes.getByRole("option", { name: /Perereca/ }).waitFor(ESPERA);
    await caixa.press("Enter");
    assert.equal(await caixa.inputValue(), "Combinei com @Girino e @Monitoria no #geral, `<@2>` fica amanhã com @Perereca ");
    await caixa.press("Enter");
    await minha.getByText("(editado)").waitFor(ESPERA);
    const [patch] = recebidos("PATCH", `/channels/10/messages/${mensagens.minha}`);
    assert.deepEqual(JSON.parse(patch.corpo), { conteudo: "Combinei com <@3> e <@&103> no <#10>, `<@2>` fica amanhã com <@4> " });

    const doBot = pagina.locator(`#mensagem-${mensagens.doBot}`);
    await doBot.hover();
    await doBot.getByRole("button", { name: "Apagar mensagem" }).click();
    const dialogo = pagina.getByRole("alertdialog", { name: "Apagar mensagem?" });
    assert.equal(await dialogo.getByText("A mensagem de Robozinho some do canal para todo mundo, e o apagamento fica no registro de auditoria. Não dá para desfazer.").count(), 1);
    await dialogo.getByRole("button", { name: "Apagar" }).click();
    await doBot.waitFor({ state: "detached", ...ESPERA });
    assert.equal(recebidos("DELETE", `/channels/10/messages/${mensagens.doBot}`).length, 1);
  });

  it("a refused post says why, goes through on Reenviar, and another one is dropped on Descartar", async () => {
    const pagina = await abrir({ regras: [
      { metodo: "POST", caminho: "/channels/10/messages", status: 403, corpo: { code: "MISSING_PERMISSIONS" }, vezes: 1 },
      { metodo: "POST", caminho: "/channels/10/messages", status: 200, corpo: { id: idDaMensagem(20), canal: "10" }, vezes: 1 },
      { metodo: "POST", caminho: "/channels/10/messages", status: 400, corpo: { code: "AUTOMOD_BLOCKED" } },
    ] });
    const campo = pagina.getByRole("textbox", { name: "Conversar em #geral" });
    await campo.fill("posso falar?");
    await campo.press("Enter");
    const alerta = pagina.getByRole("alert");
    await alerta.getByText("Você não pode escrever neste canal.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Reenviar" }).click();
    await pagina.locator(`#mensagem-${idDaMensagem(20)}`).getByText("posso falar?").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Reenviar" }).count(), 0);
    const posts = recebidos("POST", "/channels/10/messages");
    assert.equal(posts.length, 2);
    assert.equal(JSON.parse(posts[0].corpo).nonce, JSON.parse(posts[1].corpo).nonce);

    await campo.fill("e agora?");
    await campo.press("Enter");
    await pagina.getByText("O AutoMod deste servidor recusou esta mensagem. Edite o texto e envie de novo.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Descartar" }).click();
    await pagina.getByText("e agora?").waitFor({ state: "detached", ...ESPERA });
  });

  it("uploads a file's raw bytes with progress; an unreadable success and a refusal fail with the file text", async () => {
    const pagina = await abrir({ regras: [
      { metodo: "POST", caminho: "/channels/10/attachments", status: 201, corpo: { id: "77", nome: "notas da aula.txt" }, vezes: 1 },
      { metodo: "POST", caminho: "/channels/10/attachments", status: 200, corpo: "<html>oi</html>", vezes: 1 },
      { metodo: "POST", caminho: "/channels/10/attachments", status: 413, corpo: { code: "TOO_LARGE" }, vezes: 1 },
    ] });
    const bom = await pagina.evaluate(() => window.__subir(300_000, "notas da aula.txt"));
    assert.deepEqual(bom.resposta, { id: "77", nome: "notas da aula.txt" });
    assert.equal(bom.progresso.at(-1), 1);
    const [post] = recebidos("POST", "/channels/10/attachments");
    assert.equal(post.url, "/api/v1/channels/10/attachments?nome=notas%20da%20aula.txt");
    assert.equal(Buffer.from(post.corpo_base64, "base64").length, 300_000);
    const cabecalho = (nome) => post.cabecalhos.find(([n]) => n.toLowerCase() === nome)?.[1];
    assert.equal(cabecalho("content-type"), "application/octet-stream");
    assert.match(cabecalho("authorization"), /^Bearer acesso-/);
    assert.deepEqual(await pagina.evaluate(() => window.__subir(10, "a.txt")), { erro: "AnexoRecusado: Não consegui enviar o arquivo.", progresso: [] });
    assert.deepEqual(await pagina.evaluate(() => window.__subir(10, "a.txt")), { erro: "AnexoRecusado: Não consegui enviar o arquivo.", progresso: [] });
    assert.equal((await pagina.evaluate(() => window.__subir(10, "a.txt", true))).erro, "EnvioCancelado: envio cancelado");
  });

  it("keeps screenshots of the rows in both themes", async (t) => {
    if (!FOTOS) return t.skip("PIRELA_FOTOS names the folder for the screenshots");
    fs.mkdirSync(FOTOS, { recursive: true });
    for (const tema of ["escuro", "claro"]) {
      const pagina = await abrir({ tema, regras: [
        { metodo: "POST", caminho: "/channels/10/messages", status: 403, corpo: { code: "AGE_RESTRICTED" } },
      ] });
      const campo = pagina.getByRole("textbox", { name: "Conversar em #geral" });
      await campo.fill("alguém aí?");
      await campo.press("Enter");
      await pagina.getByRole("button", { name: "Reenviar" }).waitFor(ESPERA);
      const seguinte = pagina.locator(`#mensagem-${mensagens.seguinte}`);
      await seguinte.hover();
      await pagina.locator(`#mensagem-${mensagens.bomDia}`).getByRole("button", { name: /👍/ }).focus();
      await pagina.locator(".linha__dica").waitFor(ESPERA);
      await pagina.screenshot({ path: path.join(FOTOS, `linhas-${tema}.png`), fullPage: true });
      await suite.ctx.close();
      suite.ctx = undefined;
    }
  });
});
