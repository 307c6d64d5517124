// The app, privacy, data-rights and report sections of the settings page,
// from the static export in headless Chromium against the stand-in API.
// Run: node --test tests/contas/ajustes.test.mjs (needs web/out).
import assert from "node:assert/strict";
import fs from "node:fs";
import https from "node:https";
import { describe, it } from "node:test";
import { suiteDePaginas } from "../apoio/paginas.mjs";

const ESPERA = { timeout: 20_000 };
const LARGA = { width: 1200, height: 800 };
const ESTREITA = { width: 420, height: 860 };

const suite = suiteDePaginas("configuracoes.html", {
  argumentos: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"],
});

async function abrir(rota, regras = [], { viewport = LARGA, antes, permissoes = ["microphone"] } = {}) {
  suite.api.roteiro(regras);
  const { ctx } = await suite.contexto({ viewport, permissions: permissoes, acceptDownloads: true });
  if (antes) await ctx.addInitScript(antes);
  const pagina = await ctx.newPage();
  await pagina.goto(suite.paginas.origem + rota);
  return pagina;
}

const recebidos = (metodo, caminho) => suite.api.requisicoes().filter((r) => r.metodo === metodo && r.caminho === caminho);
const corpos = (metodo, caminho) => recebidos(metodo, caminho).map((r) => JSON.parse(r.corpo || "null"));
const responder = (metodo, caminho, corpo, status = 200, extra = {}) => ({ metodo, caminho, status, corpo, ...extra });

async function esperarPedidos(pagina, metodo, caminho, n = 1) {
  for (let i = 0; i < 100 && recebidos(metodo, caminho).length < n; i++) await pagina.waitForTimeout(100);
  assert.equal(recebidos(metodo, caminho).length, n, `${metodo} ${caminho}`);
}

describe("appearance", () => {
  it("the dark switch sets the attribute, the stored theme and the event; a reload keeps the light theme", async () => {
    const pagina = await abrir("/configuracoes?secao=aparencia", [], {
      antes: () => {
        window.__temas = 0;
        window.addEventListener("pirela:tema", () => { window.__temas += 1; });
      },
    });
    const escuro = pagina.getByRole("switch", { name: "Tema escuro" });
    await pagina.getByText("Brejo à noite").waitFor(ESPERA);
    assert.equal(await escuro.getAttribute("aria-checked"), "true");
    assert.equal(await pagina.evaluate(() => document.documentElement.getAttribute("data-theme")), "dark");
    await escuro.click();
    await pagina.getByText("Lírio (claro)").waitFor(ESPERA);
    assert.deepEqual(await pagina.evaluate(() => [document.documentElement.getAttribute("data-theme"), localStorage.getItem("pirela.tema"), window.__temas]),
      ["light", "claro", 1]);

    const classico = pagina.getByRole("switch", { name: "Sempre o logo clássico" });
    await pagina.getByText("Um tema diferente a cada entrada").waitFor(ESPERA);
    await classico.click();
    await pagina.getByText("As boas-vindas mostram o sapo de sempre").waitFor(ESPERA);
    assert.equal(await pagina.evaluate(() => localStorage.getItem("pirela.boas-vindas.classico")), "1");

    await pagina.reload();
    await pagina.getByText("Lírio (claro)").waitFor(ESPERA);
    assert.equal(await pagina.evaluate(() => document.documentElement.getAttribute("data-theme")), "light");
    await classico.click();
    await pagina.getByText("Um tema diferente a cada entrada").waitFor(ESPERA);
    assert.equal(await pagina.evaluate(() => localStorage.getItem("pirela.boas-vindas.classico")), null);
    // The system theme reads as dark on the switch.
    await pagina.evaluate(() => { localStorage.setItem("pirela.tema", "sistema"); });
    await pagina.reload();
    await pagina.getByText("Brejo à noite").waitFor(ESPERA);
    assert.equal(await pagina.evaluate(() => document.documentElement.hasAttribute("data-theme")), false);
  });

  it("the compact list holds the privacy, notification and appearance blocks", async () => {
    const pagina = await abrir("/configuracoes", [], { viewport: ESTREITA });
    await pagina.getByRole("switch", { name: "Aparecer online" }).waitFor(ESPERA);
    await pagina.getByRole("heading", { name: "Notificações" }).waitFor(ESPERA);
    await pagina.getByRole("switch", { name: "Tema escuro" }).waitFor(ESPERA);
  });
});

