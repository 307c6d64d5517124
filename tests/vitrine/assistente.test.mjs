// The shopping assistant of the static export in headless Chromium, against
// the stand-in API's assistant (tests/apoio/assistente-de-teste.mjs), whose
// answers stream in timed pieces.
// Run: node --test tests/vitrine/assistente.test.mjs (needs web/out).
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { suiteDePaginas } from "../apoio/paginas.mjs";

const ESPERA = { timeout: 20_000 };
// The answers go unrouted, so their pieces arrive as they are sent.
const suite = suiteDePaginas("vitrine.html", { direto: (url) => /\/vitrine\/conversas\/[^/]+\/mensagens$/.test(url.pathname) });

async function abrir(rota = "/vitrine", regras = [], viewport = { width: 1280, height: 900 }) {
  suite.api.roteiro(regras);
  const { ctx } = await suite.contexto({ viewport });
  const pagina = await ctx.newPage();
  await pagina.goto(suite.paginas.origem + rota);
  return pagina;
}

const envios = () => suite.api.requisicoes().filter((r) => r.metodo === "POST" && /^\/vitrine\/conversas\/[^/]+\/mensagens$/.test(r.caminho));
const linha = (e) => `data: ${JSON.stringify(e)}\n`;

/** Asks from the showcase header; the view opens with the question on its way. */
async function perguntar(pagina, texto) {
  const busca = pagina.getByRole("search").first();
  await busca.getByRole("searchbox", { name: "Buscar na Vitrine" }).fill(texto);
  await busca.getByRole("button", { name: "Perguntar ao assistente" }).click();
  return pagina.getByRole("region", { name: "Assistente de compras" });
}

