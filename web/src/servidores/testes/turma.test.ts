import { describe, expect, it } from "vitest";
import { chipDaAtividade, enderecoDaTurma, lerSecaoDaTurma, linhaDaAtividade, notaValida, pendentes, pontosValidos, seloDaTurma } from "../turma/regras";
import type { Atividade } from "../turma/api";

describe("class badge", () => {
  it.each([
    ["3º ano A", "3AN"],
    ["7º A", "7A"],
    ["2ª série", "2SÉ"],
    ["Física 1°", "FÍS"],
    ["  ", "T"],
    ["º°ª", "T"],
  ])("%j → %s", (nome, selo) => expect(seloDaTurma(nome)).toBe(selo));
});

describe("grades", () => {
  it.each([
    ["9", 10, 9],
    ["0", 10, 0],
    ["10", 10, 10],
    [" 7 ", 10, 7],
    ["10.5", 10, null],
    ["10,5", 10, null],
    ["11", 10, null],
    ["-1", 10, null],
    ["", 10, null],
    ["1e1", 10, null],
  ])("%j of %i points → %s", (texto, pontos, nota) => expect(notaValida(texto, pontos)).toBe(nota));

  it.each([
    ["", null],
    ["0", 0],
    ["1000", 1000],
    ["1001", "invalido"],
    ["2.5", "invalido"],
  ])("activity points %j → %s", (texto, v) => expect(pontosValidos(texto)).toBe(v));
});

const atividade = (extra: Partial<Atividade>): Atividade => ({
  id: "1", titulo: "Lista", descricao: null, tipo: "lista", prazo: null, pontos: null, presencial: false, situacao: null, nota: null, comentario: null,
  entregas: 0, ...extra,
});

describe("activities", () => {
  const agora = Date.parse("2026-06-10T12:00:00Z");
  it.each([
    [{ tipo: "prova", prazo: "2026-06-20T12:00:00Z", situacao: "pendente" }, "Agendada"],
    [{ tipo: "prova", prazo: "2026-06-01T12:00:00Z", situacao: "pendente" }, "Realizada"],
    [{ tipo: "prova", situacao: "entregue" }, "Entregue"],
    [{ situacao: "atrasada" }, "Atrasada"],
    [{ situacao: "pendente" }, "Pendente"],
    [{ situacao: null }, null],
  ] as const)("chip of %o is %s", (extra, chip) => expect(chipDaAtividade(atividade(extra), agora)).toBe(chip));

  it("the student's badge counts only pending and late work", () => {
    expect(pendentes([{ situacao: "pendente" }, { situacao: "atrasada" }, { situacao: "entregue" }, { situacao: null }])).toBe(2);
  });

  it.each([
    [{ situacao: "entregue" }, false, "Entregue · aguardando correção"],
    [{ pontos: 10, entregas: 1 }, true, "Sem prazo · 10 pontos · 1 entrega"],
    [{ tipo: "quiz", entregas: 3 }, true, "Sem prazo · prática, sem nota · 3 entregas"],
    [{ tipo: "prova", presencial: true, pontos: 20 }, false, "Sem prazo · presencial · 20 pontos"],
  ] as const)("line of %o", (extra, ensinando, linha) => expect(linhaDaAtividade(atividade(extra), ensinando)).toBe(linha));
});

describe("address", () => {
  it("reads unknown sections as the notice board and leaves it out of links", () => {
    expect(lerSecaoDaTurma("x")).toBe("mural");
    expect(lerSecaoDaTurma(null)).toBe("mural");
    expect(lerSecaoDaTurma("caderno")).toBe("caderno");
    expect(enderecoDaTurma("1", "2")).toBe("/turma?servidor=1&turma=2");
    expect(enderecoDaTurma("1", "2", "canal", "9")).toBe("/turma?servidor=1&turma=2&secao=canal&canal=9");
  });
});
