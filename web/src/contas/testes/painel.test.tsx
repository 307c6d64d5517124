// The user panel and, on the desktop, the notification block.
import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { usarSala } from "@/e2ee";
import { ProvedorDeToast } from "@/fundacao/layout";
import { PainelDoUsuario } from "../configuracoes/PainelDoUsuario";
import { SecaoNotificacoes } from "../configuracoes/SecaoNotificacoes";
import { fusoDoAparelho } from "../configuracoes/regrasDoApp";
import { desktop, json, limparDesktop, montar, servidor, sessao, type Pedido } from "./apoio";

vi.mock("next/navigation", () => ({
  useRouter: () => ({ replace: vi.fn(), push: vi.fn() }),
  usePathname: () => "/canais/1",
  useSearchParams: () => new URLSearchParams("perfil=conta&x=1"),
}));

const EU = { conta: "42", username: "bia", nome_de_exibicao: "Bia", faixa_etaria: "de16a17" };

beforeEach(() => {
  usarSala.setState({ calado: false, surdo: false });
  // The document starts dark.
  document.documentElement.setAttribute("data-theme", "dark");
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  limparDesktop();
});

function api(ajustes: Record<string, unknown>): Pedido[] {
  return servidor((p) => {
    if (p.url.endsWith("/auth/refresh")) return json(sessao());
    if (p.url.endsWith("/users/@me")) return json(EU);
    if (p.url.endsWith("/users/@me/notification-settings")) return json(p.metodo === "PATCH" ? { ...ajustes, ...(p.corpo as object) } : ajustes);
    return json([]);
  });
}

const abrirMenu = async () => {
  const botao = await screen.findByRole("button", { name: "Configurações" });
  fireEvent.pointerDown(botao, { button: 0, pointerType: "mouse" });
  return screen.findByRole("menu");
};