describe("voice and calls", () => {
  it("devices, the microphone test with its meter, and the manual threshold kept in storage", async () => {
    const pagina = await abrir("/configuracoes?secao=voz");
    await pagina.getByText("Vale para este navegador. Durante uma chamada, a mudança vale na hora.").waitFor(ESPERA);
    await pagina.getByRole("combobox", { name: "Microfone" }).waitFor(ESPERA);
    // Chromium routes audio to a chosen output.
    await pagina.getByRole("combobox", { name: "Saída de som" }).waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Testar o microfone" }).click();
    const medidor = pagina.getByRole("meter", { name: "Nível do microfone" });
    await medidor.waitFor(ESPERA);
    await pagina.waitForFunction(() => Number(document.querySelector("[role=meter]")?.getAttribute("aria-valuenow")) > -100, null, ESPERA);
    await pagina.getByRole("button", { name: "Parar o teste" }).click();
    assert.equal(await medidor.count(), 0);

    await pagina.getByRole("switch", { name: "Detectar automaticamente" }).click();
    const limiar = pagina.getByLabel("Abrir o microfone a partir de -50 dB");
    await limiar.waitFor(ESPERA);
    await limiar.fill("-35");
    await pagina.getByText("Abrir o microfone a partir de -35 dB").waitFor(ESPERA);
    const guardado = JSON.parse(await pagina.evaluate(() => localStorage.getItem("tuq.dispositivos-de-voz")));
    assert.deepEqual(guardado.sensibilidade, { automatica: false, limiarDb: -35 });
    await pagina.getByRole("switch", { name: "Supressão de ruído do Pirela" }).click();
    await pagina.waitForFunction(() => localStorage.getItem("pirela.voz.supressao") === "desligada", null, ESPERA);
  });

  it("a microphone refused stops the test and says so", async () => {
    const pagina = await abrir("/configuracoes?secao=voz", [], {
      antes: () => { navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException("negado", "NotAllowedError")); },
    });
    await pagina.getByRole("button", { name: "Testar o microfone" }).click();
    await pagina.getByText("O navegador não deu acesso ao microfone.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Testar o microfone" }).waitFor(ESPERA);
  });

  it("the six safeguards, each always on", async () => {
    const pagina = await abrir("/configuracoes?secao=chamadas");
    await pagina.getByRole("heading", { name: "Chamadas, transmissões e mensagens" }).waitFor(ESPERA);
    assert.equal(await pagina.getByText("Sempre ativo", { exact: true }).count(), 6);
  });
});

describe("notifications in a browser", () => {
  it("no start-with-the-system switch; the test push toasts its count; a device is taken off", async () => {
    const pagina = await abrir("/configuracoes?secao=notificacoes", [
      responder("GET", "/users/@me/devices/push/list", [{ id: "p1", nome: "Chrome no Android", endpoint: "https://push.example/1", visto_em: new Date().toISOString() }], 200, { vezes: 1 }),
      responder("GET", "/users/@me/devices/push/list", []),
      responder("POST", "/users/@me/devices/push/test", { enviados: 2 }, 200, { vezes: 1 }),
      responder("POST", "/users/@me/devices/push/test", { code: "UNAVAILABLE" }, 503),
      responder("DELETE", "/users/@me/devices/push/p1", null, 204),
    ], { permissoes: ["notifications"] });
    await pagina.getByText("Ativas neste aparelho — chegam mesmo com o Pirela fechado.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("switch", { name: "Abrir o Pirela com o computador" }).count(), 0);
    await pagina.getByRole("button", { name: "Mandar notificação de teste" }).click();
    await pagina.getByText("Enviada para 2 aparelhos.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Mandar notificação de teste" }).click();
    await pagina.getByText("As notificações com o app fechado não estão ligadas neste ambiente.").waitFor(ESPERA);
    await pagina.getByText("Chrome no Android").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Tirar" }).click();
    await pagina.getByRole("heading", { name: "Aparelhos que recebem aviso" }).waitFor({ state: "detached", ...ESPERA });
    assert.equal(recebidos("DELETE", "/users/@me/devices/push/p1").length, 1);
  });

  it("with the permission not yet asked, the status says off; a refusal then shows as blocked", async () => {
    const pagina = await abrir("/configuracoes?secao=notificacoes", [], {
      permissoes: [],
      antes: () => {
        let permissao = "default";
        Object.defineProperty(Notification, "permission", { get: () => permissao });
        Notification.requestPermission = async () => (permissao = "denied");
      },
    });
    await pagina.getByText("Desligadas neste aparelho.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Ativar notificações" }).click();
    await pagina.getByText("Bloqueadas neste navegador. Libere nas permissões do site (o cadeado ao lado do endereço) e volte aqui.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Ativar notificações" }).count(), 0);
    assert.equal(await pagina.getByRole("button", { name: "Mandar notificação de teste" }).count(), 0);
  });
});

