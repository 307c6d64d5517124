// The server settings page in headless Chromium, built from the web
// interface's sources into the servers' bench, against the stand-in REST API
// and its server-settings state. Run: node --test tests/servidores/configuracoes.test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import { describe, it } from "node:test";
import { CANAIS_DO_BREJO } from "../apoio/api-de-teste.mjs";
import { esperarAte, suiteDaBanca } from "./banca.mjs";

const ESPERA = { timeout: 20_000 };
const suite = suiteDaBanca();
const { recebidos, corpos } = suite;

const P = { MODERAR: 16384, EXPULSAR: 1024, BANIR: 2048, CARGOS: 512, SERVIDOR: 4096 };

const membro = (conta, nome, extra = {}) => ({
  conta, username: nome.toLowerCase(), nome_de_exibicao: nome, apelido: null, avatar: null, papeis: [], ...extra,
});

// Sapo (the signed-in account "1") holds Moderação (position 3); Girino holds Monitoria (1); Rã owns the server.
const MEMBROS = [
  membro("1", "Sapo", { papeis: ["102"] }),
  membro("2", "Rã", { dono: true }),
  membro("3", "Girino", { papeis: ["103"], entrou_em: "2026-05-10T00:00:00Z" }),
  membro("5", "Robozinho", { bot: true }),
];

function base({ efetiva = 3, dono = false } = {}) {
  return [
    { metodo: "GET", caminho: "/users/@me/guilds", status: 200, corpo: [{ id: "100", nome: "Brejo dos Sapos", icone: null, sou_dono: dono }] },
    { metodo: "GET", caminho: "/guilds/100/members/1/permissions", status: 200, corpo: { efetiva: String(efetiva), passos: [] } },
    { metodo: "GET", caminho: "/guilds/100/members", status: 200, corpo: MEMBROS },
    { metodo: "GET", caminho: "/guilds/100/channels", status: 200, corpo: CANAIS_DO_BREJO },
    { metodo: "GET", caminho: "/users/@me", status: 200, corpo: { conta: "1", username: "sapo", nome_de_exibicao: "Sapo", avatar: null } },
  ];
}

async function abrir(busca, regras, { viewport = { width: 1200, height: 800 } } = {}) {
  suite.api.roteiro(regras);
  const ctx = await suite.contexto({ viewport, acceptDownloads: true });
  const pagina = await ctx.newPage();
  await pagina.goto(`${suite.banca.origem}/?peca=servidor${busca}`);
  return pagina;
}

