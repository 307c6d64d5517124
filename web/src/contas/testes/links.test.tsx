import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PaginaConfirmar, PaginaRedefinirSenha } from "../componentes/PaginasDoLink";
import { BASE, json, montar, servidor, type Resposta } from "./apoio";

vi.mock("@/nucleo", () => ({
  mensagemDoCampo: async (_campo: string, valor: string) => (valor.length < 12 ? "Use pelo menos 12 caracteres." : undefined),
}));

function abrir(endereco: string) {
  window.history.replaceState(null, "", endereco);
}

beforeEach(() => abrir("/"));
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const sem = (p: { url: string }): Resposta => (p.url.endsWith("/auth/refresh") ? json({ code: "UNAUTHORIZED" }, 401) : null);

describe("the token in the fragment", () => {
  it.each([
    ["/confirmar#token=abc", "/confirmar", ""],
    ["/confirmar#x=1&token=a%2Bb", "/confirmar", ""],
    ["/confirmar#token=", "/confirmar", "#token="],
    ["/confirmar", "/confirmar", ""],
  ])("%s leaves %s%s in the address bar", async (endereco, caminho, fragmento) => {
    abrir(endereco);
    servidor((p) => sem(p) ?? json(null, 404));
    montar(<PaginaConfirmar />);
    await waitFor(() => expect(window.location.pathname + window.location.hash).toBe(caminho + fragmento));
    const comToken = !endereco.endsWith("token=") && endereco.includes("token=");
    if (comToken) expect(await screen.findByRole("button", { name: "Confirmar meu e-mail" })).toBeTruthy();
    else expect(await screen.findByText("Este endereço não tem o link completo.", { exact: false })).toBeTruthy();
  });
});

describe("/confirmar", () => {
  it("sends nothing on load, posts the token when pressed and says it is done", async () => {
    abrir("/confirmar#token=a%2Bb");
    const pedidos = servidor((p) => sem(p) ?? (p.url === BASE + "/auth/verify-email" ? { status: 204 } : json(null, 404)));
    montar(<PaginaConfirmar />);
    const botao = await screen.findByRole("button", { name: "Confirmar meu e-mail" });
    await new Promise((r) => setTimeout(r, 50));
    expect(pedidos.filter((p) => p.url.startsWith(BASE))).toEqual([]);
    fireEvent.click(botao);
    expect(await screen.findByText("E-mail confirmado")).toBeTruthy();
    expect(screen.getByText("Tudo certo. Agora é só entrar.")).toBeTruthy();
    expect(pedidos.find((p) => p.url === BASE + "/auth/verify-email")).toMatchObject({ metodo: "POST", corpo: { token: "a+b" } });
    expect(pedidos.find((p) => p.url === BASE + "/auth/verify-email")!.cabecalhos.has("authorization")).toBe(false);
  });

  it.each([
    [null, "Sem conexão com o servidor. Tente de novo."],
    [json({ code: "X", message: "Esse link já foi usado." }, 400), "Esse link já foi usado."],
    [json({ code: "X" }, 410), "Não consegui confirmar agora. Tente de novo em instantes."],
  ])("failure %j reads %s", async (resposta, texto) => {
    abrir("/confirmar#token=t");
    servidor((p) => sem(p) ?? resposta);
    montar(<PaginaConfirmar />);
    fireEvent.click(await screen.findByRole("button", { name: "Confirmar meu e-mail" }));
    expect((await screen.findByRole("alert")).textContent).toBe(texto);
  });
});

describe("/redefinir-senha", () => {
  it("checks the two passwords, then posts token and password", async () => {
    abrir("/redefinir-senha#token=tk");
    const pedidos = servidor((p) => sem(p) ?? (p.url === BASE + "/auth/password-reset/confirm" ? { status: 204 } : json(null, 404)));
    montar(<PaginaRedefinirSenha />);
    fireEvent.change(await screen.findByLabelText("Senha nova"), { target: { value: "uma frase bem longa" } });
    fireEvent.change(screen.getByLabelText("Repita a senha nova"), { target: { value: "outra frase" } });
    fireEvent.click(screen.getByRole("button", { name: "Trocar a senha" }));
    expect(await screen.findByText("As duas senhas não são iguais.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Repita a senha nova"), { target: { value: "uma frase bem longa" } });
    fireEvent.click(screen.getByRole("button", { name: "Trocar a senha" }));
    expect(await screen.findByText("Senha trocada")).toBeTruthy();
    expect(pedidos.filter((p) => p.url.startsWith(BASE))).toEqual([
      expect.objectContaining({ metodo: "POST", corpo: { token: "tk", senha: "uma frase bem longa" } }),
    ]);
  });

  it.each([
    [json({ code: "BAD" }, 400), 'Link inválido ou vencido. Peça um novo em "Esqueci minha senha".'],
    [json({ message: "A senha é fraca demais." }, 400), "A senha é fraca demais."],
    [json({ code: "RATE_LIMITED" }, 429), "Tentativas demais. Espere um pouco e tente de novo."],
    [json({}, 500), "Não consegui trocar a senha agora. Tente de novo em instantes."],
  ])("failure %j reads %s", async (resposta, texto) => {
    abrir("/redefinir-senha#token=tk");
    servidor((p) => sem(p) ?? resposta);
    montar(<PaginaRedefinirSenha />);
    for (const rotulo of ["Senha nova", "Repita a senha nova"]) {
      fireEvent.change(await screen.findByLabelText(rotulo), { target: { value: "uma frase bem longa" } });
    }
    fireEvent.click(screen.getByRole("button", { name: "Trocar a senha" }));
    expect((await screen.findByRole("alert")).textContent).toBe(texto);
  });
});
