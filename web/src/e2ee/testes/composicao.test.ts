import { describe, expect, it } from "vitest";
import { buscarEmojis, emojiProprio, gruposDoConjunto, guardarRecente, lerRecentes, pedacosComEmojis, PROPRIOS, semAcentos } from "../emojis";
import { formaDaMencao, gatilhoDaMencao, inserirMencao, ordenarCandidatos, type CandidatoDeMencao } from "../mencoes";
import { vozParaEnviar } from "../voz";
import dados from "emojibase-data/pt/compact.json";

describe("mention triggers", () => {
  it.each([
    ["@", 1, { sinal: "@", termo: "", inicio: 0 }],
    ["oi @ma", 6, { sinal: "@", termo: "ma", inicio: 3 }],
    ["oi #ger", 7, { sinal: "#", termo: "ger", inicio: 3 }],
    ["a@ma", 4, null],
    ["oi @ma ", 7, null],
    ["@joão.silva-2_x", 15, { sinal: "@", termo: "joão.silva-2_x", inicio: 0 }],
    [`@${"a".repeat(33)}`, 34, null],
    ["@ana e mais", 4, { sinal: "@", termo: "ana", inicio: 0 }],
  ])("%j at %i", (texto, cursor, esperado) => {
    expect(gatilhoDaMencao(texto, cursor)).toEqual(esperado);
  });

  it("ranks prefix before contains, by name, at most 8", () => {
    const p = (nome: string, usuario?: string): CandidatoDeMencao => ({ id: nome, nome, usuario, tipo: "pessoa" });
    const lista = [p("Bruna Ana"), p("Ana"), p("Zé", "anaz"), p("Carlos"), ...Array.from({ length: 10 }, (_, i) => p(`Anabel ${i}`))];
    const r = ordenarCandidatos(lista, "ANA").map((c) => c.nome);
    expect(r).toHaveLength(8);
    expect(r.slice(0, 3)).toEqual(["Ana", "Anabel 0", "Anabel 1"]);
    expect(ordenarCandidatos(lista, "una").map((c) => c.nome)).toEqual(["Bruna Ana"]);
    expect(ordenarCandidatos([p("Ana"), p("Bruna Ana"), p("Zé", "anaz")], "ana").map((c) => c.nome)).toEqual(["Ana", "Zé", "Bruna Ana"]);
  });

  it("inserts the name and a space with the caret after it; the wire forms", () => {
    const g = gatilhoDaMencao("oi @an tudo", 6)!;
    expect(inserirMencao("oi @an tudo", g, 6, { id: "1", nome: "Ana", tipo: "pessoa" })).toEqual({ texto: "oi @Ana  tudo", cursor: 8 });
    const h = gatilhoDaMencao("#ge", 3)!;
    expect(inserirMencao("#ge", h, 3, { id: "2", nome: "geral", tipo: "canal" })).toEqual({ texto: "#geral ", cursor: 7 });
    expect([formaDaMencao({ id: "1", tipo: "pessoa" }), formaDaMencao({ id: "2", tipo: "cargo" }), formaDaMencao({ id: "3", tipo: "canal" })]).toEqual([
      "<@1>",
      "<@&2>",
      "<#3>",
    ]);
  });
});

describe("the emoji picker's data", () => {
  const grupos = gruposDoConjunto(dados as never);
  it("keeps the groups in order, without the component group", () => {
    expect(grupos.map((g) => g.nome)).toEqual([
      "Carinhas e emoções", "Pessoas e corpo", "Animais e natureza", "Comida e bebida", "Viagens e lugares",
      "Atividades", "Objetos", "Símbolos", "Bandeiras",
    ]);
    expect(grupos.flatMap((g) => g.emojis).some((e) => e.valor === "🏻")).toBe(false);
  });

  it("searches labels and tags ignoring case and accents, the service's own first, at most 160", () => {
    const sapo = buscarEmojis("SAPO", grupos);
    expect(sapo.some((e) => e.valor === "🐸")).toBe(true);
    expect(buscarEmojis("coracao", grupos).some((e) => e.valor === "❤️" || e.valor === "❤")).toBe(true);
    const ninja = buscarEmojis("ninja", grupos);
    expect(ninja[0]!.valor).toMatch(/^:qz_ninja_/);
    expect(buscarEmojis("a", grupos)).toHaveLength(160);
    expect(buscarEmojis("zzzznada", grupos)).toEqual([]);
    expect(semAcentos("Ção")).toBe("cao");
  });

  it("keeps 24 recent choices, the latest first, without repeats", () => {
    const guardado = new Map<string, string>();
    const armazenamento = { getItem: (k: string) => guardado.get(k) ?? null, setItem: (k: string, v: string) => void guardado.set(k, v) };
    for (let i = 0; i < 30; i++) guardarRecente(String(i), armazenamento);
    guardarRecente("10", armazenamento);
    const r = lerRecentes(armazenamento);
    expect(r).toHaveLength(24);
    expect(r.slice(0, 3)).toEqual(["10", "29", "28"]);
    expect(guardado.has("tuq.emojis-recentes")).toBe(true);
    expect(lerRecentes({ getItem: () => "{" })).toEqual([]);
  });

  it("knows the service's emoji, former codes too, for the composer's preview", () => {
    expect(PROPRIOS).toHaveLength(96);
    expect(emojiProprio(":qz_arquivo_paranormal:")?.rotulo).toBe(emojiProprio(":qz_visita_extraterrestre:")?.rotulo);
    const pedacos = pedacosComEmojis("oi :qz_frevo: e :qz_nao_existe:!");
    expect(pedacos.map((p) => (typeof p === "string" ? p : p.valor))).toEqual(["oi ", ":qz_frevo:", " e :qz_nao_existe:!"]);
  });
});

describe("what a voice recording sends", () => {
  const pedaco = new Blob([new Uint8Array(10)]);
  it.each([
    [{ cancelada: false, pedacos: [pedaco], duracao_ms: 400 }, false],
    [{ cancelada: true, pedacos: [pedaco], duracao_ms: 4000 }, false],
    [{ cancelada: false, pedacos: [], duracao_ms: 4000 }, false],
    [{ cancelada: false, pedacos: [pedaco], duracao_ms: 500 }, true],
    [{ cancelada: false, pedacos: [pedaco], duracao_ms: 300_000 }, true],
  ])("%j sends: %s", (o, envia) => {
    const r = vozParaEnviar({ ...o, tipo: "audio/mp4" });
    expect(r !== null).toBe(envia);
    if (r) expect(r).toMatchObject({ tipo: "audio/mp4", duracao_ms: o.duracao_ms });
  });
});
