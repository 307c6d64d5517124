// The business console of the static export in headless Chromium, against
// the stand-in REST API. Run: node --test tests/business/paginas.test.mjs (needs web/out).
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import { describe, it } from "node:test";
import { EMPRESA, perfilDaEmpresa, permissoesDoCargo, regrasDoConsole } from "../apoio/api-de-teste.mjs";
import { BASE_DA_API, valorAoEsvaziar, encaminharApi, suiteDePaginas } from "../apoio/paginas.mjs";

const ESPERA = { timeout: 20_000 };

const suite = suiteDePaginas("business.html");
let ctx;

async function abrir(rota, regras) {
  suite.api.roteiro(regras);
  ({ ctx } = await suite.contexto({ viewport: { width: 1280, height: 900 } }));
  const pagina = await ctx.newPage();
  await pagina.goto(suite.paginas.origem + rota);
  return pagina;
}

const recebidos = (metodo, caminho) => suite.api.requisicoes().filter((r) => r.metodo === metodo && r.caminho === caminho);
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
    await pagina.waitForURL(`${suite.paginas.origem}/business?conta=91`, ESPERA);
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
    await pagina.goto(suite.paginas.origem + "/business?conta=77&secao=caixa");
    await pagina.getByRole("heading", { name: "Olá, Padaria Pão Quente" }).waitFor(ESPERA);
    await pagina.goto(suite.paginas.origem + "/business?conta=77&secao=cnpj");
    await pagina.getByRole("heading", { name: "Verificação do CNPJ" }).waitFor(ESPERA);
    await pagina.getByText("CNPJ não verificado").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Verificar CNPJ" }).count(), 0);

    await pagina.goto(suite.paginas.origem + "/business?conta=77&secao=financas");
    await pagina.getByRole("heading", { name: "Seção não encontrada" }).waitFor(ESPERA);
    await pagina.getByRole("link", { name: "Ir para a Visão geral" }).click();
    await pagina.getByRole("heading", { name: "Olá, Padaria Pão Quente" }).waitFor(ESPERA);

    await pagina.goto(suite.paginas.origem + "/business?conta=12");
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

const agora = Date.now();
const haMin = (m) => new Date(agora - m * 60_000).toISOString();

function detalhe(status, extra = {}) {
  const passos = { pago: ["Começar o preparo", "preparo"], preparo: ["Saiu para entrega", "saiu"], saiu: ["Marcar entregue", "concluido"] };
  const anteriores = { preparo: "pago", saiu: "preparo" };
  return {
    numero: 1042, cliente: "joana", status, itens: [{ qtd: 2, nome: "Pão de queijo", preco_unit: 450 }], total: 900, meio: "pix",
    recebimento: "entrega", endereco: "Rua das Flores, 12", observacao: null, notas: [], conversa_id: "c9", pode_cancelar: true,
    historico: [{ status: "aguardando-pagamento", em: haMin(40), por: "sistema" }, { status: "pago", em: haMin(30), por: "gateway" }],
    proximo: passos[status] ? { rotulo: passos[status][0], para: passos[status][1] } : null,
    anterior: anteriores[status] ? { para: anteriores[status], rotulo: "Voltar" } : null,
    ...extra,
  };
}

describe("orders", () => {
  const QUADRO = {
    pode_mover: true, pode_reembolsar: true, crm: null, novos: 2,
    pedidos: [
      { id: "p1", numero: 1042, cliente: "joana", itens: [{ qtd: 2, nome: "Pão de queijo" }], total: 900, meio: "pix", recebimento: "entrega", status: "preparo", pago_em: haMin(26) },
      { id: "p2", numero: 1043, cliente: "rui", itens: [], total: 1500, meio: "cartao", recebimento: "retirar", status: "concluido", pago_em: haMin(90) },
    ],
  };

  it("moves an order across the board, back with a reason, with no way to mark it paid", async () => {
    const pagina = await abrir("/business?conta=77&secao=pedidos", [
      { metodo: "GET", caminho: `${C}/orders`, corpo: QUADRO },
      { metodo: "GET", caminho: `${C}/orders/p1/detail`, corpo: detalhe("preparo") },
      { metodo: "POST", caminho: `${C}/orders/p1/status`, corpo: detalhe("saiu", { historico: [...detalhe("preparo").historico, { status: "preparo", em: haMin(20), por: "Bia" }, { status: "saiu", em: haMin(1), por: "Bia" }] }) },
      { metodo: "POST", caminho: `${C}/orders/p1/back`, status: 500, corpo: { code: "INTERNAL", trace_id: "t-77" }, vezes: 1 },
      { metodo: "POST", caminho: `${C}/orders/p1/back`, corpo: detalhe("preparo", { historico: [...detalhe("preparo").historico, { status: "preparo", em: haMin(0), por: "Bia", motivo: "Endereço errado" }] }) },
      ...regrasDoConsole(),
    ]);
    const emPreparo = pagina.getByRole("region", { name: "Em preparo" });
    const cartao = emPreparo.getByRole("button", { name: /nº 1042/ });
    await cartao.waitFor(ESPERA);
    assert.equal(await cartao.getAttribute("data-atrasado"), "true");
    assert.equal(await pagina.getByRole("region", { name: "Concluído" }).getByRole("button", { name: /nº 1043/ }).getAttribute("data-atrasado"), null);
    await pagina.getByRole("region", { name: "Pago" }).getByText("Nenhum pedido.").waitFor(ESPERA);
    // The menu's badge is the board's new orders of the day.
    await pagina.getByRole("navigation", { name: "Painel Business" }).getByRole("link", { name: "Pedidos 2" }).waitFor(ESPERA);

    await cartao.click();
    const dialogo = pagina.getByRole("dialog", { name: "Pedido nº 1042" });
    await dialogo.getByText("Pix · confirmado pelo webhook do gateway às").waitFor(ESPERA);
    assert.deepEqual(await dialogo.locator(".bz-etapa-futura").allInnerTexts(), ["Saiu para entrega", "Concluído"]);
    assert.equal(await dialogo.getByRole("button", { name: /marcar.*pago|^pago$/i }).count(), 0);

    await dialogo.getByRole("button", { name: "Saiu para entrega" }).click();
    await dialogo.getByText("@joana · Saiu para entrega").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", `${C}/orders/p1/status`), [{ para: "saiu" }]);

    await dialogo.getByRole("button", { name: "Voltar para “Em preparo”" }).click();
    await dialogo.getByText("O pedido volta para “Em preparo”. O motivo fica na linha do tempo; o cliente é avisado na conversa, sem o motivo.").waitFor(ESPERA);
    assert.equal(await dialogo.getByRole("button", { name: "Cancelar e reembolsar" }).count(), 0);
    await dialogo.getByLabel("Motivo").fill("ok");
    await dialogo.getByRole("button", { name: "Voltar a etapa" }).click();
    await dialogo.getByText("Diga o motivo (de 3 a 300 caracteres).").waitFor(ESPERA);
    await dialogo.getByLabel("Motivo").fill("  Endereço errado ");
    await dialogo.getByRole("button", { name: "Voltar a etapa" }).click();
    await dialogo.getByRole("alert").filter({ hasText: "Não consegui mudar o pedido agora. Código para o suporte: t-77" }).waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Voltar a etapa" }).click();
    await dialogo.getByText("Voltou: Endereço errado").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", `${C}/orders/p1/back`), [{ motivo: "Endereço errado" }, { motivo: "Endereço errado" }]);
  });

  it("opens the order of the address only for a positive whole number", async () => {
    for (const [numero, abre] of [["1042", true], ["0", false], ["1.5", false]]) {
      const pagina = await abrir(`/business?conta=77&secao=pedidos&pedido=p1&numero=${numero}`, [
        { metodo: "GET", caminho: `${C}/orders`, corpo: QUADRO },
        { metodo: "GET", caminho: `${C}/orders/p1/detail`, corpo: detalhe("preparo") },
        ...regrasDoConsole(),
      ]);
      await pagina.getByRole("region", { name: "Em preparo" }).waitFor(ESPERA);
      if (abre) await pagina.getByRole("dialog", { name: "Pedido nº 1042" }).waitFor(ESPERA);
      else assert.equal(await pagina.getByRole("dialog").count(), 0);
      await ctx.close();
      ctx = undefined;
    }
  });

  it("the list sends its filters, limits the custom period both ways and pages", async () => {
    const lista = { total: 30, por_pagina: 25, pedidos: [
      { id: "p5", numero: 2001, cliente: "ana", itens: [{ qtd: 1, nome: "Bolo" }], total: 3200, recebimento: "retirar", status: "aguardando-pagamento", pagamento_expira: new Date(Date.now() + 4.5 * 60_000).toISOString(), criado_em: haMin(3) },
    ] };
    const pagina = await abrir("/business?conta=77&secao=pedidos", [
      { metodo: "GET", caminho: `${C}/orders`, corpo: QUADRO },
      { metodo: "GET", caminho: `${C}/orders/list`, corpo: lista },
      ...regrasDoConsole(),
    ]);
    await pagina.getByRole("button", { name: "Lista" }).click();
    await pagina.getByText("Aguardando pagamento · Pix expira em 5 min").waitFor(ESPERA);
    await pagina.getByText("Página 1 de 2 · 30 pedidos").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Próxima" }).click();
    await pagina.getByRole("button", { name: "Personalizado" }).click();
    await pagina.getByLabel("De", { exact: true }).fill("2026-12-01");
    assert.equal(await pagina.getByLabel("Até", { exact: true }).getAttribute("min"), "2026-12-01");
    assert.equal(await pagina.getByLabel("De", { exact: true }).getAttribute("max"), await pagina.getByLabel("Até", { exact: true }).inputValue());
    await pagina.getByLabel("Buscar por número, @cliente ou produto").fill("  bolo ");
    await pagina.getByRole("button", { name: "Buscar" }).click();
    for (let i = 0; i < 50 && !recebidos("GET", `${C}/orders/list`).some((r) => r.url.includes("busca=bolo")); i++) await pagina.waitForTimeout(100);
    const urls = recebidos("GET", `${C}/orders/list`).map((r) => new URL(r.url, "https://x").searchParams);
    assert.ok(urls.some((q) => q.get("pagina") === "2" && q.get("periodo") === "hoje"));
    const ultima = urls.at(-1);
    assert.deepEqual([ultima.get("periodo"), ultima.get("de"), ultima.get("busca"), ultima.get("pagina"), ultima.get("modo"), ultima.get("situacao")],
      ["personalizado", "2026-12-01", "bolo", "1", "todos", "todos"]);
  });
});

