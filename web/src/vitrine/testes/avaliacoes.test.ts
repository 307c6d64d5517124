import { describe, expect, it } from "vitest";
import {
  abasDasAvaliacoes, corpoDaAvaliacao, creditoDaMidia, erroDaAvaliacao, estrelas, partesDaAba, seloDaMidia, type FormularioDaAvaliacao,
} from "../avaliacoes";
import type { MidiaDoProduto } from "../tipos";

const midia = (m: Partial<MidiaDoProduto>): MidiaDoProduto => ({
  id: "m", tipo: "imagem", video_id: null, url: "https://img.exemplo/m.jpg", titulo: "Foto", criador: null, marca: "JBL",
  origem: "parceiro", parceria: "publi", ...m,
});

describe("review tabs", () => {
  it("count the buyers' total, the experts and the media by origin", () => {
    const abas = abasDasAvaliacoes({
      avaliacoes: { media_decimos: 44, total: 310 },
      especialistas: [{ fonte: "Tec", titulo: "T", url: "https://t.exemplo", video_id: null, nota_decimos: null }],
      midias: [midia({ id: "1" }), midia({ id: "2" }), midia({ id: "3", origem: "marca" })],
    });
    expect(abas.map((a) => a.rotulo)).toEqual(["Tudo", "Compradores (310)", "Especialistas (1)", "Parceiros (2)", "Da marca (1)"]);
    expect(abasDasAvaliacoes({ avaliacoes: null }).map((a) => a.rotulo).slice(1)).toEqual(["Compradores (0)", "Especialistas (0)", "Parceiros (0)", "Da marca (0)"]);
  });

  it("\"Tudo\" shows buyers and experts, partners and brand only with content; each other tab its own part", () => {
    const soParceiros = { midias: [midia({})] };
    expect([...partesDaAba("tudo", soParceiros)]).toEqual(["compradores", "especialistas", "parceiros"]);
    expect([...partesDaAba("tudo", { midias: [] })]).toEqual(["compradores", "especialistas"]);
    expect([...partesDaAba("marca", soParceiros)]).toEqual(["marca"]);
  });
});

describe("stars, badges and credits", () => {
  it.each([[44, 4, "nota 4,4 de 5"], [45, 5, "nota 4,5 de 5"], [0, 0, "nota 0,0 de 5"], [50, 5, "nota 5,0 de 5"]])(
    "%i tenths: %i stars, %s", (d, cheias, texto) => expect(estrelas(d)).toEqual({ cheias, texto }));

  it.each<[Partial<MidiaDoProduto>, string]>([
    [{ origem: "marca", parceria: "cedido" }, "Do anunciante"],
    [{ parceria: "cedido" }, "Produto cedido"],
    [{ parceria: "publi" }, "#publi · parceria com JBL"],
  ])("the badge of %j", (m, selo) => expect(seloDaMidia(midia(m))).toBe(selo));

  it("credits the creator's handle, else the brand", () => {
    expect(creditoDaMidia(midia({ criador: "ana" }))).toBe("@ana");
    expect(creditoDaMidia(midia({}))).toBe("JBL");
  });
});

describe("own review form", () => {
  const ok: FormularioDaAvaliacao = { nota: 4, recomenda: "sim", texto: "  bom  " };
  it.each<[string, Partial<FormularioDaAvaliacao>, string | null]>([
    ["valid", {}, null],
    ["no mark, no recommendation: the mark's error first", { nota: null, recomenda: null }, "Escolha de 1 a 5 estrelas."],
    ["a mark of 6", { nota: 6 }, "Escolha de 1 a 5 estrelas."],
    ["no recommendation", { recomenda: null }, "Diga se recomenda ou não."],
    ["1,000 characters", { texto: "a".repeat(1000) }, null],
    ["1,001 characters", { texto: "a".repeat(1001) }, "O texto tem até 1.000 caracteres."],
    ["1,000 characters between spaces", { texto: ` ${"a".repeat(1000)} ` }, null],
  ])("%s", (_, f, erro) => expect(erroDaAvaliacao({ ...ok, ...f })).toBe(erro));

  it("sends the recommendation as a boolean and the text trimmed", () => {
    expect(corpoDaAvaliacao(ok)).toEqual({ nota: 4, recomenda: true, texto: "bom" });
    expect(corpoDaAvaliacao({ ...ok, recomenda: "nao" }).recomenda).toBe(false);
  });
});
