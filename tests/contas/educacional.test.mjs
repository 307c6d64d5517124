// The settings section "Conta educacional" of the static export in headless
// Chromium, against the stand-in API's stateful educational record.
// Run: node --test tests/contas/educacional.test.mjs (needs web/out).
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { suiteDePaginas } from "../apoio/paginas.mjs";

const ESPERA = { timeout: 20_000 };
const ROTA = "/configuracoes?secao=educacional";

const suite = suiteDePaginas("configuracoes.html");

async function abrir(regras = []) {
  suite.api.roteiro(regras);
  const { ctx } = await suite.contexto({ viewport: { width: 1200, height: 900 } });
  const pagina = await ctx.newPage();
  await pagina.goto(suite.paginas.origem + ROTA);
  await pagina.getByRole("heading", { name: "Conta educacional", exact: true }).first().waitFor(ESPERA);
  return pagina;
}

const recebidos = (metodo, caminho) => suite.api.requisicoes().filter((r) => r.metodo === metodo && r.caminho === caminho);

describe("the application", () => {
  it("registry card, contact from the registry, postal lookup, declaration, then under review", async () => {
    const pagina = await abrir([
      { metodo: "POST", caminho: "/users/@me/educational", status: 403, corpo: { code: "AGE_RESTRICTED" }, vezes: 1 },
    ]);
    const consultar = pagina.getByRole("button", { name: "Consultar", exact: true });
    const cnpj = pagina.getByLabel("CNPJ");
    await cnpj.fill("12.345.678/0001-9");
    assert.equal(await consultar.isDisabled(), true);
    assert.equal(await consultar.getAttribute("title"), "Digite os 14 dígitos do CNPJ.");
    await cnpj.fill("12.345.678/0001-95");
    await consultar.click();

    const cartao = pagina.locator("section", { has: pagina.getByRole("heading", { name: "Escola Horizonte Ltda" }) });
    await cartao.getByText("Colégio Horizonte").waitFor(ESPERA);
    const linhas = await cartao.locator("dt, dd").allTextContents();
    assert.deepEqual(linhas.slice(0, 4), ["CNPJ", "12.345.678/0001-95", "Matriz ou filial", "Matriz"]);
    assert.ok(linhas.includes("R$ 0,05"));
    assert.ok(linhas.includes("8513-9/00 — Ensino fundamental"));
    assert.ok(linhas.includes("Rua das Flores, 100 · Centro · Curitiba/PR · CEP 80010-000"));
    await cartao.getByText("Dados públicos da Receita Federal (fonte: Receita Federal). Para corrigir, atualize o cadastro na Receita e consulte de novo.").waitFor(ESPERA);

    const contato = pagina.getByRole("group", { name: "Contato 1" });
    assert.equal(await contato.getByLabel("E-mail").inputValue(), "secretaria@horizonte.edu.br");
    assert.equal(await contato.getByLabel("Telefone").inputValue(), "(41)3333-4444");
    assert.equal(await pagina.getByRole("button", { name: "Remover contato 1" }).count(), 0);

    await pagina.getByRole("button", { name: "Adicionar endereço" }).click();
    const endereco = pagina.getByRole("group", { name: "Endereço 1" });
    await endereco.getByLabel("CEP").fill("99999-999");
    await endereco.getByRole("button", { name: "Buscar CEP" }).click();
    await endereco.getByText("Não achei esse CEP. Preencha o endereço à mão.").waitFor(ESPERA);
    await endereco.getByLabel("CEP").fill("01310-100");
    await endereco.getByRole("button", { name: "Buscar CEP" }).click();
    await pagina.waitForFunction(() => [...document.querySelectorAll("input")].some((i) => i.value === "Avenida Paulista"), null, ESPERA);
    assert.equal(await endereco.getByLabel("Logradouro").inputValue(), "Avenida Paulista");
    assert.equal(await endereco.getByLabel("Município").inputValue(), "São Paulo");
    assert.equal(await endereco.getByLabel("UF").inputValue(), "SP");
    await endereco.getByLabel("Tipo").selectOption("unidade");

    const pedir = pagina.getByRole("button", { name: "Pedir a conta educacional", exact: true });
    await pedir.click();
    await pagina.getByText("Sem o termo, não há conta educacional.").waitFor(ESPERA);
    await contato.getByLabel("Nome").fill("A");
    await contato.getByText("O nome de quem atende.").waitFor(ESPERA);
    await contato.getByLabel("Nome").fill("  Marta Souza ");
    await pagina.getByLabel(/^Declaro, em nome da instituição, .* \(Termo 2026-03\)$/).check();
    assert.equal(recebidos("POST", "/users/@me/educational").length, 0);

    await pedir.click();
    await pagina.getByText("Quem pede pela instituição precisa ser adulto com a idade verificada. Faça a verificação em Verificação de idade.").waitFor(ESPERA);
    await pedir.click();
    await pagina.getByText("está com a supervisão do Pirela. Você recebe a resposta aqui.").waitFor(ESPERA);
    const enviados = recebidos("POST", "/users/@me/educational").map((r) => JSON.parse(r.corpo));
    assert.equal(enviados.length, 2);
    assert.deepEqual(enviados[1], {
      cnpj: "12345678000195", aceito: true, versao_do_termo: "2026-03",
      contatos: [{ nome: "Marta Souza", cargo: "", email: "secretaria@horizonte.edu.br", telefone: "4133334444" }],
      enderecos: [{ tipo: "unidade", cep: "01310100", logradouro: "Avenida Paulista", numero: "", complemento: "", bairro: "Bela Vista", municipio: "São Paulo", uf: "SP" }],
    });
    await pagina.getByText("Nenhum documento enviado ainda.").waitFor(ESPERA);
  });

  it("a registration not active stops the ask; one written in lower case is active", async () => {
    const pagina = await abrir();
    await pagina.getByLabel("CNPJ").fill("99888777000166");
    await pagina.getByRole("button", { name: "Consultar", exact: true }).click();
    await pagina.getByText("Só CNPJ ATIVO na Receita pede a conta educacional.").waitFor(ESPERA);
    const pedir = pagina.getByRole("button", { name: "Pedir a conta educacional", exact: true });
    assert.equal(await pedir.isDisabled(), true);
    assert.equal(await pedir.getAttribute("title"), "Só CNPJ ATIVO na Receita pede a conta.");

    await pagina.getByLabel("CNPJ").fill("11222333000181");
    await pagina.getByRole("button", { name: "Consultar", exact: true }).click();
    await pagina.getByRole("heading", { name: "Cursos Livres Ltda" }).waitFor(ESPERA);
    assert.equal(await pedir.isDisabled(), false);
    assert.equal(await pagina.getByText("Só CNPJ ATIVO na Receita pede a conta educacional.").count(), 0);

    await pagina.getByLabel("CNPJ").fill("00000000000000");
    await pagina.getByRole("button", { name: "Consultar", exact: true }).click();
    await pagina.getByText("CNPJ não encontrado na Receita.").waitFor(ESPERA);
  });

  it("refused, it shows the reason and the application again", async () => {
    Object.assign(suite.api.contas.educacional, { situacao: "recusado", razao_social: "Escola X", motivo: "documentos ilegíveis" });
    const pagina = await abrir();
    await pagina.getByText("O pedido de Escola X foi recusado: documentos ilegíveis. Você pode pedir de novo com os dados certos.").waitFor(ESPERA);
    await pagina.getByLabel("CNPJ").waitFor(ESPERA);
  });
});

