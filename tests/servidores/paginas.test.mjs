// The servers' dialogs, links and context menu in headless Chromium, built
// from the web interface's sources into a small bench, against the stand-in
// REST API. Run: node --test tests/servidores/paginas.test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { OUT } from "../apoio/paginas.mjs";
import { esperarAte, suiteDaBanca } from "./banca.mjs";

const ESPERA = { timeout: 20_000 };
const suite = suiteDaBanca();
const { recebidos, corpos } = suite;

const LARGA = { width: 1200, height: 800 };
const ESTREITA = { width: 700, height: 800 };

async function abrir(peca, regras = [], { viewport = LARGA, busca = "", toque = false } = {}) {
  suite.api.roteiro(regras);
  const ctx = await suite.contexto({ viewport, hasTouch: toque, permissions: ["clipboard-read", "clipboard-write"] });
  await ctx.addInitScript(() => {
    window.__abertos = [];
    window.open = (...args) => {
      window.__abertos.push(args);
      return null;
    };
  });
  const pagina = await ctx.newPage();
  await pagina.goto(`${suite.banca.origem}/?peca=${peca}${busca}`);
  return pagina;
}

const rotas = (pagina) => pagina.evaluate(() => window.__rotas);
const escolhas = (pagina) => pagina.evaluate(() => window.__escolhas);

describe("invite dialog", () => {
  const CONVITES = "/guilds/100/invites";
  const expira = new Date(Date.now() + 7 * 24 * 3600e3).toISOString();

  it("creates an invite on opening, again on each change, and builds the link on the API's origin", async () => {
    const pagina = await abrir("convite", [
      { metodo: "POST", caminho: CONVITES, status: 200, corpo: { codigo: "a b/c", expira_em: expira } },
    ]);
    const dialogo = pagina.getByRole("dialog", { name: "Convidar para Brejo" });
    const link = dialogo.getByLabel("Link de convite");
    await link.waitFor(ESPERA);
    assert.equal(await link.inputValue(), "https://pirela.com.br/convite?codigo=a%20b%2Fc");
    assert.match(await dialogo.textContent(), /Vale até \d\d\/\d\d\/\d{4} \d\d:\d\d\./);

    await dialogo.getByRole("combobox", { name: "Quantas pessoas" }).click();
    await pagina.getByRole("option", { name: "5 pessoas", exact: true }).click();
    await dialogo.getByText(/Vale até .+, para 5 pessoas\./).waitFor(ESPERA);
    await dialogo.getByRole("combobox", { name: "Vale por" }).click();
    await pagina.getByRole("option", { name: "1 hora" }).click();
    await esperarAte(() => recebidos("POST", CONVITES).length === 3);
    await dialogo.getByRole("button", { name: "Gerar outro" }).click();
    await esperarAte(() => recebidos("POST", CONVITES).length === 4);
    assert.deepEqual(corpos("POST", CONVITES), [
      { horas: 168 }, { horas: 168, max_usos: 5 }, { horas: 1, max_usos: 5 }, { horas: 1, max_usos: 5 },
    ]);

    await link.waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Copiar link" }).click();
    await pagina.getByText("Link de convite copiado.").waitFor(ESPERA);
  });

  it("after a failure it waits: a change or opening it again tries once more", async () => {
    const pagina = await abrir("convite", [
      { metodo: "POST", caminho: CONVITES, status: 500, corpo: { code: "INTERNAL", trace_id: "tr-42" }, vezes: 2 },
      { metodo: "POST", caminho: CONVITES, status: 200, corpo: { codigo: "xyz", expira_em: expira } },
    ]);
    const dialogo = pagina.getByRole("dialog", { name: "Convidar para Brejo" });
    await dialogo.getByText("Não consegui criar o convite agora. Código para o suporte: tr-42").waitFor(ESPERA);
    await new Promise((ok) => setTimeout(ok, 800));
    assert.equal(recebidos("POST", CONVITES).length, 1);

    await dialogo.getByRole("combobox", { name: "Vale por" }).click();
    await pagina.getByRole("option", { name: "30 dias" }).click();
    await esperarAte(() => recebidos("POST", CONVITES).length === 2);
    await dialogo.getByRole("button", { name: "Fechar" }).click();
    await pagina.getByRole("button", { name: "Convidar" }).click();
    await pagina.getByRole("dialog").getByLabel("Link de convite").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", CONVITES), [{ horas: 168 }, { horas: 720 }, { horas: 720 }]);
  });
});

