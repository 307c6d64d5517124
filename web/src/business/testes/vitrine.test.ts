import { describe, expect, it } from "vitest";
import {
  abaDoConteudo, alturaDaBarra, arquivoDoQr, avisoDaDespublicacao, conferirCampanha, conferirEdicaoDaCampanha, conferirLinkDeAfiliado,
  contagem, erroDaUrlDoFeed, estadoMostrado, periodo, somarDias, somarPor, taxaDeClique, type Publicacao,
} from "../vitrine";

const HOJE = "2026-12-31";

describe("a campaign's shown state", () => {
  it.each([
    ["arquivada", "2026-12-01", "2026-12-10", "Arquivada"],
    ["em_aprovacao", "2026-12-01", "2027-01-10", "Em revisão"],
    ["pausada", "2026-12-01", "2027-01-10", "Pausada"],
    ["encerrada", "2026-12-01", "2027-01-10", "Encerrada"],
    ["ativa", "2026-12-01", "2026-12-30", "Encerrada"],
    ["ativa", "2027-01-01", "2027-01-30", "Agendada"],
    ["ativa", "2026-12-31", "2026-12-31", "Ativa"],
  ] as const)("%s from %s to %s shows %s", (estado, inicio, fim, esperado) => {
    expect(estadoMostrado({ estado, inicio, fim }, HOJE)).toBe(esperado);
  });

  it("the period carries two-digit years only when they differ", () => {
    expect(periodo("2026-03-05", "2026-04-04")).toBe("05/03 a 04/04");
    expect(periodo("2026-12-20", "2027-01-19")).toBe("20/12/26 a 19/01/27");
    expect(somarDias("2026-12-20", 30)).toBe("2027-01-19");
  });

  it.each([[9999, "9.999"], [10_000, "10,0 mil"], [12_345, "12,3 mil"], [0, "0"]])("%i counts as %s", (n, texto) => {
    expect(contagem(n)).toBe(texto);
  });
});

describe("the new campaign form", () => {
  const valido = { produto: "vp1", chamada: " Café em grãos ", inicio: "2027-01-01", fim: "2027-01-31", orcamento: "1.234,60", cpc: "0,50" };

  it("sends the budget in whole reais and the cost per click in cents", () => {
    expect(conferirCampanha(valido).corpo).toEqual({
      produto: "vp1", chamada: "Café em grãos", inicio: "2027-01-01", fim: "2027-01-31", orcamento_reais: 1235, cpc_centavos: 50,
    });
  });

  it.each([
    [{ orcamento: "0,99" }, "orcamento", "Orçamento de R$ 1,00 a R$ 1.000.000,00."],
    [{ orcamento: "1.000.000,01" }, "orcamento", "Orçamento de R$ 1,00 a R$ 1.000.000,00."],
    [{ cpc: "0,05" }, "cpc", "De R$ 0,10 a R$ 50,00."],
    [{ cpc: "50,01" }, "cpc", "De R$ 0,10 a R$ 50,00."],
    [{ cpc: "0.50" }, "cpc", "Use só números, como 0,50."],
    [{ produto: "" }, "produto", "Escolha um produto do seu feed."],
    [{ chamada: "   " }, "chamada", "A chamada tem de 1 a 60 caracteres."],
    [{ chamada: "x".repeat(61) }, "chamada", "A chamada tem de 1 a 60 caracteres."],
    [{ fim: "2027-01-01" }, "fim", "O fim vem depois do início."],
  ] as const)("refuses %o before sending", (mudanca, campo, mensagem) => {
    const r = conferirCampanha({ ...valido, ...mudanca });
    expect(r.corpo).toBeNull();
    expect(r.erros[campo]).toBe(mensagem);
  });

  it("editing checks the budget and keeps the end after the start", () => {
    expect(conferirEdicaoDaCampanha({ orcamento: "200", fim: "2027-02-01" }, "2027-01-01").corpo).toEqual({ orcamento_reais: 200, fim: "2027-02-01" });
    expect(conferirEdicaoDaCampanha({ orcamento: "200", fim: "2026-12-01" }, "2027-01-01").erros.fim).toBe("O fim vem depois do início.");
  });
});

describe("the campaign report", () => {
  it("sums the rows per channel and per day", () => {
    const linhas = [
      { canal: "assistente", dia: "2027-01-01", impressoes: 10, cliques: 2, conversoes: 1 },
      { canal: "busca", dia: "2027-01-01", impressoes: 5, cliques: 1, conversoes: 0 },
      { canal: "assistente", dia: "2027-01-02", impressoes: 7, cliques: 3, conversoes: 1 },
    ];
    expect(somarPor(linhas, "canal")).toEqual([
      { chave: "assistente", impressoes: 17, cliques: 5, conversoes: 2 }, { chave: "busca", impressoes: 5, cliques: 1, conversoes: 0 },
    ]);
    expect(somarPor(linhas, "dia").map((l) => l.impressoes)).toEqual([15, 7]);
  });
});

describe("the feed's address and the affiliate link", () => {
  it.each([
    ["", "Cole a URL do feed."],
    [`https://a.com/${"x".repeat(2000)}`, "A URL tem até 2.000 caracteres."],
    ["http://loja.com/feed.xml", "A URL do feed começa com https://."],
    ["https://loja.com/meu feed.xml", "A URL não tem espaço."],
    [" https://loja.com/feed.xml ", null],
  ])("%s → %s", (url, erro) => {
    expect(erroDaUrlDoFeed(url)).toBe(erro);
  });

  it.each([
    [{ loja: "", url: "https://x.com" }, { loja: "Escolha a loja." }],
    [{ loja: "a", url: "" }, { url: "Cole o link." }],
    [{ loja: "a", url: "http://x.com" }, { url: "O link começa com https://." }],
  ])("an affiliate link %o is refused", (v, erros) => {
    const r = conferirLinkDeAfiliado({ nome: "", ...v });
    expect([r.corpo, r.erros]).toEqual([null, erros]);
  });
});

describe("content and metrics", () => {
  const pub = (estado: Publicacao["estado"]): Publicacao => ({ id: "p", rede: "x", estado, publicada_em: null, despublicada_em: null, erro: null });

  it.each([
    ["rascunho", [], "rascunhos"], ["gerando", [], "rascunhos"], ["aprovado", [], "aprovadas"],
    ["aprovado", [pub("agendada")], "agendadas"], ["aprovado", [pub("publicada")], "publicadas"], ["arquivado", [pub("publicada")], "arquivadas"],
  ] as const)("a %s piece with %o sits in %s", (estado, publicacoes, aba) => {
    expect(abaDoConteudo(estado, publicacoes)).toBe(aba);
  });

  it("a network without removal tells the user to delete the post in its app", () => {
    expect(avisoDaDespublicacao("instagram", "sem_api")).toBe("Despublicada no Pirela. Apague o post no app do Instagram.");
    expect(avisoDaDespublicacao("x", null)).toBe("Apagando o post do X…");
  });

  it("bars scale to the busiest day and never fall under 2%", () => {
    expect([alturaDaBarra(10, 10), alturaDaBarra(5, 10), alturaDaBarra(0, 10), alturaDaBarra(1, 1000)]).toEqual([100, 50, 2, 2]);
    expect(taxaDeClique(23, 1000)).toBe("taxa de clique de 2,3%");
    expect(taxaDeClique(0, 0)).toBe("sem impressão ainda");
    expect(arquivoDoQr("/l/ab12")).toBe("qr-l-ab12.png");
  });
});
