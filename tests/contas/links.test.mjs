// The pages a link leads to ("/convite", "/adicionar", "/privacidade") and
// the client core's diagnostic page, from the static export in headless
// Chromium against the stand-in API (and a socket route for the gateway).
// Run: node --test tests/contas/links.test.mjs (needs web/out).
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { rotearGateway } from "../apoio/gateway-por-rota.mjs";
import { suiteDePaginas } from "../apoio/paginas.mjs";

const ESPERA = { timeout: 20_000 };
const FORA = { metodo: "POST", caminho: "/auth/refresh", status: 401, corpo: { code: "UNAUTHORIZED" } };
const CODIGO_DE_AMIGO = "Bia_codigo-12345";

const suite = suiteDePaginas("convite.html");

async function abrir(rota, regras = []) {
  suite.api.roteiro(regras);
  const { ctx } = await suite.contexto({ viewport: { width: 1200, height: 800 } });
  const pagina = await ctx.newPage();
  await pagina.goto(suite.paginas.origem + rota);
  return { ctx, pagina };
}

const recebidos = (metodo, caminho) => suite.api.requisicoes().filter((r) => r.metodo === metodo && r.caminho === caminho);
const cabecalho = (r, nome) => r.cabecalhos.find(([k]) => k.toLowerCase() === nome)?.[1];
const aqui = (pagina) => { const u = new URL(pagina.url()); return u.pathname + u.search; };

describe("/convite", () => {
  it("signed out, then sign-up, e-mail confirmation and sign-in land on the same invite, which is accepted", async () => {
    const codigo = "ab/c?d=1";
    suite.api.contas.convites[codigo] = { nome: "Clube de Xadrez", guild: "7001" };
    const { pagina } = await abrir(`/convite?codigo=${encodeURIComponent(codigo)}`, [
      FORA,
      { metodo: "GET", caminho: "/auth/challenge", status: 200, corpo: { desafio: "ZGVzYWZpbw", dificuldade: 4 } },
      { metodo: "POST", caminho: "/auth/register", status: 202 },
      { metodo: "POST", caminho: "/auth/verify-email", status: 204 },
    ]);
    await pagina.getByRole("heading", { name: "Você recebeu um convite" }).waitFor(ESPERA);
    await pagina.getByText("Clube de Xadrez").waitFor(ESPERA);
    await pagina.getByText("Entre na sua conta para aceitar. Se ainda não tem, crie uma: o convite fica guardado neste navegador enquanto você confirma o e-mail.").waitFor(ESPERA);
    // The code stays one path segment, and signed out the preview carries the bearer scheme with no token.
    const [previa] = recebidos("GET", "/invites/ab%2Fc%3Fd%3D1/preview");
    assert.ok(previa);
    assert.match(cabecalho(previa, "authorization") ?? "", /^Bearer\s*$/);
    assert.equal(await pagina.getByRole("link", { name: "Entrar para aceitar" }).getAttribute("href"), "/entrar");

    await pagina.getByRole("link", { name: "Criar conta" }).click();
    await pagina.waitForURL(suite.paginas.origem + "/cadastro", ESPERA);
    await pagina.getByLabel("Nome de usuário").fill("nova.pessoa");
    await pagina.getByLabel("E-mail").fill("nova@exemplo.com");
    await pagina.getByLabel("Nome de exibição").fill("Nova Pessoa");
    await pagina.getByLabel("Senha").fill("uma frase comprida de verdade");
    await pagina.getByRole("button", { name: "Criar conta" }).click();
    await pagina.getByRole("heading", { name: "Confira seu e-mail" }).waitFor(ESPERA);

    // The e-mail's link opens in the same browser; the invite is still kept there.
    await pagina.goto(suite.paginas.origem + "/confirmar#token=tk-email");
    await pagina.getByRole("button", { name: "Confirmar meu e-mail" }).click();
    await pagina.getByRole("link", { name: "Entrar no Pirela" }).click();
    await pagina.getByRole("tab", { name: "E-mail" }).click();
    await pagina.locator("input[type=email]").fill("nova@exemplo.com");
    await pagina.getByLabel("Senha").fill("uma frase comprida de verdade");
    await pagina.getByRole("button", { name: "Entrar", exact: true }).click();
    await pagina.waitForURL((u) => u.pathname === "/convite", ESPERA);
    assert.equal(new URL(pagina.url()).searchParams.get("codigo"), codigo);

    await pagina.getByText("Ao aceitar, você entra no servidor e as pessoas dele passam a ver seu nome de exibição.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Aceitar convite" }).click();
    await pagina.waitForURL((u) => u.pathname === "/canais", ESPERA);
    assert.equal(aqui(pagina), "/canais?servidor=7001");
    const [entrada] = recebidos("POST", "/invites/ab%2Fc%3Fd%3D1");
    assert.equal(entrada.corpo, "{}");
    assert.match(cabecalho(entrada, "authorization"), /^Bearer \S+/);
    assert.equal(await pagina.evaluate(() => localStorage.getItem("pirela:convite-pendente")), null);
  });

  it("an unknown invite, a failed join and an address without a code", async () => {
    let { pagina, ctx } = await abrir("/convite?codigo=sumiu", [FORA]);
    await pagina.getByRole("heading", { name: "Convite inválido" }).waitFor(ESPERA);
    await pagina.getByText("Este convite expirou ou não existe. Peça um link novo a quem convidou você.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("link", { name: "Ir para o Pirela" }).getAttribute("href"), "/");
    await ctx.close();

    suite.api.contas.convites.cheio = { nome: "Sala Cheia", guild: "7002" };
    ({ pagina, ctx } = await abrir("/convite?codigo=cheio", [
      { metodo: "POST", caminho: "/invites/cheio", status: 403, corpo: { code: "MISSING_PERMISSIONS" } },
    ]));
    await pagina.getByRole("button", { name: "Aceitar convite" }).click();
    await pagina.getByText("Você não tem permissão para aceitar o convite neste servidor.").waitFor(ESPERA);
    await pagina.getByRole("link", { name: "Agora não" }).click();
    await pagina.waitForURL(suite.paginas.origem + "/", ESPERA);
    await ctx.close();

    ({ pagina } = await abrir("/convite", [FORA]));
    await pagina.getByText("Este endereço não tem o código do convite. Abra de novo o link que você recebeu.").waitFor(ESPERA);
  });
});