describe("privacy switches", () => {
  it("appearing offline sends the one field; a minor gets the fixed strangers row; no number locks the phone switch", async () => {
    const pagina = await abrir("/configuracoes?secao=privacidade", [
      responder("GET", "/users/@me", { conta: "1", username: "bia", nome_de_exibicao: "Bia", faixa_etaria: "de16a17" }),
      responder("PATCH", "/users/@me/chat-privacy", null, 204),
    ]);
    await pagina.getByText("Não chegam — só amigos e contatos aprovados, pela proteção da sua idade").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("switch", { name: "Mensagens de desconhecidos" }).count(), 0);
    assert.ok(await pagina.getByRole("switch", { name: "Me encontrar pelo número" }).isDisabled());
    await pagina.getByText("Vincule um número primeiro.", { exact: true }).waitFor(ESPERA);
    assert.equal(await pagina.getByRole("switch", { name: "Compartilhar atividade de jogo" }).count(), 0);
    suite.api.regra(responder("GET", "/users/@me/chat-privacy", { aparecer_online: false }));
    await pagina.getByRole("switch", { name: "Aparecer online" }).click();
    await pagina.getByText("Ninguém vê quando você está online").waitFor(ESPERA);
    assert.deepEqual(corpos("PATCH", "/users/@me/chat-privacy"), [{ aparecer_online: false }]);
  });
});