describe("documents under review", () => {
  it("a file over 5 MB is refused before sending; a PDF and a PNG are listed; five replace the button", async () => {
    Object.assign(suite.api.contas.educacional, { situacao: "em_analise", razao_social: "Escola X" });
    const pagina = await abrir();
    await pagina.getByText("Nenhum documento enviado ainda.").waitFor(ESPERA);
    const arquivo = pagina.getByTestId("educ-arquivo");
    await arquivo.setInputFiles({ name: "grande.pdf", mimeType: "application/pdf", buffer: Buffer.alloc(5 * 1024 * 1024 + 1, 0x25) });
    await pagina.getByText("O documento pode ter até 5 MB.").waitFor(ESPERA);
    assert.equal(recebidos("POST", "/users/@me/educational/documents").length, 0);

    await arquivo.setInputFiles({ name: "contrato.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4 contrato") });
    await pagina.getByText("Documento 1 · PDF").waitFor(ESPERA);
    const envio = recebidos("POST", "/users/@me/educational/documents")[0];
    assert.equal(new Map(envio.cabecalhos.map(([k, v]) => [k.toLowerCase(), v])).get("content-type"), "application/octet-stream");
    assert.equal(envio.corpo, "%PDF-1.4 contrato");

    await arquivo.setInputFiles({ name: "texto.txt", mimeType: "application/pdf", buffer: Buffer.from("não é PDF") });
    await pagina.getByText("O documento precisa ser PDF, PNG ou JPEG, e o pedido aceita até 5.").waitFor(ESPERA);

    const png = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0]);
    for (let i = 2; i <= 5; i++) {
      await arquivo.setInputFiles({ name: `d${i}.png`, mimeType: "image/png", buffer: png });
      await pagina.getByText(`Documento ${i} · PNG`).waitFor(ESPERA);
    }
    await pagina.getByText("O pedido já tem os 5 documentos que aceita.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Enviar documento" }).count(), 0);
  });
});

