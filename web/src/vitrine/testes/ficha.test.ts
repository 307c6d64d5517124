import { describe, expect, it } from "vitest";
import {
  destaquesDasOfertas, enderecoDeCompra, escaparJsonLd, formaDeComprar, gruposDaFicha, inicioDoAlerta, itensDaGaleria, lerAlvoEmReais, lojasDistintas,
  produtoEstruturado, rotuloDaJanela, trilhaEstruturada,
} from "../ficha";
import type { FichaTecnica, Oferta, Produto } from "../tipos";

const AGORA = Date.parse("2026-03-10T12:00:00Z");
const horasAtras = (h: number) => new Date(AGORA - h * 3_600_000).toISOString();

const oferta = (id: string, o: Partial<Oferta> = {}): Oferta => ({
  id, loja: { nome: `Loja ${id}` }, business: null, disponivel: true, comprar: `https://loja.exemplo/${id}`,
  preco: 10_000, preco_texto: "R$ 100,00", preco_de_texto: null, frete_gratis: false, frete_texto: null, prazo_dias: null,
  reputacao: null, avaliacao_decimos: null, avaliacoes: null, atualizado_em: horasAtras(1), ...o,
});

const ficha = (f: Partial<FichaTecnica> = {}): FichaTecnica => ({
  descricao: "", especificacoes: [], fabricante: null, sku: null, part_number: null, ean: null, manual_url: null,
  imagens: [], videos: [], categoria: null, categoria_pai: null, ...f,
});

const produto = (p: Partial<Produto> = {}): Produto => ({
  id: "7", titulo: "Fone X", marca: "JBL", categoria: "Fones de ouvido", imagem: null, menor_preco: null, menor_preco_texto: null,
  slug: null, modelo: null, capacidade_gb: null, score: { nota: null, confianca: 0, criterios: [], ausentes: [] },
  ofertas: [], destaques: {}, ...p,
});

describe("escaparJsonLd", () => {
  it.each<[string, unknown, string]>([
    ["a closing script tag", { name: "</script><b>" }, '{"name":"\\u003c/script\\u003e\\u003cb\\u003e"}'],
    ["an ampersand", "A & B", '"A \\u0026 B"'],
    ["the line and paragraph separators", "a\u2028b\u2029c", '"a\\u2028b\\u2029c"'],
    ["plain text untouched", { n: 1, t: "ok" }, '{"n":1,"t":"ok"}'],
  ])("%s", (_, valor, esperado) => {
    const texto = escaparJsonLd(valor);
    expect(texto).toBe(esperado);
    expect(JSON.parse(texto)).toEqual(valor);
  });
});

describe("offers", () => {
  it("counts stores by name, two offers of one store as one", () => {
    expect(lojasDistintas([oferta("a"), oferta("b", { loja: { nome: "Loja a" } })])).toBe(1);
  });

  it("highlights follow the fixed order, with their values; an old price drops the price ones", () => {
    const ofertas = [
      oferta("velha", { atualizado_em: horasAtras(7), preco_texto: "R$ 90,00" }),
      oferta("rapida", { prazo_dias: 1, reputacao: 90, avaliacao_decimos: 47 }),
    ];
    const destaques = { custo_beneficio: "velha", melhor_avaliacao: "rapida", menor_preco: "velha", melhor_prazo: "rapida", melhor_reputacao: "rapida" };
    expect(destaquesDasOfertas({ ofertas, destaques }, AGORA)).toEqual([
      { tipo: "melhor_prazo", nome: "Melhor prazo", loja: "Loja rapida", valor: "1 dia" },
      { tipo: "melhor_reputacao", nome: "Melhor reputação", loja: "Loja rapida", valor: "90/100 (★ 4,7)" },
      { tipo: "melhor_avaliacao", nome: "Melhor avaliação", loja: "Loja rapida", valor: "★ 4,7" },
    ]);
    const frescas = [oferta("nova", { preco_texto: "R$ 80,00" })];
    expect(destaquesDasOfertas({ ofertas: frescas, destaques: { menor_preco: "nova", melhor_prazo: "nova", sumiu: "x" } }, AGORA)).toEqual([
      { tipo: "menor_preco", nome: "Menor preço", loja: "Loja nova", valor: "R$ 80,00" },
      { tipo: "melhor_prazo", nome: "Melhor prazo", loja: "Loja nova", valor: "" },
    ]);
  });

  it.each<[string, Oferta[], string | null]>([
    ["an available business offer first", [oferta("barata", { preco: 100 }), oferta("b", { business: { conta: "1", produto: "p" } })], "b"],
    ["else the lowest available price", [oferta("cara", { preco: 900 }), oferta("barata", { preco: 100 }), oferta("sem", { preco: 1, disponivel: false })], "barata"],
    ["nothing without available offers", [oferta("sem", { disponivel: false, business: { conta: "1", produto: "p" } })], null],
  ])("the way to buy: %s", (_, ofertas, id) => {
    expect(formaDeComprar(ofertas)?.id ?? null).toBe(id);
  });

  it.each<[string, string | null]>([
    ["https://loja.exemplo/p/1", "https://loja.exemplo/p/1?o=pagina"],
    ["https://loja.exemplo/p?id=1#fotos", "https://loja.exemplo/p?id=1&o=pagina#fotos"],
    ["https://loja.exemplo/p?o=app", "https://loja.exemplo/p?o=pagina"],
    ["javascript:alert(1)", null],
    ["", null],
  ])("the buy address %j", (comprar, esperado) => {
    expect(enderecoDeCompra(comprar)).toBe(esperado);
  });
});