describe("the inbox", () => {
  const CLIENTE = { id: "u5", nome: "Joana Lima", username: "joana", protegido: true };
  const LISTA = {
    visoes: { minhas: 1, sem_dono: 0, todas: 2 }, so_minhas_filas: false, nao_lidas: 3,
    conversas: [
      { id: "c1", cliente: CLIENTE, ultima: { em: haMin(5), texto: "Tem pão?", autor_tipo: "cliente" }, criada_em: haMin(90), nao_lidas: 3, fila: { nome: "Vendas" }, etiquetas: ["vip"] },
      { id: "c2", cliente: { id: "u6", nome: "Rui", username: "rui", protegido: false }, ultima: { em: haMin(200), texto: "Obrigado", autor_tipo: "equipe" }, criada_em: haMin(300), nao_lidas: 0, fila: null, etiquetas: [] },
    ],
  };
  function aberta(janela, extra = {}) {
    return {
      conversa: { id: "c1", status: "aberta", cliente: CLIENTE, fila: { nome: "Vendas" }, atendente: null, atribuida_a: null, sla: { estado: "aguardando", minutos: 12, nivel: "atencao" } },
      mensagens: [
        { id: "m1", autor_tipo: "cliente", tipo: "texto", conteudo: { texto: "Tem pão?" }, nome_exibido: "Joana", em: haMin(janela ? 5 : 25 * 60) },
        { id: "m2", autor_tipo: "equipe", tipo: "nota-interna", conteudo: { texto: "cliente antiga" }, nome_exibido: null, em: haMin(4) },
      ],
      pode_responder: true, pode_nota: true, janela_aberta: janela,
      modelos_de_utilidade: [{ id: "t1", nome: "retomar_pedido", corpo: "Olá! Seu pedido continua reservado. Quer que a gente siga com ele? Responda aqui mesmo." }],
      respostas_rapidas: [{ atalho: "oi", texto: "Olá! Como posso ajudar?" }],
      ...extra,
    };
  }
  const FICHA = {
    id: "u5", nome: "Joana Lima", username: "joana", cliente_desde: "2025-03-10T12:00:00Z", protegido: true, marketing: null, marketing_em: null,
    telefone: null, pedidos: [], gasto_total: 0, etiquetas: ["vip"], pode_etiquetar: true, crm: null, crm_sincronizado_em: null,
  };
  const regras = (conversa) => [
    { metodo: "GET", caminho: `${C}/conversations`, corpo: LISTA },
    { metodo: "GET", caminho: `${C}/conversations/c1`, corpo: conversa },
    { metodo: "GET", caminho: `${C}/conversations/c1/customer`, corpo: FICHA },
    { metodo: "GET", caminho: `${C}/me/attendance`, corpo: { status: "disponivel" } },
    { metodo: "GET", caminho: `${C}/attendants`, corpo: [] },
    { metodo: "GET", caminho: `${C}/queues`, corpo: [] },
    ...regrasDoConsole({ permissoes: permissoesDoCargo("atendente") }),
  ];

  it("answers inside the window: a quick reply's shortcut fills the box, the text goes, a blank label asks nothing", async () => {
    const depois = aberta(true, { mensagens: [...aberta(true).mensagens, { id: "m3", autor_tipo: "equipe", tipo: "texto", conteudo: { texto: "Olá! Como posso ajudar? Temos sim." }, nome_exibido: "Ana", em: haMin(0) }] });
    const pagina = await abrir("/business?conta=77&secao=caixa&conversa=c1", [
      { metodo: "POST", caminho: `${C}/conversations/c1/messages`, corpo: depois },
      ...regras(aberta(true)),
    ]);
    const conversa = pagina.getByRole("button", { name: "@joana, 3 não lidas" });
    await conversa.getByText("Protegida").waitFor(ESPERA);
    await pagina.getByText("Nota interna · equipe · o cliente não vê").waitFor(ESPERA);
    await pagina.getByText("Aguardando há 12 min").waitFor(ESPERA);
    const caixa = pagina.getByLabel("Responder @joana (Enter envia, Shift+Enter quebra linha)");
    await caixa.fill("/oi");
    await caixa.press("Enter");
    assert.equal(await caixa.inputValue(), "Olá! Como posso ajudar?");
    assert.equal(recebidos("POST", `${C}/conversations/c1/messages`).length, 0);
    await caixa.press("End");
    await caixa.pressSequentially(" Temos sim.");
    await caixa.press("Enter");
    await pagina.getByText("Olá! Como posso ajudar? Temos sim.").waitFor(ESPERA);
    assert.equal(await valorAoEsvaziar(caixa), "");
    assert.deepEqual(corpos("POST", `${C}/conversations/c1/messages`), [{ tipo: "texto", texto: "Olá! Como posso ajudar? Temos sim." }]);

    const ficha = pagina.getByRole("complementary", { name: "Ficha do cliente" });
    await ficha.getByText("Menor de 18 · protegida").waitFor(ESPERA);
    await ficha.getByRole("button", { name: "+ etiqueta" }).click();
    await ficha.getByLabel("Etiqueta", { exact: true }).fill("   ");
    await ficha.getByRole("button", { name: "Pôr" }).click();
    await ficha.getByRole("button", { name: "+ etiqueta" }).waitFor(ESPERA);
    assert.equal(recebidos("PUT", `${C}/conversations/c1/customer/tags`).length, 0);
  });

  it("outside the window only an approved Utility template goes; without one only a note", async () => {
    const pagina = await abrir("/business?conta=77&secao=caixa&conversa=c1", [
      { metodo: "POST", caminho: `${C}/conversations/c1/messages`, corpo: aberta(false) },
      ...regras(aberta(false)),
    ]);
    await pagina.getByText("Passaram 24 h desde a última mensagem do cliente. Para retomar, envie um modelo aprovado de Utilidade.").waitFor(ESPERA);
    assert.equal(await pagina.getByLabel(/^Responder @joana/).count(), 0);
    assert.equal(await pagina.getByRole("button", { name: "Enviar catálogo" }).count(), 0);
    assert.equal(await pagina.getByRole("button", { name: "/oi" }).count(), 0);
    const escolha = pagina.getByLabel("Modelo de Utilidade");
    assert.deepEqual(await escolha.locator("option").allInnerTexts(), ["retomar_pedido — Olá! Seu pedido continua reservado. Quer que a gente siga co"]);
    await pagina.getByRole("button", { name: "Enviar", exact: true }).click();
    for (let i = 0; i < 50 && recebidos("POST", `${C}/conversations/c1/messages`).length === 0; i++) await pagina.waitForTimeout(100);
    assert.deepEqual(corpos("POST", `${C}/conversations/c1/messages`), [{ tipo: "modelo", modelo_id: "t1" }]);

    suite.api.roteiro([...regras(aberta(false, { modelos_de_utilidade: [] })),
      { metodo: "POST", caminho: `${C}/conversations/c1/messages`, corpo: aberta(false, { modelos_de_utilidade: [] }) }]);
    await pagina.reload();
    await pagina.getByText("Nenhum modelo de Utilidade aprovado. Crie um em Modelos de mensagem.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Enviar", exact: true }).count(), 0);
    await pagina.getByRole("button", { name: "Nota interna" }).click();
    await pagina.getByLabel("Nota interna (o cliente não vê)").fill("ligar amanhã");
    await pagina.getByRole("button", { name: "Salvar nota" }).click();
    for (let i = 0; i < 50 && recebidos("POST", `${C}/conversations/c1/messages`).length < 2; i++) await pagina.waitForTimeout(100);
    assert.deepEqual(corpos("POST", `${C}/conversations/c1/messages`).at(-1), { tipo: "nota-interna", texto: "ligar amanhã" });
  });

  it("the transfer menu leaves out the current owner and lists an absent attendant unavailable", async () => {
    const conversa = aberta(true);
    conversa.conversa = { ...conversa.conversa, atribuida_a: "m3", atendente: "Bia" };
    const pagina = await abrir("/business?conta=77&secao=caixa&conversa=c1", [
      { metodo: "GET", caminho: `${C}/attendants`, corpo: [
        { id: "m3", nome: "Bia", cargo: "atendente", filas: ["Vendas"], status: "disponivel" },
        { id: "m4", nome: "Caio", cargo: "vendedor", filas: [], status: "ausente" },
        { id: "m5", nome: "Duda", cargo: "gerente", filas: ["Vendas", "Suporte"], status: "pausa" },
      ] },
      { metodo: "GET", caminho: `${C}/queues`, corpo: [{ id: "f1", nome: "Vendas", sem_dono: 4 }] },
      { metodo: "POST", caminho: `${C}/conversations/c1/assign`, corpo: conversa },
      ...regras(conversa),
    ]);
    await pagina.getByText("Joana Lima · fila Vendas · Bia").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Transferir" }).click();
    const menu = pagina.getByRole("menu", { name: "Transferir" });
    await menu.getByRole("menuitem", { name: /Fila Vendas · 4 na fila/ }).waitFor(ESPERA);
    assert.deepEqual(await menu.getByRole("menuitem").allInnerTexts(), [
      "Caio · Vendedor Ausente agora", "Duda · Gerente · Vendas, Suporte", "Fila Vendas · 4 na fila",
    ]);
    assert.equal(await menu.getByRole("menuitem", { name: /Caio/ }).isDisabled(), true);
    await menu.getByRole("menuitem", { name: /Duda/ }).click();
    for (let i = 0; i < 50 && recebidos("POST", `${C}/conversations/c1/assign`).length === 0; i++) await pagina.waitForTimeout(100);
    assert.deepEqual(corpos("POST", `${C}/conversations/c1/assign`), [{ para: "m5" }]);
  });
});

