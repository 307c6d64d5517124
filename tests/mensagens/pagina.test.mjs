// The built web interface (web/out) signed in on the desktop through a
// stand-in bridge, its REST calls sent to the stand-in API and its gateway to
// the stand-in gateway: a "dm.message" from another account's device becomes
// a native notification with the decrypted preview, and its route, handed
// back as the native side does on a click, opens the conversation; the
// messages page reads and sends in a conversation with another account,
// sends files (picked, dropped, recorded) the other side can decrypt, and
// says when the conversation's verification code changed.
// Run: node --test tests/mensagens/pagina.test.mjs (needs web/out, the
// encryption library and tests/gateway's node_modules).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, it } from "node:test";
import { fileURLToPath } from "node:url";
import { emitirMensagensDiretas, esperarAte, iniciarGateway } from "../gateway/gateway-de-teste.mjs";
import { iniciarServidor } from "../web/servidor.mjs";
import { iniciarCena } from "./apoio.mjs";
import { abrirNaJanela } from "./janela.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const OUT = path.resolve(AQUI, "../../web/out");

let cena;
let servidor;
let gateway;

before(async () => {
  assert.ok(fs.existsSync(path.join(OUT, "index.html")), "web/out is missing: build the web interface first");
  // A fake microphone that needs no prompt, for the voice message.
  cena = await iniciarCena({ argumentos: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] });
  servidor = await iniciarServidor(OUT);
  gateway = await iniciarGateway({ tokens: ["conta-81"], conta: "81" });
});

after(async () => {
  await cena?.fechar();
  await servidor?.fechar();
  await gateway?.fechar();
});

const abrirPagina = (rota = "/privacidade") => abrirNaJanela({ cena, servidor, gateway, rota });

it("a direct message notifies with its decrypted preview, and its route opens the conversation", async () => {
  const { ctx, pagina } = await abrirPagina();
  const parar = emitirMensagensDiretas(gateway, cena.servico);
  try {
    await esperarAte(() => gateway.prontas() === 1, 20_000, "the page's gateway session");
    const b = await cena.aparelho("82");
    cena.servico.nomes["82"] = "Bruna";
    const { dm } = await b.ok("criar_dm", b.acesso, "82", "81");
    // The first event makes the page's device and brings it into the conversation.
    await b.enviar(dm, "antes de você chegar");
    const daPagina = () => [...cena.servico.dispositivos].filter(([, d]) => d.conta === "81").map(([id]) => id);
    await esperarAte(
      () => cena.servico.dms.get(dm).mensagens.some((m) => daPagina().includes(m.dispositivo)),
      30_000,
      "the page's device joining the conversation",
    );
    const s = await b.sincronizar(dm);
    assert.ok(s.mensagens.some((l) => l.aviso && l.texto === "aparelho_novo" && l.autor === "81"));
    await b.enviar(dm, "já chegou?");
    const notificacoes = () => pagina.evaluate(() => window.__notificacoes);
    await esperarAte(async () => (await notificacoes()).some((n) => n.corpo === "já chegou?"), 30_000, "the notification");
    const n = (await notificacoes()).find((x) => x.corpo === "já chegou?");
    assert.deepEqual(n, { titulo: "Bruna", corpo: "já chegou?", url: `/mensagens?dm=${dm}` });

    await pagina.evaluate((rota) => window.dispatchEvent(new CustomEvent("pirela:abrir", { detail: rota })), n.url);
    await pagina.waitForURL((u) => u.pathname.replace(/\/$/, "").endsWith("/mensagens") && u.searchParams.get("dm") === dm, {
      timeout: 15_000,
    });
  } finally {
    parar();
    await ctx.close();
  }
});

