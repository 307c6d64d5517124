import { describe, expect, it } from "vitest";
import {
  disporLadrilhos, inicioDoEvento, interesse, papelNoPalco, quemEstaAqui, rotuloDaBanda, rotuloDaPerda, situacaoDoCanal, textoDaSituacao,
  validarInicio, validarTema, type Palco,
} from "../voz/regras";

describe("tile layout", () => {
  it.each([
    // [tiles, width, height, narrow, columns, tile width, tile height]
    [5, 1000, 600, false, 2, 341, 191],
    [1, 1000, 600, false, 1, 1000, 562],
    [2, 1000, 600, false, 1, 522, 293],
    [9, 1280, 720, false, 3, 412, 231],
    [4, 400, 900, false, 1, 384, 216],
    [7, 700, 500, true, 2, 344, 344],
  ])("%i tiles in %i × %i (narrow: %s) make %i columns of %i × %i", (n, w, h, estreita, colunas, largura, altura) => {
    expect(disporLadrilhos(n, w, h, estreita)).toEqual({ colunas, largura, altura });
  });

  it("a box not measured yet draws nothing", () => {
    expect(disporLadrilhos(3, 0, 0, false)).toEqual({ colunas: 1, largura: 0, altura: 0 });
  });
});

describe("the room's state line", () => {
  const chamada = "c1";
  it.each([
    [{ tipo: "dentro", podeFalar: true }, "c1", "Você está na conversa."],
    [{ tipo: "dentro", podeFalar: true }, "c2", "Você não está na conversa."],
    [{ tipo: "entrando" }, "c1", "Entrando…"],
    [{ tipo: "reconectando" }, "c1", "A conexão caiu. Reconectando…"],
    [{ tipo: "falhou", motivo: "Preciso do microfone para entrar na conversa." }, "c1", "Preciso do microfone para entrar na conversa."],
    [{ tipo: "fora" }, "c1", "Você não está na conversa."],
  ] as const)("%o in %s", (situacao, canal, texto) => {
    expect(textoDaSituacao(situacaoDoCanal(situacao, chamada, canal))).toBe(texto);
  });
});

describe("who is here", () => {
  it.each([
    [[], "Ninguém por aqui ainda — puxe a conversa!"],
    [["Ana"], "Ana está aqui"],
    [["Ana", "Bia"], "Ana e Bia estão aqui"],
    [["Ana", "Bia", "Caio"], "Ana, Bia e Caio estão aqui"],
  ])("%o", (nomes, texto) => expect(quemEstaAqui(nomes)).toBe(texto));
});

describe("stage rules", () => {
  const palco: Palco = { canal: "c", aberto: true, tema: "Aula", no_palco: [{ conta: "1", papel: "apresentador" }, { conta: "2", papel: "orador" }], maos: ["3"] };
  it.each([
    ["1", "apresentador"],
    ["2", "orador"],
    ["3", "ouvinte"],
  ])("account %s is %s in a live stage", (conta, papel) => expect(papelNoPalco(palco, conta)).toBe(papel));
  it("no live stage gives no role", () => {
    expect(papelNoPalco({ ...palco, aberto: false }, "1")).toBeNull();
    expect(papelNoPalco(undefined, "1")).toBeNull();
  });
  it.each([
    ["  Aula de hoje ", "palco", { tema: "Aula de hoje" }],
    ["   ", "palco", { erro: "Dê um tema ao palco." }],
    ["", "evento", { erro: "Dê um tema ao evento." }],
    ["x".repeat(120), "evento", { tema: "x".repeat(120) }],
    ["x".repeat(121), "palco", { erro: "O tema tem até 120 caracteres." }],
  ] as const)("theme %j of a %s", (tema, de, esperado) => expect(validarTema(tema, de)).toEqual(esperado));
});

describe("connection figures", () => {
  it.each([
    [null, "—"],
    [640_000, "640 kb/s"],
    [999_999, "1000 kb/s"],
    [1_000_000, "1,0 Mb/s"],
    [2_560_000, "2,6 Mb/s"],
  ])("send band %s", (bits, texto) => expect(rotuloDaBanda(bits)).toBe(texto));
  it("loss as a percentage", () => {
    expect(rotuloDaPerda(0.025)).toBe("2,5%");
    expect(rotuloDaPerda(null)).toBe("—");
  });
});

describe("events", () => {
  const agora = new Date(2026, 5, 10, 12, 0);
  it.each([
    [new Date(2026, 5, 10, 19, 30), "Hoje às 19:30"],
    [new Date(2026, 5, 11, 8, 5), "Amanhã às 08:05"],
    [new Date(2026, 5, 14, 18, 0), "14/06 às 18:00"],
  ])("starts %s", (d, texto) => expect(inicioDoEvento(d.toISOString(), agora)).toBe(texto));

  it.each([
    [1, "1 pessoa tem interesse"],
    [0, "0 pessoas têm interesse"],
    [12, "12 pessoas têm interesse"],
  ])("%i interested", (n, texto) => expect(interesse(n)).toBe(texto));

  it("a start must be chosen and in the future", () => {
    const t = agora.getTime();
    expect(validarInicio("", t)).toEqual({ erro: "Escolha o dia e a hora." });
    expect(validarInicio("2026-06-10T11:59", t)).toEqual({ erro: "O evento precisa começar no futuro." });
    expect(validarInicio("2026-06-10T12:00", t)).toEqual({ erro: "O evento precisa começar no futuro." });
    expect(validarInicio("2026-06-10T12:01", t)).toEqual({ comeca_em: new Date(2026, 5, 10, 12, 1).toISOString() });
  });
});