describe("the institution's mail server", () => {
  it("checks, a refused save, a save with a write-only password, then the test polled to its end", async () => {
    Object.assign(suite.api.contas.educacional, { situacao: "aprovado", razao_social: "Escola X" });
    const pagina = await abrir([{ metodo: "PUT", caminho: "/users/@me/educational/smtp", status: 400, corpo: { code: "INVALID_PAYLOAD" }, vezes: 1 }]);
    await pagina.getByText("tem conta educacional. Os servidores que você criar a partir de agora podem ter turmas.").waitFor(ESPERA);
    const bloco = pagina.locator("section", { has: pagina.getByRole("heading", { name: "E-mail da instituição" }) });
    await bloco.getByLabel("Servidor (SMTP)").waitFor(ESPERA);
    assert.equal(await bloco.getByLabel("Porta").inputValue(), "587");
    assert.equal(await bloco.getByLabel("Segurança").inputValue(), "starttls");
    assert.equal(await bloco.getByRole("button", { name: "Enviar um e-mail de teste" }).count(), 0);

    const salvar = bloco.getByRole("button", { name: "Salvar" });
    await salvar.click();
    await bloco.getByText("O servidor de e-mail (smtp.exemplo.edu.br).").waitFor(ESPERA);
    await bloco.getByText("O endereço que sai como remetente.").waitFor(ESPERA);
    assert.equal(recebidos("PUT", "/users/@me/educational/smtp").length, 0);

    await bloco.getByLabel("Servidor (SMTP)").fill(" smtp.escola.edu.br ");
    await bloco.getByLabel("Porta").selectOption("465");
    await bloco.getByLabel("Segurança").selectOption("tls");
    await bloco.getByLabel("Senha").fill("segredo-do-smtp");
    await bloco.getByLabel("Remetente").fill("avisos@escola.edu.br");
    await salvar.click();
    await bloco.getByText("Confira o servidor e a porta: a porta é 25, 465, 587 ou 2525, e o servidor é um nome (smtp.…), não um endereço IP.").waitFor(ESPERA);
    await salvar.click();
    await bloco.getByText("Guardada, cifrada. Deixe em branco para mantê-la.").waitFor(ESPERA);
    assert.equal(await bloco.getByLabel("Senha").inputValue(), "");
    assert.deepEqual(JSON.parse(recebidos("PUT", "/users/@me/educational/smtp")[1].corpo), {
      host: "smtp.escola.edu.br", porta: 465, seguranca: "tls", usuario: null, senha: "segredo-do-smtp", remetente: "avisos@escola.edu.br",
    });
    await bloco.getByText("Envie um teste antes do primeiro comunicado.").waitFor(ESPERA);

    await bloco.getByRole("button", { name: "Enviar um e-mail de teste" }).click();
    await bloco.getByText("Enviando o teste para o seu e-mail…").waitFor(ESPERA);
    await bloco.getByText("O teste chegou: os comunicados sairão por este servidor.").waitFor(ESPERA);
    const depoisDoTeste = recebidos("POST", "/users/@me/educational/smtp/test")[0].ordem;
    assert.ok(recebidos("GET", "/users/@me/educational/smtp").filter((r) => r.ordem > depoisDoTeste).length >= 2);

    // Saving again with the password blank keeps the stored one.
    await salvar.click();
    await bloco.getByText("Envie um teste antes do primeiro comunicado.").waitFor(ESPERA);
    assert.equal(JSON.parse(recebidos("PUT", "/users/@me/educational/smtp")[2].corpo).senha, null);
    assert.equal(suite.api.contas.educacional.smtp.senha, "segredo-do-smtp");
  });
});
