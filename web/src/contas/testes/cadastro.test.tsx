import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { criarConta } from "../api";
import { PaginaCadastro } from "../componentes/PaginaCadastro";
import { BASE, json, montar, servidor, type Pedido, type Resposta } from "./apoio";

const consulta = vi.hoisted(() => ({ atual: new URLSearchParams() }));
vi.mock("next/navigation", () => ({
  useRouter: () => ({ replace: vi.fn(), push: vi.fn() }),
  useSearchParams: () => consulta.atual,
}));
const prova = vi.hoisted(() => ({ n: 0 }));
vi.mock("@/nucleo", () => ({
  // Stand-in validator: usernames of 3 to 20 of [a-z0-9._], passwords of 12 or more.
  mensagemDoCampo: async (campo: string, valor: string) => {
    if (campo === "username" && !/^[a-z0-9._]{3,20}$/.test(valor)) return "Use de 3 a 20 letras, números, ponto ou sublinhado.";
    if (campo === "senha" && valor.length < 12) return "Use pelo menos 12 caracteres.";
    if (campo === "email" && !valor.includes("@")) return "Informe um e-mail válido.";
    return undefined;
  },
  obter_prova: async () => ({ desafio: `d${++prova.n}`, nonce: prova.n }),
}));

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  consulta.atual = new URLSearchParams();
  prova.n = 0;
});

const fora = (p: Pedido): Resposta | undefined => (p.url.endsWith("/auth/refresh") ? json({ code: "UNAUTHORIZED" }, 401) : undefined);
const nomeDeUsuario = () => screen.getByLabelText("Nome de usuário") as HTMLInputElement;

describe("username", () => {
  it("takes the first 20 characters of usuario and lower-cases what is typed", () => {
    consulta.atual = new URLSearchParams({ usuario: "abcdefghijklmnopqrstuvwxyz0123" });
    servidor((p) => fora(p) ?? json(null, 404));
    montar(<PaginaCadastro />);
    expect(nomeDeUsuario().value).toBe("abcdefghijklmnopqrst");
    fireEvent.change(nomeDeUsuario(), { target: { value: "Ana.Silva" } });
    expect(nomeDeUsuario().value).toBe("ana.silva");
  });

  it.each([
    { caso: "fewer than 3 characters: no check", valor: " ab ", resposta: json({ disponivel: true }), pede: false, mostra: null },
    { caso: "free", valor: "ana", resposta: json({ disponivel: true, motivo: null, sugestoes: [] }), pede: true, mostra: "Esse @ está livre." },
    { caso: "taken, no reason", valor: "ana", resposta: json({ disponivel: false, motivo: null, sugestoes: [] }), pede: true, mostra: "Esse @ não está disponível." },
    { caso: "taken, the server's reason", valor: "ana", resposta: json({ disponivel: false, motivo: "Reservado.", sugestoes: [] }), pede: true, mostra: "Reservado." },
    { caso: "no answer", valor: "ana", resposta: null, pede: true, mostra: "Não deu para conferir agora." },
    { caso: "500", valor: "ana", resposta: json({}, 500), pede: true, mostra: "Não deu para conferir agora." },
    { caso: "checked but the field has an error: not shown", valor: "a-na", resposta: json({ disponivel: true }), pede: true, mostra: null },
  ])("$caso", async ({ valor, resposta, pede, mostra }) => {
    const pedidos = servidor((p) => fora(p) ?? (p.url.startsWith(BASE + "/auth/username") ? resposta : json(null, 404)));
    montar(<PaginaCadastro />);
    fireEvent.change(nomeDeUsuario(), { target: { value: valor } });
    fireEvent.blur(nomeDeUsuario());
    const conferidos = () => pedidos.filter((p) => p.url.startsWith(BASE + "/auth/username"));
    if (pede) await waitFor(() => expect(conferidos()).toHaveLength(1));
    if (mostra) expect(await screen.findByText(mostra)).toBeTruthy();
    await new Promise((r) => setTimeout(r, 30));
    if (!pede) expect(conferidos()).toHaveLength(0);
    if (!mostra) expect(screen.queryByText("Esse @ está livre.")).toBeNull();
  });

  it("a suggestion goes into the field and is checked again", async () => {
    const pedidos = servidor((p) => {
      if (fora(p)) return fora(p)!;
      if (p.url === BASE + "/auth/username?nome=ana") return json({ disponivel: false, motivo: null, sugestoes: ["ana_1", "ana.2"] });
      if (p.url === BASE + "/auth/username?nome=ana.2") return json({ disponivel: true, motivo: null, sugestoes: [] });
      return json(null, 404);
    });
    montar(<PaginaCadastro />);
    fireEvent.change(nomeDeUsuario(), { target: { value: "ana" } });
    fireEvent.blur(nomeDeUsuario());
    expect(await screen.findByText("Que tal:", { exact: false })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "@ana.2" }));
    expect(await screen.findByText("Esse @ está livre.")).toBeTruthy();
    expect(nomeDeUsuario().value).toBe("ana.2");
    expect(pedidos.filter((p) => p.url.startsWith(BASE + "/auth/username")).map((p) => p.url.split("=")[1])).toEqual(["ana", "ana.2"]);
  });
});

