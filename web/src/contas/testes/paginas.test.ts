import { describe, expect, it } from "vitest";
import { caminhoDaPrevia, caminhoDoCodigoDeAmigo } from "../paginas/api";
import { acrescentar, codigoDeAmigoDoTexto, codigoDoFragmento, horaLocal, LINHAS_DO_REGISTRO, type LinhaDoRegistro } from "../paginas/regras";

const CODIGO = "Ab3_-9zZ0123456x";

describe("friend code", () => {
  it.each([
    ["exactly 16 code characters", CODIGO, CODIGO],
    ["17 characters", `${CODIGO}y`, null],
    ["15 characters", CODIGO.slice(1), null],
    ["a character outside the code", `${CODIGO.slice(1)}.`, null],
    ["empty", "", null],
  ])("in the fragment: %s", (_, fragmento, codigo) => expect(codigoDoFragmento(fragmento)).toBe(codigo));

  it.each([
    ["a bare code", CODIGO, CODIGO],
    ["a bare code with blanks around", `  ${CODIGO}\n`, CODIGO],
    ["a link", `https://pirela.com.br/adicionar#${CODIGO}`, CODIGO],
    ["a link with 17 after the #", `https://pirela.com.br/adicionar#x${CODIGO}`, null],
    ["a bare run of 17", `x${CODIGO}`, null],
    ["a code after a slash", `https://pirela.com.br/${CODIGO}`, null],
    ["nothing", "", null],
  ])("in a pasted text: %s", (_, texto, codigo) => expect(codigoDeAmigoDoTexto(texto)).toBe(codigo));
});

describe("codes in paths stay one segment", () => {
  it.each([
    ["a/b", "/invites/a%2Fb/preview"],
    ["a?b=1", "/invites/a%3Fb%3D1/preview"],
    ["../x", "/invites/..%2Fx/preview"],
  ])("invite %s", (codigo, caminho) => expect(caminhoDaPrevia(codigo)).toBe(caminho));

  it("friend code", () => expect(caminhoDoCodigoDeAmigo("a/b#c")).toBe("/friend-code/a%2Fb%23c"));
});

describe("diagnostic log", () => {
  it("keeps the newest 200 lines, newest last", () => {
    let linhas: LinhaDoRegistro[] = [];
    for (let n = 1; n <= LINHAS_DO_REGISTRO + 5; n++) linhas = acrescentar(linhas, { n, hora: "", texto: `l${n}` });
    expect(linhas).toHaveLength(200);
    expect(linhas[0]!.n).toBe(6);
    expect(linhas.at(-1)!.n).toBe(205);
  });

  it("shows the local time on a 24-hour clock", () => {
    expect(horaLocal(new Date(2026, 0, 2, 21, 5, 9))).toBe("21:05:09");
    expect(horaLocal(new Date(2026, 0, 2, 0, 0, 0))).toBe("00:00:00");
  });
});
