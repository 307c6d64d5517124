import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { estadoDasBoasVindas } from "@/fundacao/layout";
import { PaginaEntrar } from "../componentes/PaginaEntrar";
import { CHAVE_DO_CONVITE } from "../regras";
import { BASE, desktop, json, largura, limparDesktop, montar, servidor, sessao } from "./apoio";

const rota = vi.hoisted(() => ({ replace: vi.fn() }));
vi.mock("next/navigation", () => ({
  useRouter: () => ({ replace: rota.replace, push: vi.fn() }),
  useSearchParams: () => new URLSearchParams(),
}));

beforeEach(() => {
  rota.replace.mockReset();
  largura(1200);
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  limparDesktop();
  localStorage.clear();
  estadoDasBoasVindas.setState({ tema: null });
});

const abas = () => screen.getAllByRole("tab").map((t) => [t.textContent, t.getAttribute("aria-selected")]);
const SMS = "Use o app no celular para entrar na hora, ou receba um código por SMS.";

describe("tabs, line and remember caption", () => {
  const casos = [
    { caso: "browser, 1200 px", px: 1200, noDesktop: false,
      abas: [["QR code pelo app", "true"], ["Número de celular", "false"], ["E-mail", "false"]], linha: SMS, lembrar: true },
    { caso: "browser, 759 px", px: 759, noDesktop: false,
      abas: [["Número de celular", "true"], ["E-mail", "false"]], linha: SMS, lembrar: true },
    { caso: "desktop, 1200 px", px: 1200, noDesktop: true,
      abas: [["QR code pelo app", "true"], ["E-mail", "false"]], linha: "Use o app no celular para entrar na hora.", lembrar: false },
    { caso: "desktop, 740 px", px: 740, noDesktop: true,
      abas: [["E-mail", "true"]], linha: "Use o app no celular para entrar na hora.", lembrar: false },
  ];
  it.each(casos)("$caso", async (c) => {
    largura(c.px);
    if (c.noDesktop) desktop(async (cmd) => { throw { codigo: cmd === "sessao_renovar" ? "SEM_SESSAO" : "INDISPONIVEL" }; });
    else servidor(() => json({ code: "UNAUTHORIZED" }, 401));
    montar(<PaginaEntrar />);
    if (c.px < 760) fireEvent.click(await screen.findByRole("button", { name: "Já tenho conta" }));
    await waitFor(() => expect(abas()).toEqual(c.abas));
    expect(screen.getByText(c.linha)).toBeTruthy();
    expect(screen.queryByText("Computador compartilhado?", { exact: false }) !== null).toBe(c.lembrar);
    expect(screen.getByRole("tablist").getAttribute("aria-label")).toBe("Como entrar");
  });

  it("the default tab follows the viewport live until one is picked", async () => {
    servidor(() => json({ code: "UNAUTHORIZED" }, 401));
    montar(<PaginaEntrar />);
    await waitFor(() => expect(abas()[0]).toEqual(["QR code pelo app", "true"]));
    fireEvent.click(screen.getByRole("button", { name: "Entre sem salvar a sessão" }));
    expect(screen.getByText("Esta sessão some quando você fechar o navegador.", { exact: false })).toBeTruthy();
    act(() => largura(800));
    fireEvent.click(screen.getByRole("tab", { name: "E-mail" }));
    act(() => largura(1100));
    expect(screen.getByRole("tab", { name: "E-mail" }).getAttribute("aria-selected")).toBe("true");
  });
});

it("arrow keys, Home and End move between the tabs", async () => {
  servidor(() => json({ code: "UNAUTHORIZED" }, 401));
  montar(<PaginaEntrar />);
  const lista = await screen.findByRole("tablist");
  const selecionada = () => screen.getAllByRole("tab").find((t) => t.getAttribute("aria-selected") === "true")?.textContent;
  for (const [tecla, esperada] of [["ArrowRight", "Número de celular"], ["ArrowRight", "E-mail"], ["ArrowRight", "QR code pelo app"],
    ["ArrowLeft", "E-mail"], ["Home", "QR code pelo app"], ["End", "E-mail"]]) {
    fireEvent.keyDown(lista, { key: tecla });
    expect(selecionada()).toBe(esperada);
    expect(document.activeElement?.textContent).toBe(esperada);
  }
});

