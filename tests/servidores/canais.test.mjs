// The servers page in headless Chromium, built from the web interface's
// sources into the servers' bench, against the stand-in REST API and its
// servers fixture. Run: node --test tests/servidores/canais.test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { regrasDosCanais, EVERYONE_DO_BREJO } from "../apoio/api-de-teste.mjs";
import { esperarAte, suiteDaBanca } from "./banca.mjs";

const ESPERA = { timeout: 20_000 };
const FOTOS = process.env.PIRELA_FOTOS;
const suite = suiteDaBanca({ gateway: {} });
const { recebidos } = suite;

async function abrir({ busca = "", viewport = { width: 1200, height: 800 }, regras = [], opcoes = {}, tema } = {}) {
  suite.api.roteiro([...regras, ...regrasDosCanais(opcoes)]);
  const ctx = await suite.contexto({ viewport, colorScheme: tema ?? "dark" });
  await ctx.addInitScript(() => {
    window.__notificacoes = [];
    window.Notification = class {
      static permission = "granted";
      static requestPermission = async () => "granted";
      constructor(titulo, opcoes) { window.__notificacoes.push({ titulo, ...opcoes }); }
      close() {}
    };
  });
  const pagina = await ctx.newPage();
  await pagina.goto(`${suite.banca.origem}/?peca=canais${busca}`);
  return pagina;
}

const consulta = (pagina) => pagina.evaluate(() => Object.fromEntries(new URLSearchParams(window.location.search)));

describe("navigation", () => {
  it("opens the first server, follows channels, and a server left on a channel returns to it", async () => {
    const pagina = await abrir();
    const lista = pagina.getByRole("navigation", { name: "Canais" });
    await lista.getByRole("link", { name: /geral/ }).waitFor(ESPERA);
    // The unread channel says so; the private one too; the room lists its people.
    assert.match(await lista.getByRole("link", { name: /duvidas/ }).textContent(), /\(novidade\)/);
    assert.match(await lista.getByRole("link", { name: /mural/ }).textContent(), /\(privado\)/);
    await lista.getByText("Girino").waitFor(ESPERA);
    await pagina.getByText("Escolha um canal", { exact: true }).waitFor(ESPERA);

    await lista.getByRole("link", { name: /duvidas/ }).click();
    assert.deepEqual(await consulta(pagina), { peca: "canais", servidor: "100", canal: "21", rota: "/canais" });
    assert.equal(await lista.getByRole("link", { name: /duvidas/ }).getAttribute("aria-current"), "page");
    await pagina.getByRole("heading", { level: 1, name: "duvidas" }).waitFor(ESPERA);

    const trilho = pagina.getByRole("navigation", { name: "Servidores" });
    await trilho.getByRole("link", { name: "Lagoa Azul" }).click();
    await lista.getByRole("link", { name: /off-topic/ }).waitFor(ESPERA);
    assert.deepEqual(await consulta(pagina), { peca: "canais", servidor: "200", rota: "/canais" });
    await trilho.getByRole("link", { name: "Brejo" }).click();
    await lista.getByRole("link", { name: /geral/ }).waitFor(ESPERA);
    assert.equal((await consulta(pagina)).canal, "21");
  });

  it("a collapsed category hides its channels; a collapsed room counts its people across a reload", async () => {
    const pagina = await abrir();
    const lista = pagina.getByRole("navigation", { name: "Canais" });
    await lista.getByRole("button", { name: "Estudos", exact: true }).click();
    await lista.getByRole("link", { name: /duvidas/ }).waitFor({ state: "detached", ...ESPERA });
    await lista.getByRole("button", { name: "Estudos", exact: true }).click();
    await lista.getByRole("button", { name: "Esconder quem está em Sala de estudo" }).click();
    await lista.getByText("2 pessoas na sala").waitFor(ESPERA);
    await pagina.reload();
    await lista.getByText("2 pessoas na sala").waitFor(ESPERA);
    await lista.getByRole("button", { name: "Mostrar quem está em Sala de estudo" }).waitFor(ESPERA);
  });

  it("groups the members: founder, roles by position, members, bots, offline", async () => {
    const pagina = await abrir();
    const coluna = pagina.getByRole("complementary", { name: "Membros" });
    await coluna.getByText("Offline — 1").waitFor(ESPERA);
    // The roles' groups come with the roles' read, which may land after the members'.
    await coluna.getByText("Monitoria — 1").waitFor(ESPERA);
    const titulos = await coluna.locator(".lista-de-membros__titulo").allTextContents();
    assert.deepEqual(titulos, ["Fundador — 1", "Moderação — 1", "Monitoria — 1", "Membros — 1", "Bots — 1", "Offline — 1"]);
    // The column's switch leaves the narrow overlay alone.
    await pagina.getByRole("button", { name: "Membros", exact: true }).click();
    await coluna.waitFor({ state: "detached", ...ESPERA });
    assert.equal(await pagina.locator(".painel-de-membros").count(), 0);
  });
});

