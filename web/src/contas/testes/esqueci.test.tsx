import { cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DialogoEsqueciSenha } from "../componentes/DialogoEsqueciSenha";
import { BASE, json, montar, servidor, type Resposta } from "./apoio";

vi.mock("@/nucleo", () => ({
  mensagemDoCampo: async (_campo: string, valor: string) => (valor.includes("@") ? undefined : "Informe um e-mail válido."),
}));

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe("forgot-password dialog", () => {
  it.each<[string, Resposta, string]>([
    ["no answer", null, "Sem conexão com o servidor. Tente de novo."],
    ["429", json({ code: "RATE_LIMITED" }, 429), "Pedidos demais daqui. Espere um pouco e tente de novo."],
    ["500 with a message", json({ message: "não mostrar" }, 500), "Não consegui pedir agora. Tente de novo em instantes."],
  ])("%s reads as its sentence", async (_caso, resposta, texto) => {
    servidor((p) => (p.url === BASE + "/auth/password-reset" ? resposta : json({ code: "UNAUTHORIZED" }, 401)));
    montar(<DialogoEsqueciSenha aoFechar={() => {}} />);
    fireEvent.change(screen.getByLabelText("E-mail"), { target: { value: "ana@exemplo.com" } });
    fireEvent.click(screen.getByRole("button", { name: "Mandar o link" }));
    expect((await screen.findByRole("alert")).textContent).toBe(texto);
  });

  it("checks the address first and closes on Escape", async () => {
    const pedidos = servidor(() => json({ code: "UNAUTHORIZED" }, 401));
    const aoFechar = vi.fn();
    montar(<DialogoEsqueciSenha aoFechar={aoFechar} />);
    expect(screen.getByRole("dialog", { name: "Esqueci minha senha" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Mandar o link" }));
    expect(await screen.findByText("Informe um e-mail válido.")).toBeTruthy();
    expect(pedidos.filter((p) => p.url.startsWith(BASE))).toEqual([]);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(aoFechar).toHaveBeenCalledTimes(1);
  });
});