describe("sheet", () => {
  it("the gallery has each photo once, without empty ones, then the videos", () => {
    const itens = itensDaGaleria(produto({ imagem: "https://img/a.jpg", ficha: ficha({ imagens: ["https://img/a.jpg", "", "https://img/b.jpg"], videos: ["v1"] }) }));
    expect(itens.map((i) => i.rotulo)).toEqual(["Foto 1 de 2", "Foto 2 de 2", "Vídeo 1 de 1"]);
    expect(itensDaGaleria(produto())).toEqual([]);
  });

  it("groups rows by trimmed group in order of first row, then the identification", () => {
    const f = ficha({
      especificacoes: [
        { grupo: " Tela ", nome: "Tamanho", valor: "6,1\"" }, { grupo: "", nome: "Peso", valor: "170 g" },
        { grupo: "Tela", nome: "Tipo", valor: "OLED" },
      ],
      sku: "S-1", ean: " ", fabricante: "Fab",
    });
    expect(gruposDaFicha(f)).toEqual([
      ["Tela", [{ nome: "Tamanho", valor: "6,1\"" }, { nome: "Tipo", valor: "OLED" }]],
      ["Geral", [{ nome: "Peso", valor: "170 g" }]],
      ["Identificação", [{ nome: "Fabricante", valor: "Fab" }, { nome: "SKU", valor: "S-1" }]],
    ]);
  });

  it.each([["30", "30 dias"], ["90", "90 dias"], ["365", "1 ano"]])("window %s reads %s", (j, rotulo) => {
    expect(rotuloDaJanela(j)).toBe(rotulo);
  });
});

describe("structured data", () => {
  const ORIGEM = "https://pirela.com.br";

  it("a full product: offers, ratings and the service's review", () => {
    const p = produto({
      imagem: "https://img/a.jpg",
      ficha: ficha({ descricao: "Bom", sku: "S1", part_number: "PN", ean: "789", categoria: { nome: "Fones" }, categoria_pai: { nome: "Áudio" } }),
      ofertas: [oferta("a", { preco: 12_345 }), oferta("b", { preco: 9_990 }), oferta("c", { preco: 1, disponivel: false })],
      avaliacoes: { media_decimos: 43, total: 120 },
      review: {
        titulo: "Vale", autor: "Ana", publicado_em: "2026-03-01", revisado_em: null, resumo: "Resumo", texto: null,
        notas: [], pros: [], contras: [], nota_decimos: 85,
      },
    });
    expect(produtoEstruturado(p, ORIGEM)).toEqual({
      "@context": "https://schema.org", "@type": "Product", name: "Fone X", url: "https://pirela.com.br/p/7",
      brand: { "@type": "Brand", name: "JBL" }, image: ["https://img/a.jpg"], description: "Bom", sku: "S1", mpn: "PN", gtin: "789",
      category: "Fones de ouvido",
      offers: { "@type": "AggregateOffer", priceCurrency: "BRL", lowPrice: "99.90", highPrice: "123.45", offerCount: 2 },
      aggregateRating: { "@type": "AggregateRating", ratingValue: "4.3", bestRating: 5, worstRating: 1, ratingCount: 120 },
      review: {
        "@type": "Review", name: "Vale", author: { "@type": "Person", name: "Ana" }, publisher: { "@type": "Organization", name: "Pirela" },
        datePublished: "2026-03-01", reviewBody: "Resumo",
        reviewRating: { "@type": "Rating", ratingValue: "8.5", bestRating: 10, worstRating: 0 },
      },
    });
    expect(trilhaEstruturada(p, ORIGEM)).toEqual({
      "@context": "https://schema.org", "@type": "BreadcrumbList",
      itemListElement: [
        { "@type": "ListItem", position: 1, name: "Vitrine", item: "https://pirela.com.br/vitrine" },
        { "@type": "ListItem", position: 2, name: "Áudio" },
        { "@type": "ListItem", position: 3, name: "Fones" },
        { "@type": "ListItem", position: 4, name: "Fone X", item: "https://pirela.com.br/p/7" },
      ],
    });
  });

  it("leaves out what is absent: no available offer, no rating total, no review mark", () => {
    const p = produto({
      marca: "", ofertas: [oferta("a", { disponivel: false })], avaliacoes: { media_decimos: 40, total: 0 },
      review: { titulo: "t", autor: "a", publicado_em: "", revisado_em: null, resumo: "", texto: null, notas: [], pros: [], contras: [], nota_decimos: null },
    });
    expect(Object.keys(produtoEstruturado(p, ORIGEM))).toEqual(["@context", "@type", "name", "url", "category"]);
    expect((trilhaEstruturada(p, ORIGEM).itemListElement as unknown[]).length).toBe(2);
  });
});

describe("price alert", () => {
  it.each<[string, number | null]>([
    ["4.160", 4160],
    ["1.000,60", 1000.6],
    ["0,5", null],
    ["", null],
    ["abc", null],
    ["1", 1],
  ])("the target %j reads %j", (texto, reais) => {
    expect(lerAlvoEmReais(texto)).toBe(reais);
  });

  it.each<[string, { alvo: number | null } | null, number | null, { modo: "alvo" | "queda"; alvo: string }]>([
    ["an alert without target opens on any drop, prefilled from today's price", { alvo: null }, 429_900, { modo: "queda", alvo: "4170" }],
    ["an alert with a target shows it in whole reais", { alvo: 399_950 }, 429_900, { modo: "alvo", alvo: "4000" }],
    ["no alert and no price: an empty target", null, null, { modo: "alvo", alvo: "" }],
  ])("%s", (_, alerta, preco, inicio) => {
    expect(inicioDoAlerta(alerta, preco)).toEqual(inicio);
  });
});
