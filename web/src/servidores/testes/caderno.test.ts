import { describe, expect, it } from "vitest";
import { contagemDeAtivas, linkSeguro, textoDaCitacao, validarFonte, vozesDosApresentadores, type Fonte, type NovaFonte } from "../turma/caderno";

const base: NovaFonte = { titulo: "Livro", tipo: "pdf", detalhe: "", url: "", conteudo: "[p. 1] texto" };

describe("source limits", () => {
  it.each([
    [{ titulo: "A" }, "titulo", "De 2 a 120 caracteres."],
    [{ titulo: "x".repeat(121) }, "titulo", "De 2 a 120 caracteres."],
    [{ detalhe: "x".repeat(81) }, "detalhe", "Até 80 caracteres."],
    [{ url: "http://escola.br/a" }, "url", "O link começa com https://."],
    [{ url: `https://e.br/${"a".repeat(1990)}` }, "url", "O link começa com https://."],
    [{ conteudo: "   " }, "conteudo", "Cole o texto da fonte: é dele que a IA tira as respostas."],
    [{ conteudo: "x".repeat(600_001) }, "conteudo", "Passa de 600 mil caracteres. Divida em duas fontes."],
  ] as const)("%o is refused on %s", (extra, campo, erro) => {
    expect(validarFonte({ ...base, ...extra })).toEqual({ campo, erro });
  });

  it("sends trimmed fields and empty detail and link as null, at the limits", () => {
    expect(validarFonte({ ...base, titulo: " Ab ", conteudo: "x".repeat(600_000) })).toEqual({
      corpo: { titulo: "Ab", tipo: "pdf", detalhe: null, url: null, conteudo: "x".repeat(600_000) },
    });
    const r = validarFonte({ ...base, detalhe: " PDF · 32 páginas ", url: " https://escola.br/livro " });
    expect("corpo" in r && [r.corpo.detalhe, r.corpo.url]).toEqual(["PDF · 32 páginas", "https://escola.br/livro"]);
  });
});

describe("source links and citations", () => {
  it.each([
    ["https://escola.br/x", "https://escola.br/x"],
    ["http://escola.br/x", null],
    ["javascript:alert(1)", null],
    ["HTTPS://escola.br", null],
    [null, null],
  ])("%s → %s", (url, link) => expect(linkSeguro(url)).toBe(link));

  it("cites with the place when there is one", () => {
    expect(textoDaCitacao({ fonte: 2, local: "p. 87" })).toBe("[2] p. 87");
    expect(textoDaCitacao({ fonte: 3 })).toBe("[3]");
  });

  it("counts the active sources", () => {
    const f = (ativa: boolean) => ({ ativa }) as Fonte;
    expect(contagemDeAtivas([f(true), f(false)])).toBe("1 de 2 ativa");
    expect(contagemDeAtivas([f(true), f(true), f(false)])).toBe("2 de 3 ativas");
  });
});

describe("speaker voices", () => {
  const voz = (nome: string, lang: string) => ({ nome, lang });
  it("two Portuguese voices: one each, same pitch", () => {
    const r = vozesDosApresentadores([voz("en", "en-US"), voz("br1", "pt-BR"), voz("pt2", "pt-PT")]);
    expect([r.A.voz?.nome, r.A.tom, r.B.voz?.nome, r.B.tom]).toEqual(["br1", 1, "pt2", 1]);
  });
  it("one Portuguese voice: the second speaker shares it at pitch 1.25", () => {
    const r = vozesDosApresentadores([voz("en", "en-US"), voz("br1", "pt-BR")]);
    expect([r.A.voz?.nome, r.A.tom, r.B.voz?.nome, r.B.tom]).toEqual(["br1", 1, "br1", 1.25]);
  });
  it("only English voices, as in the desktop window: the engine's default for both", () => {
    const ingles = ["en-US", "en-GB", "en-AU", "en-IN"].map((l) => voz(l, l));
    const r = vozesDosApresentadores(ingles);
    expect([r.A.voz, r.B.voz, r.B.tom]).toEqual([null, null, 1.25]);
  });
});
