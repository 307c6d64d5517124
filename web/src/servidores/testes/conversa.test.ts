import { describe, expect, it } from "vitest";
import {
  abrirComPagina, comandoDoTexto, comMensagemAoVivo, comPaginaAntiga, comPaginaDaReconexao, compararIdsDoCanal, comTokens,
  itensDaLista, lerPagina, linhaDeReconexao, nomeDoTopico, normalizar, textoDasNovas, type MensagemDoCanal,
} from "../conversa/historico";
import { recusaDoArquivo } from "../conversa/CompositorDoCanal";
import { alternarTag, comNomes, consultaDoForum, erroDoCorpo, lerForum, tagsDoCampo } from "../forum/regras";

const EPOCA = Date.UTC(2026, 0, 1);
const idEm = (ms: number) => String(BigInt(ms - EPOCA) << 22n);
const T0 = new Date(2026, 5, 10, 9, 0, 0).getTime();
const m = (id: string, extra: Partial<MensagemDoCanal> = {}): MensagemDoCanal => ({
  id, autor: "2", conteudo: `m${id}`, responde_a: null, editada_em: null, flags: 0, ...extra,
});
const ids = (l: readonly MensagemDoCanal[]) => l.map((x) => x.id);

describe("ordem dos ids", () => {
  it("compara pelo comprimento, depois como texto, além de 2^53", () => {
    const grande = "9007199254740993";
    const maior = "9007199254740995";
    expect(compararIdsDoCanal(grande, maior)).toBeLessThan(0);
    expect(compararIdsDoCanal("99", "100")).toBeLessThan(0);
    expect(compararIdsDoCanal(maior, maior)).toBe(0);
    expect(ids(lerPagina([m(maior), m("18014398509481985"), m(grande)]))).toEqual([grande, maior, "18014398509481985"]);
  });
});

describe("mesclagem", () => {
  it("abre com a página, as do cache mais novas e as que chegaram antes, sem repetir", () => {
    const pagina = [m("10"), m("11")];
    const cache = [m("9"), m("11"), m("12")];
    expect(ids(abrirComPagina(pagina, cache, [m("13"), m("12")]))).toEqual(["10", "11", "12", "13"]);
  });

  it("ao vivo troca a cópia carregada, exceto o eco local, e acrescenta as novas em ordem", () => {
    const lista = [m("10"), m("12", { conteudo: "antes" })];
    expect(comMensagemAoVivo(lista, m("12", { conteudo: "depois" }), false).lista[1]!.conteudo).toBe("depois");
    expect(comMensagemAoVivo(lista, m("12", { conteudo: "eco" }), true).lista[1]!.conteudo).toBe("antes");
    const r = comMensagemAoVivo(lista, m("11"), false);
    expect([ids(r.lista), r.nova]).toEqual([["10", "11", "12"], true]);
  });

  it("página antiga vai na frente", () => {
    expect(ids(comPaginaAntiga([m("20"), m("21")], [m("18"), m("19"), m("20")]))).toEqual(["18", "19", "20", "21"]);
  });

  it.each([
    { caso: "sobrepõe", lista: ["10", "11"], pagina: ["11", "12"], fica: ["10", "11", "12"], substituida: false },
    { caso: "buraco: a página toma o lugar", lista: ["10", "11"], pagina: ["300", "301"], fica: ["300", "301"], substituida: true },
    { caso: "página vazia", lista: ["10"], pagina: [], fica: ["10"], substituida: false },
    { caso: "nada carregado", lista: [], pagina: ["5"], fica: ["5"], substituida: false },
  ])("reconexão: $caso", ({ lista, pagina, fica, substituida }) => {
    const r = comPaginaDaReconexao(lista.map((x) => m(x)), pagina.map((x) => m(x)));
    expect([ids(r.lista), r.substituida]).toEqual([fica, substituida]);
  });

  it("normaliza o que chega: resposta nula, sem anexos quando ausentes", () => {
    expect(normalizar({ id: "5", autor: "1", conteudo: "oi", local: true })).toEqual({
      id: "5", autor: "1", conteudo: "oi", responde_a: null, editada_em: null, flags: 0,
    });
    expect(normalizar({ id: 5 })).toBeNull();
  });
});