describe("narrow screens", () => {
  it("the drawer holds the account and the servers; choosing one closes it and opens that server", async () => {
    const pagina = await abrir({ viewport: { width: 700, height: 800 } });
    await pagina.getByRole("navigation", { name: "Canais" }).getByRole("link", { name: /geral/ }).waitFor(ESPERA);
    assert.equal(await pagina.getByRole("navigation", { name: "Servidores" }).count(), 0);
    await pagina.getByRole("button", { name: "Abrir menu" }).click();
    const gaveta = pagina.getByRole("dialog", { name: "Menu" });
    await gaveta.getByText("Idade verificada · 16–17").waitFor(ESPERA);
    await gaveta.getByRole("link", { name: "Lagoa Azul" }).click();
    await gaveta.waitFor({ state: "detached", ...ESPERA });
    await pagina.getByRole("navigation", { name: "Canais" }).getByRole("link", { name: /off-topic/ }).waitFor(ESPERA);
  });

  it("the member overlay counts who is online, shows the rooms, and searches ignoring accents", async () => {
    const pagina = await abrir({ viewport: { width: 700, height: 800 } });
    await pagina.getByRole("button", { name: "Membros", exact: true }).click();
    const painel = pagina.locator(".painel-de-membros");
    await painel.getByText("Brejo · 4 online").waitFor(ESPERA);
    await painel.getByRole("region", { name: "Em voz · Sala de estudo" }).waitFor(ESPERA);
    await painel.getByLabel("Buscar membro").fill("ra");
    await painel.getByText("Rã", { exact: true }).waitFor(ESPERA);
    assert.equal(await painel.getByRole("region", { name: /Em voz/ }).count(), 0);
    await painel.getByLabel("Buscar membro").fill("ninguem");
    await painel.getByText("Ninguém com esse nome.").waitFor(ESPERA);
  });
});

describe("reordering by drag", () => {
  const REORDENAR = "/guilds/100/channels";
  for (const [caso, arrastado, alvo, esperado] of [
    ["own row: to the end of its category", /duvidas/, (l) => l.getByRole("link", { name: /duvidas/ }),
      ["10", "20", "22@20", "21@20", "30", "31@30"]],
    ["a category header: to its end", /geral/, (l) => l.getByRole("button", { name: "Avisos", exact: true }),
      ["20", "21@20", "22@20", "30", "31@30", "10@30"]],
  ]) {
    it(caso, async () => {
      const pagina = await abrir({ opcoes: { gerente: true } });
      const lista = pagina.getByRole("navigation", { name: "Canais" });
      await lista.getByRole("button", { name: "Editar geral" }).waitFor(ESPERA);
      await lista.getByRole("link", { name: arrastado }).dragTo(alvo(lista), { sourcePosition: { x: 30, y: 8 }, targetPosition: { x: 10, y: 4 } });
      await esperarAte(() => recebidos("PATCH", REORDENAR).length === 1);
      const corpo = JSON.parse(recebidos("PATCH", REORDENAR)[0].corpo);
      assert.deepEqual(corpo.map((p) => `${p.canal}${p.categoria ? `@${p.categoria}` : ""}`), esperado);
      assert.deepEqual(corpo.map((p) => p.posicao), esperado.map((_, i) => i));
    });
  }

  it("is not offered without the right to manage channels", async () => {
    const pagina = await abrir();
    const lista = pagina.getByRole("navigation", { name: "Canais" });
    await lista.getByRole("link", { name: /geral/ }).waitFor(ESPERA);
    assert.equal(await lista.getByRole("link", { name: /geral/ }).getAttribute("draggable"), "false");
    assert.equal(await lista.getByRole("button", { name: "Editar geral" }).count(), 0);
  });
});

