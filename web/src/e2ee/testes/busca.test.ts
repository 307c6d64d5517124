import { describe, expect, it } from "vitest";
import { buscaPronta, interpretarBusca } from "../busca";

const MEMBROS = [
  { conta: "2", username: "ra", nome_de_exibicao: "Rã", apelido: null },
  { conta: "4", username: "pere", nome_de_exibicao: "Perereca Azul", apelido: "Pê" },
];
const CANAIS = [{ id: "10", nome: "geral" }, { id: "21", nome: "duvidas" }];

describe("the search syntax", () => {
  it.each([
    ["prova de:@PERERECAAZUL", { termo: "prova", comAnexo: false, autor: "4" }],
    ["de:pê tem:anexo", { termo: "", comAnexo: true, autor: "4" }],
    ["em:#geral tem:arquivo edital", { termo: "edital", comAnexo: true, canal: "10" }],
    ["de:ra em:duvidas", { termo: "", comAnexo: false, autor: "2", canal: "21" }],
    // Words that name nothing stay in the term.
    ["de:ninguem em:nada tem:foto oi", { termo: "de:ninguem em:nada tem:foto oi", comAnexo: false }],
    ["  muitas   palavras  ", { termo: "muitas palavras", comAnexo: false }],
  ])("%j", (entrada, filtros) => {
    expect(interpretarBusca(entrada, MEMBROS, CANAIS)).toEqual(filtros);
  });

  it.each([
    ["a", false],
    ["ab", true],
    ["", false],
    ["tem:anexo", true],
    ["de:ra", true],
    ["em:geral", false],
    ["x em:geral", false],
  ])("%j runs a search: %s", (entrada, pronta) => {
    expect(buscaPronta(interpretarBusca(entrada, MEMBROS, CANAIS))).toBe(pronta);
  });
});