describe("user panel", () => {
  it("the profile link keeps the page without its perfil parameter; the band line", async () => {
    api({ nao_perturbe: false });
    desktop(async (cmd) => (cmd === "sessao_renovar" ? sessao() : null));
    montar(<PainelDoUsuario />);
    const link = await screen.findByRole("link", { name: "Bia: seu perfil" });
    expect(link.getAttribute("href")).toBe("/configuracoes?secao=perfil&de=%2Fcanais%2F1%3Fx%3D1");
    expect(link.getAttribute("title")).toBe("Seu perfil");
    expect(screen.getByText("Idade verificada · 16–17")).toBeTruthy();
  });

  it("mute and deafen change their labels; deafened, the microphone reads as closed", async () => {
    api({ nao_perturbe: false });
    desktop(async (cmd) => (cmd === "sessao_renovar" ? sessao() : null));
    montar(<PainelDoUsuario />);
    fireEvent.click(await screen.findByRole("button", { name: "Fechar microfone" }));
    expect(screen.getByRole("button", { name: "Abrir microfone" }).getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(screen.getByRole("button", { name: "Abrir microfone" }));
    fireEvent.click(screen.getByRole("button", { name: "Parar de ouvir" }));
    expect(screen.getByRole("button", { name: "Voltar a ouvir" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByRole("button", { name: "Abrir microfone" }).getAttribute("aria-pressed")).toBe("true");
  });

  it("do-not-disturb from the menu, and quiet hours saved with the device's zone, then turned off", async () => {
    const pedidos = api({ nao_perturbe: false, silencio_inicio: "", silencio_fim: "" });
    desktop(async (cmd) => (cmd === "sessao_renovar" ? sessao() : null));
    montar(<PainelDoUsuario />);
    let menu = await abrirMenu();
    expect([...menu.querySelectorAll("[role=menuitemradio]")].map((i) => [i.textContent, i.getAttribute("aria-checked")]))
      .toEqual([["Tema escuro", "true"], ["Tema claro", "false"], ["Tema do sistema", "false"]]);
    fireEvent.click(screen.getByRole("menuitemcheckbox", { name: "Não perturbe" }));
    await waitFor(() => expect(pedidos.filter((p) => p.metodo === "PATCH").map((p) => p.corpo)).toEqual([{ nao_perturbe: true }]));

    menu = await abrirMenu();
    expect(screen.getByRole("menuitemcheckbox", { name: "Não perturbe" }).getAttribute("aria-checked")).toBe("true");
    fireEvent.click(screen.getByRole("menuitem", { name: "Horário de silêncio…" }));
    const dialogo = await screen.findByRole("dialog", { name: "Horário de silêncio" });
    expect((screen.getByLabelText("Começa às") as HTMLInputElement).value).toBe("22:00");
    expect(screen.getByText(`No fuso deste aparelho (${fusoDoAparelho()}). A janela pode passar da meia-noite.`)).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Desligar" })).toBeNull();
    fireEvent.change(screen.getByLabelText("Termina às"), { target: { value: "06:30" } });
    fireEvent.click(screen.getByRole("button", { name: "Ligar" }));
    await waitFor(() => expect(dialogo.isConnected).toBe(false));
    expect(pedidos.filter((p) => p.metodo === "PATCH").at(-1)?.corpo)
      .toEqual({ silencio_inicio: "22:00", silencio_fim: "06:30", fuso: fusoDoAparelho() });

    await abrirMenu();
    fireEvent.click(screen.getByRole("menuitemradio", { name: "Tema claro" }));
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
    await abrirMenu();
    fireEvent.click(screen.getByRole("menuitem", { name: "Horário de silêncio…" }));
    await screen.findByRole("dialog", { name: "Horário de silêncio" });
    expect((screen.getByLabelText("Termina às") as HTMLInputElement).value).toBe("06:30");
    fireEvent.click(screen.getByRole("button", { name: "Desligar" }));
    await waitFor(() => expect(pedidos.filter((p) => p.metodo === "PATCH").at(-1)?.corpo).toEqual({ silencio_inicio: "", silencio_fim: "" }));
  });

  it("Sair leaves the voice room, then signs out", async () => {
    api({ nao_perturbe: false });
    const chamadas = desktop(async (cmd) => (cmd === "sessao_renovar" ? sessao() : null));
    const original = usarSala.getState().sair;
    const sairDaSala = vi.fn();
    usarSala.setState({ situacao: { tipo: "dentro", podeFalar: true }, sair: sairDaSala });
    montar(<PainelDoUsuario />);
    await abrirMenu();
    fireEvent.click(screen.getByRole("menuitem", { name: "Sair" }));
    await waitFor(() => expect(chamadas.some(([c]) => c === "sessao_sair")).toBe(true));
    expect(sairDaSala).toHaveBeenCalledTimes(1);
    usarSala.setState({ situacao: { tipo: "fora" }, sair: original });
  });

  it("a failed save stays open with its line under the end time", async () => {
    servidor((p) => {
      if (p.url.endsWith("/users/@me")) return json(EU);
      if (p.metodo === "PATCH") return json({ code: "INTERNAL" }, 500);
      return json({ nao_perturbe: false });
    });
    desktop(async (cmd) => (cmd === "sessao_renovar" ? sessao() : null));
    montar(<PainelDoUsuario />);
    await abrirMenu();
    fireEvent.click(screen.getByRole("menuitem", { name: "Horário de silêncio…" }));
    await screen.findByRole("dialog", { name: "Horário de silêncio" });
    fireEvent.change(screen.getByLabelText("Começa às"), { target: { value: "07:00" } });
    fireEvent.click(screen.getByRole("button", { name: "Ligar" }));
    expect(await screen.findByText("O começo e o fim não podem ser o mesmo horário.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Começa às"), { target: { value: "23:00" } });
    fireEvent.click(screen.getByRole("button", { name: "Ligar" }));
    expect(await screen.findByText("Não consegui salvar agora. Tente de novo em instantes.")).toBeTruthy();
    expect(screen.getByRole("dialog", { name: "Horário de silêncio" })).toBeTruthy();
  });
});

describe("notifications on the desktop", () => {
  it("always granted; the start-with-the-system switch reflects and sets the native setting", async () => {
    let ligado = false;
    const chamadas = desktop(async (cmd, args) => {
      if (cmd === "sessao_renovar") return sessao();
      if (cmd === "abrir_com_o_sistema") return ligado;
      if (cmd === "definir_abrir_com_o_sistema") {
        ligado = (args as { ligar: boolean }).ligar;
        return true;
      }
      return null;
    });
    api({});
    montar(<ProvedorDeToast><SecaoNotificacoes /></ProvedorDeToast>);
    expect(await screen.findByText("Ativas neste aparelho — chegam mesmo com o Pirela fechado.")).toBeTruthy();
    const chave = await screen.findByRole("switch", { name: "Abrir o Pirela com o computador" });
    expect(chave.getAttribute("aria-checked")).toBe("false");
    await act(async () => fireEvent.click(chave));
    await waitFor(() => expect(chave.getAttribute("aria-checked")).toBe("true"));
    expect(chamadas.filter(([c]) => c === "definir_abrir_com_o_sistema")).toEqual([["definir_abrir_com_o_sistema", { ligar: true }]]);
    expect(chamadas.filter(([c]) => c === "abrir_com_o_sistema").length).toBeGreaterThanOrEqual(2);
    expect(screen.queryByRole("button", { name: "Ativar notificações" })).toBeNull();
  });
});
