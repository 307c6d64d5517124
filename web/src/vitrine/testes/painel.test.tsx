import { cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { json, montar, servidor, sessao, type Resposta } from "@/contas/testes/apoio";
import { CartaoDaLista, useCliqueAbreOPainel } from "../componentes/Cartoes";
import { PainelDoProduto } from "../componentes/PainelDoProduto";
import { useEstadoDaVitrine } from "../estado";
import type { ProdutoResumo } from "../tipos";

// The reads chain (session, then status, then the rest): give a loaded machine time.

vi.mock("next/navigation", () => ({
  usePathname: () => "/vitrine",
  useSearchParams: () => new URLSearchParams(),
  useRouter: () => ({ push: vi.fn(), replace: vi.fn(), back: vi.fn() }),
}));

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  useEstadoDaVitrine.getState().abrirProduto(null);
});

const resumo: ProdutoResumo = {
  id: "7/8", titulo: "Fone Bluetooth com cancelamento de ruído e estojo de carga rápida", marca: "JBL",
  categoria: "Fones de ouvido", imagem: null, score: 91, menor_preco: 29_990, menor_preco_texto: "R$ 299,90", ofertas: 3,
};

function Pagina() {
  useCliqueAbreOPainel();
  return <><CartaoDaLista produto={resumo} posicao={2} /><PainelDoProduto /></>;
}

describe("list card and product panel", () => {
  it.each<[string, Resposta, string]>([
    ["gone", json({ code: "NOT_FOUND" }, 404), "Este produto saiu da Vitrine."],
    ["failing", json({ code: "INTERNAL" }, 500), "Não consegui carregar o produto agora. Tente de novo em instantes."],
  ])("a plain click on the title opens the panel; a product %s says so, read once with no token", async (_, resposta, texto) => {
    const pedidos = servidor((p) => (p.url.endsWith("/auth/refresh") ? json(sessao()) : p.url.includes("/vitrine/produtos/") ? resposta : json([])));
    montar(<Pagina />);
    expect(screen.getByText("Recomendação 2")).toBeTruthy();
    const link = screen.getByRole("link", { name: /^Fone Bluetooth .* … / });
    expect(link.getAttribute("title")).toBe(resumo.titulo);
    expect(link.getAttribute("href")).toBe("/p/7%2F8");
    expect(fireEvent.click(link)).toBe(false);
    await screen.findByText(texto);
    expect(screen.getByRole("dialog", { name: "Produto" })).toBeTruthy();
    const leituras = pedidos.filter((p) => p.url.includes("/vitrine/produtos/"));
    expect(leituras.map((p) => p.url)).toEqual(["https://api.teste/api/v1/vitrine/produtos/7%2F8"]);
    expect(leituras[0]!.cabecalhos.get("authorization")).toBeNull();
  });

  it("the sponsored card links to an http(s) advertiser only", () => {
    servidor(() => json({ code: "NOT_FOUND" }, 404));
    montar(<>
      <CartaoDaLista produto={resumo} patrocinado="https://anunciante.exemplo/oferta" />
      <CartaoDaLista produto={{ ...resumo, id: "2" }} patrocinado="javascript:alert(1)" />
    </>);
    const links = screen.getAllByRole("link");
    expect(links.map((a) => [a.getAttribute("href"), a.getAttribute("rel")])).toEqual([["https://anunciante.exemplo/oferta", "sponsored noopener"]]);
  });
});
