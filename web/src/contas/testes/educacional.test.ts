import { describe, expect, it } from "vitest";
import { lerCartao } from "../educacional/api";
import {
  corpoDoSmtp, errosDoContato, errosDoEndereco, errosDoPedido, formatarCapital, formatarCep, formatarCnae, formatarCnpj,
  formatarTelefone, linhaDoEndereco, linhasDoCartao, montarPedido, novoContato, novoEndereco, pedidoValido, situacaoAtiva,
} from "../educacional/regras";

describe("registry formats", () => {
  it.each([
    ["12345678000195", "12.345.678/0001-95"],
    ["12.345.678/0001-95", "12.345.678/0001-95"],
    ["123", "123"],
  ])("CNPJ %s", (entrada, saida) => expect(formatarCnpj(entrada)).toBe(saida));

  it.each([
    ["01310100", "01310-100"],
    ["01310-100", "01310-100"],
    ["0131010", "0131010"],
  ])("CEP %s", (entrada, saida) => expect(formatarCep(entrada)).toBe(saida));

  it.each([
    [0, "R$ 0,00"],
    [5, "R$ 0,05"],
    [99, "R$ 0,99"],
    [100, "R$ 1,00"],
    [123456, "R$ 1.234,56"],
    [100000000000, "R$ 1.000.000.000,00"],
  ])("capital of %d cents", (centavos, saida) => expect(formatarCapital(centavos)).toBe(saida));

  it.each([
    ["11912345678", "(11)91234-5678"],
    ["1133334444", "(11)3333-4444"],
    ["(11) 3333-4444", "(11)3333-4444"],
  ])("phone %s", (entrada, saida) => expect(formatarTelefone(entrada)).toBe(saida));

  it("activity code as 0000-0/00, anything else as it came", () => {
    expect(formatarCnae("8599604")).toBe("8599-6/04");
    expect(formatarCnae("85")).toBe("85");
  });

  it.each([
    ["ATIVA", true], ["ativa", true], [" Ativa ", true], ["BAIXADA", false], ["", false], [null, false],
  ])("situation %s is active: %s", (situacao, ativa) => expect(situacaoAtiva(situacao)).toBe(ativa));
});

describe("registry card", () => {
  const cartao = lerCartao({
    cnpj: "12345678000195", razao_social: "Escola Boa Ltda", situacao: "ATIVA", data_abertura: "2001-02-03",
    data_situacao: "2005-06-07", capital_social_centavos: 5, optante_simples: false, optante_mei: true,
    atividade_principal: { codigo: "8599604", descricao: "Treinamento" },
    atividades_secundarias: [{ codigo: "8513900", descricao: "Fundamental" }, { codigo: "8520100", descricao: "Médio" }],
    endereco: { logradouro: "Rua A", numero: "10", complemento: "", bairro: "Centro", municipio: "São Paulo", uf: "SP", cep: "01310100" },
    telefones: ["11912345678", "1133334444"], email: "", porte: null, fonte: "Receita",
  });

  it("has its rows in order, the empty ones left out", () => {
    expect(linhasDoCartao(cartao)).toEqual([
      ["CNPJ", "12.345.678/0001-95"],
      ["Abertura", "03/02/2001"],
      ["Situação cadastral", "ATIVA desde 07/06/2005"],
      ["Capital social", "R$ 0,05"],
      ["Simples / MEI", "Não optante do Simples · MEI"],
      ["Atividade principal (CNAE)", "8599-6/04 — Treinamento"],
      ["Atividades secundárias", "8513-9/00 — Fundamental\n8520-1/00 — Médio"],
      ["Endereço da sede", "Rua A, 10 · Centro · São Paulo/SP · CEP 01310-100"],
      ["Telefone na Receita", "(11)91234-5678 · (11)3333-4444"],
    ]);
  });

  it("an address without number or postal code keeps only what it has", () => {
    expect(linhaDoEndereco({ logradouro: "Rua A", numero: "", complemento: "Sala 2", bairro: "", municipio: "Recife", uf: "", cep: "" }))
      .toBe("Rua A · Sala 2 · Recife");
  });
});

describe("application checks", () => {
  const bom = { nome: "Ana", cargo: "Diretora", email: "ana@escola.com.br", telefone: "(11) 91234-5678" };
  it.each([
    ["valid", bom, {}],
    ["name of one letter after trimming", { ...bom, nome: " A " }, { nome: "O nome de quem atende." }],
    ["role of 81", { ...bom, cargo: "x".repeat(81) }, { cargo: "Até 80 caracteres." }],
    ["bad e-mail", { ...bom, email: "ana@" }, { email: "Um e-mail válido." }],
    ["phone of 9 digits", { ...bom, telefone: "119123456" }, { telefone: "DDD e número." }],
    ["phone of 12 digits", { ...bom, telefone: "119123456789" }, { telefone: "DDD e número." }],
  ])("contact: %s", (_, contato, erros) => expect(errosDoContato(contato)).toEqual(erros));

  it("an empty address asks for postal code, street, city and state", () => {
    expect(errosDoEndereco(novoEndereco())).toEqual({ cep: "8 dígitos.", logradouro: "A rua.", municipio: "A cidade.", uf: "A UF." });
  });

  it("needs one contact and the declaration", () => {
    const erros = errosDoPedido([], [], false);
    expect(erros.semContato).toBe("Ao menos um contato.");
    expect(erros.termo).toBe("Sem o termo, não há conta educacional.");
    expect(pedidoValido(erros)).toBe(false);
    expect(pedidoValido(errosDoPedido([bom], [], true))).toBe(true);
  });

  it("sends digits for the CNPJ, the phones and the postal codes", () => {
    const endereco = { ...novoEndereco(), cep: "01310-100", logradouro: " Rua A ", municipio: "São Paulo", uf: "SP" };
    const pedido = montarPedido("12.345.678/0001-95", "v3", [novoContato({ ...bom, nome: " Ana " })], [endereco]);
    expect(pedido.cnpj).toBe("12345678000195");
    expect(pedido.contatos[0]).toEqual({ nome: "Ana", cargo: "Diretora", email: "ana@escola.com.br", telefone: "11912345678" });
    expect(pedido.enderecos[0]).toMatchObject({ tipo: "filial", cep: "01310100", logradouro: "Rua A" });
    expect(pedido).toMatchObject({ aceito: true, versao_do_termo: "v3" });
  });

  it("a blank user or password goes as null", () => {
    const f = { host: " smtp.escola.com.br ", porta: 465, seguranca: "tls" as const, usuario: " ", senha: "", remetente: "a@b.co" };
    expect(corpoDoSmtp(f)).toEqual({ host: "smtp.escola.com.br", porta: 465, seguranca: "tls", usuario: null, senha: null, remetente: "a@b.co" });
  });
});
