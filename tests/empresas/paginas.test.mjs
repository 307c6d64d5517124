// Conversations with companies inside "/mensagens" in headless Chromium,
// against the stand-in API's two companies (tests/apoio/lojas-de-teste.mjs):
// the list, a conversation, the company card, and purchases by Pix and card.
// Run: node --test tests/empresas/paginas.test.mjs (needs web/out).
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { describe, it } from "node:test";
import { CAFE, DOCES, PIX_DE_TESTE } from "../apoio/api-de-teste.mjs";
import { valorAoEsvaziar, suiteDePaginas } from "../apoio/paginas.mjs";

const ESPERA = { timeout: 20_000 };
const suite = suiteDePaginas("mensagens.html");
// Screenshots land here for a person to look at (CTest keeps the build folder).
const FOTOS = process.env.PIRELA_FOTOS ?? path.join(os.tmpdir(), "pirela-fotos-empresas");

/** A text with its spaces matching the no-break space of the currency format. */
const texto = (t) => new RegExp(t.replace(/[.*+?^${}()|[\]\\]/g, "\\$&").replace(/ /g, "\\s"));

async function abrir(rota, viewport = { width: 1280, height: 900 }) {
  const { ctx } = await suite.contexto({ viewport });
  const pagina = await ctx.newPage();
  await pagina.goto(suite.paginas.origem + rota);
  return { ctx, pagina };
}

const chamadas = (filtro) => suite.api.requisicoes().filter((r) => filtro(r.metodo, r.caminho));
const corpos = (metodo, caminho) => chamadas((m, c) => m === metodo && c === caminho).map((r) => JSON.parse(r.corpo || "null"));

async function foto(pagina, nome) {
  fs.mkdirSync(FOTOS, { recursive: true });
  await pagina.screenshot({ path: path.join(FOTOS, nome), fullPage: false });
}

/** From the catalogue to the open checkout: two coffees and one cartola, delivered. */
async function encherOCarrinho(pagina) {
  await pagina.getByRole("heading", { name: "Catálogo" }).waitFor(ESPERA);
  await pagina.getByText("Café da Lagoa · retirada ou entrega").waitFor(ESPERA);
  await pagina.getByRole("button", { name: "Adicionar Café coado" }).click();
  await pagina.getByRole("button", { name: "Mais um Café coado" }).click();
  await pagina.getByText("Café coado: 2 no carrinho").waitFor(ESPERA);
  await pagina.getByRole("button", { name: "Cartola", exact: true }).click();
  const produto = pagina.getByRole("dialog", { name: "Cartola" });
  await produto.getByRole("button", { name: "Adicionar ao carrinho" }).click();
  await produto.waitFor({ state: "detached", ...ESPERA });
  await pagina.getByRole("link", { name: texto("Ver carrinho · 3 itens · R$ 31,00") }).click();

  await pagina.getByRole("heading", { name: "Seu carrinho" }).waitFor(ESPERA);
  await pagina.getByText(texto("R$ 8,00 cada")).waitFor(ESPERA);
  // The choice is the cart's: it shows once the service has answered.
  await pagina.getByRole("radio", { name: /Entrega/ }).click();
  await pagina.getByRole("radio", { name: /Entrega/, checked: true }).waitFor(ESPERA);
  await pagina.getByText("O endereço de entrega vai com os dados da nota fiscal, no pagamento.").waitFor(ESPERA);
  await pagina.getByText("Taxa de entrega").waitFor(ESPERA);
  await pagina.getByRole("link", { name: texto("Ir para pagamento · R$ 38,00") }).click();
  await pagina.getByRole("dialog", { name: texto("Pagamento · R$ 38,00") }).waitFor(ESPERA);
  // Once the order exists the cart is empty and the title loses its total.
  return pagina.getByRole("dialog", { name: /^Pagamento/ });
}

