import { describe, expect, it, vi } from "vitest";
import { aplicarReacao, aplicarReacaoLocal, criarAoVivo, reagirAoVivo, type Reacao } from "../ao-vivo";
import { reagirAVoz } from "../eventos-de-voz";
import { criarSalas } from "../participantes";
import { criarSala } from "../sala";

const r = (emoji: string, total: number, eu_reagi = false): Reacao => ({ emoji, total, eu_reagi });

describe("live reactions", () => {
  const mudanca = (emoji: string, total: number, conta: string, reagiu: boolean) => ({ id: "9", emoji, total, conta, reagiu });

  it.each([
    ["someone else adds to a known emoji", [r("👍", 1, true)], mudanca("👍", 2, "7", true), [r("👍", 2, true)]],
    ["the user's own add from another device", [r("👍", 1)], mudanca("👍", 2, "1", true), [r("👍", 2, true)]],
    ["the user's own removal", [r("👍", 2, true)], mudanca("👍", 1, "1", false), [r("👍", 1)]],
    ["a new emoji by someone else", [r("👍", 1)], mudanca("🐸", 1, "7", true), [r("👍", 1), r("🐸", 1)]],
    ["a new emoji by the user", [], mudanca("🐸", 1, "1", true), [r("🐸", 1, true)]],
    ["the last one leaves", [r("👍", 1), r("🐸", 1)], mudanca("👍", 0, "7", false), [r("🐸", 1)]],
  ])("%s", (_, antes, m, depois) => {
    expect(aplicarReacao(antes, m, "1")).toEqual(depois);
  });

  it.each([
    ["adds a new emoji", [r("👍", 2)], "🐸", true, [r("👍", 2), r("🐸", 1, true)]],
    ["joins a known emoji", [r("👍", 2)], "👍", true, [r("👍", 3, true)]],
    ["leaves a known emoji", [r("👍", 3, true)], "👍", false, [r("👍", 2)]],
    ["drops the emoji it was alone on", [r("👍", 1, true), r("🐸", 1)], "👍", false, [r("🐸", 1)]],
    ["changes nothing when already reacted", [r("👍", 3, true)], "👍", true, [r("👍", 3, true)]],
    ["changes nothing when removing what it never added", [r("👍", 3)], "👍", false, [r("👍", 3)]],
  ])("the user's own reaction %s", (_, antes, emoji, sim, depois) => {
    expect(aplicarReacaoLocal(antes, emoji, sim)).toEqual(depois);
  });
});

describe("the live store", () => {
  it("takes the gateway's edits, deletions, reactions and presences, and ignores malformed ones", () => {
    const loja = criarAoVivo({ limpar() {} });
    reagirAoVivo("message.updated", { id: "9", canal: "10", conteudo: "novo" }, "1", loja);
    reagirAoVivo("message.updated", { id: "8" }, "1", loja);
    reagirAoVivo("message.deleted", { id: 7, canal: "10" }, "1", loja);
    reagirAoVivo("message.reaction", { id: "9", emoji: "🐸", total: 1, conta: "1", reagiu: true }, "1", loja);
    reagirAoVivo("message.reaction", { id: "9", emoji: "", total: 1, conta: "1", reagiu: true }, "1", loja);
    reagirAoVivo("presence.updated", { conta: "3", status: "online", atividade: { nome: "Xadrez" } }, "1", loja);
    reagirAoVivo("presence.updated", { conta: "3", status: "idle" }, "1", loja);
    reagirAoVivo("presence.updated", { conta: "4", status: "voando" }, "1", loja);
    const s = loja.getState();
    expect(s.editadas).toEqual({ "9": "novo" });
    expect([...s.apagadas]).toEqual(["7"]);
    expect(s.reacoes).toEqual({ "9": [r("🐸", 1, true)] });
    // An absent activity keeps the known one.
    expect(s.presencas).toEqual({ "3": "ausente" });
    expect(s.atividades).toEqual({ "3": "Xadrez" });
    reagirAoVivo("presence.updated", { conta: "3", status: "offline", atividade: "Xadrez" }, "1", loja);
    expect(loja.getState().atividades).toEqual({ "3": null });
    reagirAoVivo("presence.updated", { conta: "3", status: "online", atividade: null }, "1", loja);
    expect(loja.getState().atividades).toEqual({ "3": null });
  });

  it("seeds reactions from a loaded page, applies the user's own at once, and empties everything with the voice lists", () => {
    const salas = { limpar: vi.fn() };
    const loja = criarAoVivo(salas);
    loja.getState().semearReacoes([
      { id: "1", reacoes: [r("👍", 2, true), { emoji: "x", total: 0, eu_reagi: false }] },
      { id: "2" },
    ]);
    expect(loja.getState().reacoes).toEqual({ "1": [r("👍", 2, true)], "2": [] });
    const antes = loja.getState().reacoes;
    loja.getState().reagiLocal("1", "👍", true);
    expect(loja.getState().reacoes).toBe(antes);
    loja.getState().reagiLocal("2", "🎉", true);
    expect(loja.getState().reacoes["2"]).toEqual([r("🎉", 1, true)]);
    loja.getState().mensagemApagada("5");
    loja.getState().vozMudou("22", []);
    loja.getState().limpar();
    expect(salas.limpar).toHaveBeenCalledOnce();
    const s = loja.getState();
    expect([s.editadas, s.reacoes, s.presencas, s.atividades, s.vozPorCanal, s.apagadas.size]).toEqual([{}, {}, {}, {}, {}, 0]);
  });

  it("holds the participants of each room the voice engine merges", () => {
    const loja = criarAoVivo({ limpar() {} });
    const listas = criarSalas();
    const avisar = vi.fn();
    const consultas = { invalidateQueries: vi.fn(async () => {}) };
    reagirAVoz("voz.estado", { canal: "22", guild: "100", origem: "n", versao: 1, participantes: [{ conta: "3" }, { conta: "3", mudo: false }] },
      consultas, avisar, criarSala(), listas, loja);
    expect(loja.getState().vozPorCanal["22"]!.map((p) => p.conta)).toEqual(["3"]);
    listas.limpar();
    expect(listas.sala("22")).toBeNull();
  });
});