describe("own nickname", () => {
  const MEMBROS = "/guilds/100/members";
  const eu = { conta: "1", username: "sapo", nome_de_exibicao: "Sapo Cururu", apelido: "Cururu", avatar: null, papeis: [] };

  it("opens with the current nickname; an empty field sends null and says it was saved", async () => {
    const pagina = await abrir("apelido", [
      { metodo: "GET", caminho: MEMBROS, status: 200, corpo: [eu] },
      { metodo: "PATCH", caminho: "/guilds/100/members/@me", status: 204 },
    ]);
    const campo = pagina.getByRole("dialog", { name: "Mudar apelido" }).getByLabel("Apelido");
    await campo.waitFor(ESPERA);
    assert.equal(await campo.inputValue(), "Cururu");
    assert.equal(recebidos("GET", MEMBROS)[0].url, "/api/v1/guilds/100/members?limite=100");
    await campo.fill("   ");
    await pagina.getByRole("button", { name: "Salvar" }).click();
    await pagina.getByText("Apelido salvo.").waitFor(ESPERA);
    assert.deepEqual(corpos("PATCH", "/guilds/100/members/@me"), [{ apelido: null }]);
    await pagina.getByRole("dialog").waitFor({ state: "detached", ...ESPERA });
  });

  it("a refusal is worded under the field and the text is trimmed", async () => {
    const pagina = await abrir("apelido", [
      { metodo: "GET", caminho: MEMBROS, status: 200, corpo: [eu] },
      { metodo: "PATCH", caminho: "/guilds/100/members/@me", status: 400, corpo: { code: "INVALID_PAYLOAD", message: "apelido em uso" } },
    ]);
    const campo = pagina.getByRole("dialog").getByLabel("Apelido");
    await campo.waitFor(ESPERA);
    await campo.fill("  Girino ");
    await pagina.getByRole("button", { name: "Salvar" }).click();
    await pagina.getByRole("dialog").getByRole("alert").filter({ hasText: "Apelido em uso." }).waitFor(ESPERA);
    assert.deepEqual(corpos("PATCH", "/guilds/100/members/@me"), [{ apelido: "Girino" }]);
  });
});

describe("create server", () => {
  it("an approved educational account may ask for a school server; the new id goes to the caller", async () => {
    const pagina = await abrir("criar", [
      { metodo: "GET", caminho: "/users/@me/educational", status: 200, corpo: { situacao: "aprovado" } },
      { metodo: "POST", caminho: "/guilds", status: 400, corpo: { code: "INVALID_PAYLOAD", message: "nome reservado" }, vezes: 1 },
      { metodo: "POST", caminho: "/guilds", status: 201, corpo: { id: "9007199254740993" } },
    ]);
    const dialogo = pagina.getByRole("dialog", { name: "Criar servidor" });
    await dialogo.getByLabel("Nome do servidor").fill("Escola do Brejo");
    const escolar = dialogo.getByLabel("Servidor da instituição — com turmas, alunos protegidos e a aula em que só quem ensina transmite.");
    await escolar.check(ESPERA);
    await dialogo.getByRole("button", { name: "Criar servidor" }).click();
    await dialogo.getByRole("alert").filter({ hasText: "Nome reservado." }).waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Criar servidor" }).click();
    await dialogo.waitFor({ state: "detached", ...ESPERA });
    assert.deepEqual(await rotas(pagina), ["criado 9007199254740993"]);
    assert.deepEqual(corpos("POST", "/guilds"), [{ nome: "Escola do Brejo", escolar: true }, { nome: "Escola do Brejo", escolar: true }]);
  });

  it("without an approved request there is no school choice", async () => {
    const pagina = await abrir("criar", [
      { metodo: "GET", caminho: "/users/@me/educational", status: 200, corpo: { situacao: "pendente" } },
      { metodo: "POST", caminho: "/guilds", status: 201, corpo: { id: "5" } },
    ]);
    const dialogo = pagina.getByRole("dialog", { name: "Criar servidor" });
    await dialogo.getByLabel("Nome do servidor").fill("Brejo");
    await esperarAte(() => recebidos("GET", "/users/@me/educational").length === 1);
    assert.equal(await dialogo.getByRole("checkbox").count(), 0);
    await dialogo.getByRole("button", { name: "Criar servidor" }).click();
    await dialogo.waitFor({ state: "detached", ...ESPERA });
    assert.deepEqual(corpos("POST", "/guilds"), [{ nome: "Brejo" }]);
  });
});

