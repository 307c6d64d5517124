// The settings page of the static export in headless Chromium, against the
// stand-in REST API (signed in by its default renewal). Run:
// node --test tests/contas/configuracoes.test.mjs (needs web/out).
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { suiteDePaginas } from "../apoio/paginas.mjs";

const ESPERA = { timeout: 20_000 };
const LARGA = { width: 1200, height: 800 };
const ESTREITA = { width: 420, height: 860 };

// A fake camera that needs no prompt, for the selfie.
const suite = suiteDePaginas("configuracoes.html", {
  argumentos: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"],
});
let ctx;

async function abrir(rota, regras = [], viewport = LARGA, antes) {
  suite.api.roteiro(regras);
  ({ ctx } = await suite.contexto({ viewport, permissions: ["camera"] }));
  if (antes) await ctx.addInitScript(antes);
  const pagina = await ctx.newPage();
  await pagina.goto(suite.paginas.origem + rota);
  return pagina;
}

const recebidos = (metodo, caminho) => suite.api.requisicoes().filter((r) => r.metodo === metodo && r.caminho === caminho);
const corpos = (metodo, caminho) => recebidos(metodo, caminho).map((r) => JSON.parse(r.corpo));
const responder = (metodo, caminho, corpo, status = 200, extra = {}) => ({ metodo, caminho, status, corpo, ...extra });

describe("frame and section routing", () => {
  const casos = [
    // [address, viewport, heading of the content, where "Voltar ao app" leads (null: none shown)]
    ["/configuracoes", LARGA, "Perfil", "/canais"],
    ["/configuracoes?secao=desconhecida", LARGA, "Perfil", "/canais"],
    ["/configuracoes?secao=conta&de=%2Fmensagens%3Fdm%3D5", LARGA, "Conta e segurança", "/mensagens?dm=5"],
    ["/configuracoes?secao=idade&de=%2F%2Fevil.example", LARGA, "Verificação de idade", "/canais"],
    ["/configuracoes?secao=conta&de=%2F%5Cevil.example", LARGA, "Conta e segurança", "/canais"],
    ["/configuracoes?secao=conta&de=%2F%09%2Fevil.example", LARGA, "Conta e segurança", "/canais"],
    ["/configuracoes?secao=conta&de=%2Fconfiguracoes%3Fsecao%3Dvoz", LARGA, "Conta e segurança", "/canais"],
    ["/configuracoes?secao=supervisao", ESTREITA, "Supervisão parental", null],
    ["/configuracoes?secao=desconhecida&de=%2Fmensagens", ESTREITA, "Conta", "/mensagens"],
    ["/configuracoes?secao=perfil", ESTREITA, "Conta", "/canais"],
  ];
  for (const [rota, viewport, titulo, volta] of casos) {
    it(`${rota} at ${viewport.width} px`, async () => {
      const pagina = await abrir(rota, [], viewport);
      await pagina.getByRole("heading", { name: titulo, exact: true }).first().waitFor(ESPERA);
      const link = pagina.getByRole("link", { name: "Voltar ao app" });
      if (volta === null) {
        assert.equal(await link.count(), 0);
        assert.match(await pagina.getByRole("link", { name: "Você", exact: true }).getAttribute("href"), /^\/configuracoes\?secao=perfil/);
      } else {
        assert.equal(await link.getAttribute("href"), volta);
      }
    });
  }

  it("the phone's profile editor opens on its own address and comes back to the list", async () => {
    const pagina = await abrir("/configuracoes?secao=perfil&editar=1", [], ESTREITA);
    await pagina.getByRole("link", { name: "Voltar", exact: true }).click();
    await pagina.getByRole("heading", { name: "Conta", exact: true }).waitFor(ESPERA);
    assert.equal(new URL(pagina.url()).search, "?secao=perfil");
  });

  it("search, the DPO box and a return followed in-app", async () => {
    const pagina = await abrir("/configuracoes?secao=conta&de=%2Fmensagens");
    const menu = pagina.getByRole("navigation", { name: "Configurações" });
    await menu.getByRole("link", { name: "Conta e segurança" }).waitFor(ESPERA);
    assert.equal(await menu.getByRole("link", { name: "Conta e segurança" }).getAttribute("aria-current"), "page");
    assert.equal(await menu.getByRole("link", { name: "Voz e vídeo" }).getAttribute("href"), "/configuracoes?secao=voz&de=%2Fmensagens");
    const busca = menu.getByRole("searchbox", { name: "Buscar configuração" });
    await busca.fill("seguranca");
    assert.deepEqual(await menu.locator(".config-menu__item").allTextContents(), ["Conta e segurança"]);
    await busca.fill("VOZ");
    assert.deepEqual(await menu.locator(".config-menu__item").allTextContents(), ["Voz e vídeo"]);
    await busca.fill("nada disso");
    await menu.getByText("Nenhuma configuração com esse nome.").waitFor(ESPERA);
    assert.match(await menu.getByRole("link", { name: /^dpo@/ }).getAttribute("href"), /^mailto:dpo@/);
    assert.equal(await menu.getByRole("link", { name: "Privacidade e operadores" }).getAttribute("href"), "/privacidade");
    // The return goes through the router: the page is not loaded again.
    await pagina.evaluate(() => { window.__semRecarregar = true; });
    await menu.getByRole("link", { name: "Voltar ao app" }).click();
    await pagina.waitForURL(suite.paginas.origem + "/mensagens", ESPERA);
    assert.equal(await pagina.evaluate(() => window.__semRecarregar), true);
  });

  it("signed out, it gives way to /entrar", async () => {
    await abrir("/configuracoes?secao=conta", [responder("POST", "/auth/refresh", { code: "UNAUTHORIZED" }, 401)]);
    const pagina = ctx.pages()[0];
    await pagina.waitForURL(suite.paginas.origem + "/entrar", ESPERA);
  });
});