describe("data rights", () => {
  const EXPORTACAO = { id: "r9", direito: "portabilidade", situacao: "concluido", vence_em: "2027-01-15", desistivel_ate: null };

  it("an export is requested; a ready one is saved as meus-dados.json in two-space JSON", async () => {
    const dados = { conta: { nome: "Ana" }, servidores: [1, 2] };
    const pagina = await abrir("/configuracoes?secao=privacidade", [
      responder("POST", "/users/@me/requests", { id: "r10", direito: "portabilidade", situacao: "recebido", vence_em: "2027-01-15", desistivel_ate: null }),
      responder("GET", "/users/@me/requests", [EXPORTACAO]),
      responder("GET", "/users/@me/exports/r9", dados),
    ]);
    await pagina.getByRole("button", { name: "Solicitar exportação" }).click();
    await pagina.getByText("Pedido de exportação dos dados registrado. Respondemos até 15/01/2027.").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", "/users/@me/requests"), [{ direito: "portabilidade" }]);
    await pagina.getByText("Seus dados num arquivo JSON, disponível por tempo limitado.").waitFor(ESPERA);
    const [download] = await Promise.all([pagina.waitForEvent("download", ESPERA), pagina.getByRole("button", { name: "Baixar meus dados" }).click()]);
    assert.equal(download.suggestedFilename(), "meus-dados.json");
    assert.equal(fs.readFileSync(await download.path(), "utf8"), JSON.stringify(dados, null, 2));
  });

  for (const [status, linha] of [[410, true], [503, false]]) {
    it(`an export answered ${status} ${linha ? "replaces the line" : "only toasts"}`, async () => {
      const pagina = await abrir("/configuracoes?secao=privacidade", [
        responder("GET", "/users/@me/requests", [EXPORTACAO]),
        responder("GET", "/users/@me/exports/r9", { code: "GONE" }, status),
      ]);
      await pagina.getByRole("button", { name: "Baixar meus dados" }).click();
      await pagina.locator(".toast").waitFor(ESPERA);
      const sumiu = pagina.getByText("O arquivo não está mais disponível. Peça a exportação de novo.");
      assert.equal(await sumiu.count(), linha ? 1 : 0);
      assert.equal(await pagina.getByText("Seus dados num arquivo JSON, disponível por tempo limitado.").count(), linha ? 0 : 1);
    });
  }

  it("the purge asks for APAGAR, goes first at once and is polled until done", async () => {
    const pagina = await abrir("/configuracoes?secao=privacidade", [
      responder("POST", "/users/@me/message-purges", { id: "x2", concluido_em: null, apagadas: 0 }),
      responder("GET", "/users/@me/message-purges", [{ id: "x1", concluido_em: "2026-11-01T10:00:00Z", apagadas: 3 }], 200, { vezes: 1 }),
    ]);
    await pagina.getByText("Mensagens apagadas: 3, em 01/11/2026.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Apagar mensagens" }).click();
    const dialogo = pagina.getByRole("alertdialog", { name: "Apagar todas as suas mensagens?" });
    const botao = dialogo.getByRole("button", { name: "Apagar todas" });
    assert.ok(await botao.isDisabled());
    await dialogo.getByLabel("Digite APAGAR para confirmar").fill("APAGAR");
    suite.api.regra(responder("GET", "/users/@me/message-purges", [{ id: "x2", concluido_em: null, apagadas: 0 }], 200, { vezes: 1 }));
    suite.api.regra(responder("GET", "/users/@me/message-purges", [{ id: "x2", concluido_em: "2026-12-30T10:00:00Z", apagadas: 12 }]));
    await botao.click();
    await pagina.getByText("Apagando suas mensagens… Pode levar alguns minutos; você pode sair desta tela.").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", "/users/@me/message-purges"), [{}]);
    await pagina.getByText("Mensagens apagadas: 12, em 30/12/2026.").waitFor({ timeout: 20_000 });
    const leituras = recebidos("GET", "/users/@me/message-purges").map((r) => r.em_ms);
    assert.ok(leituras.length >= 3);
    const passo = leituras.at(-1) - leituras.at(-2);
    assert.ok(passo >= 4_500, `polled after ${passo} ms`);
  });

  it("deletion: the notice first, EXCLUIR typed loosely and the password, a refusal, then the outcome", async () => {
    const pagina = await abrir("/configuracoes?secao=privacidade", [
      responder("DELETE", "/users/@me", { code: "UNAUTHORIZED" }, 401, { vezes: 1 }),
      responder("DELETE", "/users/@me", { exigencia: "com_aviso_e_espera", dias_de_espera: 7, pedido: { desistivel_ate: "2027-01-20T00:00:00Z" } }),
    ]);
    await pagina.getByRole("button", { name: "Excluir minha conta" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Excluir sua conta?" });
    await dialogo.getByText("O que acontece com cada coisa:").waitFor(ESPERA);
    await dialogo.getByText("Mensagens diretas: Apagado em 30 dias").waitFor(ESPERA);
    await dialogo.getByText("Registros de acesso: Guardado por 180 dias, por obrigação legal").waitFor(ESPERA);
    await dialogo.getByText("A lei manda guardar. (Marco Civil da Internet, art. 15)").waitFor(ESPERA);
    const excluir = dialogo.getByRole("button", { name: "Excluir minha conta" });
    await dialogo.getByLabel('Para confirmar, digite "EXCLUIR"').fill("  excluir ");
    assert.ok(await excluir.isDisabled());
    assert.equal(await excluir.getAttribute("title"), "Digite EXCLUIR e sua senha para confirmar.");
    await dialogo.getByLabel("Sua senha").fill("senha errada");
    await excluir.click();
    await dialogo.getByText("A senha não confere.").waitFor(ESPERA);
    await dialogo.getByLabel("Sua senha").fill("senha certa");
    await excluir.click();
    const feito = pagina.getByRole("dialog", { name: "Pedido de exclusão registrado" });
    await feito.getByText("Avisamos quem responde por você, e a exclusão acontece em 7 dias se ninguém contestar.").waitFor(ESPERA);
    await feito.getByText("Mudou de ideia? Você pode desistir até 20/01/2027, em “Seus pedidos”.").waitFor(ESPERA);
    assert.deepEqual(corpos("DELETE", "/users/@me"), [{ senha: "senha errada" }, { senha: "senha certa" }]);
    assert.equal(recebidos("GET", "/users/@me/deletion-notice").length, 1);
    await feito.getByText("Fechar", { exact: true }).click();
    await pagina.getByRole("button", { name: "Excluir minha conta" }).click();
    await pagina.getByRole("dialog", { name: "Excluir sua conta?" }).getByText("Mensagens diretas: Apagado em 30 dias").waitFor(ESPERA);
    assert.equal(await pagina.getByLabel("Sua senha").inputValue(), "");
    // The notice is kept for the page's life.
    assert.equal(recebidos("GET", "/users/@me/deletion-notice").length, 1);
  });

  it("a withdrawable deletion offers to withdraw", async () => {
    const pagina = await abrir("/configuracoes?secao=privacidade", [
      responder("GET", "/users/@me/requests", [{ id: "r3", direito: "eliminacao", situacao: "em_execucao", vence_em: "2027-01-20", desistivel_ate: "2027-01-20" }]),
      responder("POST", "/users/@me/requests/r3/withdraw", null, 204),
    ]);
    await pagina.getByText("Em andamento · resposta até 20/01/2027").waitFor(ESPERA);
    await pagina.getByText("A conta é anonimizada a partir de 20/01/2027. Até lá, você pode desistir.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Desistir da exclusão" }).click();
    await esperarPedidos(pagina, "POST", "/users/@me/requests/r3/withdraw");
  });
});