describe("permission explanation", () => {
  it("says what the member can and which step decided it, on the server and in a voice channel", async () => {
    const passos = [
      { origem: "everyone", concedeu: "3", negou: "0" },
      { origem: "papel", papel: "5", concedeu: "1024", negou: "0" },
      { origem: "sobreposicao_de_membro", concedeu: "0", negou: "2" },
    ];
    const pagina = await abrir("permissoes", [
      { metodo: "GET", caminho: "/guilds/100/roles", status: 200, corpo: [{ id: "5", nome: "Monitores", cor: 0, posicao: 2, permissoes: "1024" }] },
      { metodo: "GET", caminho: "/guilds/100/members/7/permissions", status: 200, corpo: { efetiva: "1025", passos } },
    ]);
    const dialogo = pagina.getByRole("dialog", { name: "Permissões de Bia" });
    const linha = (rotulo) => dialogo.getByRole("listitem").filter({ has: pagina.getByText(rotulo, { exact: true }) });
    await linha("Expulsar").waitFor(ESPERA);
    assert.equal(await linha("Expulsar").textContent(), "ExpulsarPodePelo cargo Monitores");
    assert.equal(await linha("Enviar mensagens").textContent(), "Enviar mensagensNãoNegado só para esta pessoa neste canal");
    assert.equal(await linha("Banir").textContent(), "BanirNãoNinguém concedeu");
    await dialogo.getByRole("combobox", { name: "Onde" }).click();
    assert.deepEqual(await pagina.getByRole("option").allTextContents(), ["No servidor (sem canal)", "#geral", "voz: Sala"]);
    await pagina.getByRole("option", { name: "voz: Sala" }).click();
    await linha("Conectar").waitFor(ESPERA);
    assert.equal(await linha("Enviar mensagens").count(), 0);
    assert.deepEqual(recebidos("GET", "/guilds/100/members/7/permissions").map((r) => r.url),
      ["/api/v1/guilds/100/members/7/permissions", "/api/v1/guilds/100/members/7/permissions?canal=2"]);
  });
});

describe("roles on a member", () => {
  const PAPEIS = [
    { id: "1", nome: "@everyone", cor: null, posicao: 0, permissoes: "3" },
    { id: "6", nome: "Alunos", cor: 0x3366ff, posicao: 1, permissoes: "0" },
    { id: "5", nome: "Monitores", cor: 0, posicao: 2, permissoes: "0" },
  ];
  const regras = (efetiva) => [
    { metodo: "GET", caminho: "/guilds/100/members/1/permissions", status: 200, corpo: { efetiva, passos: [] } },
    { metodo: "GET", caminho: "/guilds/100/roles", status: 200, corpo: PAPEIS },
    { metodo: "GET", caminho: "/guilds/100/members", status: 200, corpo: [{ conta: "7", username: "bia", nome_de_exibicao: "Bia", apelido: null, avatar: null, papeis: ["6"] }] },
  ];

  it("a role manager gets every role but @everyone, highest first, the member's checked; a refusal is a toast", async () => {
    const pagina = await abrir("cargos", [
      ...regras("512"),
      { metodo: "PUT", caminho: "/guilds/100/members/7/roles/5", status: 403, corpo: { code: "MISSING_PERMISSIONS" } },
    ]);
    await esperarAte(() => recebidos("GET", "/guilds/100/members").length === 1 && recebidos("GET", "/guilds/100/roles").length === 1);
    await new Promise((ok) => setTimeout(ok, 300));
    await pagina.getByRole("button", { name: "Bia" }).click({ button: "right" });
    await pagina.getByRole("menuitem", { name: "Cargos" }).click();
    const sub = pagina.getByRole("menu", { name: "Cargos" });
    await sub.waitFor(ESPERA);
    assert.deepEqual(await sub.getByRole("menuitemcheckbox").allTextContents(), ["Monitores", "Alunos"]);
    assert.equal(await sub.getByRole("menuitemcheckbox", { name: "Alunos" }).getAttribute("aria-checked"), "true");
    await sub.getByRole("menuitem", { name: "Gerenciar cargos e permissões…" }).waitFor(ESPERA);
    await sub.getByRole("menuitemcheckbox", { name: "Monitores" }).click();
    await pagina.getByText("Você não tem permissão para dar o cargo neste servidor.").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", "/guilds/100/members/7/roles/5"), [{}]);
  });

  it("without the permission there is no roles submenu", async () => {
    const pagina = await abrir("cargos", regras("4611686018427387904"));
    await esperarAte(() => recebidos("GET", "/guilds/100/members/1/permissions").length === 1);
    await new Promise((ok) => setTimeout(ok, 500));
    await pagina.getByRole("button", { name: "Bia" }).click({ button: "right" });
    await pagina.getByRole("menuitem", { name: "Ver perfil" }).waitFor(ESPERA);
    assert.equal(await pagina.getByRole("menuitem", { name: "Cargos" }).count(), 0);
  });
});

