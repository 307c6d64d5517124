import { describe, expect, it } from "vitest";
import {
  destinoDaCompra, ehRetirada, enderecoDaLista, iniciaisDaLoja, linhaDaOfertaDaLista, modosDeReceber, ofertaDaLista, precoDaLinha,
  totalDoCarrinho,
} from "../carrinho";
import type { Oferta } from "../tipos";

const oferta = (id: string, o: Partial<Oferta> = {}): Oferta => ({
  id, loja: { nome: `Loja ${id}` }, business: null, disponivel: true, comprar: `https://loja.exemplo/${id}?a=1`,
  preco: 10_000, preco_texto: "R$ 100,00", preco_de_texto: null, frete_gratis: false, frete_texto: null, prazo_dias: null,
  reputacao: null, avaliacao_decimos: null, avaliacoes: null, atualizado_em: "2026-03-10T12:00:00Z", ...o,
});

describe("store and cart", () => {
  it.each([
    ["Café da Lagoa", "CD"],
    ["  doces   da vila ", "DD"],
    ["Ótica", "Ó"],
    ["", ""],
  ])("the initials of %j are %j", (nome, esperado) => expect(iniciaisDaLoja(nome)).toBe(esperado));

  it("the total is the service's when it has one, else the subtotal; a line is unit price times quantity", () => {
    expect(totalDoCarrinho({ subtotal: 2_300, totais: { total: 3_000 } })).toBe(3_000);
    expect(totalDoCarrinho({ subtotal: 2_300, totais: null })).toBe(2_300);
    expect(precoDaLinha({ preco_unit: 1_250, qtd: 3 })).toBe(3_750);
  });

  it("only the modes the store offers, pickup free and first; a fee of 0 is free delivery", () => {
    expect(modosDeReceber({ retirada: true, entrega: false, taxa: 700 })).toEqual([{ valor: "retirar", nome: "Retirar na loja", preco: 0 }]);
    expect(modosDeReceber({ retirada: true, entrega: true, taxa: 0 }).map((m) => [m.nome, m.preco])).toEqual([["Retirar na loja", 0], ["Entrega", 0]]);
    expect(modosDeReceber({ retirada: false, entrega: true, taxa: 700 })).toEqual([{ valor: "entrega", nome: "Entrega", preco: 700 }]);
    expect([ehRetirada("retirar"), ehRetirada("retirada"), ehRetirada("entrega")]).toEqual([true, true, false]);
  });

  it.each([
    [767, "Fone & cia", "/mensagens?empresa=7001&vitrine=Fone%20%26%20cia"],
    [767, "", "/mensagens?empresa=7001&vitrine=Caf%C3%A9%20da%20Lagoa"],
    [768, "Fone & cia", "/vitrine/carrinho"],
  ])("a %i px window leads to %s", (largura, titulo, esperado) => {
    expect(destinoDaCompra(largura, "7001", titulo, "Café da Lagoa")).toBe(esperado);
  });
});

describe("shopping list", () => {
  it("the offer is the one the lowest-price highlight names, else none", () => {
    const ofertas = [oferta("a", { preco: 9_000 }), oferta("b")];
    expect(ofertaDaLista({ ofertas, destaques: { menor_preco: "b" } })?.id).toBe("b");
    expect(ofertaDaLista({ ofertas, destaques: {} })).toBeNull();
    expect(ofertaDaLista({ ofertas, destaques: { menor_preco: "gone" } })).toBeNull();
  });

  it.each<[Partial<Oferta>, string]>([
    [{}, "Loja a"],
    [{ frete_gratis: true, prazo_dias: 2 }, "Loja a · frete grátis · 2 dia(s)"],
    [{ prazo_dias: 0 }, "Loja a · 0 dia(s)"],
  ])("the line of %j", (o, esperado) => expect(linhaDaOfertaDaLista(oferta("a", o))).toBe(esperado));

  it("links the buy address as it is, only when available and http(s)", () => {
    expect(enderecoDaLista(oferta("a"))).toBe("https://loja.exemplo/a?a=1");
    expect(enderecoDaLista(oferta("a", { disponivel: false }))).toBeNull();
    expect(enderecoDaLista(oferta("a", { comprar: "javascript:alert(1)" }))).toBeNull();
    expect(enderecoDaLista(null)).toBeNull();
  });
});
