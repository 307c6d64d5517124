// The business console of the static export in headless Chromium, against
// the stand-in REST API. Run: node --test tests/business/paginas.test.mjs (needs web/out).
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, afterEach, before, beforeEach, describe, it } from "node:test";
import { criarApiDeTeste, EMPRESA, perfilDaEmpresa, permissoesDoCargo, regrasDoConsole } from "../apoio/api-de-teste.mjs";
import { iniciarServidor } from "../web/servidor.mjs";
import { certificados, encaminharApi, OUT, WEB } from "../apoio/paginas.mjs";

const require = createRequire(path.join(WEB, "package.json"));
const { chromium } = require("playwright-core");
const CHROMIUM = process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium";
const ESPERA = { timeout: 20_000 };

let navegador, paginas, api, pastaDaCa;

before(async () => {
  assert.ok(fs.existsSync(path.join(OUT, "business.html")), "web/out is missing: build the web interface first");
  pastaDaCa = certificados();
  api = await criarApiDeTeste({ certificados: pastaDaCa });
  paginas = await iniciarServidor(OUT);
  navegador = await chromium.launch({ executablePath: CHROMIUM });
});

after(async () => {
  await navegador?.close();
  await paginas?.fechar();
  await api?.fechar();
  fs.rmSync(pastaDaCa, { recursive: true, force: true });
});

let ctx;
beforeEach(() => api.limpar());
afterEach(async () => {
  await ctx?.close();
  ctx = undefined;
});

async function abrir(rota, regras) {
  api.roteiro(regras);
  ctx = await navegador.newContext({ viewport: { width: 1280, height: 900 }, ignoreHTTPSErrors: true });
  await encaminharApi(ctx, api, paginas.origem);
  const pagina = await ctx.newPage();
  await pagina.goto(paginas.origem + rota);
  return pagina;
}

const recebidos = (metodo, caminho) => api.requisicoes().filter((r) => r.metodo === metodo && r.caminho === caminho);
const corpos = (metodo, caminho) => recebidos(metodo, caminho).map((r) => JSON.parse(r.corpo));
const C = `/business/${EMPRESA.id}`;

