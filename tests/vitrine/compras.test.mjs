// Buying and reviews in the showcase, in headless Chromium against the stand-in
// REST API: the buy button of a business offer into the store's cart (the
// business stand-in of tests/apoio/lojas-de-teste.mjs keeps the carts), the
// cart page and the shopping list, the reviews by source and the video player.
// Run: node --test tests/vitrine/compras.test.mjs (needs web/out).
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { suiteDePaginas } from "../apoio/paginas.mjs";

const ESPERA = { timeout: 20_000 };

const suite = suiteDePaginas("vitrine.html");
let ctx;

const FORA = { metodo: "POST", caminho: "/auth/refresh", status: 401, corpo: { code: "UNAUTHORIZED" } };
const CARRINHOS = { metodo: "GET", caminho: "/vitrine/carrinhos", status: 200, corpo: [{ conta: "7001", nome_fantasia: "Café da Lagoa", verificada: true, itens: 1 }] };
const YOUTUBE = /youtube/;

async function abrir(rota, regras = [], viewport = { width: 1200, height: 900 }) {
  suite.api.roteiro(regras);
  ({ ctx } = await suite.contexto({ viewport }));
  const pagina = await ctx.newPage();
  const externos = [];
  await pagina.route(YOUTUBE, (r) => { externos.push(r.request().url()); return r.abort(); });
  pagina.externos = externos;
  await pagina.goto(suite.paginas.origem + rota);
  return pagina;
}

const escritas = (metodo, caminho) => suite.api.requisicoes().filter((r) => r.metodo === metodo && r.caminho === caminho).map((r) => JSON.parse(r.corpo || "null"));

describe("buying from a business store", () => {
  it("the bottom bar's button: a failure says so, then the product lands in the store's cart page, where it changes", async () => {
    const pagina = await abrir("/vitrine/produto?id=101", [
      { metodo: "PUT", caminho: "/business/7001/cart/items/501", status: 500, corpo: { code: "INTERNAL" }, vezes: 1 }, CARRINHOS,
    ]);
    const barra = pagina.locator(".vitrine-barra-de-baixo");
    await barra.getByText("Café coado da Lagoa · vendido por Café da Lagoa, com pagamento por Pix ou cartão na conversa com a loja").waitFor(ESPERA);
    const comprar = barra.getByRole("button", { name: "Comprar no Pirela, da Café da Lagoa" });
    assert.equal(await comprar.textContent(), "Comprar no Pirela · R$ 8,00");
    await comprar.click();
    await barra.getByText("Não deu para pôr no carrinho agora.").waitFor(ESPERA);
    await comprar.click();
    await pagina.waitForURL(/\/vitrine\/carrinho$/, ESPERA);
    assert.deepEqual(escritas("PUT", "/business/7001/cart/items/501").at(-1), { qtd: 1, obs: null });

    await pagina.getByRole("heading", { name: "Carrinho e lista de compras", level: 1 }).waitFor(ESPERA);
    const loja = pagina.getByRole("region", { name: "Café da Lagoa (verificada)" });
    await loja.getByText("Conta Business verificada · compra dentro do Pirela").waitFor(ESPERA);
    const itens = loja.getByRole("list", { name: "Itens de Café da Lagoa" });
    await itens.getByText("Vendido e entregue por Café da Lagoa").waitFor(ESPERA);
    assert.equal(await loja.getByRole("link", { name: "Ir para o pagamento na conversa" }).getAttribute("href"), "/mensagens?empresa=7001&tela=pagamento");

    await loja.getByRole("button", { name: "Pôr mais um Café coado" }).click();
    await itens.getByText("R$ 16,00").waitFor(ESPERA);
    const total = loja.locator(".vitrine-carrinho__total");
    await total.getByText("R$ 16,00").waitFor(ESPERA);
    const grupo = loja.getByRole("group", { name: "Como receber" });
    assert.deepEqual((await grupo.locator("label").allTextContents()).map((t) => t.trim()), ["Retirar na loja grátis", "Entrega R$ 7,00"]);
    await grupo.getByRole("radio", { name: /^Entrega/ }).click();
    await total.getByText("R$ 23,00").waitFor(ESPERA);
    assert.deepEqual(escritas("PATCH", "/business/7001/cart").at(-1), { recebimento: "entrega" });

    await loja.getByRole("button", { name: "Tirar um Café coado" }).click();
    await loja.getByRole("group", { name: "Quantidade de Café coado" }).getByText("1", { exact: true }).waitFor(ESPERA);
    await loja.getByRole("button", { name: "Tirar um Café coado" }).click();
    await itens.getByRole("listitem").first().waitFor({ state: "detached", ...ESPERA });
    assert.deepEqual(escritas("PUT", "/business/7001/cart/items/501").map((c) => c.qtd), [1, 1, 2, 1, 0]);
  });

  it("a receiving change the service refuses leaves the cart as it was and shows why", async () => {
    const pagina = await abrir("/vitrine/produto?id=101", [
      { metodo: "PATCH", caminho: "/business/7001/cart", status: 409, corpo: { code: "CONFLICT", message: "A loja fechou a retirada por hoje." } }, CARRINHOS,
    ]);
    await pagina.locator(".vitrine-barra-de-baixo").getByRole("button", { name: "Comprar no Pirela, da Café da Lagoa" }).click();
    const loja = pagina.getByRole("region", { name: "Café da Lagoa (verificada)" });
    await loja.getByRole("radio", { name: /^Entrega/ }).click();
    await loja.getByText("A loja fechou a retirada por hoje.").waitFor(ESPERA);
    assert.equal(await loja.getByRole("radio", { name: /^Retirar na loja/ }).isChecked(), true);
    await loja.locator(".vitrine-carrinho__total").getByText("R$ 8,00").waitFor(ESPERA);
  });

  it("on a phone-width window the list's cart button goes to the store's conversation", async () => {
    const pagina = await abrir("/vitrine/produto?id=101", [], { width: 600, height: 900 });
    await pagina.locator(".vitrine-ofertas__lista").getByRole("button", { name: "Pôr no carrinho, da Café da Lagoa" }).click();
    await pagina.waitForURL((u) => u.pathname === "/mensagens" && u.search === "?empresa=7001&vitrine=Caf%C3%A9%20coado%20da%20Lagoa", ESPERA);
  });

  it("signed out, the buy button is the way in", async () => {
    const pagina = await abrir("/vitrine/produto?id=101", [FORA]);
    const link = pagina.locator(".vitrine-barra-de-baixo").getByRole("link", { name: "Comprar no Pirela · R$ 8,00" });
    assert.equal(await link.getAttribute("href"), "/entrar");
  });
});

