import { describe, expect, it } from "vitest";
import { passoDoDeslizante, posicaoDoMenu, saiuDaPressao } from "../menu/itens";

describe("floating menu position", () => {
  const janela = { largura: 1200, altura: 800 };
  it.each([
    ["at the pointer", 100, 100, 5, { x: 100, y: 100, altura: 216 }],
    ["near the right edge it moves left", 1190, 100, 5, { x: 1200 - 224 - 8, y: 100, altura: 216 }],
    ["near the bottom it moves up", 100, 790, 5, { x: 100, y: 800 - 216 - 8, altura: 216 }],
    ["at the top-left corner it stays 8 px inside", 0, 0, 2, { x: 8, y: 8, altura: 96 }],
    ["a long menu is at most the window less 16", 100, 100, 40, { x: 100, y: 8, altura: 784 }],
  ])("%s", (_caso, x, y, quantos, esperado) => {
    expect(posicaoDoMenu(x, y, quantos, janela)).toEqual(esperado);
  });
});

describe("long press and slider", () => {
  it.each([
    [0, 0, false], [10, 0, false], [6, 8, false], [11, 0, true], [8, 8, true],
  ])("moved by (%i, %i): too far = %s", (dx, dy, longe) => {
    expect(saiuDaPressao(100, 100, 100 + dx, 100 + dy)).toBe(longe);
  });

  it.each([[52, 50], [53, 55], [-3, 0], [207, 200], [100, 100]])("slider %i -> %i", (valor, passo) => {
    expect(passoDoDeslizante(valor, 0, 200)).toBe(passo);
  });
});