function modelo(mudar = {}) {
  return {
    id: "t1", nome: "promo_natal", versao: 1, categoria: "marketing", idioma: "pt_BR", status: "rascunho", arquivado: false,
    motivo_reprovacao: null, revisado_por: null, recurso: false, atualizado_em: haMin(60), cabecalho: null,
    corpo: "", exemplos: [], rodape: null, botoes: [{ tipo: "descadastro", texto: "Não quero promoções" }], ...mudar,
  };
}

describe("templates and campaigns", () => {
  it("submits a Marketing template: checks first, then saved and sent to review", async () => {
    const salvo = modelo({ id: "t9", corpo: "Oi {{1}}! A Padaria Pão Quente tem panetone." , exemplos: ["Ana"] });
    const pagina = await abrir("/business?conta=77&secao=modelos", [
      { metodo: "GET", caminho: `${C}/templates`, corpo: [] },
      { metodo: "GET", caminho: `${C}/templates/list`, corpo: { modelos: [], total: 0, por_pagina: 25, contagens: {} } },
      { metodo: "POST", caminho: `${C}/templates`, corpo: salvo },
      { metodo: "POST", caminho: `${C}/templates/t9/submit`, corpo: { ...salvo, status: "em-analise" } },
      ...regrasDoConsole(),
    ]);
    await pagina.getByText("Nenhum modelo ainda.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Novo modelo" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Novo modelo" });
    await dialogo.getByLabel("Nome").fill("promo_natal");
    await dialogo.getByLabel("Categoria").selectOption("marketing");
    await dialogo.getByLabel("Corpo").fill("Oi {{1}}! Temos panetone.");
    const previa = dialogo.getByRole("complementary", { name: "Pré-visualização no app" });
    await previa.getByText("Oi {{1}}! Temos panetone.").waitFor(ESPERA);
    await dialogo.getByRole("button", { name: "Enviar para aprovação" }).click();
    await dialogo.getByText("Preencha um exemplo para cada variável.").waitFor(ESPERA);
    await dialogo.getByText("Identifique a empresa (“Padaria Pão Quente”) no corpo ou no rodapé.").waitFor(ESPERA);
    assert.equal(recebidos("POST", `${C}/templates`).length, 0);

    await dialogo.getByLabel("Exemplo de {{1}}").fill(" Ana ");
    await previa.getByText("Oi Ana! Temos panetone.").waitFor(ESPERA);
    await previa.getByText("Não quero promoções").waitFor(ESPERA);
    await dialogo.getByLabel("Corpo").fill("Oi {{1}}! A Padaria Pão Quente tem panetone.");
    await dialogo.getByRole("button", { name: "Enviar para aprovação" }).click();
    // Once saved the dialog shows the template itself, read-only while in review.
    await pagina.getByRole("dialog", { name: "Modelo promo_natal" })
      .getByText("Em análise: a revisão automática responde em instantes, e o modelo não se edita.").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", `${C}/templates`), [{
      nome: "promo_natal", categoria: "marketing", idioma: "pt_BR", cabecalho: null, corpo: "Oi {{1}}! A Padaria Pão Quente tem panetone.",
      exemplos: [" Ana "], rodape: null, botoes: [{ tipo: "descadastro", texto: "Não quero promoções" }],
    }]);
    assert.equal(recebidos("POST", `${C}/templates/t9/submit`).length, 1);
  });

  it("a new campaign under review asks for review even from a member who approves, and sends the schedule in seconds", async () => {
    const aprovado = modelo({ id: "t2", nome: "natal", versao: 2, status: "aprovado", corpo: "Padaria Pão Quente: panetone!" });
    const previa = {
      publicos: [{ tipo: "todos-opt-in", nome: "Todos com opt-in", aceitam: 120 }, { tipo: "compraram-dias", dias: 30, nome: "Compraram nos últimos 30 dias", aceitam: 40 }],
      recebem: 110, protegidos: 3, sem_consentimento: 7, limite_semanal: 10, limite_por_contato: 2, preco_por_mensagem: 5, custo_estimado: 550, revisao: 0.031,
    };
    const pagina = await abrir("/business?conta=77&secao=campanhas", [
      { metodo: "GET", caminho: `${C}/templates`, corpo: [aprovado, modelo({ id: "t3", nome: "velho", status: "aprovado", arquivado: true })] },
      { metodo: "GET", caminho: `${C}/campaigns/list`, corpo: { campanhas: [], total: 0, por_pagina: 25, contagens: {} } },
      { metodo: "POST", caminho: `${C}/campaigns/preview`, corpo: previa },
      { metodo: "POST", caminho: `${C}/campaigns`, corpo: { id: "k1" } },
      ...regrasDoConsole(),
    ]);
    await pagina.getByText("Nenhuma campanha ainda. Campanhas usam um modelo de Marketing aprovado.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Nova campanha" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Nova campanha" });
    assert.deepEqual(await dialogo.getByLabel("Modelo aprovado").locator("option").allInnerTexts(), ["natal · v2"]);
    await dialogo.getByText("Esta campanha passa por revisão").waitFor(ESPERA);
    await dialogo.getByText("Uma campanha dos últimos 30 dias teve 3,1% de descadastros (o limite é 2%).", { exact: false }).waitFor(ESPERA);
    const grupo = dialogo.getByRole("group", { name: "Prévia do público" });
    assert.equal(await grupo.getByTitle("Inclui 3 contas protegidas (menores de 18 anos), que nunca recebem.").isVisible(), true);
    assert.deepEqual(await grupo.locator("dd").allInnerTexts(), ["110", "10", "10"]);
    await dialogo.getByRole("button", { name: "Enviar para revisão" }).click();
    await dialogo.getByText("Dê um nome à campanha.").waitFor(ESPERA);
    await dialogo.getByLabel("Nome").fill("Natal 2026");
    await dialogo.getByRole("radio", { name: /Compraram nos últimos 30 dias/ }).check();
    await dialogo.getByLabel("Dias", { exact: true }).fill("400");
    await dialogo.getByRole("button", { name: "Enviar para revisão" }).click();
    await dialogo.getByText("De 1 a 365 dias.").waitFor(ESPERA);
    await dialogo.getByLabel("Dias", { exact: true }).fill("15");
    await dialogo.getByLabel("Enviar em").fill("2027-01-10T08:30");
    await dialogo.getByRole("button", { name: "Enviar para revisão" }).click();
    await dialogo.waitFor({ state: "detached", ...ESPERA });
    const esperado = await pagina.evaluate(() => Math.floor(new Date("2027-01-10T08:30").getTime() / 1000));
    assert.deepEqual(corpos("POST", `${C}/campaigns`), [{ nome: "Natal 2026", modelo_id: "t2", segmento: { tipo: "compraram-dias", dias: 15 }, agendada_para: esperado }]);
    assert.ok(corpos("POST", `${C}/campaigns/preview`).some((c) => c.segmento.tipo === "compraram-dias"));
  });
});

// The catalogue: a company with one shop product and nothing awaiting approval.
function regrasDoCatalogo(extra = []) {
  return [
    ...extra,
    { metodo: "GET", caminho: `${C}/catalogo`, corpo: { itens: [{
      sku: "CAF-1", nome: "Café torrado", foto: null, imagem: null, preco_texto: "R$ 24,90", estoque: 2, alerta_estoque: 5, na_lojinha: true,
      na_vitrine: "nao_publicado", origem: "pirela", ligado_a: null, item_feed: null, produto_loja: "p1",
    }], total: 1, contagem: { todos: 1 } } },
    { metodo: "GET", caminho: `${C}/products/count`, corpo: { publicados: 1, total: 1 } },
    { metodo: "GET", caminho: `${C}/products/drafts`, corpo: [] },
    ...regrasDoConsole(),
  ];
}

