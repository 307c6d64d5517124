// The service worker's push and click handlers, run against a stand-in
// worker scope (the real events cannot be raised from a page).
import fs from "node:fs";
import path from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";

const FONTE = fs.readFileSync(path.resolve(import.meta.dirname, "../../../../public/sw.js"), "utf8");

interface Janela {
  url: string;
  focused: boolean;
  visibilityState: string;
  resposta?: boolean | null; // null: never answers
  recebidas: unknown[];
  focus: () => Promise<void>;
  postMessage: (dados: unknown, portas?: MessagePort[]) => void;
}

function janela(url: string, opcoes: Partial<Pick<Janela, "focused" | "visibilityState" | "resposta">> = {}): Janela {
  const j: Janela = {
    url,
    focused: opcoes.focused ?? false,
    visibilityState: opcoes.visibilityState ?? "hidden",
    resposta: opcoes.resposta,
    recebidas: [],
    focus: vi.fn(async () => {}),
    postMessage(dados, portas) {
      j.recebidas.push(dados);
      const porta = portas?.[0];
      if (porta && j.resposta !== null && j.resposta !== undefined) setTimeout(() => porta.postMessage(j.resposta), 10);
    },
  };
  return j;
}

function carregarTrabalhador(janelas: Janela[]) {
  const ouvintes: Record<string, (e: unknown) => void> = {};
  const mostradas: { titulo: string; opcoes: Record<string, unknown> }[] = [];
  const abertas: string[] = [];
  const escopo = {
    addEventListener: (tipo: string, f: (e: unknown) => void) => (ouvintes[tipo] = f),
    skipWaiting: () => {},
    location: new URL("https://pirela.com.br/sw.js"),
    clients: {
      matchAll: async () => janelas,
      openWindow: async (u: string) => abertas.push(u),
      claim: async () => {},
    },
    registration: {
      showNotification: async (titulo: string, opcoes: Record<string, unknown>) => mostradas.push({ titulo, opcoes }),
    },
  };
  new Function("self", "caches", "fetch", FONTE)(escopo, {}, fetch);
  async function disparar(tipo: string, evento: Record<string, unknown>) {
    let espera: Promise<unknown> = Promise.resolve();
    ouvintes[tipo]!({ ...evento, waitUntil: (p: Promise<unknown>) => (espera = p) });
    await vi.runAllTimersAsync();
    await espera;
  }
  const push = (carga: unknown) =>
    disparar("push", { data: carga === undefined ? null : { json: () => (typeof carga === "string" ? JSON.parse(carga) : carga) } });
  return { mostradas, abertas, push, disparar };
}

afterEach(() => vi.useRealTimers());

describe("service worker push", () => {
  it.each([
    { caso: "a full payload", carga: { titulo: "Ana", corpo: "oi", url: "/mensagens?dm=9", tag: "t1" }, titulo: "Ana", url: "/mensagens?dm=9", corpo: "oi", tag: "t1" },
    { caso: "an outside route", carga: { url: "https://evil.example/" }, titulo: "Pirela", url: "/", corpo: "", tag: undefined },
    { caso: "a protocol-relative route", carga: { url: "//evil.example/x" }, titulo: "Pirela", url: "/", corpo: "", tag: undefined },
    { caso: "an unreadable payload", carga: "{não é json", titulo: "Pirela", url: "/", corpo: "", tag: undefined },
    { caso: "no payload", carga: undefined, titulo: "Pirela", url: "/", corpo: "", tag: undefined },
  ])("$caso", async ({ carga, titulo, url, corpo, tag }) => {
    vi.useFakeTimers();
    const t = carregarTrabalhador([]);
    await t.push(carga);
    expect(t.mostradas).toHaveLength(1);
    const m = t.mostradas[0]!;
    expect(m.titulo).toBe(titulo);
    expect(m.opcoes).toMatchObject({ body: corpo, icon: "/marca/pirela-app-icon-192.png", badge: "/marca/pirela-app-icon-192.png", data: { url } });
    expect(m.opcoes.tag).toBe(tag);
    expect(m.opcoes.renotify).toBe(tag === undefined ? undefined : true);
  });

  it("shows nothing for the conversation a focused, visible window is looking at", async () => {
    vi.useFakeTimers();
    const t = carregarTrabalhador([janela("https://pirela.com.br/mensagens?dm=9&x=1", { focused: true, visibilityState: "visible" })]);
    await t.push({ url: "/mensagens?dm=9", tag: "dm-9" });
    expect(t.mostradas).toHaveLength(0);
  });

  it("two windows, the first replying false and the second true: nothing more is shown", async () => {
    vi.useFakeTimers();
    const a = janela("https://pirela.com.br/canais", { resposta: false });
    const b = janela("https://pirela.com.br/mensagens", { resposta: true });
    const t = carregarTrabalhador([a, b]);
    await t.push({ titulo: "Bia", url: "/mensagens?dm=7", tag: "dm-7" });
    expect(t.mostradas).toHaveLength(0);
    expect(a.recebidas).toEqual([{ tipo: "push-dm", dm: "7", titulo: "Bia", url: "/mensagens?dm=7", tag: "dm-7" }]);
  });

  it("a sleeping tab that never replies gets the generic notification after 3 seconds", async () => {
    vi.useFakeTimers();
    const t = carregarTrabalhador([janela("https://pirela.com.br/canais", { resposta: null })]);
    const inicio = Date.now();
    await t.push({ titulo: "Bia", corpo: "Nova mensagem", tag: "dm-7" });
    expect(Date.now() - inicio).toBeGreaterThanOrEqual(3000);
    expect(t.mostradas.map((m) => m.opcoes.tag)).toEqual(["dm-7"]);
  });

  it("every window replying false shows the generic notification at once", async () => {
    vi.useFakeTimers();
    const t = carregarTrabalhador([janela("https://pirela.com.br/a", { resposta: false }), janela("https://pirela.com.br/b", { resposta: false })]);
    const inicio = Date.now();
    await t.push({ tag: "dm-1" });
    expect(Date.now() - inicio).toBeLessThan(3000);
    expect(t.mostradas).toHaveLength(1);
  });
});

describe("service worker notification click", () => {
  it.each([
    { caso: "an open window gets focus and the route", janelas: () => [janela("https://pirela.com.br/canais")], dados: { url: "/mensagens?dm=3" }, postada: "/mensagens?dm=3", aberta: [] },
    { caso: "no window opens one on the route", janelas: () => [], dados: { url: "/turma" }, postada: null, aberta: ["/turma"] },
    { caso: "no route in the data opens the start page", janelas: () => [], dados: null, postada: null, aberta: ["/"] },
  ])("$caso", async ({ janelas, dados, postada, aberta }) => {
    vi.useFakeTimers();
    const js = janelas();
    const t = carregarTrabalhador(js);
    const fechar = vi.fn();
    await t.disparar("notificationclick", { notification: { close: fechar, data: dados } });
    expect(fechar).toHaveBeenCalled();
    expect(t.abertas).toEqual(aberta);
    if (postada) {
      expect(js[0]!.focus).toHaveBeenCalled();
      expect(js[0]!.recebidas).toEqual([{ tipo: "abrir", url: postada }]);
    }
  });
});
