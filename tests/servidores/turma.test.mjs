// The class page and the classes section of the channel list in headless
// Chromium: the servers' bench against the stand-in API.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { regrasDosCanais } from "../apoio/api-de-teste.mjs";
import { regrasDaTurma, regrasDoCaderno, regrasDoEstudio } from "../apoio/turmas.mjs";
import { esperarAte, suiteDaBanca } from "./banca.mjs";

const ESPERA = { timeout: 20_000 };
const suite = suiteDaBanca();
const { recebidos } = suite;

async function abrir(busca, { papel, instituicao, opcoes = {}, regras = [] } = {}) {
  suite.api.roteiro([...regras, ...regrasDaTurma({ papel, instituicao }), ...regrasDosCanais({ escolar: true, ...opcoes })]);
  const ctx = await suite.contexto({ viewport: { width: 1200, height: 800 }, acceptDownloads: true });
  await ctx.addInitScript(() => {
    window.__abertas = [];
    window.open = (...args) => (window.__abertas.push(args), null);
  });
  const pagina = await ctx.newPage();
  await pagina.goto(`${suite.banca.origem}/?${busca}`);
  return pagina;
}

describe("class page", () => {
  it("a teacher grades a delivery: fractional and too-high grades stay unsaved, a whole one within the points is sent", async () => {
    const pagina = await abrir("peca=turma&servidor=100&turma=900&secao=atividades");
    const nav = pagina.getByRole("navigation", { name: "Sala de estudos" });
    await nav.getByText("Ciências — 7º A").waitFor(ESPERA);
    assert.equal(await nav.locator(".turma__selo").textContent(), "7A");
    await nav.getByText("Sapo · 2026/2").waitFor(ESPERA);
    const canais = nav.getByRole("region", { name: "Canais da turma" });
    // Text channels first, then the lesson.
    assert.deepEqual(await canais.getByRole("link").allTextContents(), ["duvidas", "Aula ao vivoAO VIVO"]);

    const atividade = pagina.getByRole("listitem", { name: "Cadeia alimentar" });
    await atividade.getByText("Sem prazo · 10 pontos · 1 entrega").waitFor(ESPERA);
    await atividade.getByRole("button", { name: "Ver entregas e notas" }).click();
    const aluno = atividade.getByRole("listitem", { name: "Girino G." });
    await aluno.getByText(/Girino G\. · entregou/).waitFor(ESPERA);
    const salvar = aluno.getByRole("button", { name: "Salvar nota" });
    for (const nota of ["10.5", "11", "-1", ""]) {
      await aluno.getByLabel("Nota de Girino G.").fill(nota);
      assert.equal(await salvar.isDisabled(), true, `nota ${JSON.stringify(nota)}`);
    }
    await aluno.getByLabel("Nota de Girino G.").fill("9");
    await aluno.getByLabel("Comentário (opcional)").fill("  Muito bem ");
    await salvar.click();
    await aluno.getByText("Nota salva.").waitFor(ESPERA);
    assert.deepEqual(JSON.parse(recebidos("PUT", "/guilds/100/turmas/900/atividades/40/notas/3")[0].corpo), { pontos: 9, comentario: "Muito bem" });
  });

  it("files: the material downloads, and an upload's name travels encoded in the query", async () => {
    const pagina = await abrir("peca=turma&servidor=100&turma=900&secao=atividades");
    const atividade = pagina.getByRole("listitem", { name: "Cadeia alimentar" });
    await atividade.getByRole("button", { name: "Arquivos" }).click();
    const [baixado] = await Promise.all([
      pagina.waitForEvent("download", ESPERA),
      atividade.getByRole("button", { name: "roteiro.pdf (2 KB)" }).click(),
    ]);
    assert.equal(baixado.suggestedFilename(), "roteiro.pdf");
    await atividade.locator("input[type=file]").setInputFiles({ name: "mapa & notas?.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF") });
    await esperarAte(() => suite.api.requisicoes().some((r) => r.metodo === "POST" && r.caminho === "/guilds/100/turmas/900/atividades/40/arquivos"));
    const envio = suite.api.requisicoes().find((r) => r.metodo === "POST" && r.caminho === "/guilds/100/turmas/900/atividades/40/arquivos");
    assert.equal(new URL(envio.url, "https://x").searchParams.get("nome"), "mapa & notas?.pdf");
    assert.match(envio.url, /\?nome=mapa\+%26\+notas%3F\.pdf$/);
  });

  it("the notice board publishes with e-mail in a school server; a student sees pending work counted", async () => {
    let pagina = await abrir("peca=turma&servidor=100&turma=900");
    await pagina.getByRole("heading", { name: "Mural da turma" }).waitFor(ESPERA);
    await pagina.getByText("Código da turma: CIE-7A").waitFor(ESPERA);
    await pagina.getByText("Prova na sexta.").waitFor(ESPERA);
    await pagina.getByLabel("Escreva um aviso para a turma").fill("  Tragam o caderno. ");
    await pagina.getByLabel("Enviar também por e-mail aos alunos").check();
    await pagina.getByRole("button", { name: "Publicar" }).click();
    await esperarAte(() => recebidos("POST", "/guilds/100/turmas/900/mural").length === 1);
    assert.deepEqual(JSON.parse(recebidos("POST", "/guilds/100/turmas/900/mural")[0].corpo), { texto: "Tragam o caderno.", por_email: true });
    await suite.ctx.close();

    pagina = await abrir("peca=turma&servidor=100&turma=900", { papel: "aluno" });
    await pagina.getByText("Prova na sexta.").waitFor(ESPERA);
    assert.equal(await pagina.getByLabel("Escreva um aviso para a turma").count(), 0);
    // Only the pending activity counts; the delivered one offers its undo.
    const nav = pagina.getByRole("navigation", { name: "Sala de estudos" });
    await nav.getByLabel("1 pendente").waitFor(ESPERA);
    assert.equal(await nav.getByRole("link", { name: /Atividades/ }).getAttribute("href"), "/turma?servidor=100&turma=900&secao=atividades");
    await pagina.goto(`${suite.banca.origem}/?peca=turma&servidor=100&turma=900&secao=atividades`);
    await pagina.getByRole("listitem", { name: "Relatório da horta" }).getByText("Entregue · aguardando correção").waitFor(ESPERA);
    await pagina.getByRole("listitem", { name: "Cadeia alimentar" }).getByRole("button", { name: "Marcar como entregue" }).click();
    await esperarAte(() => recebidos("PUT", "/guilds/100/turmas/900/atividades/40/entrega").length === 1);
  });

  it("people: the institution attests a teacher; a manager takes others out of the class but not themselves", async () => {
    const pagina = await abrir("peca=turma&servidor=100&turma=900&secao=pessoas", { instituicao: true });
    const professores = pagina.getByRole("region", { name: "Professor(a)" });
    await professores.getByText("Sapo").waitFor(ESPERA);
    assert.equal(await professores.getByRole("button", { name: "Tirar da turma" }).count(), 0);
    await professores.getByRole("button", { name: "Atestar adulto(a)" }).click();
    await esperarAte(() => recebidos("PUT", "/guilds/100/turmas/900/pessoas/1").length === 0 && recebidos("PUT", "/guilds/100/staff-attestations/1").length === 1);
    const turma = pagina.getByRole("region", { name: "Turma", exact: true });
    await turma.getByRole("heading", { name: "Turma · 1" }).waitFor(ESPERA);
    await turma.getByText("Conta protegida").waitFor(ESPERA);
    await turma.getByRole("button", { name: "Tirar da turma" }).click();
    await esperarAte(() => recebidos("DELETE", "/guilds/100/turmas/900/pessoas/3").length === 1);
  });

  it("without a class in the address it says so", async () => {
    const pagina = await abrir("peca=turma&servidor=100");
    await pagina.getByText("O endereço não aponta para uma turma.").waitFor(ESPERA);
  });
});

