import { describe, expect, it } from "vitest";
import {
  dicaDaReacao, instanteDoId, lerSituacao, linhasDaEdicao, mencaoNaEdicao, mencionaAConta, paraEdicao, paraEnvio, quandoFoi,
  rotuloDaReacao,
  textoDaSituacao, type NomesParaEdicao,
} from "../linha";

describe("the delivery line", () => {
  const falhou = (dados: unknown) => textoDaSituacao(lerSituacao({ tipo: "falhou", dados })!);
  it.each([
    [{ tipo: "recusada", dados: "MESSAGE_TOO_LONG" }, "Mensagem longa demais."],
    [{ tipo: "recusada", dados: "MISSING_PERMISSIONS" }, "Você não pode escrever neste canal."],
    [{ tipo: "recusada", dados: "AGE_RESTRICTED" }, "Este canal está fora da sua faixa etária."],
    [{ tipo: "recusada", dados: "GUARDIAN_CONSENT_REQUIRED" }, "Falta o consentimento de quem responde por você."],
    [{ tipo: "recusada", dados: "AUTOMOD_BLOCKED" }, "O AutoMod deste servidor recusou esta mensagem. Edite o texto e envie de novo."],
    [{ tipo: "recusada", dados: "RATE_LIMITED" }, "O servidor recusou esta mensagem."],
    [{ tipo: "desconhecida" }, "O servidor recusou, e este aplicativo não conhece o motivo."],
    [{ tipo: "sem_resposta" }, "Não consegui enviar. Verifique a conexão."],
    // A reason this version cannot read is an unknown one.
    [{ tipo: "outra" }, "O servidor recusou, e este aplicativo não conhece o motivo."],
  ])("a failure %j reads %j", (dados, texto) => {
    expect(falhou(dados)).toBe(texto);
  });

  it("words the states before a failure, and names none for an unknown state", () => {
    expect(textoDaSituacao(lerSituacao({ tipo: "pendente" })!)).toBe("Enviando…");
    expect(textoDaSituacao(lerSituacao({ tipo: "enviando" })!)).toBe("Enviando…");
    expect(textoDaSituacao(lerSituacao({ tipo: "recuando" })!)).toBe("Sem resposta. Tentando de novo…");
    expect(lerSituacao({ tipo: "confirmada" })).toBeNull();
    expect(lerSituacao(null)).toBeNull();
  });
});

describe("reactions", () => {
  it.each([
    [["Ana"], 1, "Ana"],
    [["Ana", "Bia"], 2, "Ana e Bia"],
    [["Ana", "Bia", "Caio"], 3, "Ana, Bia e Caio"],
    [["Ana", "Bia", "Caio", "Davi", "Edu"], 5, "Ana, Bia, Caio e mais 2"],
    // The answer lists the first accounts only: the total counts the others.
    [["Ana", "Bia", "Caio"], 30, "Ana, Bia, Caio e mais 27"],
    [["Ana", "Bia"], 4, "Ana, Bia e mais 2"],
  ])("%j of %i read %j", (nomes, total, dica) => {
    expect(dicaDaReacao(nomes, total)).toBe(dica);
  });

  it("labels a button with the emoji, the count and the user's part", () => {
    expect(rotuloDaReacao({ emoji: "🐸", total: 1, eu_reagi: false })).toBe("🐸 1 reação");
    expect(rotuloDaReacao({ emoji: "🐸", total: 3, eu_reagi: true })).toBe("🐸 3 reações, inclusive a sua");
  });
});

describe("times", () => {
  it("reads an id's creation instant from its upper bits", () => {
    const ms = Date.UTC(2026, 5, 1, 12, 30) - Date.UTC(2026, 0, 1);
    expect(instanteDoId(String((BigInt(ms) << 22n) + 77n))).toBe(Date.UTC(2026, 5, 1, 12, 30));
    expect(instanteDoId("abc")).toBeNull();
  });

  it("says today, yesterday, or the date", () => {
    const agora = new Date(2026, 5, 10, 15, 0).getTime();
    expect(quandoFoi(new Date(2026, 5, 10, 9, 5).getTime(), agora)).toBe("Hoje às 09:05");
    expect(quandoFoi(new Date(2026, 5, 9, 23, 59).getTime(), agora)).toBe("Ontem às 23:59");
    expect(quandoFoi(new Date(2026, 5, 8, 8, 0).getTime(), agora)).toBe("08/06/2026");
  });
});

