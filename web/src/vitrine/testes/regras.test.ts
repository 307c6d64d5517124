import { describe, expect, it } from "vitest";
import {
  alvoSugerido, atalhosDeCategoria, chipsDosFiltros, chipsVisiveis, contarFiltros, decimos, descricaoDoAlerta,
  encurtarTitulo, enderecoDoProduto, estadoDoAssistente, FILTROS_PADRAO, formatarReais, geometriaDoGrafico,
  iconeDaCategoria, inserirPatrocinado, lerReais, faixaDoScore, melhorOferta, mesmaCategoria, montarBusca,
  ordenarOfertas, pareceQuestao, podeComparar, precoAntigo, proximoEstadoDoPainel, reaisCurtos, resumoDoHistorico,
  semRepetidos, situacaoDoAlerta, tempoAtras, textoDaReputacao, textoDoPrazo, tracoDoAnel, comparavel, diaDaData,
} from "../regras";
import type { FiltrosDoCatalogo, Oferta, ProdutoResumo } from "../tipos";

const filtros = (f: Partial<FiltrosDoCatalogo> = {}): FiltrosDoCatalogo => ({ ...FILTROS_PADRAO, lojas: [], ...f });

const produto = (id: string, categoria = "Celulares"): ProdutoResumo => ({
  id, titulo: `Produto ${id}`, marca: "Marca", categoria, imagem: null, score: 80, menor_preco: 1000,
  menor_preco_texto: "R$ 10,00", ofertas: 1,
});

describe("montarBusca", () => {
  it.each<[string, FiltrosDoCatalogo, Parameters<typeof montarBusca>[1], string]>([
    ["defaults", filtros(), {}, "ordem=score&limite=24"],
    ["every field, in the fixed order", filtros({
      categoria: "Celulares", lojas: ["kabum", "amazon"], precoMin: 20_000, precoMax: 100_000, scoreMin: 75,
      entrega: "frete_gratis", noPirela: true, ordem: "preco",
    }), { termo: "galaxy s24", colecao: "dia-dos-pais", cursor: "c2", limite: 5 },
    "ordem=preco&limite=5&q=galaxy+s24&colecao=dia-dos-pais&categoria=Celulares&loja=kabum%2Camazon&preco_min=20000&preco_max=100000&score_min=75&frete_gratis=true&pirela=true&cursor=c2"],
    ["two-day delivery", filtros({ entrega: "ate_2_dias" }), {}, "ordem=score&limite=24&prazo_max=2"],
    ["an empty term is left out", filtros(), { termo: "" }, "ordem=score&limite=24"],
    ["text is encoded, never pasted", filtros({ categoria: "a&b=c" }), { termo: "x#y" }, "ordem=score&limite=24&q=x%23y&categoria=a%26b%3Dc"],
  ])("%s", (_, f, opcoes, esperado) => {
    expect(montarBusca(f, opcoes)).toBe(esperado);
  });
});

describe("lerReais", () => {
  it.each<[string, number | null]>([
    ["1.500,50", 150_050],
    ["−3", 300],
    ["1,2,3", null],
    ["", null],
    ["R$ 1.234", 123_400],
    ["1.5", 1_500],
    ["12,3", 1_230],
    ["R$", null],
    [",5", 50],
  ])("%j → %j", (texto, centavos) => {
    expect(lerReais(texto)).toBe(centavos);
  });
});

describe("faixaDoScore", () => {
  it.each<[number | null, string, string]>([
    [90, "Excelente Compra", "sucesso"],
    [89, "Ótima", "info"],
    [60, "Boa", "aviso"],
    [59, "Com ressalvas", "perigo"],
    [null, "Sem Score", "neutro"],
    [100, "Excelente Compra", "sucesso"],
    [75, "Ótima", "info"],
    [74, "Boa", "aviso"],
    [0, "Com ressalvas", "perigo"],
  ])("%j", (nota, nome, tom) => {
    expect(faixaDoScore(nota)).toEqual({ nome, tom });
  });
});

describe("alvoSugerido", () => {
  it.each<[number, number]>([
    [429_900, 417_000],
    [500, 1_000],
    [1_000, 1_000],
    [10_310, 10_000],
    [0, 1_000],
  ])("%d cents → %d", (preco, alvo) => {
    expect(alvoSugerido(preco)).toBe(alvo);
  });
});