describe("leaving a server", () => {
  it("a failure replaces the text; success goes to /canais", async () => {
    const pagina = await abrir("sair", [
      { metodo: "DELETE", caminho: "/guilds/100/members/@me", status: 403, corpo: { code: "MISSING_PERMISSIONS" }, vezes: 1 },
      { metodo: "DELETE", caminho: "/guilds/100/members/@me", status: 204 },
    ]);
    const dialogo = pagina.getByRole("alertdialog", { name: "Sair de Brejo?" });
    await dialogo.getByText("Você deixa de ver os canais e as mensagens novas. Para voltar, precisa de um convite.").waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Sair do servidor" }).click();
    await dialogo.getByText("Você não tem permissão para sair do servidor neste servidor.").waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Sair do servidor" }).click();
    await dialogo.waitFor({ state: "detached", ...ESPERA });
    assert.deepEqual(await rotas(pagina), ["replace /canais"]);
    assert.equal(recebidos("DELETE", "/guilds/100/members/@me").length, 2);
  });
});

describe("links in a message", () => {
  it("an outside host asks first, and opens in a new tab without opener and referrer", async () => {
    const pagina = await abrir("link");
    const link = pagina.getByRole("link", { name: "o edital" });
    await link.waitFor(ESPERA);
    assert.equal(await link.getAttribute("title"), "escola.exemplo.br");
    await link.click();
    const dialogo = pagina.getByRole("dialog", { name: "Você está saindo do Pirela" });
    await dialogo.getByText("https://escola.exemplo.br/edital?x=1").waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Voltar" }).click();
    await dialogo.waitFor({ state: "detached", ...ESPERA });
    await link.click();
    await pagina.getByRole("button", { name: "Abrir escola.exemplo.br" }).click();
    assert.deepEqual(await pagina.evaluate(() => window.__abertos), [["https://escola.exemplo.br/edital?x=1", "_blank", "noopener,noreferrer"]]);
    assert.equal(pagina.url().startsWith(suite.banca.origem), true);
  });

  it("a trusted host opens at once", async () => {
    const pagina = await abrir("link", [], { busca: "&confiaveis=ajuda.exemplo.com" });
    await pagina.getByRole("link", { name: "a ajuda" }).click();
    assert.deepEqual(await pagina.evaluate(() => window.__abertos), [["https://ajuda.exemplo.com/artigo", "_blank", "noopener,noreferrer"]]);
    assert.equal(await pagina.getByRole("dialog").count(), 0);
  });
});

