import { describe, expect, it } from "vitest";
import { atrasado, erroDoMotivo, etapasAFrente, etapasDoPedido, numeroDoEndereco, prazoDoPagamento, textoDosItens } from "../pedidos";

describe("order steps", () => {
  it("a pick-up never goes out for delivery, a delivery is never ready to pick up", () => {
    expect(etapasDoPedido("retirar")).toEqual(["pago", "preparo", "pronto", "concluido"]);
    expect(etapasDoPedido("entrega")).toEqual(["pago", "preparo", "saiu", "concluido"]);
  });

  it.each([
    ["pago", "entrega", ["preparo", "saiu", "concluido"]],
    ["preparo", "retirar", ["pronto", "concluido"]],
    ["concluido", "retirar", []],
    ["aguardando-pagamento", "entrega", []],
    ["cancelado", "entrega", []],
    ["reembolsado", "retirar", []],
    ["expirado", "retirar", []],
  ])("ahead of %s (%s)", (status, recebimento, esperado) => {
    expect(etapasAFrente(status, recebimento)).toEqual(esperado);
  });
});

describe("the board's lateness", () => {
  const agora = Date.UTC(2026, 11, 31, 12);
  const ha = (min: number) => new Date(agora - min * 60_000).toISOString();
  it.each([
    ["preparo", ha(26), true], ["preparo", ha(25), false], ["concluido", ha(90), false], ["pago", null, false],
  ])("%s paid at %s: %s", (status, pago, esperado) => {
    expect(atrasado(status, pago, agora)).toBe(esperado);
  });
});

describe("payment deadline, reasons, address numbers, items", () => {
  const agora = Date.UTC(2026, 11, 31, 12);
  it.each([
    [null, "sem prazo"], [new Date(agora - 1000).toISOString(), "Pix expirou"],
    [new Date(agora + 61_000).toISOString(), "Pix expira em 2 min"], [new Date(agora + 60_000).toISOString(), "Pix expira em 1 min"],
  ])("expiry %s → %s", (expira, texto) => {
    expect(prazoDoPagamento(expira, agora)).toBe(texto);
  });

  it.each([
    ["  ok ", "Diga o motivo (de 3 a 300 caracteres)."], ["sem estoque", null], ["x".repeat(300), null],
    ["x".repeat(301), "O motivo tem até 300 caracteres."],
  ])("reason %#", (motivo, erro) => {
    expect(erroDoMotivo(motivo)).toBe(erro);
  });

  it.each([["12", 12], ["0", null], ["-3", null], ["1.5", null], ["abc", null], [null, null], ["99999999999999999999", null]])(
    "numero=%s → %s", (valor, esperado) => {
      expect(numeroDoEndereco(valor)).toBe(esperado);
    });

  it("items read as quantity× name, a missing quantity as 1", () => {
    expect(textoDosItens([{ qtd: 2, nome: "Pão" }, { nome: "Café" }])).toBe("2× Pão · 1× Café");
    expect(textoDosItens([])).toBe("—");
  });
});
