import { describe, expect, it } from "vitest";
import {
  consultaDosContatos, erroDaEtiqueta, textoDaCompetencia, textoDaOrigem, textoDoPedidoDeTitular, textoDoPreco, textoDoTamanho, textoDoUso,
} from "../contatos";

describe("consent source", () => {
  it.each([
    ["opt-out", "app-botao", "Botão “Não quero promoções”"],
    ["opt-out", "resposta-SAIR", "Respondeu “SAIR”"],
    ["opt-in", "checkout", "Checkout (caixa desmarcada por padrão)"],
    ["nunca", null, "—"],
  ])("%s from %s", (status, origem, esperado) => expect(textoDaOrigem(status, origem)).toBe(esperado));
});

describe("the contacts' query", () => {
  it("sends each filter only when set and the page only above 1", () => {
    expect(consultaDosContatos({ status: "", etiqueta: "", busca: "  ", pagina: 1 })).toEqual({});
    expect(consultaDosContatos({ status: "opt-in", etiqueta: "vip", busca: " ana ", pagina: 3 })).toEqual({ status: "opt-in", etiqueta: "vip", busca: "ana", pagina: "3" });
    expect(consultaDosContatos({ status: "opt-out", etiqueta: "", busca: "", pagina: 3 }, false)).toEqual({ status: "opt-out" });
  });

  it.each([
    ["vip", 19, null], ["vip", 20, "Até 20 etiquetas."], [" ", 0, "Escreva a etiqueta."], ["x".repeat(31), 0, "A etiqueta tem até 30 caracteres."],
  ])("label %j with %i already", (nova, n, esperado) => {
    expect(erroDaEtiqueta(nova, Array.from({ length: n }, (_, i) => `e${i}`))).toBe(esperado);
  });
});

describe("data-subject requests", () => {
  const agora = Date.parse("2026-12-31T12:00:00-03:00");
  it.each([
    [{ contato: "@ana", tipo: "exportar", prazo: "2026-12-30", atendido_em: null }, "@ana pediu para receber uma cópia · prazo 30/12/2026 (vencido)"],
    [{ contato: "@ana", tipo: "apagar", prazo: "2026-12-31", atendido_em: null }, "@ana pediu para apagar os dados · prazo 31/12/2026"],
    [{ contato: "@ana", tipo: "apagar", prazo: "2026-12-01", atendido_em: "2026-12-02T10:00:00Z" }, "@ana pediu para apagar os dados · atendido em 02/12/2026"],
  ])("%j", (p, esperado) => expect(textoDoPedidoDeTitular(p, agora)).toBe(esperado));
});

describe("subscription and documents", () => {
  it.each([
    [{ usado: 3, limite: 0 }, { texto: "Não incluído no plano", fracao: 0 }],
    [{ usado: 5, limite: 10 }, { texto: "5 de 10", fracao: 0.5 }],
    [{ usado: 12, limite: 10 }, { texto: "12 de 10", fracao: 1 }],
    [{ usado: 7, limite: null }, { texto: "7 · ilimitado", fracao: 0 }],
  ])("usage %j", (uso, esperado) => expect(textoDoUso(uso)).toEqual(esperado));

  const reais = (c: number) => `R$ ${c / 100}`;
  it.each([[null, true, "Sob consulta"], [0, true, "Grátis"], [9900, true, "R$ 99/mês"], [9900, false, "A partir de R$ 99/mês"]] as const)(
    "price %j chosen here %j", (preco, painel, esperado) => expect(textoDoPreco(preco, painel, reais)).toBe(esperado));

  it.each([[1_048_576, "1,0 MB"], [2_621_440, "2,5 MB"], [1_048_575, "1024 KB"], [100, "1 KB"], [0, "1 KB"]])(
    "%i bytes", (b, esperado) => expect(textoDoTamanho(b)).toBe(esperado));

  it("months of invoices", () => {
    expect(textoDaCompetencia("2026-03")).toBe("Março/2026");
    expect(textoDaCompetencia("2026-13")).toBe("2026-13");
  });
});
