// The showcase pages of the static export in headless Chromium, against the
// stand-in REST API and its showcase (tests/apoio/vitrine-de-teste.mjs).
// Run: node --test tests/vitrine/paginas.test.mjs (needs web/out).
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { suiteDePaginas } from "../apoio/paginas.mjs";

const ESPERA = { timeout: 20_000 };

const suite = suiteDePaginas("vitrine.html");
let ctx;

const FORA = { metodo: "POST", caminho: "/auth/refresh", status: 401, corpo: { code: "UNAUTHORIZED" } };

async function abrir(rota, regras = [], viewport = { width: 1200, height: 900 }) {
  suite.api.roteiro(regras);
  ({ ctx } = await suite.contexto({ viewport }));
  const pagina = await ctx.newPage();
  await pagina.goto(suite.paginas.origem + rota);
  return pagina;
}

/** The catalogue reads received, each as its query's parameters. */
const buscas = () => suite.api.requisicoes()
  .filter((r) => r.metodo === "GET" && r.caminho === "/vitrine/produtos")
  .map((r) => new URLSearchParams(r.url.split("?")[1] ?? ""));

const titulosDaGrade = (pagina) => pagina.locator(".vitrine-grade h3").allTextContents();

describe("showcase home", () => {
  it("an account under 18 or without a confirmed age gets the 18+ page and no catalogue", async () => {
    const pagina = await abrir("/vitrine", [
      { metodo: "GET", caminho: "/vitrine/assistente", status: 404, corpo: { code: "UNKNOWN_PRODUCT" } },
    ]);
    await pagina.getByRole("heading", { name: "A Vitrine não está disponível" }).waitFor(ESPERA);
    await pagina.getByText("A Vitrine do Pirela é para maiores de 18 anos com a idade confirmada.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("link", { name: "Voltar para o Pirela" }).getAttribute("href"), "/");
    await pagina.waitForTimeout(300);
    assert.deepEqual(buscas(), []);
    const status = suite.api.requisicoes().filter((r) => r.caminho === "/vitrine/assistente");
    assert.equal(status.length, 1, "the gate's read is not retried");
    assert.ok(status[0].cabecalhos.some(([k, v]) => k.toLowerCase() === "authorization" && v.startsWith("Bearer acesso-")));
  });

  it("signed out: the catalogue with the sign-in notice, grouped by category, each product once", async () => {
    const pagina = await abrir("/vitrine", [FORA]);
    await pagina.getByText("para conversar com o assistente de compras e guardar favoritos.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("link", { name: "Entre", exact: true }).getAttribute("href"), "/entrar");
    await pagina.getByRole("heading", { name: "Celulares", exact: true }).waitFor(ESPERA);
    await pagina.getByText("30 produto(s) em 4 categoria(s)").waitFor(ESPERA);
    const grupos = await pagina.locator(".vitrine-grupo h2").allTextContents();
    assert.deepEqual(grupos, ["Celulares", "Notebooks", "Fones de ouvido", "Smart TV"]);
    const ids = await pagina.locator(".vitrine-grupo h3 a").evaluateAll((as) => as.map((a) => a.getAttribute("href")));
    assert.equal(new Set(ids).size, ids.length);
    const doGrupo = buscas().filter((q) => q.get("limite") === "5");
    assert.deepEqual(doGrupo.map((q) => q.get("categoria")).sort(), ["Celulares", "Fones de ouvido", "Notebooks", "Smart TV"]);
    assert.equal(suite.api.requisicoes().some((r) => r.caminho === "/vitrine/assistente"), false);
    assert.equal(await pagina.getByRole("navigation", { name: "Seções do app" }).count(), 0);
  });

  it("filters through the store dialog, the order, a category tab and the next page", async () => {
    const pagina = await abrir("/vitrine");
    await pagina.getByRole("heading", { name: "Celulares", exact: true }).waitFor(ESPERA);

    await pagina.getByRole("button", { name: "Loja", exact: true }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Filtro: Loja" });
    await dialogo.getByRole("checkbox", { name: /KaBuM!/ }).check();
    const aplicar = dialogo.getByRole("button", { name: /^Ver \d+ produto\(s\)$/ });
    await aplicar.waitFor(ESPERA);
    const rotulo = await aplicar.textContent();
    await aplicar.click();
    await pagina.getByRole("button", { name: "Loja, ligados: 1" }).waitFor(ESPERA);
    await pagina.getByRole("list", { name: "Filtros ligados" }).getByText("Loja: KaBuM!").waitFor(ESPERA);
    await pagina.getByText(rotulo.replace("Ver ", "") + " em ").first().waitFor(ESPERA);

    // The price dialog works on a draft: Escape drops it and gives the focus back.
    await pagina.getByRole("button", { name: "Preço", exact: true }).click();
    const preco = pagina.getByRole("dialog", { name: "Filtro: Preço" });
    await preco.getByRole("button", { name: "R$ 200 a 1.000" }).click();
    assert.equal(await preco.getByLabel("Mínimo").inputValue(), "R$ 200");
    assert.equal(await preco.getByLabel("Máximo").inputValue(), "R$ 1.000");
    await pagina.keyboard.press("Escape");
    await preco.waitFor({ state: "detached", ...ESPERA });
    assert.equal(await pagina.evaluate(() => document.activeElement?.textContent), "Preço");
    assert.equal(await pagina.getByRole("list", { name: "Filtros ligados" }).getByText(/^Preço/).count(), 0);

    await pagina.getByRole("group", { name: "Ordenar:" }).getByRole("button", { name: "Menor preço" }).click();
    await pagina.getByRole("group", { name: "Categorias" }).getByRole("button", { name: /^Notebooks/ }).click();
    await pagina.getByRole("heading", { name: "Notebooks", level: 2 }).waitFor(ESPERA);
    await pagina.locator(".vitrine-grade h3").first().waitFor(ESPERA);
    const ultima = buscas().filter((q) => q.get("limite") === "24").at(-1);
    assert.equal(ultima.toString(), "ordem=preco&limite=24&categoria=Notebooks&loja=kabum");

    // All 30 in a grid: two pages of 24.
    await pagina.getByRole("list", { name: "Filtros ligados" }).getByRole("button", { name: "Limpar tudo" }).click();
    await pagina.getByRole("button", { name: "Tudo em grade" }).click();
    await pagina.getByRole("heading", { name: "Todos os produtos" }).waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Ver mais produtos" }).click();
    await pagina.waitForFunction(() => document.querySelectorAll(".vitrine-grade h3").length === 30, null, ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Ver mais produtos" }).count(), 0);
    assert.equal(buscas().at(-1).get("cursor"), "24");
    const precos = await pagina.locator(".vitrine-grade .vitrine-cartao__preco strong").allTextContents();
    const centavos = precos.map((t) => Number(t.replace(/\D/g, "")));
    assert.deepEqual(centavos, [...centavos].sort((a, b) => a - b));
    assert.equal((await titulosDaGrade(pagina)).length, 30);
  });

  it("the filters, term, layout and scroll survive a reload in the same tab", async () => {
    const pagina = await abrir("/vitrine", [], { width: 1200, height: 600 });
    await pagina.getByRole("heading", { name: "Celulares", exact: true }).waitFor(ESPERA);
    await pagina.getByRole("checkbox", { name: "Comprar no Pirela" }).check();
    await pagina.getByRole("button", { name: "Tudo em grade" }).click();
    await pagina.getByRole("searchbox", { name: "Buscar na Vitrine" }).fill("modelo");
    await pagina.getByRole("searchbox", { name: "Buscar na Vitrine" }).press("Enter");
    await pagina.getByRole("heading", { name: /\d+ resultado\(s\) para “modelo”/ }).waitFor(ESPERA);
    const antes = await titulosDaGrade(pagina);
    await pagina.evaluate(() => window.scrollTo(0, 400));
    await pagina.waitForFunction(() => JSON.parse(sessionStorage.getItem("pirela-vitrine")).state.rolagem === 400, null, ESPERA);
    await pagina.reload();
    await pagina.getByRole("heading", { name: /\d+ resultado\(s\) para “modelo”/ }).waitFor(ESPERA);
    assert.equal(await pagina.getByRole("checkbox", { name: "Comprar no Pirela" }).isChecked(), true);
    await pagina.locator(".vitrine-grade h3").first().waitFor(ESPERA);
    assert.deepEqual(await titulosDaGrade(pagina), antes);
    await pagina.waitForFunction(() => window.scrollY === 400, null, ESPERA);
    const guardado = JSON.parse(await pagina.evaluate(() => sessionStorage.getItem("pirela-vitrine")));
    assert.equal(guardado.version, 1);
    assert.equal(guardado.state.termoDoCatalogo, "modelo");
  });

  it("a collection from the address: the grid takes its title and its query, the strip offers the way back", async () => {
    const pagina = await abrir("/vitrine?colecao=dia-dos-pais");
    await pagina.getByRole("heading", { name: "Presentes para o Dia dos Pais", level: 2 }).waitFor(ESPERA);
    await pagina.waitForFunction(() => document.querySelectorAll(".vitrine-grade h3").length === 6, null, ESPERA);
    assert.ok(buscas().filter((q) => q.get("limite") === "24").every((q) => q.get("colecao") === "dia-dos-pais"));
    const tirar = pagina.getByRole("link", { name: "Tirar a vitrine Presentes para o Dia dos Pais" });
    assert.equal(await tirar.getAttribute("href"), "/vitrine");
    assert.equal(await pagina.getByRole("link", { name: /Home office sem dor/ }).getAttribute("href"), "/vitrine?colecao=home-office");
    await tirar.click();
    await pagina.getByRole("heading", { name: "Celulares", exact: true }).waitFor(ESPERA);
  });

  it("the comparison bar floats from two products of one category and refuses a third of another", async () => {
    const pagina = await abrir("/vitrine");
    await pagina.getByRole("heading", { name: "Celulares", exact: true }).waitFor(ESPERA);
    const celulares = pagina.locator(".vitrine-grupo").first();
    const barra = pagina.getByRole("region", { name: "Comparação" });
    await celulares.getByRole("checkbox", { name: "Comparar" }).nth(0).check();
    assert.equal(await barra.count(), 0);
    await celulares.getByRole("checkbox", { name: "Comparar" }).nth(1).check();
    await barra.getByText("2 selecionado(s) para comparar (até 4)").waitFor(ESPERA);
    const ids = await celulares.locator("h3 a").evaluateAll((as) => as.slice(0, 2).map((a) => a.getAttribute("href").split("/").pop()));
    assert.equal(await barra.getByRole("link", { name: "Comparar →" }).getAttribute("href"), `/vitrine/comparar?ids=${ids.join(",")}`);
    await pagina.locator(".vitrine-grupo").nth(1).getByRole("checkbox", { name: "Comparar" }).first().click();
    await barra.getByText("Para comparar, escolha produtos da mesma categoria (Celulares).").waitFor(ESPERA);
    assert.equal(await pagina.locator(".vitrine-grupo").nth(1).getByRole("checkbox", { name: "Comparar" }).first().isChecked(), false);
    await barra.getByRole("button", { name: "Limpar" }).click();
    assert.equal(await barra.count(), 0);
  });
});

describe("rating explanation and partnership claims", () => {
  it("the rating page reads the same without a session", async () => {
    const pagina = await abrir("/vitrine/score", [FORA]);
    await pagina.getByRole("heading", { name: "Como o Pirela Score é calculado" }).waitFor(ESPERA);
    assert.equal(await pagina.title(), "Como o Pirela Score é calculado · Pirela");
    const linhas = await pagina.locator("table tr").evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
    assert.deepEqual(linhas, [
      ["Critério", "Peso", "O que mede"],
      ["Avaliações", "25%", "A média das notas dos compradores nas lojas, só com 30 notas ou mais no total."],
      ["Especialistas", "20%", "As notas de reviews de especialistas, só quando a própria fonte deu a nota."],
      ["Preço", "20%", "A posição do menor preço entre os produtos da mesma categoria (100 é o mais barato)."],
      ["Pós-venda", "15%", "A reputação média dos vendedores que têm o produto disponível."],
      ["Durabilidade", "10%", "Garantia e relatos de defeito, quando houver dado."],
      ["Popularidade", "10%", "Quantas avaliações o produto soma nas lojas, em degraus."],
    ]);
    const faixas = await pagina.locator("main li").allTextContents();
    assert.deepEqual(faixas, ["90 a 100 — Excelente Compra", "75 a 89 — Ótima", "60 a 74 — Boa", "abaixo de 60 — Com ressalvas"]);
    assert.equal(await pagina.getByRole("link", { name: "Vitrine", exact: true }).getAttribute("href"), "/vitrine");
    assert.equal(await pagina.getByRole("link", { name: "Entrar" }).getAttribute("href"), "/entrar");
  });

  it("confirming a claim takes it off the list and the header's count down; only http(s) content becomes a link", async () => {
    const pagina = await abrir("/vitrine/vinculos");
    const lista = pagina.getByRole("list", { name: "Parcerias para confirmar" });
    await lista.getByRole("heading", { name: "Unboxing do modelo 1" }).waitFor(ESPERA);
    await pagina.getByText("JBL · Fones de ouvido modelo 3 · Produto cedido").waitFor(ESPERA);
    await pagina.getByText("Sansung · Celulares modelo 1 · #publi · parceria com Sansung").waitFor(ESPERA);
    const links = await lista.getByRole("link", { name: "Ver o conteúdo ↗" }).evaluateAll((as) => as.map((a) => [a.href, a.rel]));
    assert.deepEqual(links, [["https://video.exemplo/v1", "noopener nofollow"]]);
    await pagina.getByRole("link", { name: "Parcerias para confirmar (2)" }).waitFor(ESPERA);

    await lista.getByRole("listitem").filter({ hasText: "Unboxing do modelo 1" }).getByRole("button", { name: "Confirmar a parceria" }).click();
    await pagina.getByRole("link", { name: "Parcerias para confirmar (1)" }).waitFor(ESPERA);
    assert.equal(await lista.getByRole("heading", { name: "Unboxing do modelo 1" }).count(), 0);
    assert.ok(suite.api.requisicoes().some((r) => r.metodo === "POST" && r.caminho === "/vitrine/vinculos/v1/confirmar"));

    suite.api.regra({ metodo: "POST", caminho: "/vitrine/vinculos/v2/recusar", status: 409, corpo: { code: "CONFLICT", message: "Este conteúdo já foi revisado." } });
    await lista.getByRole("button", { name: "Não é meu" }).click();
    await pagina.getByRole("alert").filter({ hasText: "Este conteúdo já foi revisado." }).waitFor(ESPERA);
    suite.api.roteiro([]);
    await lista.getByRole("button", { name: "Não é meu" }).click();
    await pagina.getByText("Nenhuma parceria esperando você.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("link", { name: /Parcerias para confirmar/ }).count(), 0);
  });

  it("a failed read of the claims says so; without a session, the way in", async () => {
    let pagina = await abrir("/vitrine/vinculos", [{ metodo: "GET", caminho: "/vitrine/vinculos", status: 500, corpo: { code: "INTERNAL" } }]);
    await pagina.getByText("Não consegui abrir as parcerias agora. Tente de novo em instantes.").waitFor(ESPERA);
    assert.equal(suite.api.requisicoes().filter((r) => r.caminho === "/vitrine/vinculos").length, 1, "the claims are read once, not retried");
    await ctx.close();
    pagina = await abrir("/vitrine/vinculos", [FORA]);
    await pagina.getByText("para ver as parcerias.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("link", { name: "Entre", exact: true }).getAttribute("href"), "/entrar");
  });
});

describe("product page", () => {
  it("a product link of the home opens its page; the back link returns to the showcase", async () => {
    const pagina = await abrir("/vitrine");
    const link = pagina.locator(".vitrine-grupo h3 a").first();
    await link.waitFor(ESPERA);
    const [href, titulo] = [await link.getAttribute("href"), (await link.textContent()).trim()];
    assert.match(href, /^\/p\/\d+$/);
    await link.click();
    await pagina.getByRole("heading", { level: 1, name: titulo }).waitFor(ESPERA);
    assert.equal(new URL(pagina.url()).searchParams.get("id"), href.slice(3));
    await pagina.getByText(`pirela.com.br/p/${href.slice(3)}`, { exact: true }).waitFor(ESPERA);
    await pagina.getByRole("link", { name: "Vitrine", exact: true }).first().click();
    await pagina.getByRole("heading", { name: "Celulares", exact: true }).waitFor(ESPERA);
  });

  it("the whole sheet: one store counted once, an old price without its highlight, safe buy links, escaped structured data", async () => {
    const pagina = await abrir("/vitrine/produto?id=100&janela=365");
    const titulo = "Fone Pro </script><b>2";
    await pagina.getByRole("heading", { level: 1, name: titulo }).waitFor(ESPERA);
    await pagina.getByRole("heading", { name: "Ofertas em 2 loja(s)" }).waitFor(ESPERA);

    const destaques = await pagina.getByRole("list", { name: "Destaques das ofertas" }).getByRole("listitem").allTextContents();
    assert.deepEqual(destaques, ["Melhor prazo Loja Azul · 2 dias", "Melhor reputação Loja Azul · 88/100 (★ 4,6)"]);
    const tabela = pagina.getByRole("table", { name: `Ofertas de ${titulo}` });
    await tabela.getByText("preço de há 7 h — confira na loja").waitFor(ESPERA);
    const lojas = await tabela.getByRole("link", { name: /^Ver na loja/ }).evaluateAll((as) => as.map((a) => [a.getAttribute("href"), a.rel]));
    assert.deepEqual(lojas, [
      ["https://azul.exemplo/fone?ref=x&o=pagina#topo", "nofollow sponsored noopener"],
      ["https://azul.exemplo/fone2?o=pagina", "nofollow sponsored noopener"],
    ]);
    await tabela.getByRole("row").filter({ hasText: "Loja Ruim" }).getByText("Indisponível").waitFor(ESPERA);
    await pagina.getByRole("link", { name: "Ver na loja · R$ 199,90" }).waitFor(ESPERA);

    const scripts = await pagina.locator('script[type="application/ld+json"]').allTextContents();
    assert.equal(scripts.length, 2);
    assert.ok(!scripts[0].includes("</script>") && scripts[0].includes("\\u003c/script\\u003e\\u003cb\\u003e2"));
    const [dados, trilha] = scripts.map((t) => JSON.parse(t));
    assert.equal(dados.name, titulo);
    assert.deepEqual(dados.offers, { "@type": "AggregateOffer", priceCurrency: "BRL", lowPrice: "199.90", highPrice: "299.90", offerCount: 3 });
    assert.deepEqual(trilha.itemListElement.map((i) => i.name), ["Vitrine", "Áudio", "Fones de ouvido", titulo]);

    const trilhaVisivel = await pagina.getByRole("navigation", { name: "Você está em" }).getByRole("listitem").allTextContents();
    assert.deepEqual(trilhaVisivel, ["Vitrine", "Áudio", "Fones de ouvido", titulo]);
    const ficha = pagina.getByRole("table", { name: `Especificações de ${titulo}` });
    assert.deepEqual(await ficha.getByRole("rowheader").allTextContents(), ["Áudio", "Drivers", "Geral", "Peso", "Identificação", "Fabricante", "SKU", "EAN"]);
    await pagina.getByText("GERADO POR IA").waitFor(ESPERA);
    await pagina.getByText("Por Ana Lima, da Equipe do Pirela · 5 de março de 2026").waitFor(ESPERA);
  });

  it("the price history by window: 1 ano from the address, 30 dias from its link", async () => {
    const pagina = await abrir("/vitrine/produto?id=100&janela=365");
    await pagina.getByRole("heading", { name: "Histórico de preço · 1 ano" }).waitFor(ESPERA);
    const janelas = pagina.getByRole("navigation", { name: "Período do histórico" });
    assert.equal(await janelas.getByRole("link", { name: "1 ano" }).getAttribute("aria-current"), "page");
    assert.equal(await janelas.getByRole("link", { name: "30 dias" }).getAttribute("href"), "/produtos/fone-pro?janela=30");
    await pagina.getByText("É o menor preço dos últimos 1 ano.").waitFor(ESPERA);
    await janelas.getByRole("link", { name: "30 dias" }).click();
    await pagina.getByRole("heading", { name: "Histórico de preço · 30 dias" }).waitFor(ESPERA);
    assert.equal(new URL(pagina.url()).searchParams.get("janela"), "30");
    const lidas = suite.api.requisicoes().filter((r) => r.caminho === "/vitrine/produtos/100/precos").map((r) => new URLSearchParams(r.url.split("?")[1]).get("janela"));
    assert.deepEqual(lidas, ["365", "30"]);
  });

  it("a gone product, an address without a product and a failed read each say so, read once", async () => {
    for (const [rota, regras, titulo, texto] of [
      ["/vitrine/produto", [], "Produto não encontrado", "Este produto saiu da Vitrine ou o endereço está errado."],
      ["/vitrine/produto?id=999", [], "Produto não encontrado", "Este produto saiu da Vitrine ou o endereço está errado."],
      ["/vitrine/produto?id=3", [{ metodo: "GET", caminho: "/vitrine/produtos/3", status: 500, corpo: { code: "INTERNAL" } }],
        "Produto", "Não consegui carregar o produto agora. Tente de novo em instantes."],
    ]) {
      const pagina = await abrir(rota, regras);
      await pagina.getByRole("heading", { name: titulo, exact: true }).waitFor(ESPERA);
      await pagina.getByText(texto).waitFor(ESPERA);
      await pagina.waitForTimeout(300);
      assert.ok(suite.api.requisicoes().filter((r) => r.caminho.startsWith("/vitrine/produtos/")).length <= 1, rota);
      await ctx.close();
      ctx = undefined;
      suite.api.limpar();
    }
  });
});

describe("comparison page", () => {
  const celulas = (pagina) => pagina.locator("table tbody tr").evaluateAll((trs) =>
    trs.map((tr) => [...tr.children].map((c) => c.textContent)));

  it("four phones from the home: a fifth is refused, the table marks the service's winners, the back link returns", async () => {
    const pagina = await abrir("/vitrine");
    await pagina.getByRole("heading", { name: "Celulares", exact: true }).waitFor(ESPERA);
    const caixas = pagina.locator(".vitrine-grupo").first().getByRole("checkbox", { name: "Comparar" });
    for (let i = 0; i < 4; i++) await caixas.nth(i).check();
    assert.equal(await caixas.nth(4).isDisabled(), true);
    await pagina.getByRole("region", { name: "Comparação" }).getByRole("link", { name: "Comparar →" }).click();

    await pagina.getByRole("heading", { name: "Comparar 4" }).waitFor(ESPERA);
    const tabela = pagina.getByRole("table", { name: "Comparação de 4 celulares: um critério por linha" });
    assert.equal(await tabela.locator("thead th").count(), 5);
    const linhas = await celulas(pagina);
    assert.deepEqual(linhas.map((l) => l[0]), ["Preço", "Pirela Score", "Avaliações", "Reputação do vendedor", "Entrega mais rápida", "Lojas", "Score: Preço"]);
    assert.equal((await tabela.locator(".vitrine-vence").allTextContents()).length, 2);
    assert.ok(linhas[0].some((c) => c.endsWith("Menor preço")) && linhas[1].some((c) => c.endsWith("Melhor Pirela Score")));
    const itens = await pagina.getByRole("region", { name: "De onde vem cada “melhor”" }).getByRole("listitem").allTextContents();
    assert.deepEqual(itens.map((t) => t.replace(/:.*— fonte:/, ":")), ["Menor preço: ofertas de hoje", "Melhor Pirela Score: Pirela Score v1"]);
    await pagina.getByRole("button", { name: "Pergunte ao assistente qual escolher" }).waitFor(ESPERA);
    const lida = suite.api.requisicoes().find((r) => r.caminho === "/vitrine/comparar");
    assert.equal(new URLSearchParams(lida.url.split("?")[1]).get("ids").split(",").length, 4);

    await pagina.getByRole("link", { name: "Vitrine", exact: true }).first().click();
    await pagina.getByRole("heading", { name: "Celulares", exact: true }).waitFor(ESPERA);
  });

  it("a phone and a notebook from the address, signed out: no winner, the note says why, no assistant box", async () => {
    const pagina = await abrir("/vitrine/comparar?ids=1,2", [FORA]);
    await pagina.getByRole("heading", { name: "Comparar 2" }).waitFor(ESPERA);
    await pagina.getByText("Para comparar, escolha produtos da mesma categoria (Celulares). Sem produtos da mesma categoria, ninguém leva o “melhor”.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("table", { name: "Comparação de 2 produtos: um critério por linha" }).locator(".vitrine-vence").count(), 0);
    assert.equal(await pagina.getByRole("button", { name: "Pergunte ao assistente qual escolher" }).count(), 0);
    const lida = suite.api.requisicoes().find((r) => r.caminho === "/vitrine/comparar");
    assert.equal(lida.cabecalhos.some(([k]) => k.toLowerCase() === "authorization"), false);
  });

  it("a failed comparison shows the service's message, read once", async () => {
    const pagina = await abrir("/vitrine/comparar?ids=1,5", [
      { metodo: "GET", caminho: "/vitrine/comparar", status: 422, corpo: { code: "INVALID", message: "Escolha de 2 a 4 produtos." } },
    ]);
    await pagina.getByRole("alert").filter({ hasText: "Escolha de 2 a 4 produtos." }).waitFor(ESPERA);
    await pagina.waitForTimeout(300);
    assert.equal(suite.api.requisicoes().filter((r) => r.caminho === "/vitrine/comparar").length, 1);
  });
});

describe("favourites and price alerts", () => {
  const escritas = (caminho) => suite.api.requisicoes().filter((r) => r.caminho === caminho && r.metodo !== "GET" && r.metodo !== "OPTIONS");

  it("favouriting on the product page shows on the favourites page, whose heart takes it off", async () => {
    const pagina = await abrir("/vitrine/produto?id=100");
    const caixa = pagina.getByRole("region", { name: "Guardar e avisar" });
    await caixa.getByRole("button", { name: "Favoritar" }).click();
    await caixa.getByRole("button", { name: "Nos favoritos ✓" }).waitFor(ESPERA);
    assert.equal(await caixa.getByRole("button", { name: "Nos favoritos ✓" }).getAttribute("aria-pressed"), "true");
    assert.deepEqual(escritas("/vitrine/favoritos/100").map((r) => r.metodo), ["PUT"]);

    await pagina.goto(suite.paginas.origem + "/vitrine/favoritos");
    await pagina.getByRole("heading", { name: "Alertas e favoritos" }).waitFor(ESPERA);
    await pagina.getByText("Nenhum alerta. Na página de um produto ou na conversa, use “Avisar quando baixar”.").waitFor(ESPERA);
    const titulo = "Fone Pro </script><b>2";
    assert.equal(await pagina.getByRole("link", { name: titulo }).getAttribute("href"), "/p/100");
    await pagina.getByText("a partir de R$ 199,90").waitFor(ESPERA);
    await pagina.getByRole("button", { name: `Tirar ${titulo} dos favoritos` }).click();
    await pagina.getByText("Nada favoritado ainda. Use o ♡ no catálogo ou “Favoritar” na página do produto.").waitFor(ESPERA);
    assert.deepEqual(escritas("/vitrine/favoritos/100").map((r) => r.metodo), ["PUT", "DELETE"]);
  });

  it("an alert: a bad target is refused, 4.160 is sent as 4160 reais, then edited to any drop and taken off", async () => {
    const pagina = await abrir("/vitrine/produto?id=100");
    const caixa = pagina.getByRole("region", { name: "Guardar e avisar" });
    await caixa.getByRole("button", { name: "Avisar quando baixar" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Avisar quando baixar" });
    await dialogo.getByText("Fone Pro </script><b>2 · hoje a partir de R$ 199,90").waitFor(ESPERA);
    const alvo = dialogo.getByRole("textbox", { name: "Preço-alvo em reais" });
    assert.equal(await alvo.inputValue(), "190");
    await alvo.fill("0,5");
    await dialogo.getByRole("button", { name: "Criar alerta" }).click();
    await dialogo.getByText("Diga o preço em reais, como 4.160.").waitFor(ESPERA);
    assert.equal(escritas("/vitrine/alertas/100").length, 0);

    // The stand-in cannot see bodies: the list after saving is scripted.
    const comAlvo = { alvo: 416_000, alvo_texto: "R$ 4.160", referencia: 19_990, ultimo_aviso_em: null };
    const entrada = { produto: { id: "100", titulo: "Fone Pro </script><b>2", imagem: null, categoria: "Fones de ouvido", menor_preco: 19_990, menor_preco_texto: "R$ 199,90" }, favorito: false, alerta: comAlvo };
    suite.api.regra({ metodo: "GET", caminho: "/vitrine/favoritos", status: 200, corpo: [entrada], vezes: 1 });
    await alvo.fill("4.160");
    await dialogo.getByRole("button", { name: "Criar alerta" }).click();
    await caixa.getByText("Aviso em R$ 4.160 ou menos").waitFor(ESPERA);
    assert.equal(await dialogo.count(), 0);
    assert.deepEqual(JSON.parse(escritas("/vitrine/alertas/100")[0].corpo), { alvo_reais: 4160 });

    suite.api.regra({ metodo: "GET", caminho: "/vitrine/favoritos", status: 200, corpo: [{ ...entrada, alerta: { ...comAlvo, alvo: null, alvo_texto: "" } }] });
    await caixa.getByRole("button", { name: "Editar alerta" }).click();
    assert.equal(await dialogo.getByRole("textbox", { name: "Preço-alvo em reais" }).inputValue(), "4160");
    await dialogo.getByRole("radio", { name: "Qualquer queda" }).check();
    await dialogo.getByRole("button", { name: "Salvar alerta" }).click();
    await caixa.getByText("Aviso em qualquer queda").waitFor(ESPERA);
    assert.deepEqual(JSON.parse(escritas("/vitrine/alertas/100")[1].corpo), {});

    await pagina.goto(suite.paginas.origem + "/vitrine/favoritos");
    const alertas = pagina.getByRole("region", { name: "Alertas de preço" });
    await alertas.getByText("Qualquer queda de preço").waitFor(ESPERA);
    await alertas.getByText("Baixou R$ 0").or(alertas.getByText("Esperando uma queda")).first().waitFor(ESPERA);
    await alertas.getByRole("button", { name: "Editar o alerta de Fone Pro </script><b>2" }).click();
    assert.equal(await dialogo.getByRole("radio", { name: "Qualquer queda" }).isChecked(), true);
    suite.api.roteiro([]);
    await dialogo.getByRole("button", { name: "Tirar alerta" }).click();
    await pagina.getByText("Nenhum alerta. Na página de um produto ou na conversa, use “Avisar quando baixar”.").waitFor(ESPERA);
    assert.equal(escritas("/vitrine/alertas/100").at(-1).metodo, "DELETE");
  });

  it("the favourites page: signed out, the way in; a minor's account, the closed showcase; read once", async () => {
    for (const [regras, texto] of [
      [[FORA], "para ver seus alertas e favoritos."],
      [[{ metodo: "GET", caminho: "/vitrine/favoritos", status: 404, corpo: { code: "UNKNOWN_PRODUCT" } }], "A Vitrine não está disponível para a sua conta."],
      [[{ metodo: "GET", caminho: "/vitrine/favoritos", status: 500, corpo: { code: "INTERNAL" } }], "Não consegui carregar agora. Tente de novo em instantes."],
    ]) {
      const pagina = await abrir("/vitrine/favoritos", regras);
      await pagina.getByText(texto).waitFor(ESPERA);
      await pagina.waitForTimeout(300);
      assert.ok(suite.api.requisicoes().filter((r) => r.caminho === "/vitrine/favoritos" && r.metodo === "GET").length <= 1, texto);
      await ctx.close();
      ctx = undefined;
      suite.api.limpar();
    }
  });
});

describe("product gallery", () => {
  it("the strip moves round with the arrows; the viewer zooms a photo, moves on and hands the chosen item back", async () => {
    const pagina = await abrir("/vitrine/produto?id=100");
    const titulo = "Fone Pro </script><b>2";
    const galeria = pagina.getByRole("region", { name: `Fotos e vídeos de ${titulo}` });
    await galeria.getByText("1 de 3", { exact: true }).waitFor(ESPERA);
    const miniaturas = galeria.getByRole("group", { name: "Miniaturas" }).getByRole("button");
    assert.deepEqual(await miniaturas.evaluateAll((bs) => bs.map((b) => b.getAttribute("aria-label"))), ["Foto 1 de 2", "Foto 2 de 2", "Vídeo 1 de 1"]);
    await miniaturas.first().focus();
    await pagina.keyboard.press("ArrowLeft");
    await galeria.getByText("3 de 3", { exact: true }).waitFor(ESPERA);
    await pagina.keyboard.press("ArrowRight");
    await galeria.getByRole("button", { name: `Ampliar foto 1 de 2 de ${titulo}` }).waitFor(ESPERA);

    await galeria.getByRole("button", { name: "Ampliar", exact: true }).click();
    const visor = pagina.getByRole("dialog", { name: `Fotos e vídeos de ${titulo}, em tela cheia` });
    await visor.getByRole("button", { name: "Aproximar a foto" }).click();
    await visor.getByRole("button", { name: "Diminuir a foto" }).waitFor(ESPERA);
    await visor.getByRole("button", { name: "Próxima" }).click();
    await visor.getByText("2 de 3", { exact: true }).waitFor(ESPERA);
    await visor.getByRole("button", { name: "Aproximar a foto" }).waitFor(ESPERA);
    await pagina.keyboard.press("Escape");
    await galeria.getByRole("button", { name: `Ampliar foto 2 de 2 de ${titulo}` }).waitFor(ESPERA);
  });
});