// The width and height of a baseline or progressive JPEG, from its frame header.
function tamanhoDoJpeg(bytes) {
  for (let i = 2; i < bytes.length;) {
    const marca = bytes[i + 1];
    if (marca === 0xc0 || marca === 0xc2) return { altura: bytes.readUInt16BE(i + 5), largura: bytes.readUInt16BE(i + 7) };
    i += 2 + bytes.readUInt16BE(i + 2);
  }
  return null;
}

describe("the catalogue", () => {
  it("lists the shop with its low stock, then a CSV with a bad line is checked, fixed and imported", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=catalogo`, regrasDoCatalogo([
      { metodo: "POST", caminho: `${C}/products/import`, vezes: 1,
        corpo: { criados: 1, atualizados: 0, desativados: 0, gravado: false, erros: [{ linha: 3, sku: "PAO-2", mensagem: "Preço inválido." }] } },
      { metodo: "POST", caminho: `${C}/products/import`, corpo: { criados: 2, atualizados: 0, desativados: 0, gravado: true, erros: [] } },
    ]));
    await pagina.getByText("1 publicado(s) na lojinha · 1 no catálogo").waitFor(ESPERA);
    await pagina.getByRole("cell", { name: "2 (estoque baixo)" }).waitFor(ESPERA);

    await pagina.getByRole("button", { name: "Importar CSV" }).click();
    const arquivo = pagina.getByLabel("Arquivo CSV");
    await arquivo.setInputFiles({ name: "produtos.csv", mimeType: "text/csv",
      buffer: Buffer.from("\ufeffCódigo;Produto;Preço (R$);Cor\r\nCAF-1;Café torrado;24,90;x\r\nPAO-2;Pão;3.00;y\r\n") });
    await pagina.getByRole("button", { name: "Conferir" }).click();
    await pagina.getByText("1 linha(s) com problema").waitFor(ESPERA);
    await pagina.getByText("Nada foi gravado: corrija o arquivo e importe de novo. Sem os erros, seriam 1 novo(s) · 0 atualizado(s).").waitFor(ESPERA);
    await pagina.getByRole("cell", { name: "Preço inválido." }).waitFor(ESPERA);
    assert.deepEqual(corpos("POST", `${C}/products/import`), [{
      linhas: [{ sku: "CAF-1", nome: "Café torrado", preco: "24,90" }, { sku: "PAO-2", nome: "Pão", preco: "3.00" }],
      desativar_ausentes: false, so_conferir: true,
    }]);

    await arquivo.setInputFiles({ name: "produtos.csv", mimeType: "text/csv",
      buffer: Buffer.from("Código;Produto;Preço (R$)\nCAF-1;Café torrado;24,90\nPAO-2;Pão;3,00\n") });
    await pagina.getByRole("button", { name: "Importar 2 produto(s)" }).click();
    await pagina.getByText("Importado").waitFor(ESPERA);
    await pagina.getByText("2 novo(s) · 0 atualizado(s) · 0 desativados").waitFor(ESPERA);
    const ultimo = corpos("POST", `${C}/products/import`).at(-1);
    assert.equal(ultimo.so_conferir, false);
    assert.equal(ultimo.linhas[1].preco, "3,00");
  });

  it("a feed item taken off the showcase comes back with Desfazer as it was", async () => {
    const item = { sku: "CHA-1", nome: "Chá", foto: null, imagem: null, preco_texto: "R$ 9,90", estoque: null, alerta_estoque: null, na_lojinha: null,
      na_vitrine: "publicado", origem: "feed", ligado_a: { id: "v9", titulo: "Chá", score: 81 }, item_feed: "f-7", produto_loja: null };
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=catalogo`, [
      { metodo: "GET", caminho: `${C}/catalogo`, corpo: { itens: [item], total: 1, contagem: { todos: 1 } } },
      { metodo: "PATCH", caminho: `${C}/vitrine/itens/f-7`, corpo: {} },
      ...regrasDoCatalogo(),
    ]);
    await pagina.getByText("ligado", { exact: true }).waitFor(ESPERA);
    assert.equal(await pagina.getByRole("link", { name: "Ver na Vitrine" }).getAttribute("href"), "/p/v9");
    await pagina.getByRole("button", { name: "Despublicar da Vitrine" }).click();
    await pagina.getByText("“Chá” saiu da Vitrine.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Desfazer" }).click();
    await assertEventually(() => recebidos("PATCH", `${C}/vitrine/itens/f-7`).length === 2);
    assert.deepEqual(corpos("PATCH", `${C}/vitrine/itens/f-7`), [{ situacao: "despublicado" }, { situacao: "ativo" }]);
  });

  it("a CSV whose SKU column is not linked cannot be sent", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=catalogo`, regrasDoCatalogo());
    await pagina.getByRole("button", { name: "Importar CSV" }).click();
    await pagina.getByLabel("Arquivo CSV").setInputFiles({ name: "p.csv", mimeType: "text/csv", buffer: Buffer.from("nome,preco\nCafé,2\n") });
    await pagina.getByText("Ligue a coluna do SKU.").first().waitFor(ESPERA);
    await pagina.getByLabel("Arquivo CSV").setInputFiles({ name: "p.csv", mimeType: "text/csv", buffer: Buffer.from("sku,nome\n\n") });
    await pagina.getByText("O arquivo não tem cabeçalho e linhas de produto.").waitFor(ESPERA);
    assert.equal(recebidos("POST", `${C}/products/import`).length, 0);
  });

  it("a new product's photo is cropped to a 1,024 px square JPEG, and a price with a decimal point is refused", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=catalogo&produto=novo`, regrasDoCatalogo([
      { metodo: "POST", caminho: `${C}/products/photos`, corpo: { arquivo: "f-1" } },
      { metodo: "POST", caminho: `${C}/products`, corpo: { id: "p9" } },
    ]));
    await pagina.getByRole("heading", { name: "Novo produto" }).waitFor(ESPERA);
    const png = await pagina.evaluate(() => {
      const tela = document.createElement("canvas");
      tela.width = 3000;
      tela.height = 2000;
      const ctx = tela.getContext("2d");
      ctx.fillStyle = "#c33";
      ctx.fillRect(0, 0, 3000, 2000);
      return tela.toDataURL("image/png").split(",")[1];
    });
    await pagina.getByLabel("Enviar imagens").setInputFiles({ name: "foto.png", mimeType: "image/png", buffer: Buffer.from(png, "base64") });
    await pagina.getByText("1 de 10 · a primeira é a capa").waitFor(ESPERA);
    const [envio] = recebidos("POST", `${C}/products/photos`);
    assert.equal(envio.cabecalhos.find(([n]) => n.toLowerCase() === "content-type")?.[1], "image/jpeg");
    assert.deepEqual(tamanhoDoJpeg(Buffer.from(envio.corpo_base64, "base64")), { altura: 1024, largura: 1024 });

    await pagina.getByLabel("Nome").fill("Café torrado");
    await pagina.getByLabel("SKU").fill("CAF-2");
    await pagina.getByLabel("Preço (R$)").fill("14.50");
    await pagina.getByRole("button", { name: "Salvar e publicar" }).click();
    await pagina.getByText("Preço como 14,00.").waitFor(ESPERA);
    assert.equal(recebidos("POST", `${C}/products`).length, 0);

    await pagina.getByLabel("Preço (R$)").fill("1.234,5");
    await pagina.getByRole("button", { name: "Salvar e publicar" }).click();
    await pagina.getByText("Produto salvo.").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", `${C}/products`).map(({ preco_centavos, fotos, ativo }) => ({ preco_centavos, fotos, ativo })),
      [{ preco_centavos: 123450, fotos: ["f-1"], ativo: true }]);
  });
});