describe("the mention highlight", () => {
  it("finds the user's mention inside emphasis, spoilers, headings and lists, and not a role's or another's", () => {
    const texto = (t: string) => ({ tipo: "texto" as const, dados: t });
    const mencao = (c: string) => ({ tipo: "mencao" as const, dados: c });
    expect(mencionaAConta([{ tipo: "negrito", dados: [{ tipo: "spoiler", dados: [mencao("1")] }] }], "1")).toBe(true);
    expect(mencionaAConta([{ tipo: "titulo", dados: { nivel: 2, filhos: [mencao("1")] } }], "1")).toBe(true);
    expect(mencionaAConta([{ tipo: "lista", dados: { ordenada: false, itens: [[texto("a")], [mencao("1")]] } }], "1")).toBe(true);
    expect(mencionaAConta([mencao("2"), { tipo: "mencao_papel", dados: "1" }, { tipo: "codigo", dados: "<@1>" }], "1")).toBe(false);
    expect(mencionaAConta(null, "1")).toBe(false);
  });
});

describe("editing in place", () => {
  const nomes: NomesParaEdicao = {
    nomeDe: (c) => ({ "1": "Sapo", "2": "Bia", "3": "Bia", "4": "Bia Souza", "5": "Moderação" })[c] ?? "Alguém que saiu",
    cargoDe: (p) => ({ "7": { nome: "Moderação" }, "8": { nome: "Monitoria" } })[p] ?? null,
    canalDe: (c) => ({ "10": { nome: "geral" } })[c] ?? null,
  };
  const idaEVolta = (t: string) => paraEnvio(paraEdicao(t, nomes).texto, paraEdicao(t, nomes).trocas);

  it("shows names for mentions outside code spans and leaves unknown roles and channels as they are", () => {
    expect(paraEdicao("oi <@1>, veja <#10> e <@&8> `<@1>` <@&99> <#99>", nomes).texto).toBe(
      "oi @Sapo, veja #geral e @Monitoria `<@1>` <@&99> <#99>",
    );
  });

  it.each([
    ["plain mentions", "oi <@1>, veja <#10> e <@&8>"],
    ["a mention inside a code span", "use `<@1>` para citar <@1>"],
    ["an unclosed backquote", "custa 5` e <@1>"],
    ["a fenced block", "```\n<@4>\n``` <@4>"],
    ["two members of one name", "<@2> e <@3> combinaram"],
    ["a member and a role of one name", "<@5> chamou <@&7>"],
    ["a name already written as text", "@Bia disse que <@2> vem"],
    ["a shorter name inside a longer one", "<@2> e <@4>"],
    ["a mention run into letters", "<@2>nca"],
  ])("comes back unchanged through the box: %s", (_, texto) => {
    expect(idaEVolta(texto)).toBe(texto);
  });

  it("keeps colliding names in stored form and restores the others after an edit", () => {
    const { texto, trocas } = paraEdicao("<@2> e <@3> com <@1>", nomes);
    expect(texto).toBe("<@2> e <@3> com @Sapo");
    expect(paraEnvio(`${texto} amanhã, @Sapo.`, trocas)).toBe("<@2> e <@3> com <@1> amanhã, <@1>.");
    // A longer word that starts with a name is not that name.
    expect(paraEnvio("@Sapolândia", trocas)).toBe("@Sapolândia");
  });

  it("writes a mention chosen in the box by name only when it comes back as that mention", () => {
    const { texto, trocas, presos } = paraEdicao("<@2> e <@3> com <@1>, diz @Rã", nomes);
    const escolher = (exibido: string, guardado: string) => mencaoNaEdicao(texto, trocas, presos, { exibido, guardado }).escrever;
    expect(escolher("@Sapo", "<@1>")).toBe("@Sapo");
    expect(escolher("@Girino", "<@9>")).toBe("@Girino");
    // Taken by another mention, kept in stored form because it collides, or already written as text.
    expect(escolher("@Sapo", "<@&7>")).toBe("<@&7>");
    expect(escolher("@Bia", "<@2>")).toBe("<@2>");
    expect(escolher("@Rã", "<@8>")).toBe("<@8>");
    const r = mencaoNaEdicao(texto, trocas, presos, { exibido: "@Girino", guardado: "<@9>" });
    expect(paraEnvio(`${texto} @Girino`, r.trocas)).toBe("<@2> e <@3> com <@1>, diz @Rã <@9>");
  });

  it("sizes the box to its lines plus one, at most 8", () => {
    expect(linhasDaEdicao("a")).toBe(2);
    expect(linhasDaEdicao("a\nb\nc")).toBe(4);
    expect(linhasDaEdicao("\n".repeat(20))).toBe(8);
  });
});