describe("/adicionar", () => {
  it("a code in the fragment adds a friend and opens the encrypted conversation", async () => {
    suite.api.contas.codigos[CODIGO_DE_AMIGO] = { resultado: "amigos", nome: "Bia", conta: "2" };
    const { pagina } = await abrir(`/adicionar#${CODIGO_DE_AMIGO}`);
    await pagina.getByRole("heading", { name: "Adicionar pessoalmente" }).waitFor(ESPERA);
    await pagina.getByText("Você leu o código de alguém que está com você. Adicionar?").waitFor(ESPERA);
    await pagina.getByRole("button", { name: /^Adicionar( |$)/ }).click();
    await pagina.getByText("Você e Bia agora são amigos.").waitFor(ESPERA);
    assert.equal(recebidos("POST", `/friend-code/${CODIGO_DE_AMIGO}`).length, 1);
    await pagina.getByRole("button", { name: "Abrir conversa" }).click();
    await pagina.waitForURL((u) => u.pathname === "/mensagens", ESPERA);
    const dm = new URL(pagina.url()).searchParams.get("dm");
    assert.deepEqual(suite.api.mensagens.dms.get(dm)?.membros, ["1", "2"]);
  });

  it("a 17-character fragment is ignored; a pasted link gives the code; a minor's contact goes to the guardian", async () => {
    suite.api.contas.codigos[CODIGO_DE_AMIGO] = { resultado: "responsavel", nome: "Caio", conta: "3" };
    const { pagina } = await abrir(`/adicionar#x${CODIGO_DE_AMIGO}`, [
      { metodo: "POST", caminho: `/friend-code/${CODIGO_DE_AMIGO}`, status: 500, corpo: { code: "INTERNAL" }, vezes: 1 },
      { metodo: "POST", caminho: `/friend-code/${CODIGO_DE_AMIGO}`, status: 410, corpo: { code: "GONE", message: "Esse código já foi usado." }, vezes: 1 },
    ]);
    const campo = pagina.getByLabel("Link ou código que a outra pessoa mostrou");
    await campo.waitFor(ESPERA);
    const adicionar = pagina.getByRole("button", { name: /^Adicionar( |$)/ });
    assert.equal(await adicionar.isDisabled(), true);
    assert.equal(await adicionar.getAttribute("title"), "Falta o código");
    await campo.fill(`https://pirela.com.br/adicionar#x${CODIGO_DE_AMIGO}`);
    assert.equal(await adicionar.isDisabled(), true);
    await campo.fill(` https://pirela.com.br/adicionar#${CODIGO_DE_AMIGO} `);
    await adicionar.click();
    await pagina.getByText("Não consegui adicionar agora. Tente de novo.").waitFor(ESPERA);
    await adicionar.click();
    await pagina.getByText("Esse código já foi usado.").waitFor(ESPERA);
    await adicionar.click();
    await pagina.getByText("Pedido enviado ao responsável. Quando ele aprovar, a conversa com Caio abre.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Abrir conversa" }).count(), 0);
    assert.equal(await pagina.getByRole("link", { name: "Voltar ao Pirela" }).getAttribute("href"), "/");
  });

  it("signed out, it asks to sign in first", async () => {
    const { pagina } = await abrir(`/adicionar#${CODIGO_DE_AMIGO}`, [FORA]);
    await pagina.getByText("Para adicionar alguém, entre na sua conta aqui primeiro.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("link", { name: "Entrar", exact: true }).getAttribute("href"), "/entrar");
    assert.equal(await pagina.getByRole("link", { name: "Voltar ao Pirela" }).getAttribute("href"), "/entrar");
  });
});