describe("precoAntigo", () => {
  const agora = Date.parse("2026-05-10T12:00:00Z");
  it.each<[number, string | null]>([
    [5 * 3_600_000 + 59 * 60_000, null],
    [6 * 3_600_000, null],
    [6 * 3_600_000 + 1, "preço de há 6 h — confira na loja"],
    [30 * 3_600_000 + 59 * 60_000, "preço de há 30 h — confira na loja"],
  ])("checked %d ms ago", (idade, texto) => {
    expect(precoAntigo(new Date(agora - idade).toISOString(), agora)).toBe(texto);
  });
  it("an unreadable time is not called old", () => {
    expect(precoAntigo("ontem", agora)).toBeNull();
  });
});

describe("podeComparar and comparing", () => {
  const notebook = { id: "n1", categoria: "Notebooks" };
  it.each<[string, { id: string; categoria: string }[], { id: string; categoria: string }, string | null]>([
    ["a fifth product", ["a", "b", "c", "d"].map((id) => ({ id, categoria: "Notebooks" })), { id: "e", categoria: "Notebooks" },
      "Dá para comparar até 4 produtos."],
    ["a phone after a notebook", [notebook], { id: "c1", categoria: "Celulares" },
      "Para comparar, escolha produtos da mesma categoria (Notebooks)."],
    ["one already chosen", [notebook], notebook, null],
    ["the same category written otherwise", [notebook], { id: "n2", categoria: "  NOTEBOOKS " }, null],
    ["the first one", [], { id: "c1", categoria: "Celulares" }, null],
  ])("%s", (_, escolhidos, p, texto) => {
    expect(podeComparar(escolhidos, p)?.texto ?? null).toBe(texto);
  });

  it.each([[1, false], [2, true], [4, true], [5, false]])("comparavel(%d) is %s", (n, sim) => {
    expect(comparavel(n)).toBe(sim);
  });

  it("mesmaCategoria needs two of the first one's category", () => {
    expect(mesmaCategoria([notebook])).toBe(false);
    expect(mesmaCategoria([notebook, { categoria: "notebooks" }])).toBe(true);
    expect(mesmaCategoria([notebook, { categoria: "notebooks" }, { categoria: "Celulares" }])).toBe(false);
  });
});

describe("inserirPatrocinado", () => {
  const patrocinado = (id: string) => ({ chamada: "Oferta", produto: produto(id), link: "https://loja.exemplo/x" });
  const forma = (l: ReturnType<typeof inserirPatrocinado>) =>
    l.map((e) => (e.tipo === "organico" ? `${e.produto.id}#${e.posicao}` : `*${e.item.produto.id}`));

  it.each<[string, string[], string | null, string[]]>([
    ["already in the list: not again", ["a", "b", "c"], "b", ["a#1", "b#2", "c#3"]],
    ["a list of two: last", ["a", "b"], "s", ["a#1", "b#2", "*s"]],
    ["a longer list: at index 3", ["a", "b", "c", "d", "e"], "s", ["a#1", "b#2", "c#3", "*s", "d#4", "e#5"]],
    ["none", ["a"], null, ["a#1"]],
    ["an empty list", [], "s", ["*s"]],
  ])("%s", (_, ids, sp, esperado) => {
    expect(forma(inserirPatrocinado(ids.map((id) => produto(id)), sp ? patrocinado(sp) : null))).toEqual(esperado);
  });
});

describe("encurtarTitulo", () => {
  it("a title of 60 characters keeps its first and last words within 48", () => {
    const titulo = "Smartphone Samsung Galaxy S24 Ultra 512GB Titânio Preto 5G X";
    expect(titulo).toHaveLength(60);
    const curto = encurtarTitulo(titulo);
    expect(curto.length).toBeLessThanOrEqual(48);
    expect(curto).toMatch(/^Smartphone .* … .*5G X$/);
    expect(titulo.startsWith(curto.split(" … ")[0]!)).toBe(true);
    expect(titulo.endsWith(curto.split(" … ")[1]!)).toBe(true);
  });
  it.each<[string, string, number]>([
    ["spaces collapse; a short title stays", "  Fone   JBL  ", 48],
    ["a title at the limit stays", "x".repeat(48), 48],
  ])("%s", (_, titulo, max) => {
    expect(encurtarTitulo(titulo, max)).toBe(titulo.replace(/\s+/g, " ").trim());
  });
  it("a first word too long for the room is cut, never under 8 letters", () => {
    const curto = encurtarTitulo(`${"A".repeat(40)} fim`, 20);
    expect(curto).toBe(`${"A".repeat(14)} … fim`);
    expect(curto.length).toBeLessThanOrEqual(20);
    expect(encurtarTitulo(`${"A".repeat(30)} ${"B".repeat(12)}`, 20)).toBe(`${"A".repeat(18)} …`);
  });
});

