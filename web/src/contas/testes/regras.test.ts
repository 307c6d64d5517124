import { afterEach, describe, expect, it } from "vitest";
import { validarEntrada } from "../formularios";
import {
  CHAVE_DO_CONVITE, codigoDoTexto, destinoDepoisDeEntrar, formatarContagem, lerConvitePendente,
  linkDePareamento, segundosRestantes, VALIDADE_DO_CONVITE_MS,
} from "../regras";

const agora = 1_800_000_000_000;
afterEach(() => localStorage.clear());

describe("pending invite", () => {
  const casos: { caso: string; guardado: string | null; codigo: string | null; fica: boolean }[] = [
    { caso: "absent", guardado: null, codigo: null, fica: false },
    { caso: "fresh", guardado: JSON.stringify({ codigo: "ab c/1", em: agora - 1000 }), codigo: "ab c/1", fica: true },
    { caso: "exactly 7 days", guardado: JSON.stringify({ codigo: "x", em: agora - VALIDADE_DO_CONVITE_MS }), codigo: "x", fica: true },
    { caso: "7 days and 1 ms", guardado: JSON.stringify({ codigo: "x", em: agora - VALIDADE_DO_CONVITE_MS - 1 }), codigo: null, fica: false },
    { caso: "not JSON", guardado: "{oops", codigo: null, fica: false },
    { caso: "code not a string", guardado: JSON.stringify({ codigo: 12, em: agora }), codigo: null, fica: false },
    { caso: "time not a number", guardado: JSON.stringify({ codigo: "x", em: "ontem" }), codigo: null, fica: false },
    { caso: "null", guardado: "null", codigo: null, fica: false },
  ];
  it.each(casos)("$caso", ({ guardado, codigo, fica }) => {
    if (guardado !== null) localStorage.setItem(CHAVE_DO_CONVITE, guardado);
    expect(lerConvitePendente(agora)).toBe(codigo);
    expect(localStorage.getItem(CHAVE_DO_CONVITE) !== null).toBe(fica);
  });

  it("sign-in goes to the invite with its code URI-encoded, else home", () => {
    localStorage.setItem(CHAVE_DO_CONVITE, JSON.stringify({ codigo: "ab c/1", em: agora }));
    expect(destinoDepoisDeEntrar(agora)).toBe("/convite?codigo=ab%20c%2F1");
    expect(destinoDepoisDeEntrar(agora + VALIDADE_DO_CONVITE_MS + 1)).toBe("/");
  });
});

describe("pairing code in a text", () => {
  const c = (n: number, letra = "a") => letra.repeat(n);
  const casos: [string, string, string | null][] = [
    ["a bare run of 32", c(32), c(32)],
    ["a bare run of 64", c(64), c(64)],
    ["a bare run of 65", c(65), null],
    ["a link ending in # and 31", `https://pirela.com.br/parear#${c(31)}`, null],
    ["a link ending in # and 64, then blanks", `https://pirela.com.br/parear#${c(64)}   \n`, c(64)],
    ["a link ending in # and 65", `https://pirela.com.br/parear#${c(65)}`, null],
    ["a path ending in / and the code", `https://pirela.com.br/parear/${c(40, "Z")}`, c(40, "Z")],
    ["every allowed character", `#AZaz09-_${c(30)}`, `AZaz09-_${c(30)}`],
    ["a character outside the set", `#${c(20)}.${c(20)}`, null],
    ["the code followed by more text", `#${c(40)}/x`, null],
    ["surrounding blanks", `  ${c(40)}  `, c(40)],
    ["empty", "", null],
  ];
  it.each(casos)("%s", (_caso, texto, esperado) => {
    expect(codigoDoTexto(texto)).toBe(esperado);
  });
});

describe("pairing link", () => {
  const casos: [string, string, string][] = [
    ["absolute https base: its origin", "https://pirela.com.br/api/v1", "https://pirela.com.br/parear#C"],
    ["absolute http base with port", "http://127.0.0.1:8080/api/v1", "http://127.0.0.1:8080/parear#C"],
    ["relative base: the page's origin", "/api/v1", "https://pagina.exemplo/parear#C"],
    ["a base of another scheme: the page's origin", "pirela://localhost/api/v1", "https://pagina.exemplo/parear#C"],
  ];
  it.each(casos)("%s", (_caso, base, esperado) => {
    expect(linkDePareamento("C", base, "https://pagina.exemplo")).toBe(esperado);
  });
});

describe("countdown", () => {
  const casos: [number, number, string][] = [
    [300_000, 0, "5:00"],
    [300_000, 1_400, "4:59"],
    [300_000, 1_600, "4:58"],
    [65_000, 0, "1:05"],
    [9_000, 0, "0:09"],
    [1_000, 5_000, "0:00"],
  ];
  it.each(casos)("%i ms left seen at +%i ms reads %s", (restante, passado, texto) => {
    expect(formatarContagem(segundosRestantes(restante, passado))).toBe(texto);
  });
});

describe("e-mail sign-in form", () => {
  const casos: { caso: string; email: string; senha: string; codigo: string; erros: Record<string, string> }[] = [
    { caso: "all good", email: " a@b.c ", senha: "x", codigo: "", erros: {} },
    { caso: "blank e-mail", email: "   ", senha: "x", codigo: "", erros: { email: "Informe o e-mail." } },
    { caso: "no password", email: "a@b.c", senha: "", codigo: "", erros: { senha: "Informe a senha." } },
    { caso: "five digits", email: "a@b.c", senha: "x", codigo: "12345", erros: { codigo: "O código tem 6 números." } },
    { caso: "six digits", email: "a@b.c", senha: "x", codigo: "012345", erros: {} },
    {
      caso: "everything missing", email: "", senha: "", codigo: "1",
      erros: { email: "Informe o e-mail.", senha: "Informe a senha.", codigo: "O código tem 6 números." },
    },
  ];
  it.each(casos)("$caso", ({ email, senha, codigo, erros }) => {
    const r = validarEntrada({ email, senha, codigo });
    expect(r.erros).toEqual(erros);
    if (Object.keys(erros).length === 0) expect(r.dados?.email).toBe(email.trim());
  });
});