async function preencherANota(dialogo) {
  await dialogo.getByText("Dados para a nota fiscal").waitFor(ESPERA);
  await dialogo.getByLabel("Nome", { exact: true }).fill("Maria Souza");
  await dialogo.getByLabel("CPF ou CNPJ").fill("123.456.789-09");
  await dialogo.getByLabel("CEP").fill("50050-000");
  await dialogo.getByLabel("Rua").fill("Rua da Aurora");
  await dialogo.getByLabel("Bairro").fill("Boa Vista");
  const cidade = dialogo.getByLabel("Cidade");
  assert.equal(await cidade.locator("option").first().textContent(), "Escolha a UF primeiro");
  await dialogo.getByLabel("UF").selectOption("SP");
  await cidade.locator("option", { hasText: "Campinas" }).waitFor({ state: "attached", ...ESPERA });
  await cidade.selectOption({ label: "Campinas" });
  // Another state clears the city and lists its own, sorted by name.
  await dialogo.getByLabel("UF").selectOption("PE");
  await cidade.locator("option", { hasText: "Recife" }).waitFor({ state: "attached", ...ESPERA });
  assert.equal(await cidade.inputValue(), "");
  assert.deepEqual(await cidade.locator("option").allTextContents(), ["Escolha a cidade", "Jaboatão dos Guararapes", "Olinda", "Recife"]);
  await cidade.selectOption({ label: "Recife" });
}