describe("e-mail sign-in", () => {
  it("checks the form first, asks for the code once the server does, and sends it as a number", async () => {
    let tentativa = 0;
    const pedidos = servidor((p) => {
      if (p.url.endsWith("/auth/refresh")) return json({ code: "UNAUTHORIZED" }, 401);
      if (p.url.endsWith("/auth/login")) return ++tentativa === 1 ? json({ code: "MFA_REQUIRED" }, 401) : json(sessao());
      return json(null, 404);
    });
    montar(<PaginaEntrar />);
    fireEvent.click(await screen.findByRole("tab", { name: "E-mail" }));
    fireEvent.click(screen.getByRole("button", { name: "Entrar" }));
    expect(await screen.findByText("Informe o e-mail.")).toBeTruthy();
    expect(screen.getByText("Informe a senha.")).toBeTruthy();
    expect(pedidos.filter((p) => p.url.endsWith("/auth/login"))).toHaveLength(0);

    fireEvent.change(screen.getByLabelText("E-mail", { selector: "input" }), { target: { value: "  ana@exemplo.com " } });
    fireEvent.change(screen.getByLabelText("Senha"), { target: { value: "segredo" } });
    expect(screen.queryByLabelText("Código do autenticador")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Entrar" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Informe o código do seu aplicativo autenticador.");
    const primeiro = pedidos.find((p) => p.url.endsWith("/auth/login"))!;
    expect(primeiro.corpo).toMatchObject({ email: "ana@exemplo.com", senha: "segredo", lembrar: true, plataforma: "web" });
    expect(primeiro.corpo).not.toHaveProperty("codigo_mfa");

    const campo = screen.getByLabelText("Código do autenticador") as HTMLInputElement;
    fireEvent.change(campo, { target: { value: "0a1-2 3456789" } });
    expect(campo.value).toBe("012345");
    fireEvent.click(screen.getByRole("button", { name: "Entrar" }));
    await waitFor(() => expect(rota.replace).toHaveBeenCalledWith("/"));
    expect(pedidos.filter((p) => p.url.endsWith("/auth/login"))[1]!.corpo).toMatchObject({ codigo_mfa: 12345 });
    expect(estadoDasBoasVindas.getState().tema).not.toBeNull();
  });

  it("on the desktop goes through sessao_entrar and never to the page's origin", async () => {
    const pedidos = servidor(() => json(null, 404));
    const chamadas = desktop(async (cmd) => {
      if (cmd === "sessao_renovar") throw { codigo: "SEM_SESSAO" };
      if (cmd === "sessao_entrar") throw { codigo: "UNAUTHORIZED" };
      return null;
    });
    montar(<PaginaEntrar />);
    fireEvent.click(await screen.findByRole("tab", { name: "E-mail" }));
    fireEvent.change(screen.getByLabelText("E-mail", { selector: "input" }), { target: { value: "ana@exemplo.com" } });
    fireEvent.change(screen.getByLabelText("Senha"), { target: { value: "errada" } });
    fireEvent.click(screen.getByRole("button", { name: "Entrar" }));
    expect((await screen.findByRole("alert")).textContent).toBe("E-mail ou senha não conferem.");
    expect(chamadas.find(([c]) => c === "sessao_entrar")).toEqual(["sessao_entrar", { email: "ana@exemplo.com", senha: "errada", codigoMfa: null }]);
    expect(pedidos.filter((p) => !p.url.startsWith(BASE))).toEqual([]);
  });
});