describe("cart page", () => {
  it("no cart, and the shopping list with each favourite's best offer of today", async () => {
    const favorito = (id, titulo, texto, favoritoSim = true) => ({
      produto: { id, titulo, imagem: null, categoria: "Fones de ouvido", menor_preco: 100, menor_preco_texto: texto }, favorito: favoritoSim,
      alerta: favoritoSim ? null : { alvo: null, alvo_texto: "", referencia: null, ultimo_aviso_em: null },
    });
    const pagina = await abrir("/vitrine/carrinho", [{
      metodo: "GET", caminho: "/vitrine/favoritos", status: 200,
      corpo: [favorito("100", "Fone Pro </script><b>2", "R$ 1,00"), favorito("5", "Celulares modelo 5", "R$ 77,00"), favorito("7", "Só alerta", null, false)],
    }]);
    await pagina.getByText("Nada no carrinho. Nos produtos vendidos por loja Business, use “Comprar no Pirela”: o pedido e o pagamento acontecem aqui, na conversa com a loja.").waitFor(ESPERA);
    const lista = pagina.getByRole("region", { name: "Lista de compras" });
    const linhas = lista.getByRole("listitem");
    await lista.getByText("Loja Azul · frete grátis").waitFor(ESPERA);
    await lista.getByText("nenhuma loja tem este produto agora").waitFor(ESPERA);
    assert.equal(await linhas.count(), 2);
    assert.equal(await linhas.first().getByRole("link", { name: "Fone Pro </script><b>2", exact: true }).getAttribute("href"), "/p/100");
    await linhas.first().getByText("R$ 199,90").waitFor(ESPERA);
    const loja = linhas.first().getByRole("link", { name: "Ver na loja Loja Azul: Fone Pro </script><b>2 (abre a loja de origem)" });
    assert.deepEqual([await loja.getAttribute("href"), await loja.getAttribute("rel")], ["https://azul.exemplo/fone?ref=x#topo", "nofollow sponsored noopener"]);
    await linhas.nth(1).getByText("R$ 77,00").waitFor(ESPERA);
    assert.equal(await linhas.nth(1).getByRole("link", { name: /^Ver na loja/ }).count(), 0);
    await pagina.getByText("O Pirela pode receber comissão por compras feitas pelos links “Ver na loja”. Isso não muda o Score nem a ordem.").waitFor(ESPERA);
  });

  it("signed out, the way in; an account without the confirmed age, the 18+ line", async () => {
    for (const [regras, texto] of [
      [[FORA], "para ver a sua lista de compras."],
      [[{ metodo: "GET", caminho: "/vitrine/favoritos", status: 404, corpo: { code: "UNKNOWN_PRODUCT" } }], "A Vitrine do Pirela é para maiores de 18 anos com a idade confirmada."],
    ]) {
      const pagina = await abrir("/vitrine/carrinho", regras);
      await pagina.getByText(texto).waitFor(ESPERA);
      await ctx.close();
      ctx = undefined;
      suite.api.limpar();
    }
  });
});