describe("business conversations", () => {
  it("the business filter lists the companies and opens a conversation with every message kind", async () => {
    const { pagina } = await abrir("/mensagens?filtro=business");
    const lista = pagina.getByRole("list", { name: "Conversas com empresas" });
    await lista.getByRole("link", { name: /Café da Lagoa/ }).waitFor(ESPERA);
    const cafe = lista.getByRole("link", { name: /Café da Lagoa/ });
    assert.match(await cafe.innerText(), /Verificada/);
    assert.match(await cafe.innerText(), /Você: Obrigado!/);
    assert.match(await cafe.textContent(), /Não lidas:2/);
    assert.match(await lista.getByRole("link", { name: /Doces da Vila/ }).innerText(), /@docesdavila/);
    await pagina.getByRole("searchbox").fill("@doces");
    await pagina.waitForFunction(() => !document.body.innerText.includes("Café da Lagoa"));
    await pagina.getByRole("searchbox").fill("");
    await cafe.click();

    const conversa = pagina.getByRole("region", { name: "Conversa com Café da Lagoa" });
    await conversa.getByText("Conta comercial verificada. Mensagens com empresas podem ser processadas pelo sistema de atendimento delas (CRM).").waitFor(ESPERA);
    await conversa.getByText("Conta comercial · responde em minutos").waitFor(ESPERA);
    await conversa.getByText("Conversa iniciada pela Vitrine.").waitFor(ESPERA);
    await conversa.getByText("Olá! Em que posso ajudar?").waitFor(ESPERA);
    await conversa.getByText("Veja o catálogo da loja.").waitFor(ESPERA);
    // The template: header, bold span, footer, its line and the marketing mark.
    await conversa.getByText("Semana do café").waitFor(ESPERA);
    assert.equal(await conversa.locator("strong", { hasText: "2 cafés" }).count(), 1);
    await conversa.getByText(/^Café da Lagoa · Promoção · \d\d:\d\d$/).waitFor(ESPERA);
    await conversa.getByText(/^Mensagem de marketing · modelo aprovado · você autorizou em \d\d\/\d\d\/2026$/).waitFor(ESPERA);
    // The order, twice in the history, draws one card with its progress.
    assert.equal(await conversa.getByRole("article", { name: "Pedido nº 1042" }).count(), 1);
    const cartao = conversa.getByRole("article", { name: "Pedido nº 1042" });
    assert.match(await cartao.innerText(), texto("3 itens · R$ 35,50 · Pix"));
    assert.deepEqual(await cartao.locator(".empresa__passo--feito").allTextContents(), ["Pago (feito)", "Em preparo (feito)"]);
    assert.match(await cartao.innerText(), /Pago às \d\d:\d\d · pedido enviado ao sistema da loja/);
    await foto(pagina, "conversa-com-empresa.png");

    // Opting out from the template sends the fixed text once; the button turns to words.
    await conversa.getByRole("button", { name: "Não quero promoções" }).click();
    await conversa.getByText("Promoções desativadas").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", `/business/${CAFE}/me/messages`), [{ texto: "Não quero promoções", descadastrar: true }]);

    // Enter sends, Shift+Enter breaks the line.
    const caixa = conversa.getByRole("textbox", { name: "Mensagem" });
    assert.equal(await caixa.getAttribute("maxlength"), "4096");
    await caixa.fill("Vocês abrem");
    await caixa.press("Shift+Enter");
    await caixa.pressSequentially("no domingo?");
    await caixa.press("Enter");
    await conversa.getByText(/Vocês abrem\s+no domingo\?/).waitFor(ESPERA);
    assert.equal(await valorAoEsvaziar(caixa), "");
    assert.deepEqual(corpos("POST", `/business/${CAFE}/me/messages`).at(-1), { texto: "Vocês abrem\nno domingo?" });
  });

  it("an unverified company does not claim to be verified, and a query that is no id reaches no path", async () => {
    const { pagina } = await abrir(`/mensagens?empresa=${DOCES}&vitrine=Brigadeiro`);
    const conversa = pagina.getByRole("region", { name: "Conversa com Doces da Vila" });
    await conversa.getByText("Mensagens com empresas podem ser processadas pelo sistema de atendimento delas (CRM).").waitFor(ESPERA);
    await conversa.getByText("Você veio da Vitrine · Brigadeiro").waitFor(ESPERA);
    assert.equal(await pagina.getByText("Conta comercial verificada.", { exact: false }).count(), 0);
    assert.equal(await conversa.getByText("Verificada", { exact: true }).count(), 0);

    await pagina.goto(`${suite.paginas.origem}/mensagens?empresa=${CAFE}%2F..%2F..%2Fme&tela=pagamento&pedido=1%2Fredo`);
    await pagina.getByText("Escolha uma conversa.", { exact: false }).waitFor(ESPERA);
    await pagina.waitForTimeout(500);
    assert.deepEqual(chamadas((_m, c) => c.includes("..") || c.includes("/me/me") || c.includes("redo")), []);
  });

  it("the company card: grouped hours, the promotion and sharing switches, blocking and unblocking", async () => {
    const { pagina } = await abrir(`/mensagens?empresa=${CAFE}`);
    await pagina.getByRole("button", { name: /Café da Lagoa/ }).click();
    const ficha = pagina.getByRole("dialog", { name: "Café da Lagoa" });
    await ficha.getByText("Seg a sex, 08:00 às 18:00 · sáb, 09:00 às 13:00").waitFor(ESPERA);
    await ficha.getByText("Empresa verificada · CNPJ 12.345.678/0001-90").waitFor(ESPERA);
    await ficha.getByText("@cafedalagoa").waitFor(ESPERA);
    const promocoes = ficha.getByRole("switch", { name: "Receber promoções" });
    assert.equal(await promocoes.getAttribute("aria-checked"), "true");
    await promocoes.click();
    await ficha.getByRole("switch", { name: "Receber promoções", checked: false }).waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", `/business/${CAFE}/me/marketing`), [{ aceito: false, origem: "app-ficha-empresa" }]);
    await promocoes.click();
    await ficha.getByRole("switch", { name: "Receber promoções", checked: true }).waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", `/business/${CAFE}/me/marketing`).at(-1),
      { aceito: true, origem: "app-ficha-empresa", texto: "Receber promoções (ficha da empresa)" });

    await ficha.getByRole("switch", { name: "Compartilhar meu número" }).click();
    await ficha.getByRole("switch", { name: "Compartilhar meu número", checked: true }).waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", `/business/${CAFE}/me/sharing`), [{ compartilhar_numero: true }]);

    await ficha.getByRole("button", { name: "Bloquear e denunciar empresa" }).click();
    await ficha.getByRole("button", { name: "Voltar" }).click();
    await ficha.getByRole("button", { name: "Bloquear e denunciar empresa" }).click();
    await ficha.getByRole("button", { name: "Bloquear", exact: true }).click();
    await ficha.getByText("Você bloqueou esta empresa: ela não manda mais promoções nem mensagens.").waitFor(ESPERA);
    assert.equal(await ficha.getByRole("switch", { name: "Receber promoções" }).isDisabled(), true);
    await ficha.getByRole("button", { name: "Desbloquear empresa" }).click();
    await ficha.getByRole("button", { name: "Bloquear e denunciar empresa" }).waitFor(ESPERA);
    assert.deepEqual(chamadas((m, c) => c === `/business/${CAFE}/me/block`).map((r) => r.metodo), ["POST", "DELETE"]);
    // Each choice reads the card again.
    assert.ok(chamadas((m, c) => m === "GET" && c === `/business/${CAFE}/me/profile`).length >= 6);

    // Blocking and reporting blocks first, then asks why.
    suite.api.regra({ metodo: "POST", caminho: "/reports", corpo: { caso: "caso-1" } });
    await ficha.getByRole("button", { name: "Bloquear e denunciar empresa" }).click();
    await ficha.getByRole("button", { name: "Bloquear e denunciar", exact: true }).click();
    const denuncia = pagina.getByRole("dialog", { name: "Denunciar a empresa Café da Lagoa" });
    await denuncia.getByRole("radio", { name: /Spam, golpe ou phishing/ }).check();
    await denuncia.getByRole("button", { name: "Enviar denúncia" }).click();
    await denuncia.waitFor({ state: "detached", ...ESPERA });
    assert.deepEqual(chamadas((m, c) => c === `/business/${CAFE}/me/block`).map((r) => r.metodo), ["POST", "DELETE", "POST"]);
    assert.deepEqual(corpos("POST", "/reports"), [{ alvo_tipo: "empresa", alvo_id: CAFE, categoria: "spam" }]);
  });

  it("a company without a phone number on the account or hours of its own", async () => {
    const { pagina } = await abrir(`/mensagens?empresa=${DOCES}`);
    await pagina.getByRole("button", { name: /Doces da Vila/ }).click();
    const ficha = pagina.getByRole("dialog", { name: "Doces da Vila" });
    await ficha.getByText("Dom, 10:00 às 16:00").waitFor(ESPERA);
    await ficha.getByText("Empresa", { exact: true }).waitFor(ESPERA);
    assert.equal(await ficha.getByRole("switch", { name: "Compartilhar meu número" }).isDisabled(), true);
    assert.ok((await ficha.innerText()).includes("Você ainda não tem número de celular na conta."));
  });
});

