// The access block on the desktop: passkeys are not offered there, and the
// page says where to create one instead.
import { screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { BlocoDeAcesso } from "../configuracoes/SecaoConta";
import { desktop, json, limparDesktop, montar, servidor, sessao } from "./apoio";

afterEach(() => {
  limparDesktop();
  vi.unstubAllGlobals();
});

describe("access block", () => {
  it("on the desktop the passkey form gives way to the browser's text", async () => {
    desktop(async (cmd) => (cmd === "sessao_renovar" ? sessao() : null));
    servidor((p) => (p.url.endsWith("/me/passkeys") ? json([{ id: "p1", nome: "Celular", usada_em: null }])
      : p.url.endsWith("/auth/mfa") ? json({ ativo: false, codigos_restantes: 0 }) : json([])));
    montar(<BlocoDeAcesso sozinho />);
    expect(await screen.findByText("Celular · ainda não usada")).toBeTruthy();
    expect(screen.getByText("Este navegador não cria passkeys. Use o navegador do celular ou do computador.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Adicionar passkey" })).toBeNull();
    expect(screen.getByRole("heading", { name: "Conta e sessões" })).toBeTruthy();
  });
});