describe("the console's frame", () => {
  it("a user in no company creates one and lands on its overview", async () => {
    const nova = { id: "91", nome_fantasia: "Café da Esquina", cargo: "dono", verificada: false };
    const pagina = await abrir("/business", [
      { metodo: "GET", caminho: "/business", corpo: [], vezes: 1 },
      { metodo: "POST", caminho: "/business", corpo: nova },
      ...regrasDoConsole({ empresas: [nova], perfil: perfilDaEmpresa({ nome_fantasia: nova.nome_fantasia }) }),
    ]);
    await pagina.getByRole("heading", { name: "Criar conta Business" }).waitFor(ESPERA);
    assert.equal(await pagina.getByRole("navigation", { name: "Painel Business" }).count(), 0);
    const criar = pagina.getByRole("button", { name: "Criar conta Business" });
    await pagina.getByLabel("@ da empresa").fill("@cafe_esquina");
    await pagina.getByLabel("Nome fantasia").fill("   ");
    await criar.click();
    await pagina.getByText("Informe o nome fantasia.").waitFor(ESPERA);
    assert.equal(recebidos("POST", "/business").length, 0);

    await pagina.getByLabel("Nome fantasia").fill("  Café da Esquina ");
    await pagina.getByLabel("CNPJ").fill("12.345.678/0001-90");
    await criar.click();
    await pagina.waitForURL(`${paginas.origem}/business?conta=91`, ESPERA);
    await pagina.getByRole("heading", { name: "Olá, Café da Esquina" }).waitFor(ESPERA);
    assert.deepEqual(corpos("POST", "/business"), [{ handle: "cafe_esquina", nome_fantasia: "Café da Esquina", cnpj: "12345678000190" }]);
  });

  it("accepting an invitation reloads the list and opens the console; 2FA missing says how to turn it on", async () => {
    const convite = { conta: "77", nome_fantasia: "Padaria Pão Quente", handle: "paoquente", cargo: "atendente", convidado_por: "Rita" };
    const pagina = await abrir("/business", [
      { metodo: "GET", caminho: "/business", corpo: [], vezes: 1 },
      { metodo: "GET", caminho: "/business/invites", corpo: [convite], vezes: 1 },
      { metodo: "POST", caminho: "/business/77/invite", status: 403, corpo: { code: "TWO_FACTOR_REQUIRED" }, vezes: 1 },
      { metodo: "POST", caminho: "/business/77/invite", status: 204 },
      ...regrasDoConsole({ empresas: [{ ...EMPRESA, cargo: "atendente" }], permissoes: permissoesDoCargo("atendente") }),
    ]);
    await pagina.getByText("Padaria Pão Quente (@paoquente) convidou você como Atendente, por Rita.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Aceitar" }).click();
    await pagina.getByRole("alert").filter({ hasText: "Para entrar na equipe, ative a verificação em 2 etapas primeiro." }).waitFor(ESPERA);
    assert.match(await pagina.getByRole("link", { name: "Ativar agora" }).getAttribute("href"), /^\/configuracoes\?secao=conta/);
    await pagina.getByRole("button", { name: "Aceitar" }).click();
    await pagina.getByRole("heading", { name: "Olá, Padaria Pão Quente" }).waitFor(ESPERA);
    assert.deepEqual(corpos("POST", "/business/77/invite"), [{ aceitar: true }, { aceitar: true }]);
    await pagina.getByText("Você entrou como Atendente. Itens sem permissão ficam ocultos.").waitFor(ESPERA);
  });

  it("shows only what the role permits, keeps a step-up right, and answers unknown and forbidden sections", async () => {
    const permissoes = permissoesDoCargo("atendente", {
      dois_fatores: false,
      mudar: { "conta.equipe": { ok: false, motivo: "exige_chave_de_acesso" } },
    });
    const perfil = perfilDaEmpresa({ bloqueios: { vender: { motivo: "cnpj_nao_verificado", explicacao: "Falta o cartão CNPJ." } } });
    const regras = regrasDoConsole({ empresas: [{ ...EMPRESA, cargo: "atendente" }], permissoes, perfil });
    const pagina = await abrir(`/business?conta=77&secao=assinatura`, regras);
    const menu = pagina.getByRole("navigation", { name: "Painel Business" });
    await pagina.getByRole("heading", { name: "Olá, Padaria Pão Quente" }).waitFor(ESPERA);
    assert.deepEqual(await menu.getByRole("link").allInnerTexts(), ["Visão geral", "Caixa de entrada", "Pedidos", "Equipe e permissões"]);
    await pagina.getByText("Ative a verificação em 2 etapas").waitFor(ESPERA);
    await pagina.getByText("Até lá, a venda pela conversa, as campanhas e o selo de verificada ficam bloqueados.").waitFor(ESPERA);
    await pagina.getByText("Renova em 03/02/2027").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Gerenciar assinatura" }).count() + await pagina.getByRole("link", { name: "Gerenciar assinatura" }).count(), 0);

    // Without two-step verification the inbox does not open; other sections do.
    await pagina.goto(paginas.origem + "/business?conta=77&secao=caixa");
    await pagina.getByRole("heading", { name: "Olá, Padaria Pão Quente" }).waitFor(ESPERA);
    await pagina.goto(paginas.origem + "/business?conta=77&secao=cnpj");
    await pagina.getByRole("heading", { name: "Verificação do CNPJ" }).waitFor(ESPERA);
    await pagina.getByText("CNPJ não verificado").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Verificar CNPJ" }).count(), 0);

    await pagina.goto(paginas.origem + "/business?conta=77&secao=financas");
    await pagina.getByRole("heading", { name: "Seção não encontrada" }).waitFor(ESPERA);
    await pagina.getByRole("link", { name: "Ir para a Visão geral" }).click();
    await pagina.getByRole("heading", { name: "Olá, Padaria Pão Quente" }).waitFor(ESPERA);

    await pagina.goto(paginas.origem + "/business?conta=12");
    await pagina.getByText("A empresa não existe, ou você não é da equipe.").waitFor(ESPERA);
  });

  it("the overview shows only the cards the API sent", async () => {
    const visao = {
      kpis: { conversas: { abertas: 7, variacao_semanal: -0.125 }, descadastros: { taxa: 0.031, limite: 0.02 } },
      configuracao: { cnpj: true, produtos: 1, gateway: null, crm: null, modelo_aprovado: "boas_vindas", membros: 1, lugares: 5 },
      ultimos_pedidos: [{ id: "p1", numero: 1042, cliente: "joana", total: 4590, meio: "pix", crm: "falhou" }],
    };
    const pagina = await abrir("/business?conta=77", regrasDoConsole({ visao }));
    await pagina.getByRole("group", { name: "Conversas abertas" }).getByText("-12,5% vs. semana passada").waitFor(ESPERA);
    assert.equal(await pagina.locator(".bz-numero").count(), 2);
    await pagina.getByText("acima do limite de 2%: as próximas campanhas passam por revisão").waitFor(ESPERA);
    await pagina.getByRole("button", { name: /Catálogo publicado\s+1 produto/ }).waitFor(ESPERA);
    await pagina.getByRole("button", { name: /Convidar atendentes\s+1 de 5/ }).waitFor(ESPERA);
    await pagina.getByRole("row", { name: /#1042 @joana R\$ 45,90 Pix/ }).getByRole("button", { name: "Falhou" }).click();
    await pagina.getByRole("heading", { name: "Integração com CRM" }).waitFor(ESPERA);
  });
});

const EQUIPE = {
  plano: "pro", lugares: 3, lugares_em_uso: 3, pode_gerenciar: true, cargos_que_da: ["atendente", "vendedor"],
  filas: [{ id: "f1", nome: "Vendas" }, { id: "f2", nome: "Suporte" }],
  membros: [
    { id: "m1", nome: "Rita Dona", username: "rita", cargo: "dono", status: "ativo", filas: [], filas_ids: [], dois_fatores: "chave-acesso", ultimo_acesso: null, convidado_em: null, pode_gerenciar: false },
    { id: "m2", nome: "Gil Gerente", username: "gil", cargo: "gerente", status: "ativo", filas: [], filas_ids: [], dois_fatores: "app", ultimo_acesso: null, convidado_em: null, pode_gerenciar: false },
    { id: "m3", nome: "Bia Atende", username: "bia", cargo: "atendente", status: "ativo", filas: ["Vendas"], filas_ids: ["f1"], dois_fatores: "app", ultimo_acesso: null, convidado_em: null, pode_gerenciar: true },
  ],
};

describe("the team", () => {
  it("a manager invites a member with one of the two roles he may give", async () => {
    const convidado = { id: "m4", nome: "Caio", username: "caio", cargo: "vendedor", status: "convidado", filas: ["Suporte"], filas_ids: ["f2"], dois_fatores: "pendente", ultimo_acesso: null, convidado_em: "2026-12-30T10:00:00Z", pode_gerenciar: true };
    const pagina = await abrir("/business?conta=77&secao=equipe", [
      { metodo: "GET", caminho: `${C}/team`, corpo: EQUIPE },
      { metodo: "POST", caminho: `${C}/team/invites`, status: 409, corpo: { code: "CONFLICT", message: "@caio já está na equipe de outra loja." }, vezes: 1 },
      { metodo: "POST", caminho: `${C}/team/invites`, corpo: { ...EQUIPE, lugares_em_uso: 4, membros: [...EQUIPE.membros, convidado] } },
      ...regrasDoConsole({ permissoes: permissoesDoCargo("gerente") }),
    ]);
    await pagina.getByText("3 de 3 lugares do Plano Pro · todos com verificação em 2 etapas obrigatória").waitFor(ESPERA);
    const dona = pagina.getByRole("row", { name: /Rita Dona/ });
    await dona.getByText("Proprietário não pode ser removido").waitFor(ESPERA);
    assert.equal(await dona.getByRole("group").count() + await dona.locator("summary").count(), 0);

    await pagina.getByLabel("Buscar por @ ou nome").fill("@BIA");
    assert.deepEqual(await pagina.locator("tbody tr").allInnerTexts().then((l) => l.length), 1);
    await pagina.getByLabel("Buscar por @ ou nome").fill("");

    await pagina.getByRole("button", { name: "+ Convidar pessoa" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Convidar para Padaria Pão Quente" });
    assert.deepEqual(await dialogo.getByRole("radio").evaluateAll((l) => l.map((r) => [r.value, r.checked])), [["atendente", true], ["vendedor", false]]);
    await dialogo.getByText("Os 3 lugares do Plano Pro estão em uso.").waitFor(ESPERA);
    await dialogo.getByLabel("@user no Pirela").fill("@caio");
    await dialogo.getByRole("radio", { name: /Vendedor/ }).check();
    await dialogo.getByRole("checkbox", { name: "Suporte" }).check();
    await dialogo.getByRole("button", { name: "Enviar convite" }).click();
    await dialogo.getByRole("alert").filter({ hasText: "@caio já está na equipe de outra loja." }).waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Enviar convite" }).click();
    await dialogo.waitFor({ state: "detached", ...ESPERA });
    assert.deepEqual(corpos("POST", `${C}/team/invites`).at(-1), { handle: "caio", cargo: "vendedor", filas: ["f2"] });
    await pagina.getByRole("tab", { name: "Convites (1)" }).click();
    await pagina.getByRole("row", { name: /Caio/ }).getByText("Vendedor").waitFor(ESPERA);
  });

  it("the roles tab documents the shipped table: locks for X and F, queues for Q", async () => {
    const pagina = await abrir("/business?conta=77&secao=equipe", [
      { metodo: "GET", caminho: `${C}/team`, corpo: EQUIPE },
      ...regrasDoConsole(),
    ]);
    await pagina.getByRole("tab", { name: "Cargos e permissões" }).click();
    await pagina.getByText("Ver todas as permissões").click();
    const linha = async (rotulo) => pagina.getByRole("row", { name: rotulo, exact: false }).first().locator("td").evaluateAll((l) => l.map((c) => c.dataset.valor + ":" + c.innerText.trim().split("\n")[0]));
    assert.deepEqual(await linha("Excluir conta Business"), ["F:🔒", "X:🔒", "X:🔒", "X:🔒", "X:🔒", "X:🔒", "X:🔒"]);
    assert.deepEqual(await linha("Ver caixa de entrada"), ["S:✓", "S:✓", "S:✓", "Q:filas", "Q:filas", "N:—", "N:—"]);
  });
});