describe("creating the account", () => {
  const conta = { email: "ana@exemplo.com", username: "ana", display_name: "Ana", senha: "uma frase longa" };
  const registros = (pedidos: Pedido[]) => pedidos.filter((p) => p.url === BASE + "/auth/register");

  it.each([
    { caso: "one PROOF_REQUIRED, then accepted", respostas: [json({ code: "PROOF_REQUIRED" }, 400), { status: 202 }], posts: 2, erro: null },
    {
      caso: "PROOF_REQUIRED twice: no third post", respostas: [json({ code: "PROOF_REQUIRED" }, 400), json({ code: "PROOF_REQUIRED", message: "Faltou a prova." }, 400)],
      posts: 2, erro: "Faltou a prova.",
    },
    { caso: "429", respostas: [json({ code: "RATE_LIMITED" }, 429)], posts: 1, erro: "Muitos cadastros a partir desta rede. Espere um pouco e tente de novo." },
    { caso: "no answer", respostas: [null], posts: 1, erro: "Sem conexão com o servidor. Tente de novo em instantes." },
    { caso: "409 with a message", respostas: [json({ code: "CONFLICT", message: "Esse @ acabou de ser usado." }, 409)], posts: 1, erro: "Esse @ acabou de ser usado." },
    { caso: "500 without a message", respostas: [json({ code: "INTERNAL" }, 500)], posts: 1, erro: "Não consegui criar a conta agora. Tente de novo em instantes." },
  ])("$caso", async ({ respostas, posts, erro }) => {
    const fila = [...respostas];
    const pedidos = servidor(() => (fila.length > 0 ? fila.shift()! : json({ code: "DEMAIS" }, 500)));
    const feito = criarConta(conta, "r1");
    if (erro === null) await expect(feito).resolves.toBeUndefined();
    else await expect(feito).rejects.toThrow(erro);
    expect(registros(pedidos)).toHaveLength(posts);
    // A fresh proof for every post.
    expect(registros(pedidos).map((p) => (p.corpo as { prova: unknown }).prova)).toEqual(
      Array.from({ length: posts }, (_, i) => ({ desafio: `d${i + 1}`, nonce: i + 1 })),
    );
    expect(registros(pedidos)[0]!.corpo).toEqual({ ...conta, prova: { desafio: "d1", nonce: 1 }, reserva: "r1" });
  });

  it("the form checks every field, posts once and shows the card with the address", async () => {
    consulta.atual = new URLSearchParams({ usuario: "ana" });
    const pedidos = servidor((p) => fora(p) ?? (p.url === BASE + "/auth/register" ? { status: 202 } : json(null, 404)));
    montar(<PaginaCadastro />);
    fireEvent.click(screen.getByRole("button", { name: "Criar conta" }));
    expect(await screen.findByText("Informe um e-mail válido.")).toBeTruthy();
    expect(screen.getByText("Use pelo menos 12 caracteres.")).toBeTruthy();
    expect(registros(pedidos)).toHaveLength(0);
    fireEvent.change(screen.getByLabelText("E-mail"), { target: { value: "ana@exemplo.com" } });
    fireEvent.change(screen.getByLabelText("Nome de exibição"), { target: { value: "Ana" } });
    fireEvent.change(screen.getByLabelText("Senha"), { target: { value: "uma frase longa" } });
    fireEvent.click(screen.getByRole("button", { name: "Criar conta" }));
    expect(await screen.findByText("Confira seu e-mail")).toBeTruthy();
    expect(screen.getByText("ana@exemplo.com").tagName).toBe("STRONG");
    expect(registros(pedidos)).toHaveLength(1);
    expect(registros(pedidos)[0]!.corpo).not.toHaveProperty("reserva");
  });
});
