import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { INTERVALO_DO_LEITOR_MS, PaginaParear, TENTATIVAS_DO_LEITOR } from "../componentes/PaginaParear";
import { BASE, json, montar, servidor, sessao } from "./apoio";

const CODIGO = "c".repeat(40);

function camera(leituras: (tentativa: number) => { rawValue: string }[], abrir: () => Promise<void> = async () => {}) {
  const trilhas = [{ stop: vi.fn() }, { stop: vi.fn() }];
  const tentativas = { n: 0 };
  vi.stubGlobal("BarcodeDetector", class {
    async detect() {
      return leituras(++tentativas.n);
    }
  });
  const getUserMedia = vi.fn(async () => {
    await abrir();
    return Object.assign(new MediaStream(), { getTracks: () => trilhas }) as unknown as MediaStream;
  });
  Object.defineProperty(navigator, "mediaDevices", { configurable: true, value: { getUserMedia } });
  HTMLMediaElement.prototype.play = async () => {};
  return { trilhas, tentativas, getUserMedia };
}

const passar = (ms: number) => act(async () => { await vi.advanceTimersByTimeAsync(ms); });

beforeEach(() => {
  vi.useFakeTimers();
  window.history.replaceState(null, "", "/parear");
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("camera reader", () => {
  it("gives up after 600 misses 200 ms apart and stops every track", async () => {
    servidor((p) => (p.url.endsWith("/auth/refresh") ? json(sessao()) : json(null, 404)));
    const c = camera(() => [{ rawValue: "https://outro.site/x" }]);
    montar(<PaginaParear />);
    await passar(10);
    fireEvent.click(screen.getByRole("button", { name: "Ler o QR code" }));
    await passar(10);
    expect(c.getUserMedia).toHaveBeenCalledWith({ video: { facingMode: "environment" } });
    await passar(INTERVALO_DO_LEITOR_MS * (TENTATIVAS_DO_LEITOR - 2));
    expect(screen.queryByText("Não achei o código.", { exact: false })).toBeNull();
    await passar(INTERVALO_DO_LEITOR_MS * 3);
    expect(screen.getByText("Não achei o código. Aproxime a câmera do QR e tente de novo.")).toBeTruthy();
    expect(c.tentativas.n).toBe(TENTATIVAS_DO_LEITOR);
    for (const t of c.trilhas) expect(t.stop).toHaveBeenCalledTimes(1);
  });

  it("takes the first value that holds a code, stops the camera and reads the request", async () => {
    const pedidos = servidor((p) => {
      if (p.url.endsWith("/auth/refresh")) return json(sessao());
      if (p.url === `${BASE}/me/pairing/${CODIGO}`) return json({ dispositivo: "App do Pirela no computador", plataforma: "windows" });
      return json(null, 404);
    });
    const c = camera((n) => (n < 3 ? [] : [{ rawValue: "lixo" }, { rawValue: `https://pirela.com.br/parear#${CODIGO}` }]));
    montar(<PaginaParear />);
    await passar(10);
    fireEvent.click(screen.getByRole("button", { name: "Ler o QR code" }));
    await passar(INTERVALO_DO_LEITOR_MS * 3);
    await passar(50);
    expect(screen.getByText("Entrar na sua conta neste aparelho?")).toBeTruthy();
    expect(c.tentativas.n).toBe(3);
    for (const t of c.trilhas) expect(t.stop).toHaveBeenCalledTimes(1);
    expect(pedidos.find((p) => p.url === `${BASE}/me/pairing/${CODIGO}`)?.cabecalhos.get("authorization")).toBe("Bearer tok");
  });

  it.each([
    ["with a message", Object.assign(new Error("Permissão negada."), { name: "NotAllowedError" }), "Permissão negada."],
    ["without one", new Error(""), "A câmera não abriu."],
  ])("a camera that does not open shows its message %s", async (_caso, erro, texto) => {
    servidor((p) => (p.url.endsWith("/auth/refresh") ? json(sessao()) : json(null, 404)));
    camera(() => [], async () => { throw erro; });
    montar(<PaginaParear />);
    await passar(10);
    fireEvent.click(screen.getByRole("button", { name: "Ler o QR code" }));
    await passar(10);
    expect(screen.getByRole("alert").textContent).toBe(texto);
  });

  it("without a detector, the phone's own camera is suggested", async () => {
    servidor((p) => (p.url.endsWith("/auth/refresh") ? json(sessao()) : json(null, 404)));
    montar(<PaginaParear />);
    await passar(10);
    expect(screen.getByText("Use a câmera do celular para ler o QR: ela abre esta página com o código.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Ler o QR code" })).toBeNull();
  });
});

describe("refusing", () => {
  it("Não fui eu sends nothing", async () => {
    window.history.replaceState(null, "", `/parear#${CODIGO}`);
    const pedidos = servidor((p) => {
      if (p.url.endsWith("/auth/refresh")) return json(sessao());
      if (p.url === `${BASE}/me/pairing/${CODIGO}`) return json({ dispositivo: "Firefox no Linux", plataforma: "web" });
      return json(null, 404);
    });
    montar(<PaginaParear />);
    await passar(10);
    await passar(50);
    fireEvent.click(screen.getByRole("button", { name: "Não fui eu" }));
    expect(screen.getByText("Nada foi liberado. Se você não reconhece esse pedido, ignore o QR.")).toBeTruthy();
    await passar(100);
    expect(pedidos.filter((p) => p.metodo === "POST" && p.url.startsWith(BASE))).toEqual([]);
  });
});