describe("reports and sanctions", () => {
  it("reports with their outcome; an appeal is sent trimmed once, a reverted sanction shows no effect", async () => {
    const pagina = await abrir("/configuracoes?secao=denuncias", [
      responder("GET", "/reports", [
        { caso: "C-77", categoria: "assedio", denunciei_em: "2026-12-01", desfecho: "conteúdo apagado pelo servidor", vence_em: null, meu_comentario: "Ele insistiu." },
      ]),
      responder("GET", "/users/@me/sanctions", [
        { id: "s1", tipo: "silenciamento", fim: null, recurso: "sem_recurso", politica: "spam", trecho: "compre já", resposta_do_recurso: null },
        { id: "s2", tipo: "suspensao", fim: "2099-01-01T00:00:00Z", recurso: "revertida", politica: "odio", trecho: "x", resposta_do_recurso: "Foi engano." },
      ], 200, { vezes: 1 }),
      responder("POST", "/users/@me/sanctions/s1/appeal", { code: "RATE_LIMITED" }, 429, { vezes: 1 }),
      responder("POST", "/users/@me/sanctions/s1/appeal", null, 204),
      responder("GET", "/users/@me/sanctions", [
        { id: "s1", tipo: "silenciamento", fim: null, recurso: "em_analise", politica: "spam", trecho: "compre já", resposta_do_recurso: null },
      ]),
    ]);
    await pagina.getByText("Decisão: conteúdo apagado pelo servidor.").waitFor(ESPERA);
    await pagina.getByText("Protocolo C-77").waitFor(ESPERA);
    await pagina.getByText("Seu relato: Ele insistiu.").waitFor(ESPERA);
    await pagina.getByText("Desfeita", { exact: true }).waitFor(ESPERA);
    await pagina.getByText("Recurso aceito: a sanção foi desfeita.").waitFor(ESPERA);
    await pagina.getByText("Foi engano.").waitFor(ESPERA);
    assert.equal(await pagina.getByText("Você não usa a conta enquanto durar.", { exact: false }).count(), 0);
    await pagina.getByText("Você lê tudo, mas não envia mensagens enquanto durar.").waitFor(ESPERA);
    await pagina.getByText("Sem prazo", { exact: true }).waitFor(ESPERA);

    const enviar = pagina.getByRole("button", { name: "Enviar recurso" });
    assert.ok(await enviar.isDisabled());
    const campo = pagina.getByLabel("Contestar decisão");
    assert.equal(await campo.getAttribute("maxlength"), "2000");
    await campo.fill("  Era uma piada entre amigos.  ");
    await enviar.click();
    await pagina.getByText("Muitas tentativas seguidas. Espere um pouco e tente de novo.").waitFor(ESPERA);
    await enviar.click();
    await pagina.getByText("Recurso em análise por outra pessoa da equipe.").waitFor(ESPERA);
    assert.deepEqual(corpos("POST", "/users/@me/sanctions/s1/appeal"), [{ texto: "Era uma piada entre amigos." }, { texto: "Era uma piada entre amigos." }]);
    assert.equal(await pagina.getByRole("button", { name: "Enviar recurso" }).count(), 0);
  });

  it("no reports yet", async () => {
    const pagina = await abrir("/configuracoes?secao=denuncias");
    await pagina.getByText("Você ainda não fez nenhuma denúncia. Para denunciar uma mensagem, passe o mouse nela e use a bandeira.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("heading", { name: "Sanções na minha conta" }).count(), 0);
  });
});

/** Registers another device of account "1" straight on the stand-in, as a second browser would. */
function outroAparelho() {
  return new Promise((ok, falha) => {
    const req = https.request({ host: "127.0.0.1", port: suite.api.porta, path: "/api/v1/e2ee/devices", method: "POST",
      rejectUnauthorized: false, headers: { authorization: "Bearer conta-1-outro", "content-type": "application/json" } }, (res) => {
      let corpo = "";
      res.on("data", (d) => { corpo += d; });
      res.on("end", () => ok(JSON.parse(corpo).id));
    });
    req.on("error", falha);
    req.end("{}");
  });
}

describe("direct messages", () => {
  it("ready in this browser, with the limits of the encryption and no device block for one device", async () => {
    const pagina = await abrir("/configuracoes?secao=mensagens");
    await pagina.getByText("Criptografia pronta neste navegador").waitFor({ timeout: 30_000 });
    await pagina.getByText("Sem ela, trocar de navegador perde o histórico — nem o Pirela consegue devolvê-lo.").waitFor(ESPERA);
    await pagina.getByRole("heading", { name: "O que a criptografia não protege" }).waitFor(ESPERA);
    assert.equal(await pagina.locator(".config-limites li").count(), 5);
    assert.match(await pagina.locator(".config-limites li").first().textContent(), /^Quem conversa com quem: .+\.$/);
    assert.equal(await pagina.getByRole("heading", { name: "Seus aparelhos" }).count(), 0);

    await pagina.getByRole("button", { name: "Criar chave de recuperação" }).click();
    const chave = pagina.getByRole("dialog", { name: "Guarde a sua chave de recuperação" });
    await chave.locator("code").waitFor(ESPERA);
    assert.ok((await chave.locator("code").textContent()).length > 10);
    await chave.getByRole("button", { name: "Já guardei" }).click();
    await pagina.getByText("O histórico das conversas está guardado, cifrado com a sua chave.").waitFor(ESPERA);
  });

  // The stand-in keeps the devices of earlier tests' browsers too.
  it("with more devices: this browser, the others removable after the question", async () => {
    await outroAparelho();
    const pagina = await abrir("/configuracoes?secao=mensagens");
    const bloco = pagina.locator("section", { has: pagina.getByRole("heading", { name: "Seus aparelhos" }) });
    await bloco.getByText(/^Este navegador · desde /).waitFor({ timeout: 30_000 });
    const outros = bloco.getByText(/^Outro aparelho · desde /);
    await outros.first().waitFor(ESPERA);
    const antes = await outros.count();
    assert.equal(await bloco.getByRole("button", { name: "Remover" }).count(), antes);
    await bloco.getByRole("button", { name: "Remover" }).last().click();
    const pergunta = pagina.getByRole("alertdialog", { name: "Remover este aparelho das mensagens diretas?" });
    await pergunta.getByRole("button", { name: "Remover" }).click();
    await pergunta.waitFor({ state: "detached", ...ESPERA });
    await pagina.waitForFunction((n) => [...document.querySelectorAll("li")].filter((l) => l.textContent.startsWith("Outro aparelho")).length === n,
      antes - 1, ESPERA);
    assert.equal(suite.api.requisicoes().filter((r) => r.metodo === "DELETE" && r.caminho.startsWith("/e2ee/devices/")).length, 1);
  });
});