describe("pareceQuestao", () => {
  it.each<[string, boolean]>([
    ["qual notebook até R$ 3.000?", true],
    ["notebook", false],
    ["Fone bom pra academia", true],
    ["presente de 100 r$", true],
    ["paraboloide", false],
    ["IPHONE ATÉ 5000", true],
    ["   ", false],
    ["galaxy s24", false],
  ])("%j → %s", (texto, sim) => {
    expect(pareceQuestao(texto)).toBe(sim);
  });
});

describe("iconeDaCategoria", () => {
  it.each<[string | null, string]>([
    ["Celulares e Smartphones", "phone"],
    ["Telefone sem fio", "phone"],
    ["Fones de ouvido", "headphones"],
    ["Caixa de Som", "audio"],
    ["Notebooks", "desktop"],
    ["PC Gamer", "desktop"],
    ["Capacete", "sacola"],
    ["Smart TV", "screen"],
    ["TVs", "screen"],
    ["Consoles e Games", "play"],
    ["Câmeras", "video"],
    ["Relógios", "cal"],
    ["Eletrodomésticos", "home"],
    ["E-readers", "book"],
    ["Instrumentos musicais", "music"],
    ["SSD e HD", "chip"],
    ["HDMI", "sacola"],
    [null, "sacola"],
  ])("%j → %s", (categoria, icone) => {
    expect(iconeDaCategoria(categoria)).toBe(icone);
  });
});

describe("filters", () => {
  const nome = (v: string) => ({ kabum: "KaBuM!" })[v] ?? v;
  it.each<[string, Partial<FiltrosDoCatalogo>, number, string[]]>([
    ["none", {}, 0, []],
    ["the category shows but does not count", { categoria: "Celulares" }, 0, ["Categoria: Celulares"]],
    ["every kind, in order", {
      categoria: "TV", lojas: ["kabum", "magalu"], precoMin: 100_000, precoMax: 300_000, scoreMin: 90, entrega: "ate_2_dias", noPirela: true,
    }, 6, ["Categoria: TV", "Loja: KaBuM!", "Loja: magalu", "Preço: R$ 1.000 a 3.000", "Score 90 ou mais", "Chega em até 2 dias", "Comprar no Pirela"]],
    ["a band with no minimum", { precoMax: 20_000 }, 1, ["Preço: Até R$ 200"]],
    ["limits of no band", { precoMin: 15_050, precoMax: 123_400 }, 1, ["Preço: R$ 151 a R$ 1.234"]],
    ["only a maximum", { precoMax: 50_000 }, 1, ["Preço: Até R$ 500"]],
    ["only a minimum", { precoMin: 450_000 }, 1, ["Preço: A partir de R$ 4.500"]],
    ["the top band", { precoMin: 300_000 }, 1, ["Preço: Acima de R$ 3.000"]],
  ])("%s", (_, f, n, rotulos) => {
    expect(contarFiltros(filtros(f))).toBe(n);
    expect(chipsDosFiltros(filtros(f), nome).map((c) => c.rotulo)).toEqual(rotulos);
  });

  it("removing a chip resets only its own fields", () => {
    const chips = chipsDosFiltros(filtros({ lojas: ["a", "b"], precoMin: 1, scoreMin: 60, entrega: "frete_gratis" }), (v) => v);
    expect(chips.map((c) => c.limpar)).toEqual([
      { lojas: ["b"] }, { lojas: ["a"] }, { precoMin: null, precoMax: null }, { scoreMin: null }, { entrega: null },
    ]);
  });

  it("atalhosDeCategoria takes the first n, each with its category set", () => {
    const cats = Array.from({ length: 10 }, (_, i) => ({ valor: `c${i}`, quantos: i }));
    const atalhos = atalhosDeCategoria(cats, filtros({ scoreMin: 60 }));
    expect(atalhos.map((a) => a.valor)).toEqual(["c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"]);
    expect(atalhos[2]!.filtros).toEqual(filtros({ scoreMin: 60, categoria: "c2" }));
  });

  it("semRepetidos keeps a product only in the first group holding it", () => {
    const grupos = semRepetidos([[produto("a"), produto("b")], [produto("b"), produto("c")], [produto("a")]]);
    expect(grupos.map((g) => g.map((p) => p.id))).toEqual([["a", "b"], ["c"], []]);
  });

  it.each<[string, string[], string | null, number, string[], number]>([
    ["selected among the first", ["a", "b", "c", "d"], "b", 2, ["a", "b"], 2],
    ["selected further on replaces the last", ["a", "b", "c", "d"], "d", 2, ["a", "d"], 2],
    ["nothing selected", ["a", "b", "c"], null, 5, ["a", "b", "c"], 0],
  ])("chipsVisiveis: %s", (_, opcoes, sel, n, visiveis, ocultas) => {
    expect(chipsVisiveis(opcoes, sel, n)).toEqual({ visiveis, ocultas });
  });
});