describe("reviews by source", () => {
  it("the tabs, the buyers by store and community, experts, partner media only under \"Tudo\", and the arrows", async () => {
    const pagina = await abrir("/vitrine/produto?id=101");
    const secao = pagina.getByRole("region", { name: "Avaliações por fonte" });
    const abas = secao.getByRole("tablist", { name: "Fontes das avaliações" }).getByRole("tab");
    await abas.first().waitFor(ESPERA);
    assert.deepEqual(await abas.allTextContents(), ["Tudo", "Compradores (1310)", "Especialistas (2)", "Parceiros (1)", "Da marca (0)"]);
    await secao.getByText("Quem comprou gostou · 92% de 25 pessoas da comunidade recomendam").waitFor(ESPERA);
    const fontes = await secao.locator(".vitrine-fontes li").allTextContents();
    assert.deepEqual(fontes.map((t) => t.replace(/[★☆]/g, "")), [
      "Avaliações da loja · Empório  nota 4,6 de 5 4,6 de 5 na Empório · 1.285 avaliações",
      "Avaliações da loja · Feira sem nota publicada · 0 avaliações",
    ]);
    const pessoa = secao.locator(".vitrine-avaliacao").first();
    await pessoa.getByText("Compra verificada").waitFor(ESPERA);
    await pessoa.getByText("recomenda · 02/03/2026").waitFor(ESPERA);
    const especialistas = await secao.locator(".vitrine-especialistas li").allTextContents();
    assert.deepEqual(especialistas, [
      "Independente · Canal do Café vídeo (toca na galeria acima) Prova às cegas 4,2 de 5 no Canal do Café",
      "Independente · Revista Xícara artigo Os coados do ano",
    ]);
    assert.equal(await secao.getByRole("link", { name: "Prova às cegas" }).getAttribute("rel"), "noopener nofollow");
    await secao.getByRole("region", { name: "Conteúdo de parceiros" }).getByText("#publi · parceria com Lagoa").waitFor(ESPERA);
    assert.equal(await secao.getByText(/^Nenhum conteúdo do anunciante/).count(), 0);

    await abas.first().focus();
    await pagina.keyboard.press("ArrowLeft");
    await secao.getByText("Nenhum conteúdo do anunciante neste produto. Quando houver, vem com “Do anunciante”, e não entra no Pirela Score.").waitFor(ESPERA);
    assert.equal(await pagina.evaluate(() => document.activeElement?.textContent), "Da marca (0)");
    await pagina.keyboard.press("ArrowRight");
    assert.equal(await abas.first().getAttribute("aria-selected"), "true");
    await pagina.keyboard.press("ArrowRight");
    assert.equal(await pagina.evaluate(() => document.activeElement?.textContent), "Compradores (1310)");
    assert.equal(await secao.getByRole("heading", { name: "Reviews de especialistas" }).count(), 0);
  });

  it("writing one's own review: each refusal in turn, the notice, and on a second visit the line instead of the form", async () => {
    const pagina = await abrir("/vitrine/produto?id=101");
    const secao = pagina.getByRole("region", { name: "Avaliações por fonte" });
    const publicar = secao.getByRole("button", { name: "Publicar avaliação" });
    await publicar.click();
    await secao.getByText("Escolha de 1 a 5 estrelas.").waitFor(ESPERA);
    await secao.getByRole("radio", { name: "4 estrelas" }).check();
    await publicar.click();
    await secao.getByText("Diga se recomenda ou não.").waitFor(ESPERA);
    await secao.getByRole("radio", { name: "Recomendo", exact: true }).check();
    await secao.getByLabel("Conte como foi (opcional)").fill("a".repeat(1001));
    await publicar.click();
    await secao.getByText("O texto tem até 1.000 caracteres.").waitFor(ESPERA);
    assert.equal(escritas("PUT", "/vitrine/produtos/101/avaliacao").length, 0);
    await secao.getByLabel("Conte como foi (opcional)").fill("  Forte, do jeito que eu gosto.  ");
    await publicar.click();
    await secao.getByText("Sua avaliação passa por revisão antes de aparecer.").waitFor(ESPERA);
    assert.deepEqual(escritas("PUT", "/vitrine/produtos/101/avaliacao"), [{ nota: 4, recomenda: true, texto: "Forte, do jeito que eu gosto." }]);

    await pagina.reload();
    await secao.getByText("Você avaliou com 4 de 5 — em revisão antes de aparecer.").waitFor(ESPERA);
    assert.equal(await secao.getByRole("button", { name: "Publicar avaliação" }).count(), 0);
  });

  it("reporting a community review with its reason and a medium at once; signed out, no report and the way in", async () => {
    const pagina = await abrir("/vitrine/produto?id=101", [
      { metodo: "PUT", caminho: "/vitrine/midias/m1/denuncia", status: 500, corpo: { code: "INTERNAL" }, vezes: 1 },
    ]);
    const pessoa = pagina.locator(".vitrine-avaliacao").first();
    await pessoa.getByRole("button", { name: "Denunciar" }).click();
    const form = pessoa.getByRole("group", { name: "Por que denunciar?" });
    assert.equal(await form.getByRole("radio", { name: "Spam ou propaganda" }).isChecked(), true);
    await form.getByRole("radio", { name: "Parece falsa" }).check();
    await form.getByRole("button", { name: "Enviar denúncia" }).click();
    await pessoa.getByText("Denúncia enviada. Obrigado.").waitFor(ESPERA);
    assert.deepEqual(escritas("PUT", "/vitrine/avaliacoes/r1/denuncia"), [{ motivo: "falsa" }]);

    const parceiro = pagina.getByRole("region", { name: "Conteúdo de parceiros" });
    await parceiro.getByRole("button", { name: "Denunciar" }).click();
    await parceiro.getByText("Não consegui enviar agora. Tente de novo.").waitFor(ESPERA);
    await parceiro.getByRole("button", { name: "Denunciar" }).click();
    await parceiro.getByText("Denúncia enviada. Obrigado.").waitFor(ESPERA);
    assert.deepEqual(escritas("PUT", "/vitrine/midias/m1/denuncia"), [{ motivo: "outro" }, { motivo: "outro" }]);
    await ctx.close();
    ctx = undefined;
    suite.api.limpar();

    const fora = await abrir("/vitrine/produto?id=101", [FORA]);
    const secao = fora.getByRole("region", { name: "Avaliações por fonte" });
    await secao.getByText("para avaliar este produto.").waitFor(ESPERA);
    assert.equal(await secao.getByRole("button", { name: "Denunciar" }).count(), 0);
  });
});