describe("the product's sheet and videos", () => {
  it("the shop's MP4 plays from a local copy read with the token; a GTIN goes as digits and 11 digits are refused", async () => {
    const produto = {
      id: "p1", nome: "Café torrado", sku: "CAF-1", categoria: "Cafés", descricao: "", preco_centavos: 2490, estoque: 2, alerta_estoque: 5,
      fotos: [], ativo: true, maior_de_18: false, origem: "pirela",
      ficha: { marca: "Serra", modelo: "", videos: ["v-1", "v-2"], unidade: "UN", tipo_fiscal: "mercadoria" },
      videos_info: {
        "v-1": { origem_url: `${BASE_DA_API}/business/${EMPRESA.id}/products/videos/v-1`, duracao_ms: 30_000 },
        "v-2": { plataforma: "youtube", id: "abc", titulo: "Como moer", autor: "Ana Barista", origem_url: "https://www.youtube.com/watch?v=abc" },
      },
    };
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=catalogo&produto=p1`, regrasDoCatalogo([
      { metodo: "GET", caminho: `${C}/products/p1`, corpo: produto },
      { metodo: "GET", caminho: `${C}/products/videos/v-1`, corpo_base64: Buffer.from("mp4 de teste").toString("base64"), cabecalhos: { "content-type": "video/mp4" } },
      { metodo: "GET", caminho: "/vitrine/categorias", corpo: [{ id: "cafe", nome: "Café" }] },
      { metodo: "PATCH", caminho: `${C}/products/p1`, corpo: { id: "p1" } },
    ]));
    await pagina.getByRole("heading", { name: "Editar · Café torrado" }).waitFor(ESPERA);
    await pagina.getByText("2 de 4 · YouTube, Vimeo ou MP4 de até 60 s").waitFor(ESPERA);
    await assertEventually(async () => (await pagina.locator("video").getAttribute("src"))?.startsWith("blob:"));
    const [leitura] = recebidos("GET", `${C}/products/videos/v-1`);
    assert.equal(leitura.cabecalhos.find(([n]) => n.toLowerCase() === "authorization")?.[1].startsWith("Bearer "), true);
    await pagina.evaluate(() => { window.abertos = []; window.open = (u) => { window.abertos.push(u); return null; }; });
    await pagina.getByRole("button", { name: "▶ Como moer · Ana Barista · YouTube" }).waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Ver no YouTube" }).click();
    assert.deepEqual(await pagina.evaluate(() => window.abertos), ["https://www.youtube.com/watch?v=abc"]);
    assert.equal(await pagina.locator("iframe").count(), 0);

    await pagina.getByText("Identificação").click();
    await pagina.getByLabel("GTIN / EAN").fill("7891-234-5678");
    await pagina.getByRole("button", { name: "Salvar produto" }).click();
    await pagina.getByRole("alert").filter({ hasText: "O código de barras: 8, 12, 13 ou 14 dígitos." }).waitFor(ESPERA);
    assert.equal(recebidos("PATCH", `${C}/products/p1`).length, 0);
    await pagina.getByLabel("GTIN / EAN").fill("789 1234-56789 0");
    await pagina.getByRole("button", { name: "Salvar produto" }).click();
    await pagina.getByText("Produto salvo.").waitFor(ESPERA);
    const [corpo] = corpos("PATCH", `${C}/products/p1`);
    assert.deepEqual([corpo.ficha.gtin, corpo.ficha.marca, corpo.ficha.videos, corpo.ficha.medidas_mm], ["7891234567890", "Serra", ["v-1", "v-2"], null]);
  });
});

describe("contacts, subscription and CNPJ", () => {
  const contato = (extra) => ({ usuario: "u1", nome: "Ana Lima", username: "ana", status: "opt-in", origem: "checkout", em: "2026-12-01",
    etiquetas: [], telefone: null, conversa: null, ...extra });
  const paginaDeContatos = (contatos) => ({ totais: { aceitam: 1, so_atendimento: 0, descadastrados_30d: 1 }, contatos, total: contatos.length,
    por_pagina: 25, etiquetas: ["vip"], pode_exportar: true, pode_etiquetar: true });

  it("filters the contacts, exports them with the filters as contatos.csv, and registers a data-subject request", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=contatos`, [
      { metodo: "GET", caminho: `${C}/contacts`, corpo: paginaDeContatos([
        contato({ status: "opt-out", origem: "app-botao", etiquetas: ["vip", "atacado"] }),
        contato({ usuario: "u2", username: "bia", nome: "Bia", status: "nunca", origem: null, em: null }),
      ]) },
      { metodo: "GET", caminho: `${C}/contacts/export`, cabecalhos: { "content-type": "text/csv" }, corpo: "usuario;status\nana;opt-out\n" },
      { metodo: "GET", caminho: `${C}/data-requests`, corpo: [{ id: "d1", contato: "@bia", tipo: "exportar", prazo: "2020-01-10", atendido_em: null }] },
      { metodo: "POST", caminho: `${C}/contacts/u1/data-requests`, corpo: [] },
      ...regrasDoConsole(),
    ]);
    await pagina.getByRole("cell", { name: "Botão “Não quero promoções”" }).waitFor(ESPERA);
    await pagina.getByRole("cell", { name: "vip, atacado" }).waitFor(ESPERA);
    await pagina.getByText("@bia pediu para receber uma cópia · prazo 10/01/2020 (vencido)").waitFor(ESPERA);

    await pagina.getByLabel("Marketing", { exact: true }).click();
    await pagina.getByRole("option", { name: "Revogaram" }).click();
    await assertEventually(() => recebidos("GET", `${C}/contacts`).some((r) => r.url.includes("status=opt-out")));
    const [baixado] = await Promise.all([pagina.waitForEvent("download"), pagina.getByRole("button", { name: "Exportar CSV" }).click()]);
    assert.equal(baixado.suggestedFilename(), "contatos.csv");
    assert.equal(fs.readFileSync(await baixado.path(), "utf8"), "usuario;status\nana;opt-out\n");
    const exportacao = recebidos("GET", `${C}/contacts/export`)[0];
    assert.match(exportacao.url, /status=opt-out/);
    assert.doesNotMatch(exportacao.url, /pagina=/);

    await pagina.getByRole("button", { name: "Apagar dados do titular" }).first().click();
    await pagina.getByRole("heading", { name: "Pedir para apagar os dados de @ana" }).waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Registrar pedido" }).click();
    await pagina.getByText("Pedido de @ana registrado: prazo de 15 dias.").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", `${C}/contacts/u1/data-requests`), [{ tipo: "apagar" }]);
  });

  it("the labels dialog refuses a 21st label and sends the whole list", async () => {
    const vinte = Array.from({ length: 19 }, (_, i) => `e${i}`);
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=contatos`, [
      { metodo: "GET", caminho: `${C}/contacts`, corpo: paginaDeContatos([contato({ etiquetas: vinte })]) },
      { metodo: "GET", caminho: `${C}/data-requests`, corpo: [] },
      { metodo: "PUT", caminho: `${C}/contacts/u1/tags`, corpo: {} },
      ...regrasDoConsole(),
    ]);
    await pagina.getByRole("button", { name: "Etiquetar" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Etiquetas de @ana" });
    await dialogo.getByLabel("Nova etiqueta").fill("vip");
    await dialogo.getByRole("button", { name: "Acrescentar" }).click();
    await dialogo.getByText("vip").waitFor(ESPERA);
    assert.equal(await dialogo.getByRole("button", { name: "Acrescentar" }).isDisabled(), true);
    await dialogo.getByRole("button", { name: "Salvar etiquetas" }).click();
    await assertEventually(() => recebidos("PUT", `${C}/contacts/u1/tags`).length === 1);
    assert.deepEqual(corpos("PUT", `${C}/contacts/u1/tags`), [{ etiquetas: [...vinte, "vip"] }]);
  });

  it("with a cancellation scheduled no plan changes and the danger zone is gone; a limit of 0 is not included", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=assinatura`, [
      { metodo: "GET", caminho: `${C}/subscription`, corpo: {
        status: "ativa", cancelar_em: "2027-02-03", ciclo_inicio: "2027-01-03", renova_em: "2027-02-03", cartao_final: "4242",
        planos: [
          { id: "pro", nome: "Pro", atual: true, preco_centavos: 9900, pelo_painel: true, inclui: ["5 atendentes"] },
          { id: "starter", nome: "Starter", atual: false, preco_centavos: 0, pelo_painel: true, inclui: [] },
          { id: "enterprise", nome: "Enterprise", atual: false, preco_centavos: 99900, pelo_painel: false, inclui: [] },
        ],
        uso: { marketing: { usado: 0, limite: 0 }, atendentes: { usado: 2, limite: 5 }, produtos: { usado: 40, limite: null } },
        faturas: [{ id: "f1", competencia: "2026-12", valor_centavos: 9900, status: "paga", nfe_pdf_url: "https://nf.exemplo/1.pdf", nfe_xml_url: null, nfe_numero: "123" }],
      } },
      ...regrasDoConsole(),
    ]);
    await pagina.getByText("Mensagens de marketing: Não incluído no plano").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Mudar para Starter" }).isDisabled(), true);
    await pagina.getByText("Grátis", { exact: true }).waitFor(ESPERA);
    await pagina.getByText("A partir de R$ 999,00/mês").waitFor(ESPERA);
    await pagina.getByRole("cell", { name: "Dezembro/2026" }).waitFor(ESPERA);
    assert.equal(await pagina.getByRole("link", { name: "NF-e" }).getAttribute("title"), "NF-e nº 123");
    await pagina.getByText("Pagamento: cartão final ••4242").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("region", { name: "Zona de perigo" }).count(), 0);
  });

  it("a CNPJ under review lists its documents and uploads another with its own content type", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=cnpj`, [
      { metodo: "GET", caminho: `${C}/cnpj-verification`, corpo: { situacao: "em_analise", motivo: null, pedida_em: "2026-12-20",
        documentos: [{ id: "d1", tipo: "application/pdf", tamanho: 2_621_440, enviado_em: "2026-12-21T10:00:00Z" }] } },
      { metodo: "POST", caminho: `${C}/cnpj-verification/documents`, corpo: {} },
      ...regrasDoConsole({ perfil: perfilDaEmpresa({ cnpj_verificado_em: null }) }),
    ]);
    await pagina.getByRole("heading", { name: "Pedido em análise" }).waitFor(ESPERA);
    await pagina.getByText("Documento 1 · PDF · 2,5 MB · 21/12/2026").waitFor(ESPERA);
    await pagina.getByLabel("Documento", { exact: true }).setInputFiles({ name: "cartao.png", mimeType: "image/png", buffer: Buffer.from("png") });
    await assertEventually(() => recebidos("POST", `${C}/cnpj-verification/documents`).length === 1);
    const [envio] = recebidos("POST", `${C}/cnpj-verification/documents`);
    assert.equal(envio.cabecalhos.find(([n]) => n.toLowerCase() === "content-type")?.[1], "image/png");
  });
});

async function assertEventually(condicao) {
  for (let i = 0; i < 100; i++) {
    if (await condicao()) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail("a condição não chegou a valer");
}

describe("cart and payments", () => {
  const gateway = (extra) => ({
    provedores: [{ id: "pagtudo", nome: "Pag Tudo", disponivel: true }, { id: "teste", nome: "Gateway de teste", disponivel: true },
      { id: "futuro", nome: "Futuro Pay", disponivel: false }],
    provedor: null, nome: null, modo_teste: false, ultimo_webhook_em: null, chave_publica: null, webhook: null, pix: true, cartao: true, boleto: false, ...extra,
  });
  const entrega = { retirada: true, entrega: true, cupons: true, taxa_centavos: 500, raio_km: 5, pedido_minimo: 0 };
  const comCupons = [{ metodo: "GET", caminho: `${C}/coupons/list`, corpo: { cupons: [], total: 0, por_pagina: 20 } }];

  it("a gateway change asked for a passkey starts the step-up once and, refused, keeps the failure without repeating", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=pagamentos`, [
      { metodo: "GET", caminho: `${C}/payments`, corpo: { gateway: gateway(), entrega: null } },
      { metodo: "PUT", caminho: `${C}/payments/gateway`, status: 403, corpo: { code: "PASSKEY_REQUIRED", message: "Confirme com a sua chave de acesso." } },
      { metodo: "POST", caminho: "/me/session/passkey/options", corpo: { desafio: "AAAAAAAAAAAAAAAAAAAAAA", rp_id: "pirela.com.br" } },
      ...regrasDoConsole(),
    ]);
    await pagina.getByText("Nenhum gateway conectado. Escolha um acima — sem ele, o checkout da conversa fica desligado.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: /Futuro Pay/ }).isDisabled(), true);
    await pagina.getByRole("button", { name: /Pag Tudo/ }).click();
    await pagina.getByText("Confirme com a sua chave de acesso.").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", `${C}/payments/gateway`), [{ provedor: "pagtudo" }]);
    assert.equal(recebidos("POST", "/me/session/passkey/options").length, 1);
    await assertEventually(() => recebidos("GET", `${C}/payments`).length >= 2);
  });

  it("a gateway change confirmed by a passkey of a virtual authenticator is repeated once", async () => {
    suite.api.roteiro([
      { metodo: "GET", caminho: `${C}/payments`, corpo: { gateway: gateway(), entrega: null } },
      { metodo: "PUT", caminho: `${C}/payments/gateway`, status: 403, corpo: { code: "PASSKEY_REQUIRED", message: "Confirme com a sua chave de acesso." }, vezes: 1 },
      { metodo: "PUT", caminho: `${C}/payments/gateway`, corpo: {} },
      { metodo: "POST", caminho: "/me/session/passkey/options", corpo: { desafio: "AAAAAAAAAAAAAAAAAAAAAA", rp_id: "localhost" } },
      { metodo: "POST", caminho: "/me/session/passkey", corpo: {} },
      ...comCupons,
      ...regrasDoConsole(),
    ]);
    // WebAuthn takes "localhost" as a relying party, not a bare address.
    const origem = suite.paginas.origem.replace("127.0.0.1", "localhost");
    ({ ctx } = await suite.contexto({ viewport: { width: 1280, height: 900 } }));
    await encaminharApi(ctx, suite.api, origem);
    const pagina = await ctx.newPage();
    const cdp = await ctx.newCDPSession(pagina);
    await cdp.send("WebAuthn.enable");
    const { authenticatorId } = await cdp.send("WebAuthn.addVirtualAuthenticator", { options: {
      protocol: "ctap2", transport: "internal", hasResidentKey: true, hasUserVerification: true, isUserVerified: true, automaticPresenceSimulation: true,
    } });
    const { privateKey } = crypto.generateKeyPairSync("ec", { namedCurve: "P-256" });
    await cdp.send("WebAuthn.addCredential", { authenticatorId, credential: {
      credentialId: Buffer.from("chave-da-ana").toString("base64"), isResidentCredential: true, rpId: "localhost",
      privateKey: privateKey.export({ format: "der", type: "pkcs8" }).toString("base64"), userHandle: Buffer.from("1").toString("base64"), signCount: 0,
    } });
    await pagina.goto(origem + `/business?conta=${EMPRESA.id}&secao=pagamentos`);
    await pagina.getByRole("button", { name: /Pag Tudo/ }).click();
    await assertEventually(() => recebidos("PUT", `${C}/payments/gateway`).length === 2);
    assert.deepEqual(corpos("PUT", `${C}/payments/gateway`), [{ provedor: "pagtudo" }, { provedor: "pagtudo" }]);
    const [assercao] = corpos("POST", "/me/session/passkey");
    assert.equal(assercao.credencial, Buffer.from("chave-da-ana").toString("base64url"));
    assert.equal(JSON.parse(Buffer.from(assercao.client_data_json, "base64url")).type, "webauthn.get");
    assert.equal(await pagina.getByText("Confirme com a sua chave de acesso.").count(), 0);
  });

  it("with a gateway connected, switching Pix off sends all four switches; other providers stay unchosen", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=pagamentos`, [
      { metodo: "GET", caminho: `${C}/payments`, corpo: { gateway: gateway({ provedor: "pagtudo", nome: "Pag Tudo", chave_publica: "pk_1", webhook: "/webhooks/pagtudo/77" }), entrega: null } },
      { metodo: "PATCH", caminho: `${C}/payments/methods`, corpo: {} },
      ...regrasDoConsole(),
    ]);
    await pagina.getByText("Conectado · produção · nenhum webhook ainda").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: /Gateway de teste/ }).isDisabled(), true);
    assert.match(await pagina.getByLabel("Webhook de confirmação").inputValue(), /\/webhooks\/pagtudo\/77$/);
    await pagina.getByRole("switch", { name: "Pix" }).click();
    await assertEventually(() => recebidos("PATCH", `${C}/payments/methods`).length === 1);
    assert.deepEqual(corpos("PATCH", `${C}/payments/methods`), [{ pix: false, cartao: true, boleto: false, modo_teste: false }]);
    assert.equal(recebidos("PUT", `${C}/payments/gateway`).length, 0);
  });

  it("delivery refuses a radius above 200 and no way to receive; a coupon is created upper-cased", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=pagamentos`, [
      { metodo: "GET", caminho: `${C}/payments`, corpo: { gateway: null, entrega } },
      { metodo: "PATCH", caminho: `${C}/payments/delivery`, corpo: {} },
      { metodo: "POST", caminho: `${C}/coupons`, corpo: {} },
      ...comCupons, ...regrasDoConsole(),
    ]);
    await pagina.getByLabel("Raio (km)").fill("250");
    await pagina.getByRole("button", { name: "Salvar carrinho e entrega" }).click();
    await pagina.getByText("Raio em km, de 0 a 200.").waitFor(ESPERA);
    await pagina.getByLabel("Raio (km)").fill("200");
    await pagina.getByRole("switch", { name: "Retirada no balcão" }).click();
    await pagina.getByRole("switch", { name: "Entrega própria" }).click();
    await pagina.getByRole("button", { name: "Salvar carrinho e entrega" }).click();
    await pagina.getByText("Deixe ao menos um jeito de receber: retirada ou entrega.").waitFor(ESPERA);
    assert.equal(recebidos("PATCH", `${C}/payments/delivery`).length, 0);
    await pagina.getByRole("switch", { name: "Entrega própria" }).click();
    await pagina.getByRole("button", { name: "Salvar carrinho e entrega" }).click();
    await pagina.getByText("Entrega salva.").waitFor(ESPERA);
    assert.deepEqual(corpos("PATCH", `${C}/payments/delivery`), [{ retirada: false, entrega: true, cupons: true, taxa_centavos: 500, raio_km: 200, pedido_minimo: 0 }]);

    await pagina.getByText("Nenhum cupom ainda. Crie o primeiro em “Novo cupom”.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Novo cupom" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Novo cupom" });
    await dialogo.getByLabel("Código").fill("natal10");
    await dialogo.getByLabel("Desconto").fill("101");
    await dialogo.getByRole("button", { name: "Criar cupom" }).click();
    await dialogo.getByText("De 1 a 100.").waitFor(ESPERA);
    await dialogo.getByLabel("Desconto").fill("100");
    await dialogo.getByRole("button", { name: "Criar cupom" }).click();
    await assertEventually(() => recebidos("POST", `${C}/coupons`).length === 1);
    assert.deepEqual(corpos("POST", `${C}/coupons`), [{ codigo: "NATAL10", tipo: "percentual", valor: 100, validade: null, limite_uso: null }]);
  });
});

