import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

type G = Record<string, unknown>;
const g = globalThis as unknown as G;

interface Cena {
  permissao?: NotificationPermission;
  vapid?: () => Response;
  existente?: object | null;
  subscribeFalha?: boolean;
}

function montarCena(c: Cena) {
  const pedidos: { url: string; init?: RequestInit }[] = [];
  const inscricao = { endpoint: "https://push.example/1", unsubscribe: vi.fn(async () => true), toJSON: () => ({ endpoint: "https://push.example/1" }) };
  const subscribe = vi.fn(async (_opcoes?: PushSubscriptionOptionsInit) => {
    if (c.subscribeFalha) throw new Error("negado");
    return inscricao;
  });
  const registro = {
    pushManager: { getSubscription: vi.fn(async () => c.existente ?? null), subscribe },
  };
  const register = vi.fn(async () => registro);
  Object.defineProperty(navigator, "serviceWorker", {
    configurable: true,
    value: { register, getRegistration: vi.fn(async () => registro) },
  });
  g.PushManager = function PushManager() {};
  vi.stubGlobal("Notification", { permission: c.permissao ?? "granted" });
  vi.stubGlobal("fetch", vi.fn(async (url: string, init?: RequestInit) => {
    pedidos.push({ url, init });
    if (url.endsWith("/push/vapid")) return c.vapid ? c.vapid() : new Response('{"chave_publica":"AQID"}');
    return new Response(null, { status: 204 });
  }));
  return { pedidos, subscribe, register, inscricao };
}

beforeEach(() => vi.resetModules());
afterEach(() => {
  vi.unstubAllGlobals();
  delete g.PushManager;
  delete g.__PIRELA_DESKTOP__;
  // @ts-expect-error removing the stand-in
  delete navigator.serviceWorker;
});

describe("inscreverPush", () => {
  it.each([
    { caso: "permission not granted", cena: { permissao: "default" as const }, esperado: "sem-permissao" },
    { caso: "VAPID key refused", cena: { vapid: () => new Response('{"code":"INTERNAL"}', { status: 500 }) }, esperado: "sem-chave" },
    { caso: "VAPID answer without a key", cena: { vapid: () => new Response("{}") }, esperado: "sem-chave" },
    { caso: "the browser refuses to subscribe", cena: { subscribeFalha: true }, esperado: "falhou" },
    { caso: "a fresh subscription", cena: {}, esperado: "inscrito" },
  ])("$caso: $esperado", async ({ cena, esperado }) => {
    const { pedidos, subscribe } = montarCena(cena);
    const { inscreverPush } = await import("../push");
    expect(await inscreverPush("tok")).toBe(esperado);
    if (esperado === "inscrito") {
      const opcoes = subscribe.mock.calls[0]![0]!;
      expect(opcoes.userVisibleOnly).toBe(true);
      expect(Array.from(opcoes.applicationServerKey as Uint8Array)).toEqual([1, 2, 3]);
      const post = pedidos.find((p) => p.url.endsWith("/users/@me/devices/push"))!;
      expect(post.init?.method).toBe("POST");
      expect(JSON.parse(post.init!.body as string)).toEqual({ token: '{"endpoint":"https://push.example/1"}', plataforma: "web" });
    }
  });

  it("without service workers or push: sem-suporte", async () => {
    const { inscreverPush } = await import("../push");
    expect(await inscreverPush("tok")).toBe("sem-suporte");
  });

  it("on the desktop no service worker is ever registered", async () => {
    const { register } = montarCena({});
    g.__PIRELA_DESKTOP__ = true;
    const { registrarTrabalhador } = await import("../push");
    expect(await registrarTrabalhador()).toBeNull();
    expect(register).not.toHaveBeenCalled();
  });
});

describe("desinscreverPush", () => {
  it("tells the API the token, then unsubscribes; stops quietly without a subscription", async () => {
    const { pedidos } = montarCena({ existente: null });
    const { desinscreverPush } = await import("../push");
    await desinscreverPush("tok");
    expect(pedidos).toHaveLength(0);

    vi.resetModules();
    const cena = montarCena({});
    cena.inscricao.unsubscribe.mockClear();
    const existente = cena.inscricao;
    Object.assign(navigator.serviceWorker, {
      getRegistration: async () => ({ pushManager: { getSubscription: async () => existente } }),
    });
    const m = await import("../push");
    await m.desinscreverPush("tok");
    const del = cena.pedidos.find((p) => p.init?.method === "DELETE")!;
    expect(JSON.parse(del.init!.body as string)).toEqual({ token: '{"endpoint":"https://push.example/1"}' });
    expect(existente.unsubscribe).toHaveBeenCalledOnce();
  });
});
