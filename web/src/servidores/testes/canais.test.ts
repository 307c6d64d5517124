import { describe, expect, it } from "vitest";
import {
  aplicarEscolha, comSobreposicao, ehPrivado, escolhaDoBit, montarLista, reordenar, type AlvoDaSoltura, type Canal,
} from "../canais/modelo";

// geral(0) · Voz[cat](1): sala(2), papo(3) · Texto[cat](4): avisos(5) · solto(6)
const c = (id: string, tipo: string, posicao: number, categoria: string | null = null): Canal =>
  ({ id, nome: id, tipo, posicao, categoria });
const SERVIDOR: Canal[] = [
  c("papo", "texto", 3, "V"), c("geral", "texto", 0), c("V", "categoria", 1), c("sala", "voz", 2, "V"),
  c("T", "categoria", 4), c("avisos", "texto", 5, "T"), c("solto", "texto", 6),
];

describe("the list", () => {
  it("groups by category after sorting, leaving class channels out", () => {
    const grupos = montarLista(SERVIDOR, new Set(["papo"]));
    expect(grupos.map((g) => [g.categoria?.id ?? null, g.canais.map((x) => x.id)])).toEqual([
      [null, ["geral", "solto"]], ["V", ["sala"]], ["T", ["avisos"]],
    ]);
  });

  it("draws the uncategorised group while empty only during a drag", () => {
    const semSoltos = SERVIDOR.filter((x) => x.categoria !== null || x.tipo === "categoria");
    expect(montarLista(semSoltos).map((g) => g.categoria?.id ?? null)).toEqual(["V", "T"]);
    expect(montarLista(semSoltos, new Set(), true).map((g) => g.categoria?.id ?? null)).toEqual([null, "V", "T"]);
  });
});

describe("reordering by a drop", () => {
  const ordem = (r: ReturnType<typeof reordenar>) => r.map((p) => `${p.canal}${p.categoria ? `@${p.categoria}` : ""}`);
  it.each<[string, string, AlvoDaSoltura, string[]]>([
    ["before a channel of another category", "geral", { tipo: "canal", canal: "papo" },
      ["solto", "V", "sala@V", "geral@V", "papo@V", "T", "avisos@T"]],
    ["own row: end of its own category", "sala", { tipo: "canal", canal: "sala" },
      ["geral", "solto", "V", "papo@V", "sala@V", "T", "avisos@T"]],
    ["category header: end of that category", "geral", { tipo: "categoria", categoria: "T" },
      ["solto", "V", "sala@V", "papo@V", "T", "avisos@T", "geral@T"]],
    ["the uncategorised group: its end", "avisos", { tipo: "sem-categoria" },
      ["geral", "solto", "avisos", "V", "sala@V", "papo@V", "T"]],
  ])("%s", (_caso, arrastado, alvo, esperado) => {
    const r = reordenar(SERVIDOR, arrastado, alvo);
    expect(ordem(r)).toEqual(esperado);
    expect(r.map((p) => p.posicao)).toEqual(esperado.map((_, i) => i));
  });

  it("covers the channels the list leaves out", () => {
    expect(reordenar(SERVIDOR, "geral", { tipo: "sem-categoria" })).toHaveLength(SERVIDOR.length);
  });

  it.each<[string, string, AlvoDaSoltura]>([
    ["a category dragged", "V", { tipo: "canal", canal: "geral" }],
    ["an unknown channel", "nada", { tipo: "sem-categoria" }],
    ["an unknown target", "geral", { tipo: "categoria", categoria: "nada" }],
  ])("%s sends nothing", (_caso, arrastado, alvo) => {
    expect(reordenar(SERVIDOR, arrastado, alvo)).toEqual([]);
  });
});

describe("override masks", () => {
  // VIEW_CHANNEL = 1, SEND_MESSAGES = 2
  it.each([
    [{ allow: "1", deny: "0" }, "VIEW_CHANNEL", "negar", { allow: "0", deny: "1", vazia: false }],
    [{ allow: "3", deny: "0" }, "SEND_MESSAGES", "herdar", { allow: "1", deny: "0", vazia: false }],
    [{ allow: "0", deny: "2" }, "SEND_MESSAGES", "herdar", { allow: "0", deny: "0", vazia: true }],
    [undefined, "SEND_MESSAGES", "permitir", { allow: "2", deny: "0", vazia: false }],
    [{ allow: "4611686018427387904", deny: "0" }, "VIEW_CHANNEL", "permitir", { allow: "4611686018427387905", deny: "0", vazia: false }],
  ] as const)("%o %s → %s", (antes, bit, escolha, depois) => {
    expect(aplicarEscolha(antes, bit, escolha)).toEqual(depois);
  });

  it.each([
    [{ allow: "1", deny: "1" }, "negar"],
    [{ allow: "1", deny: "0" }, "permitir"],
    [{ allow: "2", deny: "4" }, "herdar"],
    [undefined, "herdar"],
  ] as const)("%o reads %s", (s, escolha) => {
    expect(escolhaDoBit(s, "VIEW_CHANNEL")).toBe(escolha);
  });

  it("'Canal privado' follows @everyone's denial of seeing the channel", () => {
    expect(ehPrivado({ allow: "1", deny: "0" })).toBe(false);
    expect(ehPrivado(aplicarEscolha({ allow: "1", deny: "0" }, "VIEW_CHANNEL", "negar"))).toBe(true);
  });

  it("a saved override replaces its entry; one with both masks 0 leaves the list", () => {
    const lista = [{ alvo: "p1", tipo: "papel", allow: "1", deny: "0" }, { alvo: "m1", tipo: "membro", allow: "0", deny: "2" }] as const;
    expect(comSobreposicao(lista, { alvo: "p1", tipo: "papel", allow: "0", deny: "0" }).map((s) => s.alvo)).toEqual(["m1"]);
    expect(comSobreposicao(lista, { alvo: "m1", tipo: "membro", allow: "2", deny: "0" })).toContainEqual(
      { alvo: "m1", tipo: "membro", allow: "2", deny: "0" });
  });
});
