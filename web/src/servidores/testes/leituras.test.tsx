import { QueryClientProvider } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { criarClienteDeDados } from "@/fundacao/api";
import * as api from "../api";
import { usePode } from "../ganchos";

vi.mock("@/fundacao/sessao", () => ({ useSessao: () => ({ acesso: "tok", conta: "1" }) }));

type Pedido = { url: string; init?: RequestInit };
function servir(corpo: unknown): Pedido[] {
  const pedidos: Pedido[] = [];
  vi.stubGlobal("fetch", vi.fn(async (url: string, init?: RequestInit) => {
    pedidos.push({ url, init });
    return new Response(JSON.stringify(corpo), { status: 200 });
  }));
  return pedidos;
}

afterEach(() => vi.unstubAllGlobals());

const BASE = "https://api.teste/api/v1";

describe("member reads", () => {
  it.each<[string, () => Promise<unknown>, string]>([
    ["the list", () => api.membros("tok", "100"), "/guilds/100/members?limite=100"],
    ["first page", () => api.membrosPaginados("tok", "100", null, ""), "/guilds/100/members?limite=50"],
    ["next page of a search", () => api.membrosPaginados("tok", "100", "9007199254740993", "ana & bia"),
      "/guilds/100/members?limite=50&apos=9007199254740993&busca=ana+%26+bia"],
    ["by account", () => api.membrosPorConta("tok", "100", ["9007199254740993", "7"]), "/guilds/100/members?contas=9007199254740993%2C7"],
    ["an id cannot add a segment", () => api.membros("tok", "1/../2"), "/guilds/1%2F..%2F2/members?limite=100"],
    ["permissions in a channel", () => api.explicacao("tok", "100", "7", "55"), "/guilds/100/members/7/permissions?canal=55"],
    ["permissions on the server", () => api.explicacao("tok", "100", "7", null), "/guilds/100/members/7/permissions"],
  ])("%s", async (_caso, chamar, caminho) => {
    const pedidos = servir([]);
    await chamar();
    expect(pedidos.map((p) => p.url)).toEqual([BASE + caminho]);
  });

  it("writes send the bodies of the service", async () => {
    const pedidos = servir({});
    await api.criarServidor("tok", "Brejo", false);
    await api.criarServidor("tok", "Escola", true);
    await api.criarConvite("tok", "100", 24, 0);
    await api.criarConvite("tok", "100", 24, 5);
    await api.darPapel("tok", "100", "7", "5");
    expect(pedidos.map((p) => [p.init?.method, p.url.slice(BASE.length), p.init?.body])).toEqual([
      ["POST", "/guilds", '{"nome":"Brejo"}'],
      ["POST", "/guilds", '{"nome":"Escola","escolar":true}'],
      ["POST", "/guilds/100/invites", '{"horas":24}'],
      ["POST", "/guilds/100/invites", '{"horas":24,"max_usos":5}'],
      ["PUT", "/guilds/100/members/7/roles/5", "{}"],
    ]);
  });
});

describe("pode", () => {
  function montar(efetiva: string) {
    const cliente = criarClienteDeDados();
    let responder: (r: Response) => void = () => {};
    const pedidos: string[] = [];
    vi.stubGlobal("fetch", vi.fn((url: string) => {
      pedidos.push(url);
      return new Promise<Response>((ok) => { responder = ok; });
    }));
    const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={cliente}>{children}</QueryClientProvider>;
    const r = renderHook(() => usePode("100", { canal: "55" }), { wrapper });
    return { ...r, pedidos, cliente, responder: () => responder(new Response(JSON.stringify({ efetiva, passos: [] }))) };
  }

  it("offers nothing before the answer, then what every bit of the mask allows", async () => {
    const { result, responder, pedidos, cliente } = montar("4611686018427388416"); // ADMINISTRATOR | MANAGE_ROLES
    expect(result.current.pode("VIEW_CHANNEL")).toBe(false);
    expect(result.current.pode("MANAGE_ROLES")).toBe(false);
    responder();
    await waitFor(() => expect(result.current.carregado).toBe(true));
    expect(result.current.pode("MANAGE_ROLES")).toBe(true);
    expect(result.current.pode("ADMINISTRATOR")).toBe(true);
    // No administrator shortcut: a bit the mask lacks is not offered.
    expect(result.current.pode("KICK_MEMBERS")).toBe(false);
    expect(pedidos).toEqual([`${BASE}/guilds/100/members/1/permissions?canal=55`]);
    expect(cliente.getQueryCache().find({ queryKey: ["permissoes", "100", "55", "1"] })?.isStale()).toBe(false);
  });
});
