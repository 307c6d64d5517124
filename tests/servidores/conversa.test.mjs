// The channel conversation view in headless Chromium: the servers' bench
// against the stand-in API (channel histories of conversa-do-canal.mjs) and
// the stand-in gateway. Run: node --test tests/servidores/conversa.test.mjs
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { regrasDosCanais } from "../apoio/api-de-teste.mjs";
import { suiteDaBanca } from "./banca.mjs";

const ESPERA = { timeout: 20_000 };
const suite = suiteDaBanca({ gateway: { conta: "1" } });
const { recebidos } = suite;

async function abrir(canal = "10", { opcoes = {}, regras = [], viewport = { width: 1200, height: 800 } } = {}) {
  suite.api.roteiro([...regras, ...regrasDosCanais(opcoes)]);
  const ctx = await suite.contexto({ viewport, colorScheme: "dark" });
  const pagina = await ctx.newPage();
  await pagina.goto(`${suite.banca.origem}/?peca=canais&servidor=100&canal=${canal}`);
  return pagina;
}

const fita = (pagina) => pagina.getByRole("log", { name: "Mensagens em #geral" });
const linhas = (pagina) => fita(pagina).locator("[data-mensagem]");

async function esperarAte(condicao, oque = "condição") {
  const fim = Date.now() + 20_000;
  while (!(await condicao())) {
    if (Date.now() > fim) throw new Error(`tempo esgotado: ${oque}`);
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

async function subirAteOComeco(pagina) {
  const boasVindas = pagina.getByRole("heading", { name: "Bem-vindo(a) a #geral!" });
  const fim = Date.now() + 30_000;
  while (!(await boasVindas.isVisible())) {
    if (Date.now() > fim) throw new Error("não chegou ao começo");
    await fita(pagina).evaluate((f) => { f.scrollTop = 0; f.dispatchEvent(new Event("scroll")); });
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

const idsNaTela = (pagina) => linhas(pagina).evaluateAll((l) => l.map((e) => e.getAttribute("data-mensagem")));

describe("history", () => {
  it("scrolls back through 500 messages page by page, keeping the visible ones in place", async () => {
    const historia = suite.api.conversa.historia("10", 500);
    const pagina = await abrir();
    await fita(pagina).getByText("mensagem 500", { exact: true }).waitFor(ESPERA);
    assert.equal(await linhas(pagina).count(), 50);
    // One older page: what was on screen stays where it was.
    const alvo = fita(pagina).getByText("mensagem 451", { exact: true });
    await fita(pagina).evaluate((f) => { f.scrollTop = 0; });
    await esperarAte(async () => (await linhas(pagina).count()) === 100, "segunda página");
    const caixa = await alvo.boundingBox();
    const rolagem = await fita(pagina).evaluate((f) => f.scrollTop);
    assert.ok(rolagem > 200, `a rolagem foi corrigida (${rolagem})`);
    assert.ok(caixa.y > -2000);
    await subirAteOComeco(pagina);
    assert.deepEqual(await idsNaTela(pagina), historia.map((m) => m.id));
    const antigas = suite.api.requisicoes().filter((r) => r.metodo === "GET" && r.caminho === "/channels/10/messages" && r.url.includes("antes="));
    // Ten pages of 50, then the empty one that ends the history.
    // Each older page is asked for by its first id; a scroll landing as a page
    // arrives may ask for the same one again, which the merge ignores.
    const paginas = new Set(antigas.map((r) => new URL(r.url, "https://x").searchParams.get("antes")));
    assert.equal(paginas.size, 10);
    assert.equal(new URL(antigas[0].url, "https://x").searchParams.get("antes"), historia[450].id);
  });

  it("live messages while scrolled up count on the button; the bottom clears it", async () => {
    suite.api.conversa.historia("10", 120);
    const pagina = await abrir();
    await fita(pagina).getByText("mensagem 120", { exact: true }).waitFor(ESPERA);
    await fita(pagina).evaluate((f) => { f.scrollTop = f.scrollHeight / 2; f.dispatchEvent(new Event("scroll")); });
    for (const m of suite.api.conversa.acrescentar("10", 3)) suite.gateway.emitir("message.created", m);
    const botao = pagina.getByRole("button", { name: "3 mensagens novas ↓" });
    await botao.waitFor(ESPERA);
    await fita(pagina).getByText("mensagem 123", { exact: true }).waitFor({ state: "attached", ...ESPERA });
    await botao.click();
    await botao.waitFor({ state: "detached", ...ESPERA });
    await fita(pagina).getByText("mensagem 123", { exact: true }).waitFor({ state: "visible", ...ESPERA });
    // At the bottom, a new newest marks the channel read up to it.
    const [ultimaNova] = suite.api.conversa.acrescentar("10", 1);
    suite.gateway.emitir("message.created", ultimaNova);
    const ultima = ultimaNova.id;
    await esperarAte(() => recebidos("POST", "/channels/10/read").some((r) => JSON.parse(r.corpo).ate === ultima), "marcar lido");
  });

  it("after a drop with 150 messages missed, the latest page replaces the list and older pages close the hole", async () => {
    suite.api.conversa.historia("10", 60);
    const pagina = await abrir();
    await fita(pagina).getByText("mensagem 60", { exact: true }).waitFor(ESPERA);
    await esperarAte(() => suite.gateway.prontas() === 1, "conectado");
    suite.api.conversa.acrescentar("10", 150);
    suite.gateway.derrubar();
    await fita(pagina).getByText("mensagem 210", { exact: true }).waitFor(ESPERA);
    // No silent hole: what shows is one unbroken run.
    const ids = await idsNaTela(pagina);
    const todas = suite.api.conversa.mensagens("10").map((m) => m.id);
    const inicio = todas.indexOf(ids[0]);
    assert.deepEqual(ids, todas.slice(inicio));
    await subirAteOComeco(pagina);
    assert.deepEqual(await idsNaTela(pagina), todas);
  });
});

describe("composer", () => {
  it("a chosen mention goes as its token, the same name in code as typed; the view shows the sent message once", async () => {
    suite.api.conversa.historia("10", 3);
    const pagina = await abrir();
    const caixa = pagina.getByRole("textbox", { name: "Conversar em #geral" });
    await caixa.waitFor(ESPERA);
    await fita(pagina).getByText("mensagem 3", { exact: true }).waitFor(ESPERA);
    await esperarAte(() => suite.gateway.prontas() === 1, "conectado");
    await caixa.click();
    await caixa.pressSequentially("oi @Gir");
    await pagina.getByRole("option", { name: /Girino/ }).waitFor(ESPERA);
    await caixa.press("Enter");
    await caixa.pressSequentially("e `@Girino` fica");
    await caixa.press("Enter");
    await esperarAte(() => recebidos("POST", "/channels/10/messages").length > 0, "envio");
    assert.equal(JSON.parse(recebidos("POST", "/channels/10/messages")[0].corpo).conteudo, "oi <@3> e `@Girino` fica");
    assert.equal(await caixa.inputValue(), "");
    await esperarAte(async () => (await linhas(pagina).count()) === 4, "a enviada na lista");
    await new Promise((ok) => setTimeout(ok, 300));
    assert.equal(await linhas(pagina).count(), 4);
  });

  it("a backed-off message shows its state, then lands; the reconnecting line counts the waiting ones", async () => {
    suite.api.conversa.historia("10", 3);
    let recusar = true;
    suite.api.conversa.roteiro = () => (recusar ? { status: 429, corpo: { code: "RATE_LIMITED" }, cabecalhos: { "retry-after": "2" } } : null);
    const pagina = await abrir();
    const caixa = pagina.getByRole("textbox", { name: "Conversar em #geral" });
    await fita(pagina).getByText("mensagem 3", { exact: true }).waitFor(ESPERA);
    await esperarAte(() => suite.gateway.prontas() === 1, "conectado");
    await caixa.fill("devagar");
    await caixa.press("Enter");
    const emVoo = pagina.locator(".conversa__item--em-voo");
    await emVoo.getByText("devagar").waitFor(ESPERA);
    await esperarAte(() => recebidos("POST", "/channels/10/messages").length >= 1, "primeira tentativa");
    recusar = false;
    await emVoo.waitFor({ state: "detached", ...ESPERA });
    await fita(pagina).locator("[data-mensagem]").getByText("devagar").waitFor(ESPERA);
    const nonces = new Set(recebidos("POST", "/channels/10/messages").map((r) => JSON.parse(r.corpo).nonce));
    assert.equal(nonces.size, 1);

    // Offline: the line says the own message waits.
    suite.gateway.estado.tokens = { has: () => false };
    suite.gateway.derrubar();
    await pagina.getByText(/^Reconectando\. Sua mensagem sai normalmente/).waitFor(ESPERA);
    recusar = true;
    await caixa.fill("depois");
    await caixa.press("Enter");
    await pagina.getByText(/1 mensagem sua espera a confirmação e sai sozinha quando a rede voltar\.$/).waitFor(ESPERA);
    recusar = false;
    suite.gateway.estado.tokens = { has: (t) => typeof t === "string" && t.startsWith("acesso-") };
  });

  it("a known command is invoked with its app instead of posted; an eleventh file is refused", async () => {
    suite.api.conversa.historia("10", 1);
    suite.api.conversa.comandos["10"] = [{ comando: "dado", descricao: "Rola um dado", app: "55", nome_do_app: "Dados" }];
    const pagina = await abrir();
    const caixa = pagina.getByRole("textbox", { name: "Conversar em #geral" });
    await pagina.getByText(/digite \/ para comandos/).waitFor(ESPERA);
    await caixa.pressSequentially("/da");
    await pagina.getByText("Comandos que correspondem").waitFor(ESPERA);
    await caixa.press("Tab");
    assert.equal(await caixa.inputValue(), "/dado ");
    await caixa.pressSequentially("2d6");
    await caixa.press("Enter");
    await pagina.getByText("Comando enviado ao app. A resposta aparece aqui.").waitFor(ESPERA);
    assert.equal(suite.api.conversa.invocacoes.length, 1);
    const [inv] = suite.api.conversa.invocacoes;
    assert.deepEqual([inv.texto, inv.app], ["/dado 2d6", "55"]);
    assert.match(inv.nonce, /^[0-9a-f]{32}$/);
    assert.equal(recebidos("POST", "/channels/10/messages").length, 0);

    const arquivos = Array.from({ length: 11 }, (_, i) => ({ name: `f${i}.txt`, mimeType: "text/plain", buffer: Buffer.from("x") }));
    suite.api.regra({ metodo: "POST", prefixo: "/channels/10/attachments", status: 200, corpo: { id: "900" }, atraso_ms: 10_000 });
    await pagina.locator('.compositor-do-canal input[type="file"]').setInputFiles(arquivos);
    await pagina.getByText("Uma mensagem leva até 10 arquivos.").waitFor(ESPERA);
    await pagina.getByText("Aguarde os arquivos terminarem de subir para enviar.").waitFor(ESPERA);
    await esperarAte(() => recebidos("POST", "/channels/10/attachments").length === 10, "dez envios");
    await new Promise((ok) => setTimeout(ok, 300));
    assert.equal(recebidos("POST", "/channels/10/attachments").length, 10);
  });
});

describe("forwarding", () => {
  it("forwards a message with its file to another channel, marked forwarded, with a fresh nonce", async () => {
    const historia = suite.api.conversa.historia("10", 3);
    historia[1].anexos = [{ id: "a1", nome: "nota.txt", tipo: "text/plain", tamanho: 3, removido: false, miniatura: false }];
    const pagina = await abrir("10", { regras: [
      { metodo: "GET", caminho: "/attachments/a1", status: 200, corpo: "abc" },
      { metodo: "POST", caminho: "/channels/21/attachments", status: 200, corpo: { id: "b1" } },
      { metodo: "POST", caminho: "/channels/21/messages", status: 200, corpo: { id: "9" } },
    ] });
    const linha = fita(pagina).locator(`[data-mensagem="${historia[1].id}"]`);
    await linha.getByText("mensagem 2", { exact: true }).waitFor(ESPERA);
    await linha.hover();
    await linha.getByRole("button", { name: "Encaminhar" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Encaminhar mensagem" });
    await dialogo.getByText("Vai com a marca “Encaminhada”, sem dizer de quem nem de onde.").waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Encaminhar para #duvidas" }).click();
    await pagina.getByText("Mensagem encaminhada para #duvidas.").waitFor(ESPERA);
    const [envio] = recebidos("POST", "/channels/21/messages");
    const corpo = JSON.parse(envio.corpo);
    assert.deepEqual({ ...corpo, nonce: undefined }, { conteudo: "mensagem 2", anexos: ["b1"], encaminhada: true, nonce: undefined });
    assert.match(corpo.nonce, /^[0-9a-f]{32}$/);
    assert.equal(Buffer.from(recebidos("POST", "/channels/21/attachments")[0].corpo_base64, "base64").toString(), "abc");
  });
});

describe("states", () => {
  it("an unknown channel and a read-only one", async () => {
    suite.api.conversa.historia("10", 2);
    // Seeing without sending.
    const pagina = await abrir("10", { regras: [{ metodo: "GET", prefixo: "/guilds/100/members/1/permissions", status: 200, corpo: { efetiva: "1", passos: [] } }] });
    await fita(pagina).getByText("mensagem 2", { exact: true }).waitFor(ESPERA);
    await pagina.getByText("Somente a moderação pode publicar neste canal. Você pode reagir às mensagens.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("textbox", { name: "Conversar em #geral" }).count(), 0);
    suite.api.regra({ metodo: "GET", caminho: "/channels/21/messages", status: 404, corpo: { code: "UNKNOWN_CHANNEL" } });
    await pagina.getByRole("navigation", { name: "Canais" }).getByRole("link", { name: /duvidas/ }).click();
    await pagina.getByText("Este canal não está aqui").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Tentar de novo" }).waitFor(ESPERA);
  });
});

describe("forum", () => {
  const FORUM = { id: "40", nome: "comunidade", tipo: "forum", posicao: 6, categoria: null, classificacao: 0 };
  const postagem = (id, titulo, extra = {}) => ({
    id, titulo, trecho: "Alguém sabe?", tags: [], resolvido: false, autor: "2", respostas: 1, atividade: new Date().toISOString(), ...extra,
  });

  it("filters by tag and search, publishes a post with tags and opens its conversation", async () => {
    const { CANAIS_DO_BREJO } = await import("../apoio/canais.mjs");
    suite.api.conversa.historia("4001", 2);
    const pagina = await abrir("40", {
      opcoes: { gerente: true },
      regras: [
        { metodo: "GET", caminho: "/guilds/100/channels", status: 200, corpo: [...CANAIS_DO_BREJO, FORUM] },
        { metodo: "GET", caminho: "/channels/40/forum", status: 200, corpo: {
          tags: ["dúvida", "prova", "dica", "aviso", "extra", "outra"],
          postagens: [
            postagem("4000", "Revisão com <@3>", { tags: ["prova"], resolvido: true, respostas: 2 }),
            postagem("4002", "Sumiu", { trecho: null }),
          ],
        } },
        { metodo: "POST", caminho: "/channels/40/posts", status: 200, corpo: postagem("4001", "Como estudar frações", { tags: ["dúvida", "dica"], respostas: 0, autor: "1" }) },
      ],
    });
    const forum = pagina.getByRole("region", { name: "Fórum comunidade" });
    await forum.getByText("Revisão com @Girino").waitFor(ESPERA);
    await forum.getByText("O texto desta postagem foi apagado.").waitFor(ESPERA);
    await forum.getByText("Rã · 2 respostas · agora").waitFor(ESPERA);
    await forum.getByRole("group", { name: "Filtrar por tag" }).getByRole("button", { name: "prova" }).click();
    await forum.getByLabel("Buscar postagens em comunidade").fill("  frações ");
    const ultima = () => suite.api.requisicoes().filter((r) => r.metodo === "GET" && r.caminho === "/channels/40/forum").at(-1).url.split("?")[1];
    await esperarAte(() => ultima() === "tag=prova&q=fra%C3%A7%C3%B5es", "tag e busca");
    await forum.getByLabel("Buscar postagens em comunidade").fill("");
    await esperarAte(() => ultima() === "tag=prova", "só a tag");
    await forum.getByLabel("Buscar postagens em comunidade").fill("Como estudar frações");

    await forum.getByRole("button", { name: "Nova postagem" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Nova postagem" });
    assert.equal(await dialogo.getByLabel("Título").inputValue(), "Como estudar frações");
    await dialogo.getByLabel("O que você quer perguntar ou contar").fill("Tenho **prova** amanhã");
    const tags = dialogo.getByRole("group", { name: "Tags (até 5)" });
    for (const t of ["dúvida", "dica", "prova", "aviso", "extra", "outra"]) await tags.getByRole("button", { name: t }).click();
    await dialogo.getByText("No máximo 5 tags.").waitFor(ESPERA);
    await tags.getByRole("button", { name: "prova" }).click();
    await tags.getByRole("button", { name: "aviso" }).click();
    await tags.getByRole("button", { name: "extra" }).click();
    const previa = dialogo.getByRole("region", { name: "Prévia da postagem" });
    await previa.locator("strong", { hasText: "prova" }).waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Publicar" }).click();
    await pagina.getByText("Postagem publicada.").waitFor(ESPERA);
    const [envio] = suite.api.requisicoes().filter((r) => r.metodo === "POST" && r.caminho === "/channels/40/posts");
    const corpo = JSON.parse(envio.corpo);
    assert.deepEqual({ ...corpo, nonce: undefined }, { titulo: "Como estudar frações", corpo: "Tenho **prova** amanhã", tags: ["dúvida", "dica"], anexos: [], nonce: undefined });
    assert.match(corpo.nonce, /^[0-9a-f]{32}$/);
    const aberta = pagina.getByRole("dialog", { name: "Como estudar frações" });
    await aberta.getByRole("region", { name: "Postagem Como estudar frações" }).getByText("mensagem 2", { exact: true }).waitFor(ESPERA);
    await aberta.getByRole("button", { name: "Marcar como resolvida" }).waitFor(ESPERA);
  });
});
