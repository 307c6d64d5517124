import { cleanup, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { json, montar, servidor, sessao, type Resposta } from "@/contas/testes/apoio";
import { SecoesDoApp, secaoDoApp } from "../componentes/SecoesDoApp";

// The reads chain (session, then status, then the rest): give a loaded machine time.
const ESPERA = { timeout: 10_000 };

const endereco = vi.hoisted(() => ({ caminho: "/", consulta: "" }));
vi.mock("next/navigation", () => ({
  usePathname: () => endereco.caminho,
  useSearchParams: () => new URLSearchParams(endereco.consulta),
  useRouter: () => ({ push: vi.fn(), replace: vi.fn(), back: vi.fn() }),
}));

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe("secaoDoApp", () => {
  it.each<[string, string, string | null]>([
    ["/", "", "conversas"],
    ["/index.html", "", "conversas"],
    ["/", "aba=chamadas", "chamadas"],
    ["/index.html", "aba=chamadas", "chamadas"],
    ["/vitrine", "", "comprar"],
    ["/vitrine/score", "", "comprar"],
    ["/vitrines", "", null],
    ["/configuracoes", "", null],
  ])("%s?%s → %s", (caminho, consulta, secao) => {
    expect(secaoDoApp(caminho, consulta)).toBe(secao);
  });
});

describe("the app's section bar", () => {
  const responder = (status: Resposta, carrinhos: Resposta = json([])) => servidor((p) => {
    if (p.url.endsWith("/auth/refresh")) return json(sessao());
    if (p.url.endsWith("/vitrine/assistente")) return status;
    if (p.url.endsWith("/vitrine/carrinhos")) return carrinhos;
    return json({ code: "NOT_FOUND" }, 404);
  });

  it("offers Comprar once the showcase is open to the account, with the carts' items", async () => {
    endereco.caminho = "/index.html";
    endereco.consulta = "";
    responder(json({ disponivel: false }), json([
      { conta: "1", nome_fantasia: "Loja A", verificada: true, itens: 2 },
      { conta: "2", nome_fantasia: "Loja B", verificada: false, itens: 1 },
    ]));
    montar(<SecoesDoApp />);
    const comprar = await screen.findByRole("link", { name: "Comprar (3 no carrinho)" });
    expect(comprar.getAttribute("href")).toBe("/vitrine");
    expect(screen.getByRole("link", { name: "Conversas" }).getAttribute("aria-current")).toBe("page");
    expect(screen.getByRole("link", { name: "Chamadas" }).getAttribute("aria-current")).toBeNull();
  });

  it("leaves Comprar out when the showcase is closed to the account", async () => {
    endereco.caminho = "/";
    endereco.consulta = "aba=chamadas";
    const pedidos = responder(json({ code: "UNKNOWN_PRODUCT" }, 404));
    montar(<SecoesDoApp />);
    await vi.waitFor(() => expect(pedidos.some((p) => p.url.endsWith("/vitrine/assistente"))).toBe(true), ESPERA);
    await screen.findByRole("link", { name: "Chamadas" });
    expect(screen.getByRole("link", { name: "Chamadas" }).getAttribute("aria-current")).toBe("page");
    await new Promise((r) => setTimeout(r, 50));
    expect(screen.queryByRole("link", { name: /Comprar/ })).toBeNull();
    expect(pedidos.filter((p) => p.url.endsWith("/vitrine/assistente"))).toHaveLength(1);
    expect(pedidos.some((p) => p.url.endsWith("/vitrine/carrinhos"))).toBe(false);
  });
});