describe("account and security", () => {
  it("the summary follows the phone record, and the compact list masks the address", async () => {
    const telefone = { final: "4321", encontravel: true };
    let pagina = await abrir("/configuracoes?secao=conta", [responder("GET", "/me/phone", telefone)]);
    const resumo = pagina.locator("section", { has: pagina.getByRole("heading", { name: "Resumo da conta" }) });
    await resumo.getByText("•••••-4321 · encontrável").waitFor(ESPERA);
    await resumo.getByText("an***@exemplo.com · confirmado").waitFor(ESPERA);
    await resumo.getByText("Faixa 18+").waitFor(ESPERA);
    await resumo.getByText("Nenhuma passkey · duas etapas desligada").waitFor(ESPERA);
    await ctx.close();

    pagina = await abrir("/configuracoes", [responder("GET", "/me/phone", { ...telefone, encontravel: false })], ESTREITA);
    await pagina.getByText("•••••-4321 · oculto").waitFor(ESPERA);
    await pagina.getByText("a••••@exemplo.com · confirmado").waitFor(ESPERA);
    await pagina.getByText("18+ verificada").waitFor(ESPERA);
  });

  it("a phone is added and confirmed; the discoverable switch sends its new value", async () => {
    const pagina = await abrir("/configuracoes?secao=conta", [
      responder("POST", "/me/phone", { code: "RATE_LIMITED" }, 429, { vezes: 1 }),
      responder("POST", "/me/phone", null, 204),
      responder("POST", "/me/phone/confirm", null, 204),
    ]);
    const bloco = pagina.locator("#telefone");
    await bloco.getByLabel("Celular com DDD").fill("(11) 91234-5678");
    await bloco.getByRole("button", { name: "Enviar código" }).click();
    await bloco.getByText("Muitos pedidos de código. Tente de novo mais tarde.").waitFor(ESPERA);
    await bloco.getByRole("button", { name: "Enviar código" }).click();
    await bloco.getByText("Mandamos um código por SMS para o número que termina em 5678.").waitFor(ESPERA);
    await bloco.getByLabel("Código do SMS").fill("12");
    await bloco.getByRole("button", { name: "Confirmar" }).click();
    await bloco.getByText("Digite o código que chegou por SMS.").waitFor(ESPERA);
    assert.equal(recebidos("POST", "/me/phone/confirm").length, 0);
    suite.api.regra(responder("GET", "/me/phone", { final: "5678", encontravel: false }));
    suite.api.regra(responder("PUT", "/me/phone/discoverable", null, 204));
    await bloco.getByLabel("Código do SMS").fill(" 123456 ");
    await bloco.getByRole("button", { name: "Confirmar" }).click();
    await bloco.getByText("•••••-5678 · oculto").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", "/me/phone/confirm"), [{ numero: "(11) 91234-5678", codigo: "123456" }]);
    await bloco.getByRole("switch", { name: "Me encontrar pelo número" }).click();
    for (let i = 0; i < 50 && recebidos("PUT", "/me/phone/discoverable").length === 0; i++) await pagina.waitForTimeout(100);
    assert.deepEqual(corpos("PUT", "/me/phone/discoverable"), [{ encontravel: true }]);
  });

  for (const [uri, link] of [["otpauth://totp/Pirela:ana?secret=JBSWY3DP", true], ["javascript:alert(1)", false]]) {
    it(`two-step on: the key in groups, recovery codes once; the address ${uri.slice(0, 8)}… ${link ? "is" : "is not"} a link`, async () => {
      const pagina = await abrir("/configuracoes?secao=conta", [
        responder("POST", "/auth/mfa", { segredo: "JBSWY3DPEHPK3PXP", uri }),
        responder("POST", "/auth/mfa/confirm", { code: "INVALID_CODE" }, 400, { vezes: 1 }),
        responder("POST", "/auth/mfa/confirm", { codigos: ["aaaa-1111", "bbbb-2222"] }),
      ]);
      const chave = pagina.getByRole("switch", { name: "Verificação em duas etapas" });
      await pagina.getByText("Um código do app autenticador além da senha, a cada entrada.").waitFor(ESPERA);
      await chave.click();
      const dialogo = pagina.getByRole("dialog", { name: "Ligar a verificação em duas etapas" });
      await dialogo.getByRole("button", { name: "Começar" }).click();
      await dialogo.getByText("JBSW Y3DP EHPK 3PXP").waitFor(ESPERA);
      assert.equal(await dialogo.getByRole("link", { name: "Abrir no app autenticador" }).count(), link ? 1 : 0);
      if (link) assert.equal(await dialogo.getByRole("link", { name: "Abrir no app autenticador" }).getAttribute("href"), uri);
      assert.equal(await dialogo.getByText("Abrir no app autenticador").count(), link ? 1 : 0);
      const campo = dialogo.getByLabel("Código que o app mostra");
      assert.equal(await campo.getAttribute("maxlength"), "9");
      await campo.fill("12345");
      await dialogo.getByRole("button", { name: "Confirmar e ligar" }).click();
      await dialogo.getByText("O código tem 6 dígitos.").waitFor(ESPERA);
      await campo.fill("123-456");
      await dialogo.getByRole("button", { name: "Confirmar e ligar" }).click();
      await dialogo.getByText("O código não confere. Confira se o relógio do celular está certo e use o código seguinte.").waitFor(ESPERA);
      suite.api.regra(responder("GET", "/auth/mfa", { ativo: true, codigos_restantes: 2 }));
      await dialogo.getByRole("button", { name: "Confirmar e ligar" }).click();
      const codigos = pagina.getByRole("dialog", { name: "Guarde estes códigos" });
      await codigos.getByText("bbbb-2222").waitFor(ESPERA);
      assert.deepEqual(await codigos.getByRole("list", { name: "Códigos de recuperação" }).getByRole("listitem").allTextContents(), ["aaaa-1111", "bbbb-2222"]);
      assert.deepEqual(corpos("POST", "/auth/mfa/confirm"), [{ codigo: 123456 }, { codigo: 123456 }]);
      await codigos.getByRole("button", { name: "Concluir" }).click();
      await pagina.getByText("Ligada, com app autenticador. 2 códigos de recuperação sobrando.").waitFor(ESPERA);
      assert.equal(await chave.getAttribute("aria-checked"), "true");
      assert.equal(await pagina.getByText("aaaa-1111").count(), 0);
    });
  }

  it("two-step off asks for the password and a code; a refusal is worded", async () => {
    const pagina = await abrir("/configuracoes?secao=conta", [
      responder("GET", "/auth/mfa", { ativo: true, codigos_restantes: 8 }, 200, { vezes: 1 }),
      responder("DELETE", "/auth/mfa", { code: "UNAUTHORIZED" }, 401, { vezes: 1 }),
      responder("DELETE", "/auth/mfa", null, 204),
    ]);
    await pagina.getByText("Ligada, com app autenticador. 8 códigos de recuperação sobrando.").waitFor(ESPERA);
    await pagina.getByRole("switch", { name: "Verificação em duas etapas" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Desligar a verificação em duas etapas?" });
    await dialogo.getByLabel("Sua senha").fill("minha senha");
    await dialogo.getByLabel("Código do app autenticador").fill("654 321");
    await dialogo.getByRole("button", { name: "Desligar" }).click();
    await dialogo.getByText("A senha ou o código não conferem.").waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Desligar" }).click();
    await dialogo.waitFor({ state: "detached", ...ESPERA });
    await pagina.getByText("Um código do app autenticador além da senha, a cada entrada.").waitFor(ESPERA);
    assert.deepEqual(corpos("DELETE", "/auth/mfa"), [{ codigo: 654321, senha: "minha senha" }, { codigo: 654321, senha: "minha senha" }]);
  });

  it("password change: no code with two-step on sends nothing; each refusal is worded; success reloads the sessions", async () => {
    const senha = "/users/@me/password";
    const pagina = await abrir("/configuracoes?secao=conta", [
      responder("GET", "/auth/mfa", { ativo: true, codigos_restantes: 3 }),
      responder("POST", senha, { code: "UNAUTHORIZED" }, 401, { vezes: 1 }),
      responder("POST", senha, { code: "RATE_LIMITED" }, 429, { vezes: 1, cabecalhos: { "Retry-After": "7" } }),
      responder("POST", senha, { code: "INVALID_PAYLOAD" }, 400, { vezes: 1 }),
      responder("POST", senha, null, 204),
    ]);
    await pagina.getByText("Ligada, com app autenticador. 3 códigos de recuperação sobrando.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Trocar senha" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Trocar senha" });
    await dialogo.getByLabel("Senha atual").fill("a senha antiga");
    await dialogo.getByLabel("Senha nova", { exact: true }).fill("uma frase nova bem comprida");
    await dialogo.getByLabel("Repita a senha nova").fill("uma frase nova bem comprida");
    const enviar = dialogo.getByRole("button", { name: "Trocar senha" });
    await enviar.click();
    await dialogo.getByText("Informe o código do app autenticador.").waitFor(ESPERA);
    assert.equal(recebidos("POST", senha).length, 0);
    await dialogo.getByLabel("Código do app autenticador").fill("111-222");
    for (const texto of [
      "A senha atual ou o código não conferem.",
      "Tentativas demais. Tente de novo em 7 s.",
      "A senha nova precisa de pelo menos 12 caracteres.",
    ]) {
      await enviar.click();
      await dialogo.getByRole("alert").filter({ hasText: texto }).waitFor(ESPERA);
    }
    const sessoesAntes = recebidos("GET", "/devices").length;
    await enviar.click();
    await pagina.getByRole("dialog", { name: "Senha trocada" }).waitFor(ESPERA);
    assert.deepEqual(corpos("POST", senha).at(-1), { atual: "a senha antiga", nova: "uma frase nova bem comprida", codigo: 111222 });
    for (let i = 0; i < 50 && recebidos("GET", "/devices").length === sessoesAntes; i++) await pagina.waitForTimeout(100);
    assert.ok(recebidos("GET", "/devices").length > sessoesAntes);
  });

  it("the new-access warning is locked on and ignores clicks; the desktop text stands in for passkeys in no browser", async () => {
    const pagina = await abrir("/configuracoes?secao=conta");
    const aviso = pagina.getByRole("switch", { name: "Avisar sobre novos acessos" });
    await aviso.waitFor(ESPERA);
    assert.equal(await aviso.getAttribute("aria-checked"), "true");
    assert.ok(await aviso.isDisabled());
    assert.equal(await aviso.getAttribute("title"), "Sempre ligado: é como você descobre um acesso que não foi seu.");
    await aviso.click({ force: true });
    assert.equal(await aviso.getAttribute("aria-checked"), "true");
    await pagina.getByText("Sempre ligado: é como você descobre um acesso que não foi seu.", { exact: true }).waitFor(ESPERA);
    // Headless Chromium has public-key credentials: the browser form is offered.
    await pagina.getByRole("button", { name: "Adicionar passkey" }).waitFor(ESPERA);
  });
});

describe("supervision", () => {
  const PAINEL_DA_BIA = {
    faixa: "protegido", servidores: [{ id: "s1", nome: "Clube de xadrez" }],
    contatos: [{ conta: "90", nome: "Davi", username: "davi", pedido: "recebido", desde: "2026-05-04T10:00:00Z" }],
    denuncias: [{ papel: "feita", categoria: "assedio", quando: "2026-05-01T10:00:00Z", decidida: false }],
    limite_diario_minutos: 180, uso_hoje_minutos: 42, silencio_inicio: "21:00", silencio_fim: "07:00", silencio_pelo_responsavel: true,
    protecoes: [
      { nome: "dm_apenas_amigos", restrito: true, nota: null, quem_altera: "responsavel", escopo: "dm_de_desconhecidos" },
      { nome: "servidor_publico", restrito: true, nota: "Vale até os 16.", quem_altera: "ninguem", escopo: null },
      { nome: "perfil_descobrivel", restrito: false, nota: null, quem_altera: "proprio", escopo: null },
    ],
  };

  it("guardian: the ward's panel, its checked forms, consents and a refused link confirmation", async () => {
    const pagina = await abrir("/configuracoes?secao=supervisao", [
      responder("GET", "/me/links", [
        { conta: "77", nome: "Bia", papel: "menor", confirmado: true },
        { conta: "78", nome: "Caio", papel: "menor", confirmado: false },
      ]),
      responder("GET", "/wards/77/panel", PAINEL_DA_BIA),
      responder("GET", "/wards/77/contact-approvals", [{ contato: "91", nome: "Eva", pedido_em: "2026-05-05T10:00:00Z" }]),
      responder("POST", "/me/wards", { code: "GUARDIAN_CONSENT_REQUIRED" }, 403),
      responder("PUT", "/wards/77/daily-limit", null, 204),
      responder("PUT", "/wards/77/quiet-hours", null, 204),
      responder("POST", "/wards/77/consents", null, 204),
      responder("POST", "/wards/77/contact-approvals/91", null, 204),
    ]);
    await pagina.getByText("Onde Bia está").waitFor(ESPERA);
    await pagina.getByText("Clube de xadrez").waitFor(ESPERA);
    await pagina.getByText("Uso hoje: 42 de 180 minutos").waitFor(ESPERA);
    await pagina.getByText("Horário de silêncio: 21:00 às 07:00 · ajustado pelo responsável").waitFor(ESPERA);
    await pagina.getByText("Bia denunciou").waitFor(ESPERA);
    await pagina.getByText("Assédio").waitFor(ESPERA);
    await pagina.getByText("ainda está no modo protegido", { exact: false }).waitFor(ESPERA);
    await pagina.getByLabel("Data de nascimento de Bia").waitFor(ESPERA);

    const limite = pagina.getByLabel("Avisar-me depois de quantos minutos de uso por dia");
    assert.equal(await limite.inputValue(), "180");
    const salvar = pagina.getByRole("button", { name: "Salvar", exact: true });
    for (const [minutos, texto] of [["14", "No mínimo 15 minutos."], ["721", "No máximo 720 minutos (12 horas)."]]) {
      await limite.fill(minutos);
      await salvar.click();
      await pagina.getByText(texto).waitFor(ESPERA);
    }
    assert.equal(recebidos("PUT", "/wards/77/daily-limit").length, 0);
    await limite.fill("15");
    await salvar.click();
    await pagina.getByText("Salvo. O aviso passa a sair neste número.").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", "/wards/77/daily-limit"), [{ minutos: 15 }]);

    await pagina.getByLabel("Das", { exact: true }).fill("22:00");
    await pagina.getByLabel("Às", { exact: true }).fill("22:00");
    await pagina.getByRole("button", { name: "Salvar horário" }).click();
    await pagina.getByText("O começo e o fim não podem ser o mesmo horário.").waitFor(ESPERA);
    assert.equal(recebidos("PUT", "/wards/77/quiet-hours").length, 0);
    await pagina.getByLabel("Das", { exact: true }).fill("23:30");
    await pagina.getByLabel("Às", { exact: true }).fill("06:00");
    await pagina.getByRole("button", { name: "Salvar horário" }).click();
    await pagina.getByText("Salvo. As notificações param nessa janela.").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", "/wards/77/quiet-hours"), [{ inicio: "23:30", fim: "06:00" }]);

    await pagina.getByText("Eva").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Aprovar" }).click();
    for (let i = 0; i < 50 && recebidos("POST", "/wards/77/contact-approvals/91").length === 0; i++) await pagina.waitForTimeout(100);
    assert.deepEqual(corpos("POST", "/wards/77/contact-approvals/91"), [{ aprovar: true }]);

    const livre = pagina.getByRole("switch", { name: "Mensagem direta de quem não é amigo" });
    assert.equal(await livre.getAttribute("aria-checked"), "false");
    await livre.click();
    for (let i = 0; i < 50 && recebidos("POST", "/wards/77/consents").length === 0; i++) await pagina.waitForTimeout(100);
    const [consentimento] = corpos("POST", "/wards/77/consents");
    assert.equal(consentimento.escopo, "dm_de_desconhecidos");
    const dias = (Date.parse(consentimento.expira_em) - Date.now()) / 86_400_000;
    assert.ok(dias > 363.9 && dias <= 364, `expiry in ${dias} days`);

    const travada = pagina.getByRole("switch", { name: "Entrar em servidor público sem convite" });
    assert.ok(await travada.isDisabled());
    await pagina.getByText("Desligado: só entra em servidor por convite. Vale até os 16.").waitFor(ESPERA);
    await pagina.getByText("Ninguém altera nesta faixa.", { exact: true }).waitFor(ESPERA);
    await pagina.getByText("Nesta faixa, a própria conta decide.", { exact: true }).waitFor(ESPERA);
    await travada.click({ force: true });
    await pagina.waitForTimeout(300);
    assert.equal(recebidos("POST", "/wards/77/consents").length, 1);
    assert.equal(recebidos("DELETE", "/wards/77/consents").length, 0);

    await pagina.getByRole("button", { name: "Confirmar", exact: true }).click();
    await pagina.getByText("Para ser responsável, sua conta precisa ter idade verificada como adulta (Verificação de idade).").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", "/me/wards"), [{ menor: "78" }]);
  });

  it("minor: no guardian yet, the code sent as digits, every protection locked, no use line without a limit", async () => {
    const pagina = await abrir("/configuracoes?secao=supervisao", [
      responder("GET", "/me/panel", { ...PAINEL_DA_BIA, faixa: "de13a15", limite_diario_minutos: undefined, denuncias: [] }),
      responder("POST", "/me/guardians", { code: "UNKNOWN_USER" }, 404, { vezes: 1 }),
      responder("POST", "/me/guardians", null, 204),
    ]);
    await pagina.getByText("Nenhum responsável vinculado ainda. Na sua faixa, o vínculo é obrigatório para liberar recursos.").waitFor(ESPERA);
    await pagina.getByText("Onde você está").waitFor(ESPERA);
    await pagina.getByText("Nenhuma nos últimos seis meses.").waitFor(ESPERA);
    assert.equal(await pagina.getByText("Uso hoje", { exact: false }).count(), 0);
    const campo = pagina.getByLabel("Código da conta do responsável");
    await campo.fill("12a");
    await pagina.getByRole("button", { name: "Pedir vínculo" }).click();
    await pagina.getByText("Confira o código: são só números.").waitFor(ESPERA);
    await campo.fill("123 456-789");
    await pagina.getByRole("button", { name: "Pedir vínculo" }).click();
    await pagina.getByText("Nenhuma conta com esse código. Confira com seu responsável.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Pedir vínculo" }).click();
    await pagina.waitForFunction(() => document.querySelector("input[inputmode=numeric]")?.value === "", null, ESPERA);
    assert.deepEqual(corpos("POST", "/me/guardians"), [{ responsavel: "123456789" }, { responsavel: "123456789" }]);
    const chaves = pagina.getByRole("switch");
    assert.equal(await chaves.count(), 3);
    for (let i = 0; i < 3; i++) assert.ok(await chaves.nth(i).isDisabled());
    await pagina.getByText("Só seu responsável altera.", { exact: true }).waitFor(ESPERA);
    await pagina.getByText("Ainda não dá para alterar por aqui.", { exact: true }).waitFor(ESPERA);
    assert.equal(await pagina.getByLabel("Avisar-me depois de quantos minutos de uso por dia").count(), 0);
  });
});

/** Width and height of a baseline or progressive JPEG. */
function tamanhoDoJpeg(bytes) {
  assert.equal(bytes.readUInt16BE(0), 0xffd8, "not a JPEG");
  for (let i = 2; i < bytes.length;) {
    const marca = bytes[i + 1];
    const comprimento = bytes.readUInt16BE(i + 2);
    if (marca === 0xc0 || marca === 0xc2) return { altura: bytes.readUInt16BE(i + 5), largura: bytes.readUInt16BE(i + 7) };
    i += 2 + comprimento;
  }
  throw new Error("no frame header");
}

describe("age check", () => {
  const NAO_VERIFICADA = { faixa: null, precisa_verificar: true, meio: null, verificada_em: null, verificacao_por_cpf: true };

  it("the fake camera's centred square goes as JPEG with the CPF and the date; the record is read again", async () => {
    const pagina = await abrir("/configuracoes?secao=idade", [
      responder("GET", "/me/age", NAO_VERIFICADA, 200, { vezes: 1 }),
      responder("POST", "/me/age/document", { code: "FACE_MISMATCH", message: "A selfie não confere com a CNH." }, 422, { vezes: 1 }),
      responder("POST", "/me/age/document", null, 204),
    ]);
    await pagina.getByRole("heading", { name: "Idade ainda não verificada" }).waitFor(ESPERA);
    const tabela = pagina.getByRole("table");
    const limite = tabela.getByRole("row", { name: /Limite diário de uso/ });
    assert.deepEqual(await limite.getByRole("cell").allTextContents(), ["Com responsável3 h por dia", "PermitidoSem limite", "PermitidoSem limite"]);

    await pagina.getByRole("button", { name: "Verificar com CPF e selfie" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Verificar com CPF e selfie" });
    await dialogo.getByRole("button", { name: "Continuar para a selfie" }).click();
    await dialogo.getByText("Informe a data de nascimento.").waitFor(ESPERA);
    await dialogo.getByText("É preciso concordar para verificar pela selfie.").waitFor(ESPERA);
    await dialogo.getByLabel("CPF").fill("529.982.247-25");
    await dialogo.getByLabel("Data de nascimento").fill("1990-04-12");
    await dialogo.getByRole("checkbox").check();
    await dialogo.getByRole("button", { name: "Continuar para a selfie" }).click();
    await dialogo.getByText("De frente, com boa luz, sem óculos escuros nem boné.").waitFor(ESPERA);
    await pagina.waitForFunction(() => (document.querySelector("video")?.videoWidth ?? 0) > 0, null, ESPERA);
    const restricoes = await pagina.evaluate(() => document.querySelector("video").srcObject.getVideoTracks()[0].getSettings().facingMode ?? null);
    assert.ok(restricoes === null || restricoes === "user");
    const [largura, altura] = await pagina.evaluate(() => [document.querySelector("video").videoWidth, document.querySelector("video").videoHeight]);
    await dialogo.getByRole("button", { name: "Tirar selfie" }).click();
    await dialogo.getByRole("button", { name: "Verificar" }).click();
    await dialogo.getByText("A selfie não confere com a CNH.").waitFor(ESPERA);
    // The camera stopped when the picture was sent.
    assert.equal(await pagina.locator("video").count(), 0);
    await dialogo.getByRole("button", { name: "Verificar" }).click();
    await dialogo.waitFor({ state: "detached", ...ESPERA });
    await pagina.getByRole("heading", { name: "Idade verificada · faixa 18+" }).waitFor(ESPERA);

    const envios = corpos("POST", "/me/age/document");
    assert.equal(envios.length, 2);
    const envio = envios[0];
    assert.deepEqual(Object.keys(envio).sort(), ["consentimento_biometrico", "cpf", "nascimento", "selfie"]);
    assert.equal(envio.cpf, "529.982.247-25");
    assert.equal(envio.nascimento, "1990-04-12");
    assert.equal(envio.consentimento_biometrico, true);
    assert.doesNotMatch(envio.selfie, /^data:/);
    const lado = Math.min(largura, altura, 960);
    assert.deepEqual(tamanhoDoJpeg(Buffer.from(envio.selfie, "base64")), { largura: lado, altura: lado });
    assert.ok(recebidos("GET", "/me/age").length >= 2);
  });

  it("a camera refused says so and stays on the form", async () => {
    const pagina = await abrir("/configuracoes?secao=idade", [responder("GET", "/me/age", NAO_VERIFICADA)], LARGA, () => {
      navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException("negado", "NotAllowedError"));
    });
    await pagina.getByRole("button", { name: "Verificar com CPF e selfie" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Verificar com CPF e selfie" });
    await dialogo.getByLabel("CPF").fill("529.982.247-25");
    await dialogo.getByLabel("Data de nascimento").fill("1990-04-12");
    await dialogo.getByRole("checkbox").check();
    await dialogo.getByRole("button", { name: "Continuar para a selfie" }).click();
    await dialogo.getByText("Preciso da câmera para a selfie. Libere nas permissões do site.").waitFor(ESPERA);
    assert.equal(recebidos("POST", "/me/age/document").length, 0);
  });
});