describe("context menu, wide", () => {
  it("a right click near the right edge keeps its 224 px 8 px inside; an action runs and closes it", async () => {
    const pagina = await abrir("menu");
    const alvo = pagina.getByRole("button", { name: "Brejo" });
    await alvo.waitFor(ESPERA);
    await pagina.evaluate(() => {
      const b = document.querySelector(".alvo");
      b.style.position = "fixed";
      b.style.right = "0px";
      b.style.top = "300px";
    });
    await pagina.mouse.click(1195, 320, { button: "right" });
    const menu = pagina.getByRole("menu", { name: "Menu do servidor" });
    await menu.waitFor(ESPERA);
    const caixa = await menu.boundingBox();
    assert.equal(Math.round(caixa.x + caixa.width), 1200 - 8);
    assert.equal(Math.round(caixa.width), 224);
    const indisponivel = menu.getByRole("menuitem", { name: /Criar categoria/ });
    assert.equal(await indisponivel.getAttribute("aria-disabled"), "true");
    assert.match(await indisponivel.textContent(), /Indisponível: Só quem gerencia canais/);
    await menu.getByRole("menuitem", { name: "Marcar como lido" }).click();
    await menu.waitFor({ state: "detached", ...ESPERA });
    assert.deepEqual(await escolhas(pagina), ["lido"]);
  });

  it("by keyboard: Shift+F10 opens, arrows wrap over the actionable items, a submenu opens and goes back", async () => {
    const pagina = await abrir("menu");
    const alvo = pagina.getByRole("button", { name: "Brejo" });
    await alvo.focus();
    await pagina.keyboard.press("Shift+F10");
    const menu = pagina.getByRole("menu", { name: "Menu do servidor" });
    await menu.waitFor(ESPERA);
    const focado = () => pagina.evaluate(() => document.activeElement?.textContent?.trim());
    // The menu moves the focus a moment after the key: wait for it to leave where it was.
    const mover = async (tecla) => {
      const antes = await focado();
      await pagina.keyboard.press(tecla);
      await pagina.waitForFunction((a) => document.activeElement?.textContent?.trim() !== a, antes, ESPERA);
      return focado();
    };
    assert.equal(await mover("ArrowUp"), "Sair do servidor");
    assert.equal(await mover("ArrowDown"), "Marcar como lido");
    await mover("ArrowDown");
    assert.equal(await mover("ArrowDown"), "Notificações");
    await pagina.keyboard.press("ArrowRight");
    const sub = pagina.getByRole("menu", { name: "Notificações" });
    await sub.waitFor(ESPERA);
    assert.equal(await sub.getByRole("menuitemcheckbox", { name: "Só menções" }).getAttribute("aria-checked"), "true");
    await pagina.keyboard.press("Escape");
    await sub.waitFor({ state: "detached", ...ESPERA });
    assert.equal(await menu.isVisible(), true);
    await pagina.keyboard.press("Enter");
    await sub.waitFor(ESPERA);
    await sub.locator(":focus").waitFor(ESPERA);
    await mover("ArrowDown");
    await mover("ArrowDown");
    await pagina.keyboard.press("Enter");
    await menu.waitFor({ state: "detached", ...ESPERA });
    assert.deepEqual(await escolhas(pagina), ["nada"]);
    assert.equal(await focado(), "Brejo");
  });

  it("closes on a scroll of the page and on a resize", async () => {
    const pagina = await abrir("menu");
    const alvo = pagina.getByRole("button", { name: "Brejo" });
    const menu = pagina.getByRole("menu");
    await alvo.click({ button: "right" });
    await menu.waitFor(ESPERA);
    await pagina.evaluate(() => window.dispatchEvent(new Event("scroll")));
    await menu.waitFor({ state: "detached", ...ESPERA });
    await alvo.click({ button: "right" });
    await menu.waitFor(ESPERA);
    await pagina.setViewportSize({ width: 1100, height: 800 });
    await menu.waitFor({ state: "detached", ...ESPERA });
  });
});

async function pressionar(pagina, deslocamento, ms) {
  await pagina.evaluate(async ([d, espera]) => {
    const b = document.querySelector(".alvo");
    const r = b.getBoundingClientRect();
    const x = r.left + 20;
    const y = r.top + 20;
    const ev = (tipo, dx) => b.dispatchEvent(new PointerEvent(tipo, { bubbles: true, pointerType: "touch", clientX: x + dx, clientY: y, pointerId: 5 }));
    ev("pointerdown", 0);
    if (d) ev("pointermove", d);
    await new Promise((ok) => setTimeout(ok, espera));
    ev("pointerup", d);
    b.dispatchEvent(new MouseEvent("click", { bubbles: true, clientX: x, clientY: y }));
  }, [deslocamento, ms]);
}

