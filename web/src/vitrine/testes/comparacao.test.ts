import { describe, expect, it } from "vitest";
import { explicarMelhores, legendaDaComparacao, linhasDaComparacao, ofertaDoProduto, type Vencedor } from "../comparacao";
import type { Oferta, Produto } from "../tipos";

const oferta = (id: string, o: Partial<Oferta> = {}): Oferta => ({
  id, loja: { nome: id }, business: null, disponivel: true, comprar: "", preco: 10_000, preco_texto: "R$ 100,00",
  preco_de_texto: null, frete_gratis: false, frete_texto: null, prazo_dias: null, reputacao: null, avaliacao_decimos: null,
  avaliacoes: null, atualizado_em: "2026-03-10T00:00:00Z", ...o,
});

const produto = (id: string, categoria: string, p: Partial<Produto> = {}): Produto => ({
  id, titulo: `Produto ${id}`, marca: "", categoria, imagem: null, menor_preco: null, menor_preco_texto: null, slug: null,
  modelo: null, capacidade_gb: null, score: { nota: null, confianca: 0, criterios: [], ausentes: [] }, ofertas: [], destaques: {}, ...p,
});

const criterio = (criterio: string, nome: string, valor: number) => ({ criterio, nome, peso_milesimos: 200, valor });

describe("comparison", () => {
  it.each<[string, string[], string]>([
    ["one category, trimmed and lower-cased", ["Celulares ", " celulares"], "Comparação de 2 celulares"],
    ["two categories", ["Celulares", "Notebooks"], "Comparação de 2 produtos"],
  ])("caption: %s", (_, categorias, legenda) => {
    expect(legendaDaComparacao(categorias.map((c, i) => produto(String(i), c)))).toBe(legenda);
  });

  it("the best offer is the named lowest price, else the cheapest available one", () => {
    const ofertas = [oferta("a", { preco: 500 }), oferta("b", { preco: 100, disponivel: false }), oferta("c", { preco: 300 })];
    expect(ofertaDoProduto({ ofertas, destaques: { menor_preco: "a" } })?.id).toBe("a");
    expect(ofertaDoProduto({ ofertas, destaques: {} })?.id).toBe("c");
    expect(ofertaDoProduto({ ofertas: [], destaques: {} })).toBeNull();
  });

  const a = produto("a", "Celulares", {
    score: { nota: 91, confianca: 90, criterios: [criterio("preco", "Preço", 80)], ausentes: [] },
    ofertas: [oferta("a1", { prazo_dias: 3, reputacao: 70 }), oferta("a2", { prazo_dias: 1, reputacao: 92, disponivel: false })],
    avaliacoes: { media_decimos: 45, total: 120 },
  });
  const b = produto("b", "Celulares", {
    score: { nota: 60, faixa_nome: "Boa", confianca: 80, criterios: [criterio("durab", "Durabilidade", 50), criterio("preco", "Preço", 90)], ausentes: [] },
  });
  const melhores: Vencedor[] = [
    { rotulo: "Melhor Pirela Score", produto: "a", fonte: "Pirela Score" },
    { rotulo: "Melhor em durabilidade", produto: "b", fonte: "garantia" },
    { rotulo: "Melhor Pirela Score", produto: "b", fonte: "repetido" },
  ];

  it("rows in order with their values; a criterion of one product reads \"sem dado\" for the others; the first winner counts", () => {
    const linhas = linhasDaComparacao([a, b], melhores);
    expect(linhas.map((l) => [l.criterio, l.valores, l.vencedor])).toEqual([
      ["Preço", ["R$ 100,00", "—"], null],
      ["Pirela Score", ["91 · Excelente Compra", "60 · Boa"], "a"],
      ["Avaliações", ["4,5 de 5 (120)", "—"], null],
      ["Reputação do vendedor", ["até 92/100", "—"], null],
      ["Entrega mais rápida", ["1 dia", "—"], null],
      ["Lojas", ["1", "0"], null],
      ["Score: Preço", ["80", "90"], null],
      ["Score: Durabilidade", ["sem dado", "50"], "b"],
    ]);
    expect(explicarMelhores([a, b], linhas, melhores)).toEqual({
      tipo: "lista",
      itens: ["Melhor Pirela Score: Produto a — fonte: Pirela Score", "Melhor em durabilidade: Produto b — fonte: garantia"],
    });
  });

  it("two phones and a notebook: no winner, and the note says why", () => {
    const produtos = [a, b, produto("n", "Notebooks")];
    const linhas = linhasDaComparacao(produtos, melhores);
    expect(linhas.every((l) => l.vencedor === null)).toBe(true);
    expect(explicarMelhores(produtos, linhas, melhores)).toEqual({
      tipo: "categorias",
      texto: "Para comparar, escolha produtos da mesma categoria (Celulares). Sem produtos da mesma categoria, ninguém leva o “melhor”.",
    });
  });

  it("one product only: no winner, and the tie note", () => {
    const linhas = linhasDaComparacao([a], melhores);
    expect(linhas.every((l) => l.vencedor === null)).toBe(true);
    expect(explicarMelhores([a], linhas, melhores).tipo).toBe("empate");
  });
});
