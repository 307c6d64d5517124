import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { PainelDoQr } from "../componentes/PainelDoQr";
import { desktop, json, limparDesktop, montar, servidor } from "./apoio";

const CODIGO = "Ab-_" + "c".repeat(36);

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  limparDesktop();
});

const caixa = () => document.querySelector("[data-pareamento]") ?? document.querySelector(".contas-qr__caixa");

describe("QR tab in a browser", () => {
  it("shows the code on the web origin, counts down from 5:00 and polls the page's own origin", async () => {
    const pedidos = servidor((p) => {
      if (p.url.endsWith("/auth/refresh")) return json({ code: "UNAUTHORIZED" }, 401);
      if (p.url === "/api/v1/auth/pairing") return json({ codigo: CODIGO, vale_por_s: 300 });
      if (p.url.startsWith("/api/v1/auth/pairing/")) return json({}, 202);
      return json(null, 404);
    });
    // The countdown reads the clock: held still, so a slow machine still sees 5:00.
    const agora = Date.now();
    vi.spyOn(Date, "now").mockReturnValue(agora);
    montar(<PainelDoQr lembrar={false} />);
    expect(screen.getByText("Gerando…")).toBeTruthy();
    const img = await screen.findByAltText("QR code para entrar pelo celular");
    expect(img.getAttribute("src")).toMatch(/^data:image\/png;base64,/);
    expect(caixa()?.getAttribute("data-pareamento")).toBe(`https://api.teste/parear#${CODIGO}`);
    await screen.findByText((_, e) => e?.className === "contas-qr__contagem" && e.textContent === "Código novo em 5:00 · gerar outro");
    const criacao = pedidos.find((p) => p.url === "/api/v1/auth/pairing")!;
    expect(criacao.metodo).toBe("POST");
    expect(criacao.corpo).toEqual({ plataforma: "web", dispositivo: expect.any(String), lembrar: false });
    await waitFor(() => expect(pedidos.some((p) => p.url === `/api/v1/auth/pairing/${encodeURIComponent(CODIGO)}`)).toBe(true));
  });

  it("a code that cannot be made is tried twice, then the box says Falhou and gerar outro tries again", async () => {
    const pedidos = servidor((p) => (p.url === "/api/v1/auth/pairing" ? json({ code: "X" }, 500) : json({ code: "UNAUTHORIZED" }, 401)));
    montar(<PainelDoQr lembrar />);
    await screen.findByText("Falhou", undefined, { timeout: 5000 });
    expect(screen.queryByRole("img")).toBeNull();
    const criacoes = () => pedidos.filter((p) => p.url === "/api/v1/auth/pairing").length;
    expect(criacoes()).toBe(2);
    fireEvent.click(screen.getByRole("button", { name: "gerar outro" }));
    await waitFor(() => expect(criacoes()).toBe(3));
  });
});

describe("QR tab on the desktop", () => {
  it("asks pareamento_criar with the fixed device name, and a VENCIDO poll makes a new code", async () => {
    let feitos = 0;
    const chamadas = desktop(async (cmd) => {
      if (cmd === "sessao_renovar") throw { codigo: "SEM_SESSAO" };
      if (cmd === "pareamento_criar") return { codigo: `${++feitos}`.padEnd(32, "x"), vale_por_s: 120 };
      if (cmd === "pareamento_desfecho") {
        if (feitos === 1) throw { codigo: "VENCIDO" };
        throw { codigo: "SEM_REDE" };
      }
      return null;
    });
    montar(<PainelDoQr lembrar />);
    await waitFor(() => expect(caixa()?.getAttribute("data-pareamento")).toBe(`https://api.teste/parear#${"2".padEnd(32, "x")}`));
    expect(chamadas.filter(([c]) => c === "pareamento_desfecho")[0]).toEqual(["pareamento_desfecho", { codigo: "1".padEnd(32, "x") }]);
    expect(chamadas.filter(([c]) => c === "pareamento_criar")).toEqual([
      ["pareamento_criar", { dispositivo: "App do Pirela no computador", lembrar: true }],
      ["pareamento_criar", { dispositivo: "App do Pirela no computador", lembrar: true }],
    ]);
    // Any other failure counts as still pending: no third code.
    await waitFor(() => expect(chamadas.filter(([c]) => c === "pareamento_desfecho").length).toBeGreaterThanOrEqual(3), { timeout: 6000 });
    expect(chamadas.filter(([c]) => c === "pareamento_criar")).toHaveLength(2);
  });
});