describe("itens da lista", () => {
  const a = idEm(T0);
  const quase = idEm(T0 + 7 * 60_000 - 1000);
  const sete = idEm(T0 + 7 * 60_000 - 1000 + 7 * 60_000);
  const amanha = idEm(T0 + 86_400_000);

  it("agrupa a 6 min 59 s e não a 7 min; separa os dias", () => {
    const itens = itensDaLista([m(a), m(quase), m(sete), m(amanha)], null, new Set());
    expect(itens.map((i) => (i.tipo === "mensagem" ? (i.agrupada ? "g" : "m") : i.tipo))).toEqual(["dia", "m", "g", "m", "dia", "m"]);
    expect(itens[0]).toMatchObject({ texto: "10 de junho de 2026" });
  });

  it("divisor de não lidas antes da primeira depois de lido, nunca quando lido é a última", () => {
    const lista = [m(a), m(quase), m(sete)];
    const comDivisor = itensDaLista(lista, quase, new Set());
    expect(comDivisor.map((i) => i.tipo)).toEqual(["dia", "mensagem", "mensagem", "novas", "mensagem"]);
    expect(itensDaLista(lista, sete, new Set()).some((i) => i.tipo === "novas")).toBe(false);
  });

  it("pula apagadas pela marca e pelo estado ao vivo; resposta não agrupa", () => {
    const itens = itensDaLista([m(a), m(quase, { flags: 1 }), m(sete, { responde_a: a })], null, new Set([a]));
    expect(itens.filter((i) => i.tipo === "mensagem").map((i) => i.tipo === "mensagem" && [i.m.id, i.agrupada])).toEqual([[sete, false]]);
  });
});

describe("compositor", () => {
  it("troca as menções pelos tokens, a mais longa primeiro, fora de código", () => {
    const mencoes = [{ texto: "@Bia", token: "<@2>" }, { texto: "@Bia Souza", token: "<@3>" }];
    expect(comTokens("oi @Bia Souza e @Bia, `@Bia` fica", mencoes)).toBe("oi <@3> e <@2>, `@Bia` fica");
    expect(comTokens("`aberto @Bia", mencoes)).toBe("`aberto <@2>");
  });

  it.each([
    ["/dado 2d6", "dado"], ["  /dado", "dado"], ["/dadox", null], ["/Dado", null], ["oi /dado", null],
  ])("comando de %j", (texto, esperado) => {
    expect(comandoDoTexto(texto, new Set(["dado"]))).toBe(esperado);
  });

  it("recusa o décimo primeiro arquivo e o que passa de 25 MB", () => {
    expect(recusaDoArquivo(10, 10)).toBe("Uma mensagem leva até 10 arquivos.");
    expect(recusaDoArquivo(26_214_401, 0)).toBe("Passa de 25 MB.");
    expect(recusaDoArquivo(26_214_400, 9)).toBeNull();
  });

  it("textos: novas, reconexão e nome do tópico", () => {
    expect([textoDasNovas(1), textoDasNovas(3)]).toEqual(["1 mensagem nova ↓", "3 mensagens novas ↓"]);
    expect(linhaDeReconexao(2)).toMatch(/ 2 mensagens suas esperam a confirmação e saem sozinhas quando a rede voltar\.$/);
    expect(linhaDeReconexao(1)).toMatch(/ 1 mensagem sua espera a confirmação/);
    expect(nomeDoTopico("   ")).toBe("Tópico sobre um anexo");
    expect([...nomeDoTopico("x".repeat(80))].length).toBe(60);
  });
});

describe("fórum", () => {
  const nomes = {
    pessoa: (c: string) => (c === "3" ? "Girino" : null),
    cargo: (p: string) => (p === "103" ? "Monitores" : null),
    canal: (c: string) => (c === "10" ? "geral" : null),
  };

  it("tokens viram nomes fora de código; alvos desconhecidos ficam", () => {
    expect(comNomes("<@3> e <@&103> no <#10>, `<@3>` e <@9>", nomes)).toBe("@Girino e @Monitores no #geral, `<@3>` e <@9>");
  });

  it.each([
    [null, "  ", ""], ["dúvida", "", "tag=d%C3%BAvida"], ["dúvida", " prova ", "tag=d%C3%BAvida&q=prova"], [null, "x", "q=x"],
  ])("consulta com tag %j e busca %j", (tag, texto, esperado) => {
    expect(consultaDoForum(tag, texto).toString()).toBe(esperado);
  });

  it("tags do campo: aparadas, sem vazias", () => {
    expect(tagsDoCampo("  dúvida ,, prova  , ,dica")).toEqual(["dúvida", "prova", "dica"]);
  });

  it("cinco tags no máximo; corpo de 1 a 4000 depois de aparar", () => {
    const cinco = ["a", "b", "c", "d", "e"];
    expect(alternarTag(cinco, "f")).toBeNull();
    expect(alternarTag(cinco, "a")).toEqual(["b", "c", "d", "e"]);
    expect(erroDoCorpo("   ")).toBe("Escreva a pergunta ou o assunto.");
    expect(erroDoCorpo(` ${"x".repeat(4000)} `)).toBeNull();
    expect(erroDoCorpo("x".repeat(4001))).toBe("No máximo 4.000 caracteres.");
  });

  it("lê o fórum: trecho apagado fica nulo", () => {
    const f = lerForum({ tags: ["a", 1], postagens: [{ id: "7", titulo: "T", trecho: null, tags: ["a"], resolvido: true, autor: "2", respostas: 1 }, { titulo: "sem id" }] });
    expect(f).toEqual({ tags: ["a"], postagens: [{ id: "7", titulo: "T", trecho: null, tags: ["a"], resolvido: true, autor: "2", respostas: 1, atividade: null }] });
  });
});
