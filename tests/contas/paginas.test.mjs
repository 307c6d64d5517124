// The account pages of the static export in headless Chromium, against the
// stand-in REST API. Run: node --test tests/contas/paginas.test.mjs (needs web/out).
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { BASE_DA_API, suiteDePaginas } from "../apoio/paginas.mjs";

const ESPERA = { timeout: 20_000 };
const WEB_ORIGEM = new URL(BASE_DA_API).origin;

const suite = suiteDePaginas("entrar.html");
let ctx;

const FORA = { metodo: "POST", caminho: "/auth/refresh", status: 401, corpo: { code: "UNAUTHORIZED" } };

async function abrir(rota, regras = [], viewport = { width: 1200, height: 800 }) {
  suite.api.roteiro(regras);
  let chamadas;
  ({ ctx, chamadas } = await suite.contexto({ viewport }));
  const pagina = await ctx.newPage();
  await pagina.goto(suite.paginas.origem + rota);
  return { pagina, chamadas };
}

const recebidos = (metodo, caminho) => suite.api.requisicoes().filter((r) => r.metodo === metodo && r.caminho === caminho);
const corpo = (r) => JSON.parse(r.corpo);

describe("sign-in with e-mail in a browser", () => {
  it("wrong password, then the authenticator code asked for, then 429, then in", async () => {
    const login = { metodo: "POST", caminho: "/auth/login", vezes: 1 };
    const { pagina, chamadas } = await abrir("/entrar", [
      FORA,
      { ...login, status: 401, corpo: { code: "UNAUTHORIZED", message: "não mostrar" } },
      { ...login, status: 401, corpo: { code: "MFA_REQUIRED" } },
      { ...login, status: 429, corpo: { code: "RATE_LIMITED" }, cabecalhos: { "Retry-After": "3" } },
    ]);
    await pagina.getByRole("tab", { name: "E-mail" }).click();
    await pagina.locator("input[type=email]").fill("ana@exemplo.com");
    await pagina.getByLabel("Senha").fill("senha errada");
    const entrar = pagina.getByRole("button", { name: "Entrar", exact: true });
    const alerta = pagina.getByRole("alert");

    await entrar.click();
    await alerta.filter({ hasText: "E-mail ou senha não conferem." }).waitFor(ESPERA);
    assert.equal(await pagina.getByLabel("Código do autenticador").count(), 0);

    await entrar.click();
    await alerta.filter({ hasText: "Informe o código do seu aplicativo autenticador." }).waitFor(ESPERA);
    await pagina.getByLabel("Código do autenticador").fill("12a3456");
    assert.equal(await pagina.getByLabel("Código do autenticador").inputValue(), "123456");

    await entrar.click();
    await alerta.filter({ hasText: "Tentativas demais. Espere um pouco e tente de novo." }).waitFor(ESPERA);

    await entrar.click();
    await pagina.waitForURL(suite.paginas.origem + "/", ESPERA);
    const logins = recebidos("POST", "/auth/login").map(corpo);
    assert.equal(logins.length, 4);
    assert.deepEqual(logins.map((l) => l.codigo_mfa ?? null), [null, null, 123456, 123456]);
    assert.deepEqual(logins[0], { email: "ana@exemplo.com", senha: "senha errada", lembrar: true, plataforma: "web", dispositivo: logins[0].dispositivo });
    // A browser signs in on its own origin, with its cookies.
    assert.ok(chamadas.filter(([, , c]) => c.startsWith("/auth/login")).every(([o]) => o === "pagina"));
  });

  it("the forgot-password dialog asks for the link and says the same whatever the address", async () => {
    const { pagina } = await abrir("/entrar", [FORA, { metodo: "POST", caminho: "/auth/password-reset", status: 202 }]);
    await pagina.getByRole("tab", { name: "E-mail" }).click();
    await pagina.getByRole("button", { name: "Esqueci minha senha" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Esqueci minha senha" });
    await dialogo.getByLabel("E-mail").fill("quem@exemplo.com");
    await dialogo.getByRole("button", { name: "Mandar o link" }).click();
    await dialogo.getByText("Se o e-mail tiver conta, mandamos um link. Ele vale por 30 minutos — confira também o spam.").waitFor(ESPERA);
    assert.deepEqual(recebidos("POST", "/auth/password-reset").map(corpo), [{ email: "quem@exemplo.com" }]);
    await dialogo.getByRole("button", { name: "Entendi" }).click();
    await dialogo.waitFor({ state: "detached", ...ESPERA });
    await pagina.getByRole("button", { name: "Esqueci minha senha" }).click();
    assert.equal(await pagina.getByRole("dialog").getByLabel("E-mail").inputValue(), "");
  });
});

describe("sign-in page layout", () => {
  for (const [largura, marca] of [[1200, true], [899, false], [760, false]]) {
    it(`at ${largura} px the brand panel is ${marca ? "shown" : "hidden"} beside the access panel`, async () => {
      const { pagina } = await abrir("/entrar", [FORA], { width: largura, height: 800 });
      await pagina.getByRole("heading", { name: "Entrar no Pirela" }).waitFor(ESPERA);
      assert.equal(await pagina.getByRole("heading", { name: "Converse com quem importa." }).isVisible(), marca);
      assert.equal(await pagina.getByRole("tab", { name: "QR code pelo app" }).getAttribute("aria-selected"), "true");
    });
  }

  it("at 759 px: welcome screen first, no QR tab and no pairing code; the passkey button in a browser", async () => {
    const { pagina } = await abrir("/entrar", [FORA], { width: 759, height: 800 });
    await pagina.getByRole("button", { name: "Já tenho conta" }).click();
    await pagina.getByRole("tab", { name: "Número de celular", selected: true }).waitFor(ESPERA);
    assert.deepEqual(await pagina.getByRole("tab").allTextContents(), ["Número de celular", "E-mail"]);
    await pagina.getByRole("button", { name: "Entrar com chave de acesso (passkey)" }).click();
    await pagina.getByText("Passkey indisponível agora.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Voltar" }).click();
    await pagina.getByRole("link", { name: "Criar conta" }).waitFor(ESPERA);
    assert.equal(recebidos("POST", "/auth/pairing").length, 0);
  });
});

describe("sign-up", () => {
  const preencher = async (pagina) => {
    await pagina.getByLabel("E-mail").fill("nova@exemplo.com");
    await pagina.getByLabel("Nome de exibição").fill("Nova Pessoa");
    await pagina.getByLabel("Senha").fill("uma frase comprida de verdade");
    await pagina.getByRole("button", { name: "Criar conta" }).click();
  };
  const desafio = { metodo: "GET", caminho: "/auth/challenge", status: 200, corpo: { desafio: "ZGVzYWZpbw", dificuldade: 4 } };
  const semProva = { metodo: "POST", caminho: "/auth/register", status: 400, corpo: { code: "PROOF_REQUIRED" } };

  it("one refusal for a missing proof earns one fresh proof; then the card", async () => {
    const { pagina } = await abrir("/cadastro?usuario=nova.pessoa&reserva=r-9", [
      FORA, desafio, { ...semProva, vezes: 1 }, { metodo: "POST", caminho: "/auth/register", status: 202 },
    ]);
    await pagina.getByLabel("Nome de usuário").waitFor(ESPERA);
    assert.equal(await pagina.getByLabel("Nome de usuário").inputValue(), "nova.pessoa");
    await preencher(pagina);
    await pagina.getByRole("heading", { name: "Confira seu e-mail" }).waitFor(ESPERA);
    const posts = recebidos("POST", "/auth/register").map(corpo);
    assert.equal(posts.length, 2);
    assert.equal(recebidos("GET", "/auth/challenge").length, 2);
    for (const p of posts) {
      assert.deepEqual(Object.keys(p).sort(), ["display_name", "email", "prova", "reserva", "senha", "username"]);
      assert.equal(p.prova.desafio, "ZGVzYWZpbw");
      assert.equal(typeof p.prova.nonce, "number");
    }
    assert.equal(posts[0].reserva, "r-9");
  });

  it("a second refusal for a missing proof is shown, never a third post", async () => {
    const { pagina } = await abrir("/cadastro", [FORA, desafio, semProva]);
    await pagina.getByLabel("Nome de usuário").fill("nova.pessoa");
    await preencher(pagina);
    await pagina.getByRole("alert").filter({ hasText: "Não consegui criar a conta agora. Tente de novo em instantes." }).waitFor(ESPERA);
    await pagina.waitForTimeout(500);
    assert.equal(recebidos("POST", "/auth/register").length, 2);
  });
});

describe("links from e-mails", () => {
  it("/redefinir-senha takes the token out of the address bar and sets the new password", async () => {
    const { pagina } = await abrir("/redefinir-senha#token=tok-123", [FORA, { metodo: "POST", caminho: "/auth/password-reset/confirm", status: 204 }]);
    await pagina.waitForURL(suite.paginas.origem + "/redefinir-senha", ESPERA);
    await pagina.getByLabel("Senha nova", { exact: true }).fill("uma frase comprida de verdade");
    await pagina.getByLabel("Repita a senha nova").fill("uma frase comprida de verdade");
    await pagina.getByRole("button", { name: "Trocar a senha" }).click();
    await pagina.getByText("Senha trocada").waitFor(ESPERA);
    assert.deepEqual(recebidos("POST", "/auth/password-reset/confirm").map(corpo), [{ token: "tok-123", senha: "uma frase comprida de verdade" }]);
  });

  it("/confirmar posts the token only when the button is pressed", async () => {
    const { pagina } = await abrir("/confirmar#token=abc", [FORA, { metodo: "POST", caminho: "/auth/verify-email", status: 204 }]);
    const botao = pagina.getByRole("button", { name: "Confirmar meu e-mail" });
    await botao.waitFor(ESPERA);
    assert.equal(pagina.url(), suite.paginas.origem + "/confirmar");
    await pagina.waitForTimeout(300);
    assert.equal(recebidos("POST", "/auth/verify-email").length, 0);
    await botao.click();
    await pagina.getByText("Tudo certo. Agora é só entrar.").waitFor(ESPERA);
    assert.deepEqual(recebidos("POST", "/auth/verify-email").map(corpo), [{ token: "abc" }]);
  });

  it("/confirmar with an empty token warns and keeps the fragment", async () => {
    const { pagina } = await abrir("/confirmar#token=", [FORA]);
    await pagina.getByText("Este endereço não tem o link completo.", { exact: false }).waitFor(ESPERA);
    assert.equal(pagina.url(), suite.paginas.origem + "/confirmar#token=");
  });
});

describe("pairing", () => {
  const CODIGO = "Qx7-_" + "k".repeat(35);

  it("the new device shows the code on the web origin and signs in once approved", async () => {
    const { pagina, chamadas } = await abrir("/entrar", [
      FORA,
      { metodo: "POST", caminho: "/auth/pairing", status: 200, corpo: { codigo: CODIGO, vale_por_s: 300 } },
      { metodo: "GET", caminho: `/auth/pairing/${CODIGO}`, status: 202, corpo: {}, vezes: 1 },
    ]);
    const caixa = pagina.locator("[data-pareamento]");
    await caixa.waitFor(ESPERA);
    assert.equal(await caixa.getAttribute("data-pareamento"), `${WEB_ORIGEM}/parear#${CODIGO}`);
    await pagina.getByAltText("QR code para entrar pelo celular").waitFor(ESPERA);
    assert.match(await pagina.locator(".contas-qr__contagem").textContent(), /^Código novo em (5:00|4:5\d) · gerar outro$/);
    // The next poll (default answer of the stand-in after the first 202) signs in.
    suite.api.regra({ metodo: "GET", caminho: `/auth/pairing/${CODIGO}`, status: 200, corpo: { acesso: "a1", conta: "7", acesso_expira_em: new Date(Date.now() + 9e5).toISOString(), expira_em: "" } });
    await pagina.waitForURL(suite.paginas.origem + "/", ESPERA);
    const criacao = recebidos("POST", "/auth/pairing").map(corpo);
    assert.equal(criacao.length, 1);
    assert.deepEqual({ ...criacao[0], dispositivo: undefined }, { plataforma: "web", dispositivo: undefined, lembrar: true });
    assert.ok(recebidos("GET", `/auth/pairing/${CODIGO}`).length >= 2);
    assert.ok(chamadas.filter(([, , c]) => c.startsWith("/auth/pairing")).every(([o]) => o === "pagina"));
  });

  it("the approving device reads the request and approves it with its token", async () => {
    const { pagina } = await abrir(`/parear#${CODIGO}`, [
      { metodo: "GET", caminho: `/me/pairing/${CODIGO}`, status: 200, corpo: { dispositivo: "App do Pirela no computador", plataforma: "windows" } },
      { metodo: "POST", caminho: `/me/pairing/${CODIGO}/approve`, status: 204 },
    ]);
    await pagina.getByText("Entrar na sua conta neste aparelho?").waitFor(ESPERA);
    await pagina.getByText("App do Pirela no computador").waitFor(ESPERA);
    await pagina.getByText("· windows").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Confirmar entrada" }).click();
    await pagina.getByText("Pronto. O outro aparelho entrou na sua conta.", { exact: false }).waitFor(ESPERA);
    const aprovacao = recebidos("POST", `/me/pairing/${CODIGO}/approve`);
    assert.equal(aprovacao.length, 1);
    const autorizacao = aprovacao[0].cabecalhos.find(([n]) => n.toLowerCase() === "authorization")?.[1];
    assert.match(autorizacao, /^Bearer acesso-\d+$/);
  });

  it("a 404 code offers no approval; a code pasted or put in the fragment later is picked up", async () => {
    const outro = "z".repeat(64);
    const { pagina } = await abrir("/parear", [
      { metodo: "GET", caminho: `/me/pairing/${CODIGO}`, status: 404, corpo: { code: "NOT_FOUND" } },
      { metodo: "GET", caminho: `/me/pairing/${outro}`, status: 200, corpo: { dispositivo: "Chrome no Linux", plataforma: "web" } },
    ]);
    const campo = pagina.getByLabel("Ou cole o link do código");
    await campo.fill(`${WEB_ORIGEM}/parear#${"z".repeat(31)}`);
    await pagina.getByRole("button", { name: "Continuar" }).click();
    await pagina.getByText("Isso não parece um código do Pirela.").waitFor(ESPERA);
    await pagina.evaluate((c) => { location.hash = c; }, CODIGO);
    await pagina.getByText("Este código venceu ou já foi usado. Peça ao outro aparelho para gerar outro.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Confirmar entrada" }).count(), 0);
    await pagina.goto(suite.paginas.origem + "/parear");
    await pagina.getByLabel("Ou cole o link do código").fill(`${WEB_ORIGEM}/parear#${outro}   `);
    await pagina.getByRole("button", { name: "Continuar" }).click();
    await pagina.getByText("Chrome no Linux").waitFor(ESPERA);
    assert.equal(recebidos("POST", `/me/pairing/${CODIGO}/approve`).length, 0);
  });

  it("signed out, /parear asks to sign in first", async () => {
    const { pagina } = await abrir(`/parear#${CODIGO}`, [FORA]);
    await pagina.getByText("Para liberar outro aparelho, entre na sua conta aqui primeiro.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("link", { name: "Voltar ao Pirela" }).getAttribute("href"), "/entrar");
    assert.equal(recebidos("GET", `/me/pairing/${CODIGO}`).length, 0);
  });
});
