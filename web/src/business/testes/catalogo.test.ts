import { describe, expect, it } from "vitest";
import {
  acoesDaVitrine, avisoDaVitrine, centavosDoTexto, conferirProduto, inteiroOpcional, lerCsv, linhasDaImportacao, mapearColunas, marcaDoVinculo, resumoDaImportacao, textoDoEstoque,
} from "../catalogo";

describe("price typed in pt-BR", () => {
  it.each([
    ["1.234,5", 123450], ["R$ 14,00", 1400], ["14", 1400], ["0,99", 99], ["1.000.000", 100000000], [" 7,5 ", 750],
    ["14.50", null], ["14,505", null], ["1,234.50", null], ["12.34", null], ["", null], ["abc", null], ["-3,00", null],
  ])("%j → %j", (texto, esperado) => {
    expect(centavosDoTexto(texto)).toBe(esperado);
  });
});

describe("stock fields", () => {
  it.each([["", null], ["ilimitado", null], ["12", 12], ["9999999", 9999999], ["10000000", undefined], ["1,5", undefined]])(
    "%j → %j", (texto, esperado) => expect(inteiroOpcional(texto)).toBe(esperado));

  it.each([
    [{ estoque: null, alerta_estoque: 3, na_lojinha: true }, "ilimitado"],
    [{ estoque: 0, alerta_estoque: null, na_lojinha: true }, "0 (estoque baixo)"],
    [{ estoque: 3, alerta_estoque: 3, na_lojinha: false }, "3 (estoque baixo)"],
    [{ estoque: 4, alerta_estoque: 3, na_lojinha: true }, "4"],
    [{ estoque: 4, alerta_estoque: null, na_lojinha: null }, "—"],
  ])("%j → %s", (linha, esperado) => expect(textoDoEstoque(linha)).toBe(esperado));

  it("a linked title equal but for accents and blanks is just linked", () => {
    expect(marcaDoVinculo("Café  Torrado", "cafe torrado")).toBe("ligado");
    expect(marcaDoVinculo("Café", "Café especial")).toBe("Ligado a Café especial");
  });
});

describe("CSV import", () => {
  it("a semicolon file with accented headers maps code, product and price, and reads quotes", () => {
    const texto = "\ufeffCódigo; Produto ;Preço (R$);Observação\r\nA1;\"Café \"\"forte\"\"; 1kg\";12,50;x\r\n;;;\nB2;Pão;3,00;\n";
    const [cabecalho, ...dados] = lerCsv(texto);
    expect(mapearColunas(cabecalho!)).toEqual(["sku", "nome", "preco", null]);
    expect(dados).toEqual([["A1", 'Café "forte"; 1kg', "12,50", "x"], ["B2", "Pão", "3,00", ""]]);
    expect(linhasDaImportacao(dados, mapearColunas(cabecalho!))).toEqual([
      { sku: "A1", nome: 'Café "forte"; 1kg', preco: "12,50" }, { sku: "B2", nome: "Pão", preco: "3,00" },
    ]);
  });

  it("commas separate when the first line has no more semicolons; CR alone ends a line", () => {
    expect(lerCsv("sku,nome;x\rA,B;C")).toEqual([["sku", "nome;x"], ["A", "B;C"]]);
  });

  it("a field feeds only its first column", () => {
    expect(mapearColunas(["SKU", "ref", "Estoque mínimo", "Status"])).toEqual(["sku", null, "alerta_estoque", "ativo"]);
  });

  it.each([
    [{ criados: 2, atualizados: 1, desativados: 4, gravado: true }, "2 novo(s) · 1 atualizado(s) · 4 desativados"],
    [{ criados: 2, atualizados: 1, desativados: 4, gravado: false }, "2 novo(s) · 1 atualizado(s)"],
  ])("report %j", (r, esperado) => expect(resumoDaImportacao(r)).toBe(esperado));
});

describe("the product form", () => {
  const base = { nome: " Café ", sku: "CAF-1", categoria: "", preco: "1.234,5", estoque: "", alerta: "", descricao: "", maior_de_18: false, ativo: true };
  it("sends cents and nulls for the empty stock fields", () => {
    expect(conferirProduto(base).corpo).toMatchObject({ nome: "Café", preco_centavos: 123450, estoque: null, alerta_estoque: null });
  });

  it.each([
    [{ preco: "14.50" }, "preco", "Preço como 14,00."],
    [{ estoque: "1,5" }, "estoque", "Estoque: um número inteiro, ou vazio."],
    [{ alerta: "12345678" }, "alerta", "Alerta: um número inteiro, ou vazio."],
    [{ sku: "café 1" }, "sku", "O SKU tem até 64 letras, números, “.”, “_” ou “-”."],
    [{ nome: "  " }, "nome", "O nome tem de 1 a 120 caracteres."],
  ])("%j is refused with nothing to send", (mudanca, campo, mensagem) => {
    const r = conferirProduto({ ...base, ...mudanca });
    expect(r.corpo).toBeNull();
    expect(r.erros).toEqual({ [campo]: mensagem });
  });
});

describe("a feed item on the showcase", () => {
  it.each([
    ["publicado", ["Pausar na Vitrine", "Despublicar da Vitrine"]],
    ["em_revisao", ["Pausar na Vitrine", "Despublicar da Vitrine"]],
    ["pausado", ["Retomar na Vitrine", "Despublicar da Vitrine"]],
    ["nao_publicado", ["Publicar de novo na Vitrine"]],
  ])("%s offers %j", (estado, rotulos) => expect(acoesDaVitrine(estado).map((a) => a.rotulo)).toEqual(rotulos));

  it.each([
    ["pausado", "publicado", "“Chá” pausado na Vitrine.", null],
    ["ativo", "pausado", "“Chá” está na Vitrine de novo.", null],
    ["despublicado", "pausado", "“Chá” saiu da Vitrine.", "pausado"],
    ["despublicado", "em_revisao", "“Chá” saiu da Vitrine.", "ativo"],
  ] as const)("%s from %s", (situacao, antes, texto, desfazer) => expect(avisoDaVitrine("Chá", situacao, antes)).toEqual({ texto, desfazer }));
});