describe("CRM integrations", () => {
  const registro = (extra) => ({
    conectado: null,
    nativo: { nome: "Vemra", descricao: "O CRM do Pirela.", modulos: [{ id: "atendimento", ativo: false }, { id: "vendas", ativo: false }, { id: "leads", ativo: false }, { id: "marketing", ativo: false }] },
    vemra_disponivel: true, reconectar_pelo_cnpj: false,
    outros: [{ id: "hubspot", nome: "HubSpot", descricao: "CRM de marketing." }],
    eventos: [], produtos_sem_fiscal: null, ...extra,
  });
  const conectadoAoHubspot = registro({
    conectado: { crm: "hubspot", nome: "HubSpot", workspace: null, canal: null, autorizado_por: null, autorizado_em: null, situacao: { falhas_7d: 1, na_fila: 0, ultimo_envio: null } },
    eventos: [{ id: "e1", modulo: null, nome: "Pedido pago", destino: "Deal", sentido: "para_o_crm", campos: "total, itens", ativo: true }],
  });

  it("another CRM connects by https and shows its secret once; a failed delivery is resent; the record is read again on focus", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=crm&vemra=expirou`, [
      { metodo: "GET", caminho: `${C}/integrations`, corpo: registro(), vezes: 1 },
      { metodo: "PUT", caminho: `${C}/integrations/hubspot`, corpo: { integracoes: conectadoAoHubspot, segredo: "whsec_123" } },
      { metodo: "GET", caminho: `${C}/integrations`, corpo: conectadoAoHubspot },
      { metodo: "GET", caminho: `${C}/integrations/deliveries`, corpo: { total: 1, contagens: { todas: 1, dlq: 1 },
        entregas: [{ id: "d1", descricao: "Pedido nº 12", estado: "dlq", http: 500, tentativas: 8, proxima_em: null, erro: "Erro do receptor", criada_em: "2026-12-31T10:00:00Z" }] } },
      { metodo: "POST", caminho: `${C}/integrations/deliveries/d1/retry`, corpo: {} },
      ...regrasDoConsole(),
    ]);
    await pagina.getByText("A autorização demorou mais de 10 minutos. Comece de novo.").waitFor(ESPERA);
    await pagina.getByText("Não conectado").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Conectar HubSpot" }).click();
    const dialogo = pagina.getByRole("dialog");
    await dialogo.getByLabel("Webhook de entrada do HubSpot").fill("http://crm.exemplo/in");
    await dialogo.getByRole("button", { name: "Conectar" }).click();
    await dialogo.getByText("Use um endereço https.").waitFor(ESPERA);
    await dialogo.getByLabel("Webhook de entrada do HubSpot").fill("https://crm.exemplo/in");
    await dialogo.getByRole("button", { name: "Conectar" }).click();
    await dialogo.getByText("Configure no HubSpot para conferir a assinatura (X-Pirela-Assinatura): whsec_123. Ele não aparece de novo.").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", `${C}/integrations/hubspot`), [{ url: "https://crm.exemplo/in", confirmar_troca: false }]);
    await pagina.keyboard.press("Escape");
    await pagina.getByText("HubSpot · Com falhas · 1 nos últimos 7 dias").waitFor(ESPERA);
    assert.equal(await pagina.getByText("whsec_123").count(), 0);

    await pagina.getByRole("cell", { name: "total, itens" }).waitFor(ESPERA);
    await pagina.getByText("Falhou de vez · Erro do receptor").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Reenviar" }).click();
    await assertEventually(() => recebidos("POST", `${C}/integrations/deliveries/d1/retry`).length === 1);

    // Each event's read is answered before the next event: a read still running is not asked for twice.
    for (const evento of ["focus", "visibilitychange"]) {
      const antes = recebidos("GET", `${C}/integrations`).length;
      const lido = pagina.waitForResponse((r) => r.request().method() === "GET" && new URL(r.url()).pathname.endsWith(`${C}/integrations`));
      await pagina.evaluate((e) => window.dispatchEvent(new Event(e)), evento);
      await assertEventually(() => recebidos("GET", `${C}/integrations`).length > antes);
      await lido;
    }
  });

  it("the native authorisation is followed only when its address is https", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=crm`, [
      { metodo: "GET", caminho: `${C}/integrations`, corpo: registro() },
      { metodo: "POST", caminho: `${C}/integrations/vemra/authorize`, corpo: { url: "http://vemra.exemplo/oauth" } },
      ...regrasDoConsole(),
    ]);
    await pagina.getByRole("button", { name: "Conectar com Vemra" }).click();
    await pagina.getByText("O endereço de autorização não é seguro (https). Nada foi aberto.").waitFor(ESPERA);
    assert.match(pagina.url(), /secao=crm/);
    assert.deepEqual(corpos("POST", `${C}/integrations/vemra/authorize`), [{}]);
  });
});