describe("offers and reputation", () => {
  const oferta = (id: string, business: boolean, disponivel: boolean) =>
    ({ id, business: business ? { conta: "9", produto: "p" } : null, disponivel }) as Oferta;
  const ofertas = [oferta("fora", false, true), oferta("b-sem", true, false), oferta("b1", true, true), oferta("b2", true, true)];

  it("the best offer is the first available one of a business account; those go first", () => {
    expect(melhorOferta(ofertas)?.id).toBe("b1");
    expect(melhorOferta([oferta("fora", false, true)])).toBeNull();
    expect(ordenarOfertas(ofertas).map((o) => o.id)).toEqual(["b1", "b2", "fora", "b-sem"]);
  });

  it.each<[number | null, number | null, string, string]>([
    [87, 47, "87/100 (★ 4,7)", "reputação 87 de 100, nota na origem 4,7 de 5"],
    [null, null, "—", "reputação sem nota"],
    [100, 50, "100/100 (★ 5,0)", "reputação 100 de 100, nota na origem 5,0 de 5"],
    [null, 3, "— (★ 0,3)", "reputação sem nota, nota na origem 0,3 de 5"],
  ])("textoDaReputacao(%j, %j)", (r, d, texto, falado) => {
    expect(textoDaReputacao(r, d)).toEqual({ texto, falado });
  });
});

describe("formats", () => {
  it.each<[string, string]>([
    [formatarReais(123_450), "R$ 1.234,50"],
    [formatarReais(417_000, true), "R$ 4.170"],
    [formatarReais(417_050, true), "R$ 4.170,50"],
    [formatarReais(5), "R$ 0,05"],
    [reaisCurtos(123_450), "R$ 1.235"],
    [decimos(47), "4,7"],
    [decimos(50), "5,0"],
    [diaDaData("2026-03-05"), "05/03"],
    [textoDoPrazo(0), "hoje"],
    [textoDoPrazo(1), "1 dia"],
    [textoDoPrazo(4), "4 dias"],
    [enderecoDoProduto({ id: "12", slug: "galaxy-s24" }), "/produtos/galaxy-s24"],
    [enderecoDoProduto({ id: "12", slug: null }), "/p/12"],
    [enderecoDoProduto({ id: "1/2?x", slug: null }), "/p/1%2F2%3Fx"],
  ])("%j", (obtido, esperado) => {
    expect(obtido).toBe(esperado);
  });

  const agora = Date.parse("2026-05-10T12:00:00Z");
  it.each<[number, string]>([
    [89_000, "agora há pouco"],
    [90_000, "há 2 min"],
    [45 * 60_000, "há 45 min"],
    [60 * 60_000, "há 1 hora"],
    [35 * 3_600_000, "há 35 horas"],
    [36 * 3_600_000, "há 2 dias"],
    [30 * 3_600_000 * 24, "há 30 dias"],
  ])("tempoAtras %d ms", (idade, texto) => {
    expect(tempoAtras(new Date(agora - idade).toISOString(), agora)).toBe(texto);
  });
});