describe("page shell", () => {
  it("an unknown section shows the overview, highlighted; the navigation links every section of the server", async () => {
    const pagina = await abrir("&id=100&secao=nada", base());
    const nav = pagina.getByRole("navigation", { name: "Configurações do servidor" });
    await nav.getByText("Brejo dos Sapos").waitFor(ESPERA);
    assert.equal(await nav.getByText("BD", { exact: true }).count(), 1);
    assert.equal(await nav.getByRole("link", { name: "Voltar ao servidor" }).getAttribute("href"), "/canais?servidor=100");
    const links = nav.getByRole("link").filter({ hasNotText: "Voltar" });
    assert.deepEqual(await links.allTextContents(), [
      "Visão geral", "Membros", "Convites", "Banimentos", "Integrações", "Cargos e permissões", "AutoMod", "Registro de auditoria",
    ]);
    assert.equal(await nav.getByRole("link", { name: "AutoMod" }).getAttribute("href"), "/servidor?id=100&secao=automod");
    assert.equal(await nav.getByRole("link", { name: "Visão geral" }).getAttribute("aria-current"), "page");
    await pagina.getByRole("heading", { name: "Visão geral" }).waitFor(ESPERA);
    // Not the owner: no transfer.
    await pagina.getByText("Só quem gerencia o servidor muda o ícone.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("heading", { name: "Transferir a posse" }).count(), 0);
  });

  it("on a narrow screen an unknown section counts as none, so the navigation shows alone", async () => {
    const pagina = await abrir("&id=100&secao=nada", base(), { viewport: { width: 700, height: 800 } });
    await pagina.getByRole("navigation", { name: "Configurações do servidor" }).waitFor(ESPERA);
    assert.equal(await pagina.getByRole("heading", { name: "Visão geral" }).count(), 0);
  });

  it("without a server it says how to choose one", async () => {
    const pagina = await abrir("", base());
    await pagina.getByText("Escolha um servidor pelo menu do servidor.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("link", { name: "Voltar ao servidor" }).getAttribute("href"), "/canais");
  });
});

describe("overview", () => {
  it("renames with the trimmed name; the owner transfers only after typing the server's name", async () => {
    const pagina = await abrir("&id=100", [
      { metodo: "PATCH", caminho: "/guilds/100", status: 204 },
      { metodo: "PUT", caminho: "/guilds/100/owner", status: 204 },
      ...base({ dono: true }),
    ]);
    const nome = pagina.getByLabel("Nome do servidor");
    await esperarAte(async () => (await nome.inputValue()) === "Brejo dos Sapos");
    const salvar = pagina.getByRole("button", { name: "Salvar" });
    assert.equal(await salvar.getAttribute("title"), "O nome é o mesmo de agora.");
    await nome.fill(" B ");
    assert.equal(await salvar.getAttribute("title"), "O nome precisa de pelo menos 2 letras.");
    await nome.fill("  Brejo Novo ");
    await salvar.click();
    await pagina.getByText("Nome do servidor salvo.").waitFor(ESPERA);
    assert.deepEqual(corpos("PATCH", "/guilds/100"), [{ nome: "Brejo Novo" }]);

    await pagina.getByLabel("Buscar membro pelo começo do nome").fill("S");
    await pagina.getByRole("button", { name: /Rã/ }).waitFor(ESPERA);
    // The signed-in account is never offered.
    assert.equal(await pagina.locator(".servidor-bloco").getByRole("button", { name: /Sapo/ }).count(), 0);
    assert.match(recebidos("GET", "/guilds/100/members").at(-1).url, /limite=50&busca=S$/);
    await pagina.getByRole("button", { name: /Rã/ }).click();
    const confirmar = pagina.getByRole("alertdialog", { name: "Passar Brejo dos Sapos para Rã?" });
    await confirmar.waitFor(ESPERA);
    const transferir = confirmar.getByRole("button", { name: "Transferir" });
    assert.equal(await transferir.isDisabled(), true);
    await confirmar.getByRole("textbox").fill("Brejo dos Sapos ");
    await transferir.click();
    await pagina.getByText("Rã agora tem a posse do servidor.").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", "/guilds/100/owner"), [{ novo_dono: "2", confirmacao: "Brejo dos Sapos" }]);
  });
});

describe("server icon", () => {
  it("a library image is sent with the theme background; a photo over 2 MB is refused before sending, and so is a 413", async () => {
    const pagina = await abrir("&id=100", [
      { metodo: "PUT", caminho: "/guilds/100/icon", status: 204 },
      { metodo: "PUT", caminho: "/guilds/100/icon/foto", status: 413, corpo: { code: "PAYLOAD_TOO_LARGE" } },
      { metodo: "GET", caminho: "/users/@me", status: 200, corpo: { conta: "1", username: "sapo", pode_subir_foto: true } },
      ...base({ efetiva: P.SERVIDOR }),
    ]);
    await pagina.getByRole("button", { name: "Mudar ícone" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Ícone do servidor" });
    await dialogo.getByRole("list").getByRole("button").first().click();
    await pagina.getByText("Ícone salvo.").waitFor(ESPERA);
    const [corpo] = corpos("PUT", "/guilds/100/icon");
    assert.equal(corpo.fundo, "tema");
    assert.match(corpo.biblioteca, /^[a-z0-9-]+$/);

    await pagina.getByRole("button", { name: "Mudar ícone" }).click();
    const foto = pagina.getByRole("dialog", { name: "Ícone do servidor" }).getByLabel("Foto do ícone");
    await foto.setInputFiles({ name: "grande.png", mimeType: "image/png", buffer: Buffer.alloc(2_097_153) });
    await pagina.getByText("A foto pode ter até 2 MB.").waitFor(ESPERA);
    assert.equal(recebidos("PUT", "/guilds/100/icon/foto").length, 0);
    await foto.setInputFiles({ name: "cabe.png", mimeType: "image/png", buffer: Buffer.alloc(2_097_152) });
    await esperarAte(() => recebidos("PUT", "/guilds/100/icon/foto").length === 1);
    const enviada = recebidos("PUT", "/guilds/100/icon/foto")[0];
    assert.equal(Buffer.from(enviada.corpo_base64, "base64").length, 2_097_152);
    assert.equal(enviada.cabecalhos.find(([n]) => n.toLowerCase() === "content-type")[1], "application/octet-stream");
    await pagina.getByText("A foto pode ter até 2 MB.").waitFor(ESPERA);
  });
});

describe("invites", () => {
  it("reads who made each invite and its uses, and revokes one", async () => {
    const pagina = await abrir("&id=100&secao=convites", [
      { metodo: "GET", caminho: "/guilds/100/invites", status: 200, corpo: [
        { codigo: "abc", criado_por: null, usos: 2, max_usos: 5, expira_em: null },
        { codigo: "xyz", criado_por: "Rã", usos: 0, max_usos: null, expira_em: "2027-01-07T18:30:00Z" },
      ] },
      { metodo: "DELETE", caminho: "/invites/abc", status: 204 },
      ...base(),
    ]);
    await pagina.getByText("Alguém que saiu · 2 de 5 usos · não expira").waitFor(ESPERA);
    await pagina.getByText(/^Rã · 0 usos · até 07\/01\/2027 \d\d:30$/).waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Revogar" }).first().click();
    await pagina.getByRole("alertdialog", { name: "Revogar o convite?" }).getByRole("button", { name: "Revogar" }).click();
    await pagina.getByText("Convite revogado.").waitFor(ESPERA);
    assert.equal(recebidos("DELETE", "/invites/abc").length, 1);
  });
});

describe("roles", () => {
  const moderacao = (pagina) => pagina.getByRole("list", { name: "Cargos" }).getByRole("button", { name: /^Moderação/ });

  it("two quick permission toggles are sent one after the other and neither is lost", async () => {
    suite.api.servidor.atrasoDosCargos = 400;
    const pagina = await abrir("&id=100&secao=cargos", base({ efetiva: P.CARGOS }));
    await moderacao(pagina).click();
    const editor = pagina.getByRole("group", { name: "Cargo Moderação" });
    await editor.getByRole("switch", { name: "Gerenciar cargos" }).click();
    await editor.getByRole("switch", { name: "Expulsar" }).click();
    assert.equal(await editor.getByRole("switch", { name: "Gerenciar cargos" }).getAttribute("aria-checked"), "true");
    await esperarAte(() => recebidos("PATCH", "/guilds/100/roles/102").length === 2);
    const [primeiro, segundo] = recebidos("PATCH", "/guilds/100/roles/102");
    assert.deepEqual([JSON.parse(primeiro.corpo), JSON.parse(segundo.corpo)], [{ permissoes: "768" }, { permissoes: "1792" }]);
    assert.ok(segundo.em_ms - primeiro.em_ms >= 350, "the second waits for the first's answer");
    // Settled and read again: both stay on.
    await esperarAte(() => recebidos("GET", "/guilds/100/roles").some((r) => r.em_ms > segundo.em_ms + 350));
    assert.equal(suite.api.servidor.papeis.find((p) => p.id === "102").permissoes, "1792");
    for (const nome of ["Gerenciar cargos", "Expulsar", "Gerenciar canais"]) {
      assert.equal(await editor.getByRole("switch", { name: nome }).getAttribute("aria-checked"), "true", nome);
    }
    // The member counts of the loaded members.
    assert.deepEqual(await pagina.getByRole("list", { name: "Cargos" }).getByRole("button").allTextContents(),
      ["Moderação1", "Monitoria1", "@everyone4"]);
  });

  it("a move whose second half fails puts the first back", async () => {
    const pagina = await abrir("&id=100&secao=cargos", [
      { metodo: "PATCH", caminho: "/guilds/100/roles/102", status: 500, corpo: { code: "INTERNAL" }, vezes: 1 },
      ...base({ efetiva: P.CARGOS }),
    ]);
    await pagina.getByRole("list", { name: "Cargos" }).getByRole("button", { name: /^Monitoria/ }).click();
    const editor = pagina.getByRole("group", { name: "Cargo Monitoria" });
    assert.equal(await editor.getByRole("button", { name: "Descer" }).getAttribute("title"), "Já é o mais baixo.");
    await editor.getByRole("button", { name: "Subir" }).click();
    await pagina.getByText("Não consegui mudar este cargo agora. Tente de novo em instantes.").waitFor(ESPERA);
    await esperarAte(() => recebidos("PATCH", "/guilds/100/roles/103").length === 2);
    assert.deepEqual(corpos("PATCH", "/guilds/100/roles/103"), [{ posicao: 3 }, { posicao: 1 }]);
    assert.deepEqual(corpos("PATCH", "/guilds/100/roles/102"), [{ posicao: 1 }]);
    assert.deepEqual(suite.api.servidor.papeis.map((p) => p.posicao), [0, 3, 1]);
  });
});

describe("moderation from the member menu", () => {
  const MODERADOR = 3 | P.MODERAR | P.EXPULSAR | P.BANIR;

  it("times out and bans a member below; the owner and a member above are out of reach", async () => {
    const pagina = await abrir("&id=100&secao=membros", [
      { metodo: "POST", caminho: "/guilds/100/members/3/timeout", status: 204 },
      { metodo: "PUT", caminho: "/guilds/100/bans/3", status: 204 },
      ...base({ efetiva: MODERADOR }),
    ]);
    await pagina.getByText("4 membros. Clique em alguém para ver o perfil, mudar cargos, expulsar ou banir.").waitFor(ESPERA);
    await esperarAte(() => recebidos("GET", "/guilds/100/members/1/permissions").length > 0);
    await new Promise((ok) => setTimeout(ok, 300));

    await pagina.getByRole("button", { name: /Girino/ }).click();
    await pagina.getByRole("menuitem", { name: "Castigo (silenciar no texto)" }).click();
    await pagina.getByRole("menu", { name: "Castigo (silenciar no texto)" }).getByRole("menuitem", { name: "1 hora" }).click();
    const castigo = pagina.getByRole("dialog", { name: "Castigo de 1 hora para Girino?" });
    await castigo.getByLabel("Motivo (vai para o registro de auditoria)").fill("  flood  ");
    await castigo.getByRole("button", { name: "Aplicar castigo" }).click();
    await pagina.getByText("Castigo aplicado a Girino.").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", "/guilds/100/members/3/timeout"), [{ segundos: 3600, motivo: "flood" }]);

    await pagina.getByRole("button", { name: /Girino/ }).click();
    await pagina.getByRole("menuitem", { name: "Banir Girino" }).click();
    const ban = pagina.getByRole("dialog", { name: "Banir Girino?" });
    await ban.getByRole("checkbox").check();
    await ban.getByRole("button", { name: "Banir" }).click();
    await pagina.getByText("Girino foi banido(a).").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", "/guilds/100/bans/3"), [{ motivo: null, apagar_ultimas_24h: true }]);

    await pagina.getByRole("button", { name: /Rã/ }).click();
    const barrado = pagina.getByRole("menuitem", { name: /^Moderação/ });
    await barrado.waitFor(ESPERA);
    assert.equal(await barrado.getAttribute("aria-disabled"), "true");
    assert.equal(await pagina.getByRole("menuitem", { name: "Banir Rã" }).count(), 0);
    await pagina.getByRole("menuitem", { name: "Denunciar Rã" }).waitFor(ESPERA);
  });

  it("reports a member with the category chosen", async () => {
    const pagina = await abrir("&id=100&secao=membros", [
      { metodo: "POST", caminho: "/reports", status: 200, corpo: { caso: "c1" } },
      ...base(),
    ]);
    await pagina.getByRole("button", { name: /Girino/ }).click();
    await pagina.getByRole("menuitem", { name: "Denunciar Girino" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Denunciar Girino" });
    const enviar = dialogo.getByRole("button", { name: "Enviar denúncia" });
    assert.equal(await enviar.getAttribute("title"), "Escolha um motivo.");
    await dialogo.getByRole("radio", { name: /Risco a criança ou adolescente/ }).check();
    await enviar.click();
    await pagina.getByText("Denúncia enviada com prioridade máxima. Uma pessoa da equipe de segurança vai revisar agora.").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", "/reports"), [{ alvo_tipo: "conta", alvo_id: "3", categoria: "aliciamento" }]);
  });
});

describe("bans", () => {
  it("lists the bans and lifts one", async () => {
    const pagina = await abrir("&id=100&secao=banimentos", [
      { metodo: "GET", caminho: "/guilds/100/bans", status: 200, corpo: [
        { conta: "8", nome: "Cobra", username: "cobra", motivo: null, banido_por: null, em: "2026-06-01T12:00:00Z" },
      ], vezes: 1 },
      { metodo: "GET", caminho: "/guilds/100/bans", status: 200, corpo: [] },
      { metodo: "DELETE", caminho: "/guilds/100/bans/8", status: 204 },
      ...base(),
    ]);
    await pagina.getByText(/^Sem motivo registrado · alguém que saiu · 01\/06\/2026 \d\d:\d\d$/).waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Desfazer banimento" }).click();
    await pagina.getByRole("alertdialog", { name: "Desfazer o banimento de Cobra?" }).getByRole("button", { name: "Desfazer" }).click();
    await pagina.getByText("Banimento desfeito. A pessoa pode voltar com um convite.").waitFor(ESPERA);
    await pagina.getByText("Ninguém banido.").waitFor(ESPERA);
  });

  it("a refused read shows the no-access block", async () => {
    const pagina = await abrir("&id=100&secao=banimentos", [
      { metodo: "GET", caminho: "/guilds/100/bans", status: 403, corpo: { code: "FORBIDDEN" } },
      ...base(),
    ]);
    await pagina.getByText("Você não tem acesso a esta configuração.").waitFor(ESPERA);
    assert.equal(recebidos("GET", "/guilds/100/bans").length, 1);
  });
});

describe("audit log", () => {
  const pagina50 = Array.from({ length: 50 }, (_, i) => ({
    id: String(1000 - i), acao: "invite.revoked", ator: "3", alvo: null, detalhe: {}, motivo: null, em: "2026-06-01T12:00:00Z",
  }));

  it("pages by the last id and exports the CSV with its cells defused", async () => {
    const pagina = await abrir("&id=100&secao=registro", [
      { metodo: "GET", caminho: "/guilds/100/audit-log", status: 200, corpo: pagina50, vezes: 1 },
      { metodo: "GET", caminho: "/guilds/100/audit-log", status: 200, corpo: [
        { id: "7", acao: "member.banned", ator: null, alvo: "3", detalhe: {}, motivo: "=1+1", em: "2026-05-01T09:30:00Z" },
      ] },
      { metodo: "GET", caminho: "/guilds/100/audit-log/export", status: 200, corpo: [
        { id: "7", acao: "member.banned", ator: "2", alvo: "3", detalhe: {}, motivo: "=1+1 \"ok\"", em: "2026-05-01T09:30:00Z" },
      ] },
      ...base(),
    ]);
    await pagina.getByText("Girino revogou um convite").first().waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Carregar mais" }).click();
    await pagina.getByText("Sistema baniu Girino — “=1+1”").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Carregar mais" }).count(), 0);
    assert.deepEqual(recebidos("GET", "/guilds/100/audit-log").map((r) => r.url.split("?")[1] ?? ""), ["", "antes=951"]);

    const [baixado] = await Promise.all([pagina.waitForEvent("download"), pagina.getByRole("button", { name: "Exportar (CSV)" }).click()]);
    assert.equal(baixado.suggestedFilename(), "registro-de-auditoria.csv");
    const [cabecalho, linha, ...resto] = fs.readFileSync(await baixado.path(), "utf8").split("\r\n");
    assert.deepEqual(resto, []);
    assert.equal(cabecalho, "\uFEFF\"Quando\";\"Autor\";\"Ação\";\"Motivo\";\"Código\"");
    assert.match(linha, /^"01\/05\/2026 \d\d:30";"Rã";"baniu Girino";"'=1\+1 ""ok""";"member\.banned"$/);
    await pagina.getByText("Registro exportado.").waitFor(ESPERA);
  });
});

describe("AutoMod", () => {
  const CONFIGURACAO = {
    regras: [
      { regra: "risco_infantil", ligada: true, obrigatoria: true },
      { regra: "dados_pessoais", ligada: true },
      { regra: "links", ligada: false },
      { regra: "termos", ligada: true },
      { regra: "spam_de_mencoes", ligada: false },
      { regra: "rajada", ligada: false },
    ],
    termos: ["jacaré"],
  };

  it("checks the terms, tests a message with the client core, and saves what the form holds", async () => {
    const pagina = await abrir("&id=100&secao=automod", [
      { metodo: "GET", caminho: "/guilds/100/automod", status: 200, corpo: CONFIGURACAO },
      { metodo: "PUT", caminho: "/guilds/100/automod", status: 200, corpo: { ...CONFIGURACAO, termos: ["jacaré", "🐸🐸"] } },
      ...base({ efetiva: P.SERVIDOR }),
    ]);
    const salvar = pagina.getByRole("button", { name: "Salvar" });
    await salvar.waitFor(ESPERA);
    assert.equal(await salvar.getAttribute("title"), "Nada mudou desde a última vez que salvou.");
    const obrigatoria = pagina.getByRole("switch", { name: "Risco a crianças e adolescentes" });
    assert.equal(await obrigatoria.isDisabled(), true);
    assert.equal(await obrigatoria.getAttribute("aria-checked"), "true");

    const termos = pagina.getByLabel("Termos da moderação");
    await termos.fill("jacaré\nx");
    await pagina.getByText("Cada termo tem de 2 a 40 caracteres.", { exact: true }).waitFor(ESPERA);
    await termos.fill("jacaré\n\n🐸🐸\n");

    await pagina.getByLabel("Mensagem de teste").fill("olha o JACARÉ ali");
    const resultado = pagina.getByRole("status").filter({ has: pagina.locator(".automod-resultado__frase") });
    await resultado.waitFor(ESPERA);
    assert.match(await resultado.locator(".automod-resultado__frase").getAttribute("class"), /--recusa/);
    // Switching the terms rule off runs the test again with what the form holds.
    await pagina.getByRole("switch", { name: "Ofensas e discurso de ódio (PT-BR)" }).click();
    await esperarAte(async () => /--bem/.test(await pagina.locator(".automod-resultado__frase").getAttribute("class")));
    await pagina.getByRole("switch", { name: "Ofensas e discurso de ódio (PT-BR)" }).click();

    await salvar.click();
    await pagina.getByText("AutoMod salvo.").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", "/guilds/100/automod"), [{ ligadas: ["risco_infantil", "dados_pessoais", "termos"], termos: ["jacaré", "🐸🐸"] }]);
  });

  it("a missing permission shows the no-access block", async () => {
    const pagina = await abrir("&id=100&secao=automod", [
      { metodo: "GET", caminho: "/guilds/100/automod", status: 403, corpo: { code: "MISSING_PERMISSIONS" } },
      ...base(),
    ]);
    await pagina.getByText("Você não tem acesso a esta configuração.").waitFor(ESPERA);
  });
});

describe("integrations", () => {
  it("installs an app with the optional scopes ticked, then narrows and empties its channels", async () => {
    const pagina = await abrir("&id=100&secao=integracoes", base({ efetiva: P.SERVIDOR }));
    const catalogo = pagina.getByRole("list", { name: "Catálogo de apps" });
    await catalogo.getByText("Disponível").waitFor(ESPERA);
    assert.deepEqual(await catalogo.locator(".chip").allTextContents(), ["Disponível", "Bloqueado"]);
    const detalhe = pagina.getByRole("article", { name: "Dado" });
    assert.equal(await detalhe.getByRole("checkbox", { name: /Ler comandos/ }).isDisabled(), true);
    await detalhe.getByText("placar").waitFor(ESPERA);
    await detalhe.getByRole("checkbox", { name: /Ver quem está no servidor/ }).check();
    await detalhe.getByRole("button", { name: "Instalar" }).click();
    await pagina.getByText("Dado instalado.").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", "/guilds/100/apps/dado"), [{ opcionais: ["ver_membros"] }]);
    await catalogo.getByText("Instalado").waitFor(ESPERA);

    const canais = detalhe.getByRole("group", { name: "Ativo nos canais" });
    await canais.waitFor(ESPERA);
    assert.equal(await canais.getByRole("radio", { name: "Todos os canais" }).isChecked(), true);
    assert.equal(await canais.getByRole("checkbox", { name: "#geral" }).isChecked(), false);
    assert.deepEqual(await canais.locator("label").allInnerTexts(),
      ["Todos os canais", "#geral", "#duvidas", "Sala de estudo", "#mural"]);
    await canais.getByRole("checkbox", { name: "#geral" }).click();
    await pagina.getByText("Canais do app salvos.").first().waitFor(ESPERA);
    await esperarAte(async () => canais.getByRole("checkbox", { name: "#geral" }).isChecked());
    await canais.getByRole("checkbox", { name: "#geral" }).click();
    await pagina.getByText("O app não está ativo em nenhum canal: ninguém consegue usar os comandos dele.").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", "/guilds/100/apps/dado/channels"), [{ canais: ["10"] }, { canais: [] }]);

    await catalogo.getByRole("button", { name: /Espião/ }).click();
    const bloqueado = pagina.getByRole("article", { name: "Espião" });
    await bloqueado.getByText("Este app pede ler mensagens diretas e gravar chamadas. Isso é proibido no Pirela, por isso ele não pode ser instalado.").waitFor(ESPERA);
    assert.equal(await bloqueado.getByRole("button", { name: "Não permitido" }).isDisabled(), true);
    assert.equal(await bloqueado.getByRole("checkbox", { name: /Gravar chamadas/ }).isChecked(), false);
  });
});