describe("the override editor", () => {
  const regra = (alvo) => `/guilds/100/channels/10/permissions/${alvo}`;
  it("'Canal privado' turns @everyone's allowed view into a denial; a bit back to Herdar everywhere removes the entry", async () => {
    const pagina = await abrir({ opcoes: { gerente: true, sobreposicoes: [
      { alvo: EVERYONE_DO_BREJO, tipo: "papel", allow: "1", deny: "0" },
      { alvo: "103", tipo: "papel", allow: "2", deny: "0" },
    ] } });
    await pagina.getByRole("button", { name: "Editar geral" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Editar canal" });
    await dialogo.getByRole("tab", { name: "Permissões" }).click();
    const privado = dialogo.getByRole("checkbox", { name: /Canal privado/ });
    await privado.waitFor(ESPERA);
    assert.equal(await privado.isChecked(), false);
    await privado.check();
    await esperarAte(() => recebidos("PUT", regra(EVERYONE_DO_BREJO)).length === 1);
    assert.deepEqual(JSON.parse(recebidos("PUT", regra(EVERYONE_DO_BREJO))[0].corpo), { tipo: "papel", allow: "0", deny: "1" });

    const alvos = dialogo.getByRole("region", { name: "Com regra neste canal" });
    await alvos.getByRole("button", { name: "Monitoria" }).click();
    const enviar = dialogo.getByRole("radiogroup", { name: "Enviar mensagens" });
    assert.equal(await enviar.getByRole("radio", { name: "Permitir" }).isChecked(), true);
    await enviar.getByRole("radio", { name: "Herdar" }).check();
    await esperarAte(() => recebidos("DELETE", regra("103")).length === 1);
    assert.equal(recebidos("PUT", regra("103")).length, 0);
  });
});

describe("the member card", () => {
  it("in a 520 px tall window it stays 12 px from the top and scrolls inside", async () => {
    const pagina = await abrir({ viewport: { width: 1200, height: 520 } });
    const coluna = pagina.getByRole("complementary", { name: "Membros" });
    const linha = coluna.getByText("Perereca");
    await linha.waitFor(ESPERA);
    const caixa = await linha.boundingBox();
    await pagina.mouse.click(caixa.x + 5, caixa.y + 5);
    const cartao = pagina.getByRole("dialog", { name: "Cartão de Perereca" });
    await cartao.getByText("@perereca · ele/dele").waitFor(ESPERA);
    const onde = await cartao.boundingBox();
    assert.equal(Math.round(onde.y), 12);
    assert.equal(Math.round(onde.x), Math.max(12, Math.min(Math.round(caixa.x + 5) - 364, 1200 - 352)));
    assert.ok(onde.y + onde.height <= 520, "the card stays inside the window");
    assert.ok(await cartao.evaluate((e) => e.scrollHeight > e.clientHeight), "the card scrolls inside itself");
    await pagina.keyboard.press("Escape");
    await cartao.waitFor({ state: "detached", ...ESPERA });
  });
});

describe("gateway events", () => {
  it("a mention raises its notification, worded from the caches, with the channel's route", async () => {
    const pagina = await abrir();
    await pagina.getByRole("navigation", { name: "Canais" }).getByRole("link", { name: /geral/ }).waitFor(ESPERA);
    await esperarAte(() => suite.gateway.estado.sessoes.size > 0 && [...suite.gateway.estado.vivos].some((c) => c.pronta));
    const mencoesAntes = recebidos("GET", "/guilds/100/unreads").length;
    suite.gateway.emitir("notificacao", { guild: "100", canal: "10", push: true, origem: "direta" });
    await esperarAte(() => pagina.evaluate(() => window.__notificacoes.length === 1));
    const [n] = await pagina.evaluate(() => window.__notificacoes);
    assert.equal(n.titulo, "#geral · Brejo");
    assert.equal(n.body, "Mencionaram você.");
    assert.equal(n.tag, "canal-10");
    assert.equal(n.data.url, "/canais?servidor=100&canal=10");
    // The server's unread marks are read again.
    await esperarAte(() => recebidos("GET", "/guilds/100/unreads").length > mencoesAntes);
  });
});

describe("live data", () => {
  it("a presence event moves a member to Offline; a room event fills the room and marks the member in voice", async () => {
    const pagina = await abrir();
    const coluna = pagina.getByRole("complementary", { name: "Membros" });
    await coluna.getByText("Offline — 1").waitFor(ESPERA);
    await coluna.getByText("Monitoria — 1").waitFor(ESPERA);
    await esperarAte(() => suite.gateway.estado.sessoes.size > 0 && [...suite.gateway.estado.vivos].some((c) => c.pronta));
    suite.gateway.emitir("presence.updated", { conta: "4", status: "offline" });
    await coluna.getByText("Offline — 2").waitFor(ESPERA);
    assert.equal(await coluna.getByText(/^Membros — /).count(), 0);
    suite.gateway.emitir("presence.updated", { conta: "6", status: "online", atividade: { nome: "Xadrez" } });
    await coluna.getByText("Jogando Xadrez").waitFor(ESPERA);

    const lista = pagina.getByRole("navigation", { name: "Canais" });
    await lista.getByRole("button", { name: "Perereca" }).waitFor(ESPERA);
    suite.gateway.emitir("voz.estado", { canal: "22", guild: "100", origem: "y", versao: 1, participantes: [{ conta: "2" }, { conta: "3", mudo: true }] });
    await lista.getByRole("button", { name: "Rã" }).waitFor(ESPERA);
    await lista.getByRole("button", { name: "Perereca" }).waitFor({ state: "detached", ...ESPERA });
    await coluna.getByRole("img", { name: "Em voz em Sala de estudo" }).first().waitFor(ESPERA);
    assert.equal(await coluna.locator(".membro").filter({ hasText: "Rã" }).getByRole("img", { name: "Em voz em Sala de estudo" }).count(), 1);
  });
});

describe("menus", () => {
  it("the member menu offers mention, messages, notes and the report; mention without a composer says so", async () => {
    const pagina = await abrir();
    const coluna = pagina.getByRole("complementary", { name: "Membros" });
    await coluna.getByRole("button", { name: /Girino/ }).first().click({ button: "right" });
    const menu = pagina.getByRole("menu");
    await menu.getByRole("menuitem", { name: "Ver perfil" }).waitFor(ESPERA);
    const rotulos = (await menu.getByRole("menuitem").allTextContents()).map((t) => t.trim());
    assert.deepEqual(rotulos, ["Ver perfil", "Mencionar", "Enviar mensagem", "Ligar para Girino", "Adicionar nota", "Copiar @user", "Denunciar Girino"]);
    await menu.getByText("Opções de moderação aparecem só para quem tem permissão.").waitFor(ESPERA);
    await menu.getByRole("menuitem", { name: "Mencionar" }).click();
    await pagina.getByText("Abra um canal de texto para mencionar.").waitFor(ESPERA);
    // The report items open the report dialog for their target.
    await coluna.getByRole("button", { name: /Girino/ }).first().click({ button: "right" });
    await pagina.getByRole("menu").getByRole("menuitem", { name: "Denunciar Girino" }).click();
    await pagina.getByRole("dialog", { name: "Denunciar Girino" }).waitFor(ESPERA);
    await pagina.keyboard.press("Escape");
    await pagina.getByRole("button", { name: "Menu do servidor" }).click();
    await pagina.getByRole("menu").getByRole("menuitem", { name: "Denunciar servidor" }).click();
    await pagina.getByRole("dialog", { name: "Denunciar o servidor Brejo" }).waitFor(ESPERA);
  });

  it("a moderator's member menu holds the moderation section before the report", async () => {
    const pagina = await abrir({ opcoes: { moderador: true } });
    const coluna = pagina.getByRole("complementary", { name: "Membros" });
    await coluna.getByRole("button", { name: /Perereca/ }).first().click({ button: "right" });
    const menu = pagina.getByRole("menu");
    await menu.getByRole("menuitem", { name: "Denunciar Perereca" }).waitFor(ESPERA);
    const rotulos = (await menu.getByRole("menuitem").allTextContents()).map((t) => t.trim());
    assert.ok(rotulos.indexOf("Mudar apelido") > rotulos.indexOf("Copiar @user"), rotulos.join(", "));
    assert.equal(rotulos.at(-1), "Denunciar Perereca");
  });

  it("the message button opens the conversation through the encrypted messages and goes there", async () => {
    const pagina = await abrir();
    const coluna = pagina.getByRole("complementary", { name: "Membros" });
    await coluna.getByRole("button", { name: "Mensagem para Girino", exact: true }).click();
    await esperarAte(() => pagina.evaluate(() => window.__rotas.some((r) => r.startsWith("push /mensagens?dm="))));
    const rota = (await pagina.evaluate(() => window.__rotas)).find((r) => r.startsWith("push /mensagens?dm="));
    const dm = new URLSearchParams(rota.split("?")[1]).get("dm");
    assert.deepEqual(suite.api.mensagens.dms.get(dm)?.membros, ["1", "3"]);
  });

  it("a person in a room: per-listener items wait for the room, moderation follows the channel's rights", async () => {
    const pagina = await abrir({ opcoes: { moderador: true } });
    const lista = pagina.getByRole("navigation", { name: "Canais" });
    await lista.getByRole("button", { name: "Girino" }).click({ button: "right" });
    const menu = pagina.getByRole("menu");
    await menu.getByRole("menuitem", { name: "Perfil" }).waitFor(ESPERA);
    assert.equal(await menu.getByRole("menuitem", { name: /Silenciar para mim/ }).getAttribute("aria-disabled"), "true");
    await menu.getByRole("menuitem", { name: /Nenhum outro canal de voz/ }).waitFor(ESPERA);
    await menu.getByRole("menuitem", { name: "Desconectar" }).waitFor(ESPERA);
    await menu.getByRole("menuitemcheckbox", { name: "Silenciar no servidor" }).click();
    await esperarAte(() => recebidos("POST", "/channels/22/voice/members/3/moderate").length === 1);
    assert.deepEqual(JSON.parse(recebidos("POST", "/channels/22/voice/members/3/moderate")[0].corpo), { silenciado: true });
  });
});

describe("school servers", () => {
  it("leave the class channels out of the list and offer \"Criar turma\" to managers", async () => {
    const pagina = await abrir({ opcoes: { gerente: true, escolar: true } });
    const lista = pagina.getByRole("navigation", { name: "Canais" });
    await lista.getByRole("link", { name: /Sala de estudo/ }).waitFor(ESPERA);
    await esperarAte(async () => recebidos("GET", "/guilds/100/turmas").length > 0);
    await lista.getByRole("link", { name: /duvidas/ }).waitFor({ state: "detached", ...ESPERA });
    await pagina.getByRole("button", { name: "Menu do servidor" }).click();
    await pagina.getByRole("menuitem", { name: "Criar turma" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Nova turma" });
    await dialogo.getByLabel("Nome da turma").fill("  8º B ");
    await dialogo.getByRole("button", { name: "Criar turma" }).click();
    await dialogo.waitFor({ state: "detached", ...ESPERA });
    assert.deepEqual(JSON.parse(recebidos("POST", "/guilds/100/turmas")[0].corpo), { nome: "8º B", periodo: null });
  });
});

describe("side panels", () => {
  it("pins: deleted ones, who pinned them, unpinning; threads open in their own panel and Escape closes", async () => {
    const pagina = await abrir({ busca: "&servidor=100&canal=10", opcoes: { moderador: true } });
    await pagina.getByRole("button", { name: "Mensagens fixadas" }).click();
    const fixadas = pagina.getByRole("complementary", { name: "Mensagens fixadas" });
    await fixadas.getByText("Leiam as regras antes de postar").waitFor(ESPERA);
    await fixadas.getByText("Esta mensagem foi apagada.").waitFor(ESPERA);
    await fixadas.getByText("Fixada por Sapo · 01/06/2026").waitFor(ESPERA);
    assert.equal(await fixadas.getByText("Mais antiga que o trecho aberto da conversa").count(), 2);
    const antes = recebidos("GET", "/channels/10/pins").length;
    await fixadas.getByRole("button", { name: "Desafixar" }).first().click();
    await esperarAte(() => recebidos("DELETE", "/channels/10/pins/700").length === 1 && recebidos("GET", "/channels/10/pins").length > antes);
    await pagina.keyboard.press("Escape");
    await fixadas.waitFor({ state: "detached", ...ESPERA });

    await pagina.getByRole("button", { name: "Tópicos" }).click();
    const topicos = pagina.getByRole("complementary", { name: "Tópicos" });
    await topicos.getByRole("button", { name: /Provas de junho/ }).click();
    await topicos.waitFor({ state: "detached", ...ESPERA });
    const topico = pagina.getByRole("complementary", { name: "Provas de junho" });
    await topico.locator('[data-canal="800"]').waitFor({ state: "attached", ...ESPERA });
    // The thread closes with its channel.
    await pagina.getByRole("navigation", { name: "Canais" }).getByRole("link", { name: /duvidas/ }).click();
    await topico.waitFor({ state: "detached", ...ESPERA });
  });
});

describe("looks", () => {
  it("at 1200 and 740 px in both themes", async (t) => {
    if (!FOTOS) return t.skip("PIRELA_FOTOS names the folder for the screenshots");
    fs.mkdirSync(FOTOS, { recursive: true });
    for (const tema of ["dark", "light"]) {
      for (const largura of [1200, 740]) {
        const pagina = await abrir({ busca: "&servidor=100&canal=10", viewport: { width: largura, height: 800 }, tema, opcoes: { gerente: true } });
        await pagina.getByRole("heading", { level: 1, name: /geral/ }).waitFor(ESPERA);
        await pagina.screenshot({ path: path.join(FOTOS, `canais-${largura}-${tema}.png`) });
        await suite.ctx.close();
        suite.ctx = undefined;
      }
    }
  });
});