describe("context menu, long press", () => {
  for (const [nome, viewport, papel] of [["wide", LARGA, "menu"], ["narrow", ESTREITA, "dialog"]]) {
    it(`${nome}: 480 ms held opens it and swallows the click; moving 11 px does not`, async () => {
      const pagina = await abrir("menu", [], { viewport, toque: true });
      await pagina.getByRole("button", { name: "Brejo" }).waitFor(ESPERA);
      await pressionar(pagina, 11, 600);
      await new Promise((ok) => setTimeout(ok, 200));
      assert.equal(await pagina.getByRole(papel, { name: "Menu do servidor" }).count(), 0);
      await pressionar(pagina, 9, 600);
      await pagina.getByRole(papel, { name: "Menu do servidor" }).waitFor(ESPERA);
      assert.deepEqual(await escolhas(pagina), []);
    });
  }
});

describe("context menu, narrow", () => {
  it("is a bottom sheet; a submenu opens a second sheet with Voltar", async () => {
    const pagina = await abrir("menu", [], { viewport: ESTREITA });
    await pagina.getByRole("button", { name: "Brejo" }).click({ button: "right" });
    const folha = pagina.getByRole("dialog", { name: "Menu do servidor" });
    await folha.waitFor(ESPERA);
    const caixa = await folha.boundingBox();
    assert.ok(Math.abs(caixa.height - 0.88 * 800) < 2, `height ${caixa.height}`);
    await folha.getByRole("menuitem", { name: "Notificações" }).click();
    const segunda = pagina.getByRole("dialog", { name: "Notificações" });
    await segunda.waitFor(ESPERA);
    assert.ok(Math.abs((await segunda.boundingBox()).height - 0.8 * 800) < 2);
    await segunda.getByRole("button", { name: "Voltar" }).click();
    await segunda.waitFor({ state: "detached", ...ESPERA });
    await folha.getByRole("menuitem", { name: "Notificações" }).click();
    await pagina.getByRole("dialog", { name: "Notificações" }).getByRole("menuitemcheckbox", { name: "Todas as mensagens" }).click();
    await folha.waitFor({ state: "detached", ...ESPERA });
    assert.deepEqual(await escolhas(pagina), ["tudo"]);
  });

  it("by keyboard: arrows wrap, Arrow Right opens the submenu, Escape goes back then closes", async () => {
    const pagina = await abrir("menu", [], { viewport: ESTREITA });
    await pagina.getByRole("button", { name: "Brejo" }).focus();
    await pagina.keyboard.press("ContextMenu");
    const folha = pagina.getByRole("dialog", { name: "Menu do servidor" });
    await folha.waitFor(ESPERA);
    const focado = () => pagina.evaluate(() => document.activeElement?.textContent?.trim());
    await esperarAte(async () => (await focado()) === "Marcar como lido");
    await pagina.keyboard.press("ArrowUp");
    assert.equal(await focado(), "Sair do servidor");
    await pagina.keyboard.press("ArrowDown");
    await pagina.keyboard.press("ArrowDown");
    await pagina.keyboard.press("ArrowDown");
    assert.equal(await focado(), "Notificações");
    await pagina.keyboard.press("ArrowRight");
    const segunda = pagina.getByRole("dialog", { name: "Notificações" });
    await segunda.waitFor(ESPERA);
    await pagina.keyboard.press("Escape");
    await segunda.waitFor({ state: "detached", ...ESPERA });
    assert.equal(await folha.isVisible(), true);
    await pagina.keyboard.press("Escape");
    await folha.waitFor({ state: "detached", ...ESPERA });
  });
});

describe("pages of the export", () => {
  // A style element in a page's HTML gets a nonce, which takes 'unsafe-inline'
  // away from the libraries' runtime styles; only the not-found pages have one.
  it("hold no style element but the not-found pages", () => {
    const paginas = [];
    const andar = (pasta) => {
      for (const e of fs.readdirSync(pasta, { withFileTypes: true })) {
        const p = path.join(pasta, e.name);
        if (e.isDirectory() && e.name !== "_next") andar(p);
        else if (e.name.endsWith(".html")) paginas.push(path.relative(OUT, p));
      }
    };
    andar(OUT);
    assert.ok(paginas.includes("canais.html"), "web/out is missing: build the web interface first");
    const comEstilo = paginas.filter((p) => /<style[\s>]/i.test(fs.readFileSync(path.join(OUT, p), "utf8")));
    assert.deepEqual(comEstilo.sort(), ["404.html", "_not-found.html"]);
  });
});