it("the messages page opens a conversation, sends text the other side reads, a \"dm.message\" refreshes it, and edits, reactions and deletions follow their author", async () => {
  const carla = await cena.aparelho("83");
  cena.servico.nomes["83"] = "Carla";
  const { dm } = await carla.ok("criar_dm", carla.acesso, "83", "81");
  const { ctx, pagina } = await abrirPagina(`/mensagens?dm=${dm}`);
  const parar = emitirMensagensDiretas(gateway, cena.servico);
  try {
    const conversa = pagina.getByRole("region", { name: "Carla" });
    // A device new to the conversation joins it on opening and says so.
    await conversa.getByText(/^Este navegador entrou na conversa cifrada\./).waitFor({ timeout: 30_000 });
    await pagina.getByRole("navigation", { name: "Conversas" }).locator('a[aria-current="page"]', { hasText: "Carla" }).waitFor();

    const caixa = conversa.getByRole("textbox");
    await caixa.fill("  tudo bem?\n ");
    await caixa.press("Control+Enter");
    await esperarAte(async () => (await caixa.inputValue()) === "", 20_000, "the composer cleared after sending");
    await conversa.getByText("tudo bem?").waitFor();
    await esperarAte(
      async () => (await carla.sincronizar(dm)).mensagens.some((l) => !l.aviso && l.autor === "81" && l.texto === "tudo bem?"),
      20_000,
      "the other side reading the trimmed text",
    );

    // Well inside the 30 s refresh, the event brings the answer in.
    await esperarAte(() => gateway.prontas() >= 1, 20_000, "the page's gateway session");
    await carla.enviar(dm, "tudo, e você?");
    await conversa.getByText("tudo, e você?").waitFor({ timeout: 15_000 });
    // The list's line follows what the open conversation took in.
    await pagina.getByRole("navigation", { name: "Conversas" }).locator("a", { hasText: "Carla" }).getByText("tudo, e você?").waitFor({ timeout: 15_000 });
    // Reading it sends the read mark up to that message.
    const ultimaDaCarla = cena.servico.dms.get(dm).mensagens.at(-1).id;
    await esperarAte(
      () => (cena.servico.dms.get(dm).leituras ?? []).some((l) => l.conta === "81" && l.ate === ultimaDaCarla),
      15_000,
      "the read mark",
    );

    // Edit in place: the other side gets an "editar" action by this account.
    const idDaMinha = (await conversa.locator("li", { hasText: "tudo bem?" }).last().getAttribute("id")).slice("dm-msg-".length);
    const minha = conversa.locator(`li[id="dm-msg-${idDaMinha}"]`);
    await minha.hover();
    await minha.getByRole("button", { name: "Editar mensagem" }).click();
    const edicao = minha.getByRole("textbox", { name: "Editar mensagem" });
    await edicao.fill("tudo ótimo?");
    await edicao.press("Control+Enter");
    await minha.getByText("(editado)").waitFor({ timeout: 20_000 });
    await minha.getByText("tudo ótimo?").waitFor();
    const acao = (l) => (l.texto.startsWith("pirela:acao:v1\n") ? JSON.parse(l.texto.slice(15)) : null);
    await esperarAte(
      async () => (await carla.sincronizar(dm)).mensagens.some((l) => l.autor === "81" && acao(l)?.tipo === "editar" && acao(l)?.alvo === idDaMinha),
      20_000,
      "the other side getting the edit",
    );

    // Someone else's edit of this account's message changes nothing; a reaction by anyone counts.
    const emAcao = (corpo) => "pirela:acao:v1\n" + JSON.stringify(corpo);
    await carla.ok("enviar_dm", carla.acesso, "83", dm, emAcao({ tipo: "editar", alvo: idDaMinha, texto: "não fui eu" }), "controle");
    await carla.ok("enviar_dm", carla.acesso, "83", dm, emAcao({ tipo: "reagir", alvo: idDaMinha, emoji: "🐸", sim: true }), "controle");
    const reacao = minha.getByRole("button", { name: /^🐸: / });
    await reacao.waitFor({ timeout: 15_000 });
    assert.equal(await reacao.getAttribute("aria-label"), "🐸: Carla · 1 reação");
    assert.equal(await minha.getByText("não fui eu").count(), 0);
    await minha.getByText("tudo ótimo?").waitFor();
    await reacao.click();
    await esperarAte(async () => (await reacao.getAttribute("aria-label")) === "🐸: Carla, você · 2 reações", 20_000, "the own reaction");
    assert.equal(await reacao.getAttribute("aria-pressed"), "true");

    // Deleting asks first, then leaves the line for everyone.
    await minha.hover();
    await minha.getByRole("button", { name: "Apagar mensagem" }).click();
    const dialogo = pagina.getByRole("alertdialog", { name: "Apagar mensagem?" });
    await dialogo.getByRole("button", { name: "Apagar" }).click();
    await minha.getByText("Mensagem apagada").waitFor({ timeout: 20_000 });
    assert.equal(await minha.getByRole("button", { name: /^🐸: / }).count(), 0);
  } finally {
    parar();
    await ctx.close();
  }
});