describe("arrival with a session", () => {
  it.each([
    ["a pending invite", JSON.stringify({ codigo: "k/9", em: Date.now() }), "/convite?codigo=k%2F9"],
    ["an invite of 8 days ago", JSON.stringify({ codigo: "k", em: Date.now() - 8 * 86_400_000 }), "/"],
    ["no invite", null, "/"],
  ])("with %s leaves for %s", async (_caso, guardado, destino) => {
    if (guardado) localStorage.setItem(CHAVE_DO_CONVITE, guardado);
    servidor((p) => (p.url.endsWith("/auth/refresh") ? json(sessao()) : json(null, 404)));
    montar(<PaginaEntrar />);
    await waitFor(() => expect(rota.replace).toHaveBeenCalledWith(destino));
    expect(rota.replace).toHaveBeenCalledTimes(1);
    expect(estadoDasBoasVindas.getState().tema).not.toBeNull();
  });
});

describe("mobile-number sign-in", () => {
  it.each([
    [json({ code: "RATE_LIMITED" }, 429), "Muitos pedidos de código. Tente de novo mais tarde."],
    [json({ message: "Número inválido." }, 400), "Número inválido."],
    [json({}, 500), "Não deu para enviar o código."],
    [null, "Não deu para enviar o código."],
  ])("a refused SMS request %j shows %s under the field", async (resposta, texto) => {
    largura(800);
    servidor((p) => (p.url === "/api/v1/auth/phone/code" ? resposta : json({ code: "UNAUTHORIZED" }, 401)));
    montar(<PaginaEntrar />);
    fireEvent.click(await screen.findByRole("tab", { name: "Número de celular" }));
    fireEvent.change(screen.getByLabelText("Celular com DDD"), { target: { value: "(11) 91234-5678" } });
    fireEvent.click(screen.getByRole("button", { name: "Receber código por SMS" }));
    expect(await screen.findByText(texto)).toBeTruthy();
    expect(screen.queryByLabelText("Código do SMS")).toBeNull();
  });

  it("two steps: the code, the authenticator code once asked, and Outro número starts over", async () => {
    let tentativa = 0;
    const pedidos = servidor((p) => {
      if (p.url === "/api/v1/auth/phone/code") return { status: 202 };
      if (p.url === "/api/v1/auth/phone") return ++tentativa === 1 ? json({ code: "UNAUTHORIZED" }, 401) : json({ code: "MFA_REQUIRED" }, 401);
      return json({ code: "UNAUTHORIZED" }, 401);
    });
    largura(800);
    montar(<PaginaEntrar />);
    fireEvent.click(await screen.findByRole("tab", { name: "Número de celular" }));
    fireEvent.click(screen.getByRole("button", { name: "Entre sem salvar a sessão" }));
    fireEvent.change(screen.getByLabelText("Celular com DDD"), { target: { value: "11912345678" } });
    fireEvent.click(screen.getByRole("button", { name: "Receber código por SMS" }));
    const sms = (await screen.findByLabelText("Código do SMS")) as HTMLInputElement;
    expect(screen.getByText("Se este número estiver vinculado a uma conta, o código chega por SMS em instantes.")).toBeTruthy();
    fireEvent.change(sms, { target: { value: "12-34 56 78 90 12" } });
    expect(sms.value).toBe("1234567890");
    fireEvent.click(screen.getByRole("button", { name: "Entrar" }));
    expect((await screen.findByRole("alert")).textContent).toBe("O código não confere, ou venceu. Peça outro.");
    fireEvent.click(screen.getByRole("button", { name: "Entrar" }));
    await screen.findByLabelText("Código do autenticador");
    const envios = pedidos.filter((p) => p.url === "/api/v1/auth/phone").map((p) => p.corpo);
    expect(envios[0]).toMatchObject({ numero: "11912345678", codigo: "1234567890", lembrar: false, plataforma: "web" });
    expect(envios[0]).not.toHaveProperty("codigo_mfa");
    fireEvent.click(screen.getByRole("button", { name: "Outro número" }));
    expect(screen.getByLabelText("Celular com DDD")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Receber código por SMS" }));
    expect(((await screen.findByLabelText("Código do SMS")) as HTMLInputElement).value).toBe("");
    expect(screen.queryByLabelText("Código do autenticador")).toBeNull();
  });
});