describe("the showcase tools", () => {
  const dia = (deslocamento) => {
    const d = new Date();
    d.setDate(d.getDate() + deslocamento);
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
  };
  const ITENS = [
    { id: "f-1", titulo: "Café 1 kg", preco_texto: "R$ 59,90", produto: { id: "vp1", titulo: "Café em grãos 1 kg" } },
    { id: "f-2", titulo: "Moedor", preco_texto: "R$ 199,00", produto: null },
  ];
  const campanha = (extra) => ({
    id: "c1", chamada: "Café da semana", produto: { id: "vp1", titulo: "Café em grãos 1 kg" }, inicio: dia(-10), fim: dia(20), estado: "ativa",
    orcamento_centavos: 10_000, gasto_centavos: 2_550, orcamento_texto: "R$ 100,00", gasto_texto: "R$ 25,50", cliques: 12_345, conversoes: 7, ...extra,
  });

  it("a campaign opened for a product is checked, sent for review and labelled by its days", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=vitrine&pagina=campanhas&produto=vp1`, [
      { metodo: "GET", caminho: `${C}/vitrine/itens`, corpo: ITENS },
      { metodo: "GET", caminho: `${C}/vitrine/campanhas`, corpo: [
        campanha({ id: "c1", fim: dia(-1) }), campanha({ id: "c2", chamada: "Moedor na vitrine", inicio: dia(1), fim: dia(30) }),
      ] },
      { metodo: "POST", caminho: `${C}/vitrine/campanhas`, corpo: { id: "c3", estado: "em_aprovacao" } },
      ...regrasDoConsole({ empresas: [{ ...EMPRESA, cargo: "marketing" }], permissoes: permissoesDoCargo("marketing", {
        mudar: { "vitrine.campanha": { ok: true, aprovacao: true } } }) }),
    ]);
    await pagina.getByText("Destaque um produto numa vaga separada e rotulada. O Score e a ordem não mudam.").waitFor(ESPERA);
    const dialogo = pagina.getByRole("dialog", { name: "Nova campanha" });
    await dialogo.locator('option[value="vp1"]').waitFor({ state: "attached", ...ESPERA });
    await assertEventually(async () => (await dialogo.getByLabel("Produto").inputValue()) === "vp1");
    assert.equal(await dialogo.getByLabel("Início").inputValue(), dia(0));
    assert.equal(await dialogo.getByLabel("Fim").inputValue(), dia(30));
    await dialogo.getByLabel("Chamada").fill("Café fresco toda semana");
    await dialogo.getByText("23 de 60 caracteres").waitFor(ESPERA);
    await dialogo.getByLabel("Orçamento total (R$)").fill("0,99");
    await dialogo.getByLabel("Custo por clique (R$)").fill("0,05");
    await dialogo.getByRole("button", { name: "Criar campanha" }).click();
    await dialogo.getByText("Orçamento de R$ 1,00 a R$ 1.000.000,00.").waitFor(ESPERA);
    await dialogo.getByText("De R$ 0,10 a R$ 50,00.").waitFor(ESPERA);
    assert.equal(recebidos("POST", `${C}/vitrine/campanhas`).length, 0);
    await dialogo.getByText("O Score do produto aparece igual para todo mundo, com ou sem campanha.").waitFor(ESPERA);

    await dialogo.getByLabel("Orçamento total (R$)").fill("150,40");
    await dialogo.getByLabel("Custo por clique (R$)").fill("0,75");
    await dialogo.getByRole("button", { name: "Criar campanha" }).click();
    await pagina.getByText("Campanha enviada para revisão. Começa depois de aprovada.").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", `${C}/vitrine/campanhas`), [{
      produto: "vp1", chamada: "Café fresco toda semana", inicio: dia(0), fim: dia(30), orcamento_reais: 150, cpc_centavos: 75,
    }]);

    const c1 = pagina.getByRole("row", { name: /Café da semana/ });
    await c1.getByRole("cell", { name: "Encerrada", exact: true }).waitFor(ESPERA);
    await c1.getByText("R$ 25,50 de R$ 100,00 · R$ 74,50 de saldo").waitFor(ESPERA);
    await c1.getByRole("cell", { name: "12,3 mil" }).waitFor(ESPERA);
    assert.equal(await c1.getByRole("button", { name: "Encerrar" }).count(), 0);
    const c2 = pagina.getByRole("row", { name: /Moedor na vitrine/ });
    await c2.getByRole("cell", { name: "Agendada", exact: true }).waitFor(ESPERA);
    // Who needs approval neither resumes nor approves.
    assert.equal(await pagina.getByRole("button", { name: "Aprovar e ativar" }).count(), 0);
  });

  it("a role with only the metrics sees the showcase's numbers, the links, and of a campaign only its report", async () => {
    const permissoes = permissoesDoCargo("financeiro");
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=vitrine&pagina=copy`, [
      { metodo: "GET", caminho: `${C}/vitrine/metricas`, corpo: { publicados: 3, impressoes: 1000, cliques: 23, taxa_de_clique_decimos: 23, vendas: 2, receita_texto: "R$ 119,80", por_canal: [], produtos: [] } },
      { metodo: "GET", caminho: `${C}/vitrine/metricas/dias`, corpo: [{ dia: dia(-1), cliques: 0 }] },
      { metodo: "GET", caminho: `${C}/vitrine/campanhas`, corpo: [campanha({})] },
      { metodo: "GET", caminho: `${C}/vitrine/campanhas/c1/relatorio`, corpo: [
        { canal: "assistente", dia: dia(-2), impressoes: 10, cliques: 2, conversoes: 1 },
        { canal: "assistente", dia: dia(-1), impressoes: 5, cliques: 1, conversoes: 0 },
      ] },
      ...regrasDoConsole({ empresas: [{ ...EMPRESA, cargo: "financeiro" }], permissoes }),
    ]);
    await pagina.getByRole("heading", { name: "Olá, Padaria Pão Quente" }).waitFor(ESPERA);
    await pagina.getByRole("heading", { name: "Visão geral da Vitrine" }).waitFor(ESPERA);
    await pagina.getByText("3 produto(s) publicado(s) na Vitrine").waitFor(ESPERA);
    await pagina.getByRole("group", { name: "Cliques nos anúncios" }).getByText("taxa de clique de 2,3%").waitFor(ESPERA);
    await pagina.getByText("Sem cliques no período.").waitFor(ESPERA);

    await pagina.goto(suite.paginas.origem + `/business?conta=${EMPRESA.id}&secao=vitrine&pagina=campanhas`);
    const linha = pagina.getByRole("row", { name: /Café da semana/ });
    await linha.getByRole("cell", { name: "Ativa", exact: true }).waitFor(ESPERA);
    assert.deepEqual(await linha.getByRole("button").allInnerTexts(), ["Relatório"]);
    assert.equal(await pagina.getByRole("button", { name: "Nova campanha" }).count(), 0);
    await linha.getByRole("button", { name: "Relatório" }).click();
    const relatorio = pagina.getByRole("dialog");
    await relatorio.getByRole("row", { name: "Resposta do assistente 15 3 1" }).waitFor(ESPERA);
    assert.equal(await relatorio.getByRole("table", { name: "Por dia" }).getByRole("row").count(), 3);
  });

  it("the feed source (none yet: 404) takes only https, and import waits for a saved address", async () => {
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=vitrine&pagina=catalogo`, [
      { metodo: "GET", caminho: `${C}/vitrine/itens`, corpo: ITENS },
      { metodo: "GET", caminho: `${C}/vitrine/fonte`, status: 404, corpo: { code: "NAO_ENCONTRADO" }, vezes: 1 },
      { metodo: "GET", caminho: `${C}/vitrine/fonte`, corpo: { url: "https://loja.exemplo/feed.xml", formato: "xml", frequencia: "manual", proxima_em: null } },
      { metodo: "PUT", caminho: `${C}/vitrine/fonte`, corpo: {} },
      { metodo: "GET", caminho: `${C}/vitrine/importacoes`, corpo: [{ id: "i9", em: "2026-12-30T10:00:00Z", origem: "URL", ligados: 4, recusados: 1, situacao: "falhou", motivo: "XML inválido" }] },
      ...regrasDoConsole(),
    ]);
    await pagina.getByText("1 aguardando revisão").waitFor(ESPERA);
    await pagina.getByRole("cell", { name: "Falhou: XML inválido" }).waitFor(ESPERA);
    const importar = pagina.getByRole("button", { name: "Importar agora" });
    assert.equal(await importar.isDisabled() || (await importar.getAttribute("aria-disabled")) === "true", true);
    const url = pagina.getByLabel("URL do feed (XML do Google Merchant ou CSV)");
    await url.fill("http://loja.exemplo/feed.xml");
    await pagina.getByRole("button", { name: "Salvar", exact: true }).click();
    await pagina.getByText("A URL do feed começa com https://.").waitFor(ESPERA);
    await url.fill("https://loja.exemplo/feed.xml");
    await pagina.getByLabel("Frequência").selectOption("manual");
    await pagina.getByRole("button", { name: "Salvar", exact: true }).click();
    await pagina.getByText("Fonte salva.").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", `${C}/vitrine/fonte`), [{ url: "https://loja.exemplo/feed.xml", formato: "xml", frequencia: "manual" }]);
    await pagina.getByText("Importa só quando você pedir.").waitFor(ESPERA);
  });

  it("sharing a published product makes a smart link; an archived link still opens but does not count, and Desfazer restores it", async () => {
    const item = { sku: "CAF-1", nome: "Café 1 kg", foto: null, imagem: null, preco_texto: "R$ 59,90", estoque: null, alerta_estoque: null, na_lojinha: null,
      na_vitrine: "publicado", origem: "feed", ligado_a: { id: "vp1", titulo: "Café em grãos 1 kg", score: 80 }, item_feed: "f-1", produto_loja: null };
    const link = { id: "l1", nome: "", canal: "link", destino: "produto", estado: "ativo", caminho: "/l/ab12", cliques: 4, conversoes: 1 };
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=catalogo`, [
      { metodo: "GET", caminho: `${C}/catalogo`, corpo: { itens: [item], total: 1, contagem: { todos: 1 } } },
      { metodo: "POST", caminho: `${C}/vitrine/links`, corpo: link },
      { metodo: "GET", caminho: `${C}/vitrine/itens`, corpo: ITENS },
      { metodo: "GET", caminho: `${C}/vitrine/links`, corpo: { produtos: [{ produto: { id: "vp1", titulo: "Café em grãos 1 kg" }, links: [link] }] }, vezes: 1 },
      { metodo: "GET", caminho: `${C}/vitrine/links`, corpo: { produtos: [{ produto: { id: "vp1", titulo: "Café em grãos 1 kg" }, links: [{ ...link, estado: "arquivado" }] }] } },
      { metodo: "PATCH", caminho: `${C}/vitrine/links/l1`, corpo: {} },
      ...regrasDoCatalogo(),
    ]);
    await pagina.getByRole("button", { name: "Compartilhar" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Compartilhar “Café 1 kg”" });
    await dialogo.getByText(`${suite.paginas.origem}/l/ab12`).waitFor(ESPERA);
    await dialogo.getByRole("img", { name: "QR do link de Café 1 kg" }).waitFor(ESPERA);
    assert.deepEqual(corpos("POST", `${C}/vitrine/links`), [{ produto: "vp1", canal: "link", nome: "", destino: "produto" }]);
    await pagina.keyboard.press("Escape");
    await pagina.getByRole("button", { name: "Criar campanha" }).click();
    await pagina.waitForURL(/pagina=campanhas&produto=vp1/, ESPERA);

    await pagina.goto(suite.paginas.origem + `/business?conta=${EMPRESA.id}&secao=vitrine&pagina=links`);
    await pagina.getByRole("table", { name: "Links inteligentes" }).getByText("Café em grãos 1 kg").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Arquivar" }).click();
    await pagina.getByText("Link Link inteligente de Café em grãos 1 kg arquivado.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Desfazer" }).click();
    await assertEventually(() => recebidos("PATCH", `${C}/vitrine/links/l1`).length === 2);
    assert.deepEqual(corpos("PATCH", `${C}/vitrine/links/l1`), [{ estado: "arquivado" }, { estado: "ativo" }]);
    await pagina.getByRole("button", { name: "Ver o QR" }).click();
    await pagina.getByText("Arquivado: quem clicar ainda vê a página do produto, mas o clique não conta.").waitFor(ESPERA);
  });

  it("removing a post from a network without a removal interface says to delete it in the app", async () => {
    const peca = { id: "k1", tipo: "texto", produto: { id: "vp1", titulo: "Café em grãos 1 kg" }, tom: "vendedor", estado: "aprovado", aprovado_em: "2026-12-30T10:00:00Z", descricao: "Café fresco." };
    const pagina = await abrir(`/business?conta=${EMPRESA.id}&secao=vitrine&pagina=copy`, [
      { metodo: "GET", caminho: `${C}/vitrine/itens`, corpo: ITENS },
      { metodo: "GET", caminho: `${C}/vitrine/conteudos`, corpo: { conteudos: [peca], publicacoes: [{ id: "p1", conteudo: "k1", rede: "instagram", estado: "publicada", publicada_em: "2026-12-30T11:00:00Z", despublicada_em: null, erro: null }] } },
      { metodo: "POST", caminho: `${C}/vitrine/publicacoes/p1/despublicar`, corpo: { erro: "sem_api" } },
      ...regrasDoConsole(),
    ]);
    await pagina.getByRole("button", { name: /^Publicadas/ }).click();
    await pagina.getByText("#publi · Conteúdo gerado com IA").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Despublicar do Instagram" }).click();
    await pagina.getByText("Despublicada no Pirela. Apague o post no app do Instagram.").waitFor(ESPERA);
  });
});
