import { afterEach, describe, expect, it, vi } from "vitest";
import { chamarApi, FalhaDaApi, lerTentarEm, SemRede } from "../cliente";
import { apiServidores, apiVitrine, apiMensagens, montarCaminho } from "../operacoes";

type Pedido = { url: string; init: RequestInit };

function simularFetch(resposta: () => Response | Promise<Response>): Pedido[] {
  const pedidos: Pedido[] = [];
  vi.stubGlobal("fetch", vi.fn(async (url: string, init: RequestInit) => {
    pedidos.push({ url, init });
    return resposta();
  }));
  return pedidos;
}

afterEach(() => vi.unstubAllGlobals());

describe("lerTentarEm", () => {
  const agora = Date.parse("2026-03-01T12:00:00Z");
  it.each([
    [null, null],
    ["2.5", 3],
    ["0", 1],
    ["", 1],
    ["120", 120],
    ["Sun, 01 Mar 2026 12:00:10 GMT", 10],
    ["Sun, 01 Mar 2026 11:00:00 GMT", 1],
    ["amanhã", null],
  ])("%j gives %j", (cabecalho, esperado) => {
    expect(lerTentarEm(cabecalho, agora)).toBe(esperado);
  });
});

describe("chamarApi", () => {
  it("sends base URL, path and the bearer token over the caller's own authorization", async () => {
    const pedidos = simularFetch(() => new Response('{"ok":1}', { status: 200 }));
    const valor = await chamarApi("/users/@me?x=1", "tok", { headers: { authorization: "Bearer outro", "x-a": "1" } });
    expect(valor).toEqual({ ok: 1 });
    expect(pedidos[0]!.url).toBe("https://api.teste/api/v1/users/@me?x=1");
    const h = new Headers(pedidos[0]!.init.headers);
    expect(h.get("authorization")).toBe("Bearer tok");
    expect(h.get("x-a")).toBe("1");
    expect(pedidos[0]!.init.credentials).toBe("same-origin");
  });

  it("answers nothing for 204 without reading the body", async () => {
    const r = new Response(null, { status: 204 });
    const leitura = vi.spyOn(r, "text");
    simularFetch(() => r);
    await expect(chamarApi("/x", "t")).resolves.toBeUndefined();
    expect(leitura).not.toHaveBeenCalled();
  });

  it("reads a 2xx body that is not JSON as null", async () => {
    simularFetch(() => new Response("<html>oi</html>", { status: 200 }));
    await expect(chamarApi("/x", "t")).resolves.toBeNull();
  });

  it.each([
    {
      caso: "error body with code, trace and Retry-After",
      status: 429, corpo: '{"code":"RATE_LIMITED","message":"calma","trace_id":"abc"}', retry: "2.5",
      esperado: { codigo: "RATE_LIMITED", status: 429, traceId: "abc", tentarEm: 3, mensagem: "calma", eNossa: false, message: "RATE_LIMITED" },
    },
    {
      caso: "HTML error page",
      status: 500, corpo: "<h1>erro</h1>", retry: null,
      esperado: { codigo: null, status: 500, traceId: null, tentarEm: null, mensagem: null, eNossa: false, message: "HTTP 500" },
    },
    {
      caso: "the service's own fault",
      status: 503, corpo: '{"code":"UNAVAILABLE"}', retry: null,
      esperado: { codigo: "UNAVAILABLE", status: 503, traceId: null, tentarEm: null, mensagem: null, eNossa: true, message: "UNAVAILABLE" },
    },
  ])("throws FalhaDaApi for $caso", async ({ status, corpo, retry, esperado }) => {
    simularFetch(() => new Response(corpo, { status, headers: retry ? { "retry-after": retry } : {} }));
    const erro = await chamarApi("/x", "t").catch((e: unknown) => e);
    expect(erro).toBeInstanceOf(FalhaDaApi);
    expect(erro).toMatchObject({ name: "FalhaDaApi", ...esperado });
  });

  it("throws SemRede when no answer comes", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => { throw new TypeError("Failed to fetch"); }));
    const erro = await chamarApi("/x", "t").catch((e: unknown) => e);
    expect(erro).toBeInstanceOf(SemRede);
    expect(erro).toMatchObject({ name: "SemRede", message: "sem resposta do servidor" });
  });
});

describe("endpoint table", () => {
  it("encodes every path parameter so it stays one segment", () => {
    expect(montarCaminho("/guilds/{}/members/{}", ["1/../2", "a?b#c"])).toBe("/guilds/1%2F..%2F2/members/a%3Fb%23c");
    expect(() => montarCaminho("/guilds/{}", [])).toThrow();
  });

  it.each([
    { caso: "GET sends no body", chamar: () => apiVitrine.imagem("t", "p 1", "x.png"), metodo: "GET", url: "/imagens/p%201/x.png", corpo: undefined },
    { caso: "DELETE with three parameters", chamar: () => apiServidores.desbanir("t", "10", "20"), metodo: "DELETE", url: "/guilds/10/bans/20", corpo: undefined },
    { caso: "POST without a body sends {}", chamar: () => apiServidores.criar("t"), metodo: "POST", url: "/guilds", corpo: "{}" },
    { caso: "PATCH sends the body as JSON", chamar: () => apiMensagens.editar("t", "5", "6", { conteudo: "oi" }), metodo: "PATCH", url: "/channels/5/messages/6", corpo: '{"conteudo":"oi"}' },
  ])("$caso", async ({ chamar, metodo, url, corpo }) => {
    const pedidos = simularFetch(() => new Response("null", { status: 200 }));
    await chamar();
    const p = pedidos[0]!;
    expect(p.url).toBe("https://api.teste/api/v1" + url);
    expect(p.init.method).toBe(metodo);
    expect(p.init.body).toBe(corpo);
    const h = new Headers(p.init.headers);
    expect(h.get("content-type")).toBe(corpo === undefined ? null : "application/json");
    expect(h.get("authorization")).toBe("Bearer t");
  });
});