// The plaintext of an attachment as the other side reads it: its descriptor
// from the decrypted message, its ciphertext from what the server kept.
async function abrirAnexo(descritor) {
  const guardado = cena.servico.anexos.get(descritor.id);
  assert.ok(guardado, `the server keeps attachment ${descritor.id}`);
  const chave = await crypto.subtle.importKey("raw", Buffer.from(descritor.chave, "base64"), "AES-GCM", false, ["decrypt"]);
  return Buffer.from(await crypto.subtle.decrypt({ name: "AES-GCM", iv: Buffer.from(descritor.iv, "base64") }, chave, guardado.bytes));
}

const anexosDe = (l) => (l.texto.startsWith("pirela:anexo:v1\n") ? JSON.parse(l.texto.slice(16)) : null);

it("files picked, dropped and recorded go encrypted, the other side opens them, and a new device changes the verified code", async () => {
  const dana = await cena.aparelho("84");
  cena.servico.nomes["84"] = "Dana";
  const { dm } = await dana.ok("criar_dm", dana.acesso, "84", "81");
  const { ctx, pagina } = await abrirPagina(`/mensagens?dm=${dm}`);
  const parar = emitirMensagensDiretas(gateway, cena.servico);
  const daConta = async () => (await dana.sincronizar(dm)).mensagens.filter((l) => l.autor === "81" && anexosDe(l));
  try {
    const conversa = pagina.getByRole("region", { name: "Dana" });
    await conversa.getByText(/^Este navegador entrou na conversa cifrada\./).waitFor({ timeout: 30_000 });

    // A picked text file: ciphertext on the server, the plaintext for the other side, a preview here.
    const nota = "primeira linha\nsegunda linha\n";
    await conversa.locator('input[type="file"]').setInputFiles({ name: "nota.txt", mimeType: "text/plain", buffer: Buffer.from(nota) });
    await esperarAte(async () => (await daConta()).length === 1, 30_000, "the other side reading the attachment message");
    const [primeira] = await daConta();
    const lida = anexosDe(primeira);
    assert.equal(lida.anexos.length, 1);
    assert.deepEqual({ nome: lida.anexos[0].nome, tipo: lida.anexos[0].tipo, tamanho: lida.anexos[0].tamanho }, { nome: "nota.txt", tipo: "text/plain", tamanho: Buffer.byteLength(nota) });
    assert.notEqual(cena.servico.anexos.get(lida.anexos[0].id).bytes.toString("utf8"), nota, "the server never sees the plaintext");
    assert.equal((await abrirAnexo(lida.anexos[0])).toString("utf8"), nota);
    await conversa.getByRole("figure", { name: "nota.txt" }).getByText("segunda linha").waitFor({ timeout: 20_000 });

    // A drop: the notice while it hovers (nested enters counted), then the file goes.
    const fita = conversa.getByRole("list", { name: "Mensagens" });
    const png = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==", "base64");
    const arrasto = await pagina.evaluateHandle((bytes) => {
      const dt = new DataTransfer();
      dt.items.add(new File([new Uint8Array(bytes)], "ponto.png", { type: "image/png" }));
      return dt;
    }, [...png]);
    await fita.dispatchEvent("dragenter", { dataTransfer: arrasto });
    await fita.locator("li").first().dispatchEvent("dragenter", { dataTransfer: arrasto });
    await fita.dispatchEvent("dragleave", { dataTransfer: arrasto });
    await conversa.getByText("Solte para anexar em Dana").waitFor();
    await fita.dispatchEvent("dragover", { dataTransfer: arrasto });
    await fita.dispatchEvent("drop", { dataTransfer: arrasto });
    await esperarAte(async () => (await daConta()).length === 2, 30_000, "the dropped file reaching the other side");
    const solto = anexosDe((await daConta())[1]).anexos[0];
    assert.equal(solto.nome, "ponto.png");
    assert.deepEqual(await abrirAnexo(solto), png);
    assert.equal(await conversa.getByText("Solte para anexar em Dana").count(), 0);
    await conversa.getByRole("img", { name: "ponto.png" }).waitFor({ timeout: 20_000 });

    // A voice message from the fake microphone.
    await conversa.getByRole("button", { name: "Gravar mensagem de voz" }).click();
    await conversa.getByText("Gravando").waitFor({ timeout: 10_000 });
    await pagina.waitForTimeout(1_500);
    await conversa.getByRole("button", { name: "Enviar mensagem de voz" }).click();
    await esperarAte(async () => (await daConta()).length === 3, 30_000, "the voice message reaching the other side");
    const voz = anexosDe((await daConta())[2]).anexos[0];
    assert.equal(voz.nome, "mensagem-de-voz.webm");
    assert.equal(voz.voz, true);
    assert.ok(voz.duracao_ms >= 1_000 && voz.duracao_ms < 10_000, `duration ${voz.duracao_ms}`);
    assert.match(voz.tipo, /^audio\//);
    assert.ok((await abrirAnexo(voz)).length > 0);
    await conversa.locator('audio[aria-label^="Mensagem de voz, 0:0"]').waitFor({ timeout: 20_000 });

    // Confirming the code, then another device of Dana's joining: "mudou".
    await conversa.getByRole("button", { name: "Verificar" }).click();
    const codigo = pagina.getByRole("dialog", { name: "Código de verificação" });
    await codigo.getByRole("button", { name: "É o mesmo código" }).click();
    await conversa.getByRole("button", { name: "Verificado" }).waitFor({ timeout: 10_000 });
    const outro = await cena.aparelho("84");
    // It joins by itself; the event makes the page synchronise and see it.
    await outro.sincronizar(dm);
    await dana.enviar(dm, "troquei de celular");
    await conversa.getByText("troquei de celular").waitFor({ timeout: 20_000 });
    await conversa.getByText(/^Um aparelho novo de Dana entrou na conversa\./).waitFor({ timeout: 30_000 });
    await pagina.getByText(/^O código de verificação mudou desde que você o conferiu com Dana:/).waitFor({ timeout: 30_000 });
    await conversa.getByRole("button", { name: "Verificar" }).waitFor();
  } finally {
    parar();
    await ctx.close();
  }
});

it("a new conversation: the search, the proof-of-work toast on the real page, the guardian's consent and the friend-code QR", async () => {
  const eva = await cena.aparelho("85");
  cena.servico.nomes["85"] = "Eva";
  const pessoas = [{ id: "85", nome: "Eva", usuario: "eva" }, { id: "86", nome: "Evandro", usuario: "evandro" }];
  cena.api.regra({ metodo: "GET", caminho: "/users/search", status: 200, corpo: pessoas });
  cena.api.regra({ metodo: "GET", caminho: "/auth/challenge", status: 200, corpo: { desafio: "ZGVzYWZpbw", dificuldade: 4 } });
  cena.api.regra({ metodo: "POST", caminho: "/me/contact-approvals", status: 200, corpo: {} });
  cena.api.regra({ metodo: "POST", caminho: "/me/friend-code", status: 200, corpo: { codigo: "K7P2-Q9", vale_por_s: 300 } });
  cena.servico.exigirProva = true;
  const { ctx, pagina } = await abrirPagina("/mensagens");
  try {
    await pagina.getByRole("button", { name: "Nova conversa" }).first().click();
    const dialogo = pagina.getByRole("dialog", { name: "Nova conversa" });
    await dialogo.getByText("Procure a pessoa pelo @usuário, pelo nome ou pelo número de celular.").waitFor();
    const busca = dialogo.getByRole("searchbox", { name: "Procurar pessoa" });
    await busca.fill("e");
    await dialogo.getByText("Digite ao menos duas letras.").waitFor();
    await busca.fill("ev");
    await dialogo.getByText("@evandro").waitFor({ timeout: 15_000 });
    const pedidas = cena.api.requisicoes().filter((r) => r.caminho === "/users/search");
    assert.equal(new URL(pedidas.at(-1).url, "https://x").searchParams.get("q"), "ev");

    // The proof of work shows its toast while it runs, then the conversation opens.
    await dialogo.getByRole("button", { name: /^Eva @eva$/ }).click();
    await pagina.getByText("Confirmando que é você — contas novas fazem isso ao abrir muitas conversas. Leva alguns segundos.").waitFor({ timeout: 15_000 });
    await pagina.waitForURL((u) => u.searchParams.get("dm") !== null, { timeout: 60_000 });
    const dm = new URL(pagina.url()).searchParams.get("dm");
    assert.equal((await eva.sincronizar(dm)).situacao, "dentro");
    cena.servico.exigirProva = false;

    // A protected account needs the guardian first.
    cena.api.regra({ metodo: "POST", caminho: "/users/@me/dms", status: 403, corpo: { code: "GUARDIAN_CONSENT_REQUIRED" }, vezes: 1 });
    await pagina.getByRole("button", { name: "Nova conversa" }).first().click();
    await dialogo.getByRole("searchbox", { name: "Procurar pessoa" }).fill("ev");
    await dialogo.getByRole("button", { name: /^Evandro @evandro$/ }).click();
    await dialogo.getByText("Pedir ao seu responsável").waitFor({ timeout: 15_000 });
    await dialogo.getByRole("button", { name: "Pedir ao responsável" }).click();
    await dialogo.getByText("Pedido enviado. Quando seu responsável aprovar, a conversa abre.").waitFor({ timeout: 15_000 });
    const pedido = cena.api.requisicoes().filter((r) => r.metodo === "POST" && r.caminho === "/me/contact-approvals").at(-1);
    assert.deepEqual(JSON.parse(pedido.corpo), { contato: "86" });
    await pagina.keyboard.press("Escape");

    // The in-person code, as a QR image of the web client's link.
    await pagina.getByRole("button", { name: "Nova conversa" }).first().click();
    await dialogo.getByRole("button", { name: "Adicionar pessoalmente (QR)" }).click();
    const qr = dialogo.getByRole("img", { name: "QR code para adicionar você pessoalmente" });
    await qr.waitFor({ timeout: 15_000 });
    assert.match(await qr.getAttribute("src"), /^data:image\/png;base64,/);
    await dialogo.getByText("Vale por 5 minutos e para uma pessoa só.").waitFor();
  } finally {
    cena.servico.exigirProva = false;
    await ctx.close();
  }
});

it("replies, forwards to another conversation, selects and copies, and shows a message's data", async () => {
  const fabio = await cena.aparelho("87");
  const gabi = await cena.aparelho("88");
  cena.servico.nomes["87"] = "Fábio";
  cena.servico.nomes["88"] = "Gabi";
  const { dm } = await fabio.ok("criar_dm", fabio.acesso, "87", "81");
  const { dm: outra } = await gabi.ok("criar_dm", gabi.acesso, "88", "81");
  const { ctx, pagina } = await abrirPagina(`/mensagens?dm=${dm}`);
  await ctx.grantPermissions(["clipboard-read", "clipboard-write"], { origin: servidor.origem });
  const parar = emitirMensagensDiretas(gateway, cena.servico);
  try {
    const conversa = pagina.getByRole("region", { name: "Fábio" });
    await conversa.getByText(/^Este navegador entrou na conversa cifrada\./).waitFor({ timeout: 30_000 });
    await esperarAte(() => gateway.prontas() >= 1, 20_000, "the page's gateway session");
    await fabio.enviar(dm, "primeira");
    await conversa.locator("li", { hasText: "primeira" }).last().waitFor({ timeout: 20_000 });
    const idDaPrimeira = (await conversa.locator("li", { hasText: "primeira" }).last().getAttribute("id")).slice("dm-msg-".length);
    // By id: the reply's quote repeats the text.
    const primeira = conversa.locator(`li[id="dm-msg-${idDaPrimeira}"]`);

    // A reply carries the quoted message, and the quote shows above the text.
    await primeira.hover();
    await primeira.getByRole("button", { name: "Responder" }).click();
    await conversa.getByText("Respondendo a").waitFor();
    const caixa = conversa.getByRole("textbox", { name: /Conversar em @Fábio|Mensagem/ });
    await caixa.fill("respondi");
    await caixa.press("Control+Enter");
    await esperarAte(async () => (await caixa.inputValue()) === "", 20_000, "the reply sent");
    assert.equal(await conversa.getByText("Respondendo a").count(), 0);
    const resposta = async () => (await fabio.sincronizar(dm)).mensagens.find((l) => l.autor === "81" && anexosDe(l)?.texto === "respondi");
    await esperarAte(resposta, 20_000, "the other side reading the reply");
    assert.deepEqual(anexosDe(await resposta()).resposta, { id: idDaPrimeira, autor: "87", trecho: "primeira" });
    await conversa.locator("li", { hasText: "respondi" }).last().waitFor();
    const minha = conversa.locator(`li[id="${await conversa.locator("li", { hasText: "respondi" }).last().getAttribute("id")}"]`);
    await minha.getByRole("button", { name: /Fábio primeira/ }).waitFor();

    // Forwarded into the other conversation, encrypted again there.
    await minha.hover();
    await minha.getByRole("button", { name: "Encaminhar" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Encaminhar mensagem" });
    await dialogo.getByRole("button", { name: "Encaminhar para Gabi" }).click();
    await conversa.getByText("Mensagem encaminhada para Gabi.").waitFor({ timeout: 30_000 });
    const encaminhada = (await gabi.sincronizar(outra)).mensagens.find((l) => l.autor === "81" && anexosDe(l));
    assert.deepEqual({ texto: anexosDe(encaminhada).texto, encaminhada: anexosDe(encaminhada).encaminhada }, { texto: "respondi", encaminhada: true });

    // Two messages selected and copied as "[hh:mm] Nome: texto" lines.
    await primeira.hover();
    await primeira.getByRole("button", { name: "Selecionar" }).click();
    const barra = pagina.getByRole("toolbar", { name: "Mensagens selecionadas" });
    await barra.getByText("1 selecionada").waitFor();
    await minha.getByRole("checkbox").check();
    await barra.getByText("2 selecionadas").waitFor();
    await barra.getByRole("button", { name: /^Apagar — / }).waitFor();
    await barra.getByRole("button", { name: "Copiar" }).click();
    await conversa.getByText("2 mensagens copiadas.").waitFor();
    const copiado = await pagina.evaluate(() => navigator.clipboard.readText());
    assert.match(copiado, /^\[\d\d:\d\d\] Fábio: primeira\n\[\d\d:\d\d\] Você: respondi$/);
    assert.equal(await barra.count(), 0);

    // The message's data: read and delivery of the other side.
    const idDaMinha = (await minha.getAttribute("id")).slice("dm-msg-".length).split(".")[0];
    cena.servico.recibos = (d, id) =>
      d === dm && id === idDaMinha ? [{ conta: "87", nome: "Fábio", lida_em: null, entregue_em: "2026-06-01T12:00:00Z" }] : [];
    await minha.hover();
    await minha.getByRole("button", { name: "Dados da mensagem" }).click();
    const dados = pagina.getByRole("dialog", { name: "Dados da mensagem" });
    await dados.getByText("Lida: —").waitFor({ timeout: 15_000 });
    await dados.getByText(/^Entregue: \d\d\/\d\d\/\d{4}/).waitFor();
    await dados.getByText("A hora da leitura só aparece quando os dois lados mantêm a confirmação de leitura ligada.").waitFor();
    await pagina.keyboard.press("Escape");

    // Reporting the other side's message sends its decrypted text as evidence.
    cena.api.regra({ metodo: "POST", caminho: "/reports", status: 200, corpo: { caso: "77" }, vezes: 1 });
    await primeira.hover();
    await primeira.getByRole("button", { name: "Denunciar mensagem" }).click();
    const denuncia = pagina.getByRole("dialog", { name: "Denunciar mensagem" });
    await denuncia.getByText(/^A conversa é cifrada: o texto desta mensagem vai junto/).waitFor();
    await denuncia.getByLabel(/Spam, golpe ou phishing/).check();
    await denuncia.getByRole("button", { name: "Enviar denúncia" }).click();
    await esperarAte(() => cena.api.requisicoes().some((r) => r.metodo === "POST" && r.caminho === "/reports"), 15_000, "the report");
    const relato = JSON.parse(cena.api.requisicoes().find((r) => r.metodo === "POST" && r.caminho === "/reports").corpo);
    assert.deepEqual(relato, { alvo_tipo: "conta", alvo_id: "87", categoria: "spam", evidencia: `[mensagem direta ${dm} · mensagem ${idDaPrimeira}]\nprimeira` });
  } finally {
    cena.servico.recibos = null;
    parar();
    await ctx.close();
  }
});
