import { cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { json, montar, servidor, sessao } from "@/contas/testes/apoio";
import { CatalogoCompleto } from "../componentes/CatalogoCompleto";
import { useEstadoDaVitrine } from "../estado";

// The reads chain (session, then status, then the rest): give a loaded machine time.
const ESPERA = { timeout: 10_000 };

vi.mock("next/navigation", () => ({
  usePathname: () => "/vitrine",
  useSearchParams: () => new URLSearchParams("assistente=1"),
  useRouter: () => ({ push: vi.fn(), replace: vi.fn(), back: vi.fn() }),
}));

const CATEGORIAS = ["Celulares", "Notebooks", "Fones", "TVs", "Câmeras", "Tablets", "Consoles"].map((valor, i) => ({ valor, quantos: 10 - i }));

function responder() {
  return servidor((p) => {
    if (p.url.endsWith("/auth/refresh")) return json(sessao());
    if (p.url.endsWith("/vitrine/assistente")) return json({ disponivel: true });
    if (p.url.includes("/vitrine/produtos?")) {
      const q = new URL(p.url).searchParams;
      const produtos = q.get("limite") === "1" ? [] : [{ id: "1", titulo: "Notebook X", marca: "Lenovio", categoria: "Notebooks", imagem: null, score: 80, menor_preco: 1, menor_preco_texto: "R$ 0,01", ofertas: 1 }];
      return json({ produtos, total: 1, proximo: null, categorias: CATEGORIAS, lojas: [{ valor: "kabum", nome: "KaBuM!", quantos: 1 }] });
    }
    return json([]);
  });
}

const buscas = (pedidos: ReturnType<typeof responder>) =>
  pedidos.filter((p) => p.url.includes("/vitrine/produtos?") && new URL(p.url).searchParams.get("limite") === "24")
    .map((p) => new URL(p.url).searchParams);

beforeEach(() => {
  const s = useEstadoDaVitrine.getState();
  s.limparCatalogo();
  s.definirTermoDoCatalogo("");
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe("the whole catalogue beside the assistant", () => {
  it("a question goes to the assistant; a single word to the catalogue", async () => {
    const pedidos = responder();
    const mandar = vi.fn(() => true);
    montar(<CatalogoCompleto mandar={mandar} />);
    const campo = await screen.findByPlaceholderText("Buscar por nome, marca ou modelo — pedidos vão ao assistente");
    fireEvent.change(campo, { target: { value: "qual notebook até R$ 3.000?" } });
    fireEvent.submit(campo.closest("form")!);
    expect(mandar).toHaveBeenCalledWith("qual notebook até R$ 3.000?");
    expect((campo as HTMLInputElement).value).toBe("");

    useEstadoDaVitrine.getState().filtrarCatalogo({ categoria: "TVs" });
    fireEvent.change(campo, { target: { value: "  notebook " } });
    fireEvent.submit(campo.closest("form")!);
    expect(mandar).toHaveBeenCalledTimes(1);
    await screen.findByRole("heading", { name: "Resultados para “notebook”" });
    await vi.waitFor(() => expect(buscas(pedidos).at(-1)?.toString()).toBe("ordem=score&limite=24&q=notebook"), ESPERA);
  });

  it("five category chips keep the chosen one in view; the rest open in a list", async () => {
    responder();
    useEstadoDaVitrine.getState().filtrarCatalogo({ categoria: "Consoles" });
    montar(<CatalogoCompleto />);
    const chips = within(await screen.findByRole("group", { name: "Categorias" }));
    await chips.findByRole("button", { name: "+2 categorias" });
    expect(chips.getAllByRole("button").map((b) => b.textContent)).toEqual(["Celulares", "Notebooks", "Fones", "TVs", "Consoles", "+2 categorias"]);
    expect(chips.getByRole("button", { name: "Consoles" }).getAttribute("aria-pressed")).toBe("true");

    fireEvent.click(chips.getByRole("button", { name: "+2 categorias" }));
    const dialogo = within(screen.getByRole("dialog", { name: "Todas as categorias" }));
    fireEvent.change(dialogo.getByLabelText("Buscar categoria"), { target: { value: "xyz" } });
    expect(dialogo.getByText("Nenhuma categoria com esse nome.")).toBeTruthy();
    fireEvent.change(dialogo.getByLabelText("Buscar categoria"), { target: { value: "tab" } });
    fireEvent.click(dialogo.getByRole("button", { name: /Tablets/ }));
    expect(useEstadoDaVitrine.getState().catalogo.categoria).toBe("Tablets");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("the selects filter one store, a rating and a band; clearing keeps the category", async () => {
    const pedidos = responder();
    useEstadoDaVitrine.getState().filtrarCatalogo({ categoria: "Notebooks" });
    montar(<CatalogoCompleto />);
    await screen.findByText("Lenovio · Notebooks");
    await screen.findByRole("option", { name: "KaBuM!" });
    fireEvent.change(screen.getByRole("combobox", { name: "Loja" }), { target: { value: "kabum" } });
    fireEvent.change(screen.getByRole("combobox", { name: "Pirela Score" }), { target: { value: "75" } });
    fireEvent.change(screen.getByRole("combobox", { name: "Preço" }), { target: { value: "1" } });
    fireEvent.click(screen.getByRole("radio", { name: "Menor preço" }));
    await vi.waitFor(() => expect(buscas(pedidos).at(-1)?.toString())
      .toBe("ordem=preco&limite=24&categoria=Notebooks&loja=kabum&preco_min=20000&preco_max=100000&score_min=75"), ESPERA);
    fireEvent.click(screen.getByRole("button", { name: "Limpar filtros (3)" }));
    expect(useEstadoDaVitrine.getState().catalogo).toMatchObject({ categoria: "Notebooks", lojas: [], scoreMin: null, precoMax: null, ordem: "preco" });
  });
});