describe("shopping assistant", () => {
  it("a question streams its steps, then the answer is drawn with its products, reasons and catalogue", async () => {
    suite.api.assistente.estado.intervalo = 700;
    const pagina = await abrir();
    const vista = await perguntar(pagina, "um notebook para programar");
    const conversa = vista.getByRole("log", { name: "Conversa" });
    await conversa.getByText("Você: um notebook para programar").waitFor(ESPERA);
    // Each step shows in turn, without its trailing ellipsis, under a busy mark.
    await conversa.getByText("Entendendo o pedido", { exact: true }).waitFor(ESPERA);
    await conversa.getByRole("img", { name: "O assistente está conferindo" }).waitFor(ESPERA);
    await conversa.getByText("Conferindo preços", { exact: true }).waitFor(ESPERA);

    const recomendados = conversa.getByRole("region", { name: "Produtos recomendados" });
    await recomendados.waitFor(ESPERA);
    assert.equal(await conversa.getByText("Conferindo preços", { exact: true }).count(), 0);
    await conversa.getByText("Assistente:").waitFor(ESPERA);
    const etapas = await conversa.getByRole("region", { name: "Etapas" }).locator("li").allTextContents();
    assert.equal(etapas.length, 4);
    assert.deepEqual([etapas[0], etapas[2], etapas[3]].map((t) => t.replace("✓", "").trim()),
      ["Entendi o uso", "Preços conferidos agora", "Score e avaliações"]);
    assert.match(etapas[1], /\d+ ofertas? em \d+ lojas?$/);
    const titulos = await recomendados.locator(".vitrine-recomendado__titulo").allTextContents();
    assert.deepEqual(titulos, ["Notebooks modelo 2", "Notebooks modelo 6", "Notebooks modelo 10"]);
    assert.equal(await recomendados.getByRole("link", { name: "Ver produto e ofertas: Notebooks modelo 2" }).getAttribute("href"), "/p/2");
    await recomendados.getByRole("button", { name: "Avisar se baixar: Notebooks modelo 2" }).waitFor(ESPERA);
    await recomendados.getByText("Desempenho").waitFor(ESPERA);
    assert.equal(await conversa.getByRole("link", { name: "Comparar os 3" }).getAttribute("href"), "/vitrine/comparar?ids=2,6,10");

    await conversa.getByRole("button", { name: "Por que estes?" }).click();
    const porque = conversa.getByRole("region", { name: "Como cheguei a esta lista" });
    assert.deepEqual(await porque.locator("li").allTextContents(), [
      "Busquei no catálogo por “notebook”, na categoria Notebooks, até R$ 5.000.",
      "Escolhi pelo que você contou; o critério de cada um: 1. Desempenho · 2. Bateria · 3. Preço.",
      "A ordem é a do assistente. Preço e Pirela Score vêm do catálogo, conferidos agora — o texto não é a fonte do preço.",
    ]);

    // The answer's catalogue, beside the view, with its filters as chips.
    const catalogo = pagina.getByRole("region", { name: "Catálogo desta conversa" });
    await catalogo.getByRole("heading", { name: "Catálogo desta conversa" }).waitFor(ESPERA);
    await catalogo.getByText(/^3 produto\(s\) · \d+ oferta\(s\)$/).waitFor(ESPERA);
    assert.deepEqual(await catalogo.locator(".vitrine-selo").allTextContents(), ["Recomendação 1", "Recomendação 2", "Recomendação 3"]);

    // Removing the query chip refines with an empty q and the other filters kept.
    await catalogo.getByRole("button", { name: "Tirar o filtro notebook", exact: true }).click();
    await catalogo.getByRole("button", { name: "Tirar o filtro Notebooks" }).waitFor(ESPERA);
    const busca = await (async () => {
      for (let i = 0; i < 100; i++) {
        const r = suite.api.requisicoes().filter((x) => x.caminho === "/vitrine/produtos").map((x) => new URLSearchParams(x.url.split("?")[1])).find((q) => q.get("limite") === "24" && q.has("preco_max"));
        if (r) return r;
        await pagina.waitForTimeout(100);
      }
      return null;
    })();
    assert.ok(busca, "the refined search was sent");
    assert.equal(busca.get("q"), "");
    assert.equal(busca.get("categoria"), "Notebooks");
    assert.equal(busca.get("preco_max"), "500000");

    const corpo = JSON.parse(envios()[0].corpo);
    assert.equal(corpo.texto, "um notebook para programar");
    assert.match(corpo.nonce, /^[0-9a-f]{24}$/);
    const criada = suite.api.requisicoes().find((r) => r.metodo === "POST" && r.caminho === "/vitrine/conversas");
    assert.match(JSON.parse(criada.corpo).nonce, /^[0-9a-f]{24}$/);
    assert.notEqual(JSON.parse(criada.corpo).nonce, corpo.nonce);
  });

  it("one question at a time: a second one is refused while the first is pending, and kept in the field", async () => {
    suite.api.assistente.estado.intervalo = 1500;
    const pagina = await abrir();
    const vista = await perguntar(pagina, "fone bom até 300");
    await vista.getByText("Entendendo o pedido", { exact: true }).waitFor(ESPERA);
    const campo = vista.getByRole("textbox", { name: "Mensagem ao assistente" });
    await campo.fill("e um mouse?");
    await campo.press("Enter");
    await pagina.waitForTimeout(300);
    assert.equal(await campo.inputValue(), "e um mouse?");
    assert.equal(envios().length, 1);
    await vista.getByRole("region", { name: "Produtos recomendados" }).waitFor(ESPERA);
    // Free again: the same text goes, and the field and draft clear.
    await campo.press("Enter");
    await vista.getByText("Você: e um mouse?").waitFor(ESPERA);
    assert.equal(await campo.inputValue(), "");
    assert.equal(envios().length, 2);
  });

  it("the quota at zero disables the composer, even with a draft another page left", async () => {
    const pagina = await abrir("/vitrine", [
      { metodo: "GET", caminho: "/vitrine/assistente", status: 200, corpo: { disponivel: true, cota: { usadas: 20, limite: 20, restantes: 0, aviso: true } } },
    ]);
    // The product page leaves its question as a draft and opens the assistant.
    await pagina.goto(suite.paginas.origem + "/vitrine/produto?id=100");
    await pagina.getByRole("button", { name: "Perguntar sobre este produto" }).click();
    const vista = pagina.getByRole("region", { name: "Assistente de compras" });
    const campo = vista.getByRole("textbox", { name: "Mensagem ao assistente" });
    await campo.waitFor(ESPERA);
    assert.equal(await campo.isDisabled(), true);
    assert.equal(await campo.inputValue(), "Me fala mais sobre o Fone Pro </script><b>2: vale a pena?");
    assert.equal(await campo.getAttribute("placeholder"), "As perguntas de hoje acabaram");
    await vista.getByText("Você usou as 20 perguntas de hoje. Elas voltam amanhã; a busca e o catálogo continuam.").waitFor(ESPERA);
    await vista.getByText("Hoje: 20 de 20 perguntas").waitFor(ESPERA);
    assert.equal(await vista.getByRole("button", { name: "Enviar" }).isDisabled(), true);
    assert.equal(envios().length, 0);
  });

  it("a stream cut short is an unavailable answer; no answer at all keeps the question for a retry", async () => {
    const pagina = await abrir("/vitrine", [
      { metodo: "POST", prefixo: "/vitrine/conversas/", acao: "fechar", vezes: 1 },
      { metodo: "POST", prefixo: "/vitrine/conversas/", pedacos: [linha({ tipo: "etapa", texto: "Buscando…" }), 'data: {"tipo":"resp'], intervalo_ms: 200, vezes: 1 },
    ]);
    const vista = await perguntar(pagina, "uma TV de 50 polegadas");
    await vista.getByText("Não deu para enviar agora. Confira a conexão e tente de novo.").waitFor(ESPERA);
    await vista.getByRole("button", { name: "Tentar de novo" }).click();
    await vista.getByText("A conexão caiu antes da resposta. Tente de novo.").waitFor(ESPERA);
    assert.equal(await vista.getByText("Não deu para enviar agora.", { exact: false }).count(), 0);
    assert.equal(await vista.getByText("Você: uma TV de 50 polegadas").count(), 0, "nothing is added to the conversation");
    assert.equal(envios().length, 2);
  });

  it("a sponsored item links only over https, apart from the list; the conversations menu opens and deletes", async () => {
    const produto = { id: "7", titulo: "Notebooks modelo 7", marca: "M", categoria: "Notebooks", imagem: null, score: 70, menor_preco: 100, menor_preco_texto: "R$ 1,00", ofertas: 1, lojas: [{ tipo: "kabum" }] };
    const final = (id, link) => linha({
      tipo: "resposta", pergunta: { id: `p${id}`, autor: "pessoa", texto: "algo" },
      resposta: { id: `r${id}`, autor: "assistente", texto: "Aqui.", corpo: [], produtos: [{ produto, motivos: [] }], catalogo: [produto], filtros: null },
      cota: { usadas: 1, limite: 20, restantes: 19, aviso: false },
      patrocinado: { chamada: "Oferta do dia", produto: { ...produto, id: "8", titulo: "Mouse patrocinado" }, link },
    });
    const pagina = await abrir("/vitrine", [
      { metodo: "POST", prefixo: "/vitrine/conversas/", pedacos: [final(1, "javascript:alert(1)")], vezes: 1 },
      { metodo: "POST", prefixo: "/vitrine/conversas/", pedacos: [final(2, "https://loja.exemplo/mouse")], vezes: 1 },
    ]);
    const vista = await perguntar(pagina, "algo");
    const caixa = vista.getByRole("log", { name: "Conversa" }).getByRole("region", { name: "Patrocinado" });
    await caixa.getByText("Oferta do dia · Mouse patrocinado · a partir de R$ 1,00").waitFor(ESPERA);
    assert.equal(await caixa.getByRole("link").count(), 0);
    await caixa.getByText("O anúncio fica fora da lista acima: o assistente não sabe quem paga nem quanto.").waitFor(ESPERA);

    const campo = vista.getByRole("textbox", { name: "Mensagem ao assistente" });
    await campo.fill("outra");
    await campo.press("Enter");
    const ver = vista.getByRole("log", { name: "Conversa" }).getByRole("link", { name: "Ver Mouse patrocinado (patrocinado)" });
    await ver.waitFor(ESPERA);
    assert.equal(await ver.getAttribute("href"), "https://loja.exemplo/mouse");
    assert.equal(await ver.getAttribute("rel"), "sponsored noopener");
    // An answer without its own search explains from the conversation's products.
    await vista.getByRole("button", { name: "Por que estes?" }).last().click();
    await vista.getByText("Usei os produtos do catálogo que a conversa já tinha trazido.").last().waitFor(ESPERA);

    suite.api.assistente.estado.conversas.set("c9", { id: "c9", titulo: "", atualizada_em: new Date().toISOString(), mensagens: [] });
    await vista.getByRole("button", { name: "Conversas" }).click();
    const menu = pagina.getByRole("menu", { name: "Conversas" });
    await menu.getByRole("menuitem", { name: /Conversa sem título/ }).waitFor(ESPERA);
    await menu.getByText("Conversas somem 90 dias depois da última mensagem.").waitFor(ESPERA);
    await pagina.keyboard.press("End");
    assert.equal(await menu.getByRole("menuitem", { name: "Apagar esta conversa" }).evaluate((b) => b === document.activeElement), true);
    await pagina.keyboard.press("Escape");
    assert.equal(await menu.count(), 0);
    assert.equal(await vista.getByRole("button", { name: "Conversas" }).evaluate((b) => b === document.activeElement), true);
    // Deleted, no conversation is open: the page goes back to the home.
    await vista.getByRole("button", { name: "Apagar conversa" }).click();
    await vista.waitFor({ state: "detached", ...ESPERA });
    assert.ok(suite.api.requisicoes().some((r) => r.metodo === "DELETE" && /^\/vitrine\/conversas\/c\d+$/.test(r.caminho)));
  });

  it("on a phone the answer's products slide up in their own panel", async () => {
    suite.api.assistente.estado.intervalo = 0;
    const pagina = await abrir("/vitrine", [], { width: 390, height: 800 });
    const busca = pagina.getByRole("search").first();
    await busca.getByRole("searchbox", { name: "Buscar na Vitrine" }).fill("notebook");
    await busca.getByRole("button", { name: "Perguntar ao assistente" }).click();
    const recolhido = pagina.getByRole("button", { name: "Produtos encontrados (3)" });
    await recolhido.waitFor(ESPERA);
    await recolhido.click();
    const painel = pagina.getByRole("region", { name: "Produtos encontrados (3)" });
    await painel.getByRole("button", { name: "Expandir" }).click();
    await painel.getByRole("button", { name: "Reduzir" }).waitFor(ESPERA);
    assert.deepEqual(await painel.getByRole("group", { name: "Ordem" }).getByRole("button").allTextContents(), ["Do assistente", "Menor preço"]);
    await pagina.keyboard.press("Escape");
    await recolhido.waitFor(ESPERA);
  });
});