describe("price history and alerts", () => {
  it("merges stores by day at the lowest price, sorted by day", () => {
    const r = resumoDoHistorico({
      janela: 30,
      series: [
        { pontos: [{ dia: "2026-05-02", preco: 900 }, { dia: "2026-05-01", preco: 1000 }] },
        { pontos: [{ dia: "2026-05-02", preco: 800 }, { dia: "2026-05-03", preco: 850 }] },
      ],
    });
    expect(r).toEqual({
      pontos: [{ dia: "2026-05-01", preco: 1000 }, { dia: "2026-05-02", preco: 800 }, { dia: "2026-05-03", preco: 850 }],
      menor: 800, media: 883, hoje: 850, hojeEhOMenor: false,
    });
    expect(resumoDoHistorico({ janela: 90, series: [{ pontos: [] }] })).toBeNull();
  });

  it.each<[string, number[], string, string, { x: number; y: number }]>([
    ["three points", [100, 50, 100], "M0.0 6.0 L170.0 100.0 L340.0 6.0", "M0.0 6.0 L170.0 100.0 L340.0 6.0 L340.0 100 L0.0 100 Z", { x: 340, y: 6 }],
    ["one point", [100], "M170.0 60.0", "M170.0 60.0 L170.0 100 L170.0 100 Z", { x: 170, y: 60 }],
    ["all equal", [7, 7], "M0.0 60.0 L340.0 60.0", "M0.0 60.0 L340.0 60.0 L340.0 100 L0.0 100 Z", { x: 340, y: 60 }],
  ])("chart: %s", (_, precos, linha, area, ponto) => {
    expect(geometriaDoGrafico(precos)).toEqual({ linha, area, ponto });
  });

  it("the ring covers the rating's share of its length", () => {
    expect(tracoDoAnel(50)).toBe("113.1 999");
    expect(tracoDoAnel(0)).toBe("0.0 999");
  });

  const agora = new Date(2026, 4, 10, 9, 0).getTime();
  const alerta = (alvo: number | null, referencia: number | null, aviso: Date | null = null) =>
    ({ alvo, alvo_texto: "", referencia, ultimo_aviso_em: aviso?.toISOString() ?? null });
  it.each<[string, ReturnType<typeof alerta>, number | null, string, string]>([
    ["no offer now", alerta(100_000, null), null, "Sem oferta agora", "neutro"],
    ["above the target", alerta(100_000, null), 125_000, "Faltam R$ 250", "aviso"],
    ["at the target", alerta(100_000, null), 100_000, "Chegou ao preço", "sucesso"],
    ["no target, dropped", alerta(null, 130_050), 125_000, "Baixou R$ 50,50", "sucesso"],
    ["no target, not dropped", alerta(null, 125_000), 125_000, "Esperando uma queda", "neutro"],
    ["noticed today", alerta(100_000, null, new Date(2026, 4, 10, 0, 5)), 90_000, "Chegou ao preço · avisado hoje", "sucesso"],
    ["noticed yesterday", alerta(100_000, null, new Date(2026, 4, 9, 23, 59)), 90_000, "Chegou ao preço · avisado ontem", "sucesso"],
    ["noticed earlier", alerta(null, null, new Date(2026, 3, 2, 12, 0)), null, "Sem oferta agora · avisado em 02/04", "neutro"],
  ])("situacaoDoAlerta: %s", (_, a, atual, texto, tom) => {
    expect(situacaoDoAlerta(a, atual, agora)).toEqual({ texto, tom });
  });

  it.each<[number | null, string]>([
    [null, "Qualquer queda de preço"],
    [417_000, "Quando ficar abaixo de R$ 4.170"],
  ])("descricaoDoAlerta(%j)", (alvo, texto) => {
    expect(descricaoDoAlerta({ alvo })).toBe(texto);
  });
});

describe("the assistant's status and the products panel", () => {
  it.each<[boolean, "pending" | "error" | "success", boolean | undefined, string]>([
    [false, "success", true, "sem-sessao"],
    [true, "success", true, "ligado"],
    [true, "success", false, "fora"],
    [true, "pending", undefined, "carregando"],
    [true, "error", undefined, "fora"],
  ])("session %s, read %s (%s) → %s", (sessao, status, disponivel, esperado) => {
    expect(estadoDoAssistente(sessao, { status, data: disponivel === undefined ? undefined : { disponivel } })).toBe(esperado);
  });

  it.each<[Parameters<typeof proximoEstadoDoPainel>[0], number, string]>([
    ["fechado", 0, "meio"],
    ["recolhido", 23, "meio"],
    ["meio", -10, "cheio"],
    ["cheio", 5, "recolhido"],
    ["cheio", 24, "meio"],
    ["meio", 80, "recolhido"],
    ["recolhido", 80, "recolhido"],
    ["recolhido", -30, "meio"],
    ["cheio", -30, "cheio"],
  ])("%s dragged %d → %s", (de, dy, para) => {
    expect(proximoEstadoDoPainel(de, dy)).toBe(para);
  });
});