describe("AI notebook", () => {
  it("50 sources close the add button; only an https address is a link, opened without opener; a question comes back cited", async () => {
    const pagina = await abrir("peca=turma&servidor=100&turma=900&secao=caderno", { regras: regrasDoCaderno({ quantas: 50 }) });
    await pagina.getByRole("heading", { name: "Caderno IA · 50 fontes" }).waitFor(ESPERA);
    const fontes = pagina.getByRole("region", { name: "Fontes" });
    await fontes.getByText("1 de 50 ativa").waitFor(ESPERA);
    const adicionar = fontes.getByRole("button", { name: "Adicionar fonte" });
    assert.equal(await adicionar.isDisabled(), true);
    assert.equal(await adicionar.getAttribute("title"), "O caderno já tem 50 fontes.");
    assert.equal(await fontes.getByRole("link", { name: "Blog antigo" }).count(), 0);
    await fontes.getByText("Blog antigo").waitFor(ESPERA);
    await fontes.getByRole("link", { name: "Ecologia do brejo" }).click();
    assert.deepEqual(await pagina.evaluate(() => window.__abertas), [["https://escola.exemplo.br/ecologia.pdf", "_blank", "noopener,noreferrer"]]);

    await pagina.getByLabel("Sua pergunta").fill("  O que come o girino? ");
    await pagina.getByRole("button", { name: "Perguntar" }).click();
    await pagina.getByText("Algas e restos de plantas.").waitFor(ESPERA);
    assert.deepEqual(JSON.parse(recebidos("POST", "/guilds/100/turmas/900/caderno/perguntas")[0].corpo), { pergunta: "O que come o girino?" });
    await pagina.getByRole("button", { name: "[1] p. 87" }).click();
    assert.equal(await fontes.locator(".caderno__fonte--citada").count(), 1);
  });

  it("without a model the questions wait, and a too short title is refused before any call", async () => {
    const pagina = await abrir("peca=turma&servidor=100&turma=900&secao=caderno", { regras: regrasDoCaderno({ disponivel: false }) });
    await pagina.getByText(/ainda não tem um modelo de IA configurado nesta plataforma\. As fontes já ficam guardadas/).waitFor(ESPERA);
    assert.equal(await pagina.getByLabel("Sua pergunta").isDisabled(), true);
    await pagina.getByRole("region", { name: "Fontes" }).getByRole("button", { name: "Adicionar fonte" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Adicionar fonte" });
    await dialogo.getByLabel("Título").fill("A");
    await dialogo.getByRole("button", { name: "Adicionar fonte" }).click();
    await dialogo.getByText("De 2 a 120 caracteres.").waitFor(ESPERA);
    assert.equal(recebidos("POST", "/guilds/100/turmas/900/caderno/fontes").length, 0);
  });
});

describe("notebook studio", () => {
  it("quiz, flashcards generated on demand, and the audio read with one Portuguese voice shared at a higher pitch", async () => {
    const pagina = await abrir("peca=turma&servidor=100&turma=900&secao=caderno", { regras: [...regrasDoEstudio(), ...regrasDoCaderno()] });
    await pagina.evaluate(() => {
      window.__falas = [];
      const voz = { name: "Português", lang: "pt-BR" };
      Object.defineProperty(window, "speechSynthesis", { configurable: true, value: {
        getVoices: () => [{ name: "English", lang: "en-US" }, voz],
        cancel: () => {},
        speak: (u) => { window.__falas.push({ texto: u.text, voz: u.voice?.name ?? null, tom: u.pitch, lang: u.lang }); setTimeout(() => u.onend?.(), 10); },
      } });
      window.SpeechSynthesisUtterance = class { constructor(text) { this.text = text; } };
    });
    const estudio = pagina.getByRole("region", { name: "Estúdio" });
    await estudio.getByText("Escolha uma ferramenta para estudar com material gerado das fontes da turma.").waitFor(ESPERA);

    await estudio.getByRole("button", { name: "Quiz" }).click();
    await estudio.getByLabel("Brânquias").check();
    await estudio.getByLabel("Só na água").check();
    await estudio.getByRole("button", { name: "Verificar respostas" }).click();
    await estudio.getByText("1 de 2 corretas").waitFor(ESPERA);
    await estudio.getByText("Gerado por IA a partir de 2 fontes").waitFor(ESPERA);

    await estudio.getByRole("button", { name: "Flashcards" }).click();
    await estudio.getByText("Ainda não há flashcards desta turma. A IA gera só com o que está nas fontes, e cita de onde veio.").waitFor(ESPERA);
    await estudio.getByRole("button", { name: "Gerar flashcards" }).click();
    await estudio.getByText("O que é metamorfose?").click();
    await estudio.getByText("A mudança do girino em sapo.").waitFor(ESPERA);
    await estudio.getByRole("button", { name: "Acertei (0)" }).click();
    await estudio.getByText("Fim do baralho: 1 certas, 0 para revisar.").waitFor(ESPERA);

    await estudio.getByRole("button", { name: "Áudio" }).click();
    await estudio.getByText("Conversa entre dois apresentadores · 2 falas").waitFor(ESPERA);
    await estudio.getByRole("button", { name: "Ouvir o áudio" }).click();
    await estudio.getByRole("button", { name: "Ouvir o áudio" }).waitFor(ESPERA);
    assert.deepEqual(await pagina.evaluate(() => window.__falas), [
      { texto: "Tudo começa no ovo.", voz: "Português", tom: 1, lang: "pt-BR" },
      { texto: "Depois vem o girino.", voz: "Português", tom: 1.25, lang: "pt-BR" },
    ]);
  });
});

describe("classes section of the channel list", () => {
  it("a school server lists its classes with the school note, linking to the class page", async () => {
    const pagina = await abrir("peca=canais&servidor=100");
    const secao = pagina.getByRole("region", { name: "Turmas" });
    await secao.getByText("Servidor escolar: alunos aparecem com o primeiro nome, sem contato direto entre si, e na aula só quem ensina transmite.").waitFor(ESPERA);
    assert.equal(await secao.getByRole("link", { name: /7º A/ }).getAttribute("href"), "/turma?servidor=100&turma=900");
  });
});
