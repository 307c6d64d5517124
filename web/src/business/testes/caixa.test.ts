import { describe, expect, it } from "vitest";
import { estadoDoCompositor, modosDoCompositor, respostaDoAtalho, seloDeEspera, tempoDaLista, textoDoMarketing } from "../caixa";

describe("the 24-hour window and the composer", () => {
  it.each([
    ["responder", "aberta", true, "texto"],
    ["responder", "aberta", false, "modelo"],
    ["responder", "encerrada", true, "encerrada"],
    ["responder", "encerrada", false, "encerrada"],
    // Notes never depend on the window or on the conversation being open.
    ["nota", "aberta", false, "texto"],
    ["nota", "encerrada", false, "texto"],
  ] as const)("%s, %s, window open %s → %s", (modo, status, janela, esperado) => {
    expect(estadoDoCompositor(modo, { status }, janela)).toBe(esperado);
  });

  it("offers answering first, notes alone when that is all the member may do", () => {
    expect(modosDoCompositor(true, true)).toEqual(["responder", "nota"]);
    expect(modosDoCompositor(false, true)).toEqual(["nota"]);
    expect(modosDoCompositor(false, false)).toEqual([]);
  });

  it.each([
    ["/oi", "Olá!"], ["  /oi ", "Olá!"], ["/oi tudo bem", null], ["oi", null], ["/o", null], ["/", null],
  ])("quick reply of %j", (texto, esperado) => {
    expect(respostaDoAtalho(texto, [{ atalho: "oi", texto: "Olá!" }, { atalho: "pix", texto: "Chave pix" }])).toBe(esperado);
  });
});

describe("list times and badges", () => {
  const agora = new Date(2026, 11, 31, 10, 0);
  it.each([
    [new Date(2026, 11, 31, 9, 15), "45 min"],
    [new Date(2026, 11, 30, 20, 0), "14 h"],
    [new Date(2026, 11, 30, 9, 0), "ontem"],
    [new Date(2026, 11, 29, 23, 0), "29/12"],
    [new Date(2026, 0, 5, 8, 0), "05/01"],
  ])("%s → %s", (em, texto) => {
    expect(tempoDaLista(em.toISOString(), agora)).toBe(texto);
  });

  it.each([
    [{ estado: "encerrada", minutos: 0, nivel: "normal" }, "Encerrada"],
    [{ estado: "respondida", minutos: 3, nivel: "estourado" }, "Respondida"],
    [{ estado: "aguardando", minutos: 42, nivel: "estourado" }, "Aguardando há 42 min"],
  ])("waiting badge %#", (sla, texto) => {
    expect(seloDeEspera(sla).texto).toBe(texto);
  });

  it("a protected customer never receives campaigns, whatever the consent", () => {
    const data = () => "01/02/2026";
    expect(textoDoMarketing({ protegido: true, marketing: "opt-in", marketing_em: "x" }, data)).toBe("Conta protegida — nunca recebe campanhas");
    expect(textoDoMarketing({ protegido: false, marketing: "opt-in", marketing_em: "x" }, data)).toBe("Aceita promoções (01/02/2026)");
    expect(textoDoMarketing({ protegido: false, marketing: "opt-out", marketing_em: "x" }, data)).toBe("Descadastrado em 01/02/2026");
    expect(textoDoMarketing({ protegido: false, marketing: null, marketing_em: null }, data)).toBe("Só atendimento");
  });
});