describe("/privacidade", () => {
  it("company data, the officer, the processors and the maker's pages without referrer", async () => {
    const { pagina } = await abrir("/privacidade", [FORA]);
    await pagina.getByRole("heading", { name: "Privacidade no Pirela", level: 1 }).waitFor(ESPERA);
    assert.equal(await pagina.title(), "Privacidade · Pirela");
    for (const nome of ["Política de Privacidade", "Termos de Uso", "Política de Cookies"]) {
      assert.match(await pagina.getByRole("link", { name: nome }).getAttribute("rel"), /\bnoreferrer\b/);
    }
    assert.match(await pagina.getByRole("link", { name: /^dpo@/ }).getAttribute("href"), /^mailto:dpo@/);
    assert.equal(await pagina.getByRole("link", { name: "Segurança › Privacidade" }).getAttribute("href"), "/configuracoes?secao=privacidade");
    assert.equal(await pagina.getByRole("link", { name: "Relatório de transparência" }).getAttribute("href"), "/transparencia");
    assert.equal(await pagina.getByRole("link", { name: "‹ Voltar ao Pirela" }).getAttribute("href"), "/");
    const operadores = pagina.locator("section", { has: pagina.getByRole("heading", { name: "Com quem compartilhamos" }) }).getByRole("heading", { level: 3 });
    assert.equal(await operadores.count(), 5);
    await pagina.getByText("Estados Unidos (transferência internacional, LGPD art. 33)").waitFor(ESPERA);
  });
});

describe("/diagnostico", () => {
  it("connects by hand with the trimmed token, logs what the core decided, and disconnects", async () => {
    suite.api.roteiro([FORA]);
    const { ctx } = await suite.contexto({ viewport: { width: 1200, height: 800 } });
    const sockets = await rotearGateway(ctx, (s) => s.ws.send(JSON.stringify({ op: "ready", conta: "42" })));
    const pagina = await ctx.newPage();
    await pagina.goto(suite.paginas.origem + "/diagnostico");
    await pagina.getByRole("heading", { name: "Diagnóstico do núcleo" }).waitFor(ESPERA);
    await pagina.getByText("núcleo carregado").waitFor(ESPERA);
    await pagina.getByText("Desconectado").waitFor(ESPERA);
    const conectar = pagina.getByRole("button", { name: /^Conectar( |$)/ });
    assert.equal(await conectar.isDisabled(), true);
    await pagina.getByLabel("Token de acesso").fill("  tok-diagnostico \n");
    await conectar.click();
    await pagina.getByText("Conectado", { exact: true }).waitFor(ESPERA);
    await pagina.getByText("sessão pronta · conta 42").waitFor(ESPERA);
    assert.equal(sockets.length, 1);
    assert.deepEqual(sockets[0].recebidos.find((q) => q.op === "identify"), { op: "identify", token: "tok-diagnostico", intents: 61 });
    const registro = await pagina.locator(".paginas-registro li").allTextContents();
    assert.match(registro[0], /^\d{2}:\d{2}:\d{2} núcleo carregado$/);
    assert.ok(registro.some((l) => l.endsWith("estado → conectando")));
    assert.ok(registro.some((l) => l.endsWith("estado → pronto")));

    await pagina.getByRole("button", { name: "Desconectar" }).click();
    await pagina.getByText("Desconectado").waitFor(ESPERA);
  });
});
