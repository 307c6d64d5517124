import { beforeEach, describe, expect, it, vi } from "vitest";

// Each test loads the store afresh, as a page load does, over what the
// session storage holds at that moment.
async function carregar() {
  vi.resetModules();
  return import("../estado");
}

const guardado = () => JSON.parse(sessionStorage.getItem("pirela-vitrine") ?? "null");

beforeEach(() => sessionStorage.clear());

describe("EstadoDaVitrine", () => {
  it("writes its stored part after every change and reads it back on the next load", async () => {
    const { useEstadoDaVitrine } = await carregar();
    const s = useEstadoDaVitrine.getState();
    s.filtrarCatalogo({ categoria: "Notebooks", scoreMin: 75 });
    s.definirTermoDoCatalogo("gamer");
    s.definirModo("grade");
    s.marcarParaComparar({ id: "1", categoria: "Notebooks" }, true);
    s.guardarRolagem(640);
    s.definirVindoDaVitrine(true);
    s.abrirProduto("9");
    s.definirRascunho("não guardar");

    expect(guardado().version).toBe(1);
    expect(Object.keys(guardado().state).sort()).toEqual(
      ["catalogo", "comparar", "conversa", "modo", "rolagem", "termoDoCatalogo", "vindoDaVitrine"]);

    const depois = (await carregar()).useEstadoDaVitrine.getState();
    expect(depois.catalogo).toMatchObject({ categoria: "Notebooks", scoreMin: 75, ordem: "score" });
    expect([depois.termoDoCatalogo, depois.modo, depois.rolagem, depois.vindoDaVitrine]).toEqual(["gamer", "grade", 640, true]);
    expect(depois.comparar).toEqual([{ id: "1", categoria: "Notebooks" }]);
    expect([depois.produtoAberto, depois.rascunho]).toEqual([null, null]);
  });

  it.each<[string, string]>([
    ["another version", JSON.stringify({ version: 2, state: { modo: "grade", termoDoCatalogo: "x" } })],
    ["no version", JSON.stringify({ state: { modo: "grade", termoDoCatalogo: "x" } })],
    ["text that is not JSON", "{modo"],
  ])("a stored value of %s is dropped and the defaults apply", async (_, valor) => {
    sessionStorage.setItem("pirela-vitrine", valor);
    const s = (await carregar()).useEstadoDaVitrine.getState();
    expect([s.modo, s.termoDoCatalogo, s.rolagem]).toEqual(["categoria", "", 0]);
    expect(s.catalogo).toEqual({
      categoria: null, lojas: [], precoMin: null, precoMax: null, scoreMin: null, entrega: null, noPirela: false, ordem: "score",
    });
  });

  it("malformed stored fields keep their defaults; sound ones are kept", async () => {
    sessionStorage.setItem("pirela-vitrine", JSON.stringify({
      version: 1,
      state: {
        modo: "lista", rolagem: -5, termoDoCatalogo: "tv",
        catalogo: { lojas: "kabum", precoMax: "muito", ordem: "preco", categoria: 3 },
        comparar: [{ id: "1", categoria: "TV" }, { id: 2 }, null],
      },
    }));
    const s = (await carregar()).useEstadoDaVitrine.getState();
    expect([s.modo, s.rolagem, s.termoDoCatalogo]).toEqual(["categoria", 0, "tv"]);
    expect(s.catalogo).toMatchObject({ lojas: [], precoMax: null, ordem: "preco", categoria: null });
    expect(s.comparar).toEqual([{ id: "1", categoria: "TV" }]);
  });

  it("marking for comparison keeps the list and says why when refused", async () => {
    const { useEstadoDaVitrine } = await carregar();
    const { marcarParaComparar } = useEstadoDaVitrine.getState();
    const ids = () => useEstadoDaVitrine.getState().comparar.map((p) => p.id);
    const aviso = () => useEstadoDaVitrine.getState().avisoDaComparacao;

    marcarParaComparar({ id: "n1", categoria: "Notebooks" }, true);
    marcarParaComparar({ id: "c1", categoria: "Celulares" }, true);
    expect([ids(), aviso()]).toEqual([["n1"], "Para comparar, escolha produtos da mesma categoria (Notebooks)."]);
    marcarParaComparar({ id: "n1", categoria: "Notebooks" }, true);
    expect([ids(), aviso()]).toEqual([["n1"], null]);
    for (const id of ["n2", "n3", "n4", "n5"]) marcarParaComparar({ id, categoria: "notebooks" }, true);
    expect([ids(), aviso()]).toEqual([["n1", "n2", "n3", "n4"], "Dá para comparar até 4 produtos."]);
    marcarParaComparar({ id: "n2", categoria: "notebooks" }, false);
    expect([ids(), aviso()]).toEqual([["n1", "n3", "n4"], null]);
  });

  it("opening a conversation clears the answer's context and the comparison; clearing the catalogue keeps the order", async () => {
    const { useEstadoDaVitrine } = await carregar();
    const s = useEstadoDaVitrine.getState();
    s.definirContexto({ catalogo: [], recomendados: ["a", "b"], filtros: { q: "x" }, resposta: "r1", patrocinado: null });
    s.marcarParaComparar({ id: "a", categoria: "TV" }, true);
    s.filtrarCatalogo({ ordem: "preco", categoria: "TV", lojas: ["k"], noPirela: true });
    expect([...useEstadoDaVitrine.getState().recomendados]).toEqual(["a", "b"]);

    useEstadoDaVitrine.getState().abrir("c9");
    const aberto = useEstadoDaVitrine.getState();
    expect([aberto.conversa, aberto.chatNovo, aberto.respostaDoContexto, aberto.comparar.length, aberto.recomendados.size])
      .toEqual(["c9", false, null, 0, 0]);

    useEstadoDaVitrine.getState().abrirNovaConversa();
    expect([useEstadoDaVitrine.getState().conversa, useEstadoDaVitrine.getState().chatNovo]).toEqual([null, true]);

    useEstadoDaVitrine.getState().limparCatalogo();
    expect(useEstadoDaVitrine.getState().catalogo).toMatchObject({ ordem: "preco", categoria: null, lojas: [], noPirela: false });
  });
});