describe("buying from a company", () => {
  it("Pix: catalogue, cart, invoice data, the QR and its countdown, the order polled until paid", async () => {
    const { pagina } = await abrir(`/mensagens?empresa=${CAFE}&tela=catalogo`);
    await pagina.getByRole("button", { name: "Doces" }).waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Doces" }).click();
    await pagina.getByText("Esgotado", { exact: true }).waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Adicionar Bolo de rolo" }).count(), 0);
    await pagina.getByRole("button", { name: "Bolo de rolo", exact: true }).click();
    await pagina.getByRole("dialog", { name: "Bolo de rolo" }).getByText("Esgotado no momento.").waitFor(ESPERA);
    await pagina.keyboard.press("Escape");
    await pagina.getByRole("button", { name: "Todos" }).click();

    const dialogo = await encherOCarrinho(pagina);
    await preencherANota(dialogo);
    await dialogo.getByText("O código Pix (QR e copia e cola) sai ao gerar, e vale por 15 minutos.").waitFor(ESPERA);
    await dialogo.getByText("Pagamento processado por PagaLeve. O pedido vai para o sistema da Café da Lagoa.").waitFor(ESPERA);
    await foto(pagina, "pagamento.png");
    await dialogo.getByRole("button", { name: texto("Gerar Pix · R$ 38,00") }).click();

    const qr = dialogo.getByRole("img", { name: "QR code do Pix" });
    await qr.waitFor(ESPERA);
    assert.equal(await qr.evaluate((img) => img.naturalWidth), 320);
    await dialogo.getByText("Escaneie no app do seu banco ou copie o código.").waitFor(ESPERA);
    const expira = dialogo.getByText(/^Expira em 1[45]:\d\d\.$/);
    const antes = await expira.textContent();
    await pagina.waitForFunction((t) => !document.body.innerText.includes(t), antes, ESPERA);
    await dialogo.getByRole("button", { name: "Ver o código" }).click();
    await dialogo.getByText(PIX_DE_TESTE).waitFor(ESPERA);
    await foto(pagina, "pix.png");

    const [checkout] = corpos("POST", `/business/${CAFE}/checkout`);
    assert.deepEqual(checkout, {
      meio: "pix", recebimento: "entrega", cupom: null, observacao: null, guardar_dados: false,
      comprador: {
        nome: "Maria Souza", documento: "12345678909",
        endereco: { logradouro: "Rua da Aurora", numero: "S/N", complemento: null, bairro: "Boa Vista", cep: "50050000", municipio_ibge: "2611606", uf: "PE" },
      },
    });
    const pedido = [...suite.api.lojas.pedidos.keys()][0];
    assert.match(pagina.url(), new RegExp(`tela=pagamento.*pedido=${pedido}|pedido=${pedido}.*tela=pagamento`));
    // Still waiting: the order is read every 3 s; once paid the page says so and stops asking.
    await dialogo.getByRole("button", { name: "Já paguei" }).click();
    await dialogo.getByText("Aguardando confirmação do pagamento…").waitFor(ESPERA);
    const inicio = Date.now();
    while (suite.api.lojas.leiturasDoPedido(pedido) < 3 && Date.now() - inicio < 15_000) await pagina.waitForTimeout(200);
    assert.ok(suite.api.lojas.leiturasDoPedido(pedido) >= 3);
    suite.api.lojas.pagar(pedido);
    await dialogo.getByText(`Pagamento confirmado! O pedido nº ${suite.api.lojas.pedidos.get(pedido).numero} foi para a Café da Lagoa.`).waitFor(ESPERA);
    const lidas = suite.api.lojas.leiturasDoPedido(pedido);
    await pagina.waitForTimeout(3_500);
    assert.equal(suite.api.lojas.leiturasDoPedido(pedido), lidas);
    await dialogo.getByRole("button", { name: "Acompanhar na conversa" }).click();
    await pagina.getByRole("region", { name: "Conversa com Café da Lagoa" }).getByRole("article", { name: /Pedido nº 2001/ }).waitFor(ESPERA);
  });

  it("card: the stored buyer data fill the form, the gateway's page opens, the footer names no placeholder", async () => {
    suite.api.lojas.comprador = {
      nome: "João Lima", documento: "12345678000190",
      endereco: { logradouro: "Av. Paulista", numero: "1000", complemento: "ap 12", bairro: "Bela Vista", cep: "01310100", municipio_ibge: "3550308", uf: "SP" },
    };
    const { ctx, pagina } = await abrir(`/mensagens?empresa=${DOCES}&tela=catalogo`);
    await pagina.getByText("Doces da Vila · retirada").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Adicionar Brigadeiro" }).click();
    await pagina.getByRole("button", { name: "Mais um Brigadeiro" }).click();
    await pagina.getByRole("link", { name: /Ver carrinho · 2 itens/ }).click();
    assert.equal(await pagina.getByRole("radio", { name: /Entrega/ }).count(), 0);
    await pagina.getByRole("link", { name: texto("Ir para pagamento · R$ 7,00") }).click();
    const dialogo = pagina.getByRole("dialog", { name: /Pagamento/ });
    await dialogo.getByLabel("Nome", { exact: true }).waitFor(ESPERA);
    assert.equal(await dialogo.getByLabel("Nome", { exact: true }).inputValue(), "João Lima");
    assert.equal(await dialogo.getByLabel("UF").inputValue(), "SP");
    await pagina.waitForFunction(() => [...document.querySelectorAll("select")].some((s) => s.value === "3550308"));
    assert.equal(await dialogo.getByRole("checkbox", { name: "Guardar estes dados para as próximas compras" }).isChecked(), true);
    await dialogo.getByText("Via gateway de pagamento. Os dados do cartão vão direto ao gateway. Nem o Pirela nem a loja veem o número.").waitFor(ESPERA);
    await dialogo.getByText("Pagamento processado por gateway de pagamento. O pedido vai para o sistema da Doces da Vila.").waitFor(ESPERA);
    assert.equal((await pagina.content()).includes("[GATEWAY]"), false);

    await ctx.route("https://pagamento.invalid/**", (r) => r.fulfill({ contentType: "text/html", body: "<title>Gateway</title>" }));
    const aba = ctx.waitForEvent("page", ESPERA);
    await dialogo.getByRole("button", { name: texto("Pagar R$ 7,00") }).click();
    const pedido = await (async () => {
      await dialogo.getByRole("link", { name: "Abrir o pagamento seguro" }).waitFor(ESPERA);
      return [...suite.api.lojas.pedidos.keys()][0];
    })();
    assert.equal((await aba).url(), `https://pagamento.invalid/cobranca/${pedido}`);
    assert.equal(await dialogo.getByRole("link", { name: "Abrir o pagamento seguro" }).getAttribute("href"), `https://pagamento.invalid/cobranca/${pedido}`);
    assert.equal(await dialogo.getByRole("button", { name: "Simular pagamento (modo de teste)" }).count(), 0);
    const [checkout] = corpos("POST", `/business/${DOCES}/checkout`);
    assert.equal(checkout.meio, "cartao");
    assert.equal(checkout.guardar_dados, true);
    assert.deepEqual(checkout.comprador.endereco.complemento, "ap 12");
    suite.api.lojas.pagar(pedido);
    await dialogo.getByText(/^Pagamento confirmado! O pedido nº 2001 foi para a Doces da Vila\.$/).waitFor(ESPERA);
    await dialogo.getByRole("link", { name: "Nota fiscal nº NFC-2001" }).waitFor(ESPERA);
  });

  it("a Pix that expired unpaid is redone from its order, then paid in test mode", async () => {
    const { pagina } = await abrir(`/mensagens?empresa=${CAFE}&tela=catalogo`);
    const dialogo = await encherOCarrinho(pagina);
    await preencherANota(dialogo);
    await dialogo.getByRole("button", { name: texto("Gerar Pix · R$ 38,00") }).click();
    await dialogo.getByRole("img", { name: "QR code do Pix" }).waitFor(ESPERA);
    const primeiro = [...suite.api.lojas.pedidos.keys()][0];
    suite.api.lojas.expirar(primeiro);
    await dialogo.getByText("O Pix do pedido nº 2001 expirou sem pagamento.").waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Refazer pagamento" }).click();
    // The redone cart is back with its items; the form asks again.
    await pagina.getByRole("dialog", { name: texto("Pagamento · R$ 38,00") }).waitFor(ESPERA);
    assert.equal(chamadas((m, c) => m === "POST" && c === `/business/${CAFE}/orders/${primeiro}/redo`).length, 1);
    const novo = pagina.getByRole("dialog", { name: /^Pagamento/ });
    await preencherANota(novo);
    await novo.getByRole("button", { name: texto("Gerar Pix · R$ 38,00") }).click();
    await novo.getByRole("button", { name: "Simular pagamento (modo de teste)" }).click();
    await novo.getByText("Pagamento confirmado! O pedido nº 2002 foi para a Café da Lagoa.").waitFor(ESPERA);
    const segundo = [...suite.api.lojas.pedidos.keys()][1];
    assert.equal(chamadas((m, c) => m === "POST" && c === `/business/${CAFE}/orders/${segundo}/simulate-payment`).length, 1);
  });
});