describe("video player", () => {
  it("loads nothing of the platform before the press; then the privacy-enhanced frame and the outside link", async () => {
    const pagina = await abrir("/vitrine/produto?id=101");
    const faixa = pagina.getByRole("region", { name: "Mídia da ficha" });
    const tocar = faixa.getByRole("button", { name: "Tocar “Prova às cegas”, de Canal do Café (carrega o player do YouTube)" });
    await tocar.waitFor(ESPERA);
    await faixa.getByText("Independente · Canal do Café").waitFor(ESPERA);
    assert.equal(await pagina.locator("iframe").count(), 0);
    assert.deepEqual(pagina.externos, []);
    await tocar.click();
    const quadro = faixa.locator('iframe[title="Prova às cegas — Canal do Café"]');
    await quadro.waitFor({ state: "attached", ...ESPERA });
    assert.deepEqual(await quadro.evaluate((f) => [f.src, f.allow, f.allowFullscreen, f.loading, f.referrerPolicy]), [
      "https://www.youtube-nocookie.com/embed/vid-prova?autoplay=1", "autoplay; encrypted-media; picture-in-picture", true, "lazy",
      "strict-origin-when-cross-origin",
    ]);
    assert.equal(await faixa.getByRole("link", { name: "Assistir no YouTube ↗" }).first().getAttribute("href"), "https://www.youtube.com/watch?v=vid-prova");
  });

  it("a gallery video started in the main view is already playing in the full-screen viewer", async () => {
    const pagina = await abrir("/vitrine/produto?id=100");
    const titulo = "Fone Pro </script><b>2";
    const galeria = pagina.getByRole("region", { name: `Fotos e vídeos de ${titulo}` });
    const miniaturas = galeria.getByRole("group", { name: "Miniaturas" });
    await miniaturas.getByRole("button", { name: "Vídeo 1 de 1" }).click();
    await galeria.getByRole("button", { name: /^Tocar “/ }).click();
    await galeria.locator("iframe").waitFor({ state: "attached", ...ESPERA });
    await miniaturas.getByRole("button", { name: "Foto 1 de 2" }).click();
    await galeria.getByRole("button", { name: "Ampliar", exact: true }).click();
    const visor = pagina.getByRole("dialog", { name: `Fotos e vídeos de ${titulo}, em tela cheia` });
    await visor.getByRole("button", { name: "Anterior" }).click();
    await visor.getByText("3 de 3", { exact: true }).waitFor(ESPERA);
    await visor.locator("iframe").waitFor({ state: "attached", ...ESPERA });
    assert.equal(await visor.getByRole("button", { name: /^Tocar “/ }).count(), 0);
    assert.equal(await galeria.locator("iframe").count(), 0, "behind the viewer the main view does not play too");
  });
});
