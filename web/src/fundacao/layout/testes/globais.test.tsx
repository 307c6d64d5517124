import { QueryClientProvider } from "@tanstack/react-query";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { criarClienteDeDados } from "../../api/dados";
import { ProvedorDeSessao } from "../../sessao/ProvedorDeSessao";
import { AtividadeDeJogo } from "../AtividadeDeJogo";
import { AtualizacaoDoDesktop } from "../AtualizacaoDoDesktop";
import { BoasVindas } from "../BoasVindas";
import { estadoDasBoasVindas } from "../boasVindas";
import { estadoDasChamadas } from "../chamadas";

const rota = vi.hoisted(() => ({ caminho: "/mensagens", consulta: "" }));
vi.mock("next/navigation", () => ({
  usePathname: () => rota.caminho,
  useSearchParams: () => new URLSearchParams(rota.consulta),
  useRouter: () => ({ push: vi.fn(), replace: vi.fn() }),
}));

type G = Record<string, unknown>;
const g = globalThis as unknown as G;
const sessao = { acesso: "tok", conta: "42", acesso_expira_em: new Date(Date.now() + 3_600_000).toISOString(), expira_em: "" };

function desktop(responder: (comando: string, args: unknown) => Promise<unknown>) {
  const chamadas: [string, unknown][] = [];
  g.__PIRELA_DESKTOP__ = true;
  g.__PIRELA_IPC__ = {
    invocar: (c: string, a: unknown) => {
      chamadas.push([c, a]);
      return c === "sessao_renovar" ? Promise.resolve(sessao) : responder(c, a);
    },
  };
  return chamadas;
}

type Pedido = { url: string; init?: RequestInit };
function api(responder: (p: Pedido) => unknown): Pedido[] {
  const pedidos: Pedido[] = [];
  vi.stubGlobal("fetch", vi.fn(async (url: string, init?: RequestInit) => {
    const p = { url, init };
    pedidos.push(p);
    return new Response(JSON.stringify(responder(p)), { status: 200 });
  }));
  return pedidos;
}

function montar(filho: React.ReactNode) {
  const cliente = criarClienteDeDados();
  return render(
    <QueryClientProvider client={cliente}>
      <ProvedorDeSessao>{filho}</ProvedorDeSessao>
    </QueryClientProvider>,
  );
}

// Several rounds, so each render's effects can start the next step.
async function esperar(ms = 0) {
  for (let i = 0; i < 5; i++) {
    await act(async () => { await vi.advanceTimersByTimeAsync(ms / 5); });
  }
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  delete g.__PIRELA_DESKTOP__;
  delete g.__PIRELA_IPC__;
  estadoDasBoasVindas.setState({ tema: null });
  estadoDasChamadas.setState({ salaDeVoz: false, faseDaLigacao: "nada" });
  rota.caminho = "/mensagens";
  rota.consulta = "";
});

describe("AtualizacaoDoDesktop", () => {
  it("shows a found version, hides it on Depois until another version comes", async () => {
    let versao = "1.2.0";
    const ch = desktop(async (c) => (c === "atualizacao_verificar" ? { versao, notas: "segredo das notas" } : null));
    montar(<AtualizacaoDoDesktop />);
    await esperar();
    expect(screen.getByRole("region", { name: "Atualização do Pirela" }).textContent).toContain("Nova versão do Pirela (1.2.0)");
    expect(document.body.textContent).not.toContain("segredo das notas");
    fireEvent.click(screen.getByText("Depois"));
    expect(screen.queryByRole("region")).toBeNull();
    versao = "1.3.0";
    await esperar(21_600_000);
    await esperar(1000);
    expect(ch.filter(([c]) => c === "atualizacao_verificar")).toHaveLength(2);
    expect(screen.getByRole("region").textContent).toContain("(1.3.0)");
  });

  it("installs with a busy button and words a failed install", async () => {
    let falhar: (e: unknown) => void = () => {};
    const chamadas = desktop(async (c) => {
      if (c === "atualizacao_verificar") return { versao: "2.0.0" };
      return new Promise((_, rej) => { falhar = rej; });
    });
    montar(<AtualizacaoDoDesktop />);
    await esperar();
    fireEvent.click(screen.getByText("Atualizar agora"));
    await esperar();
    expect(chamadas.map(([c]) => c)).toContain("atualizacao_instalar");
    const botao = screen.getByText("Em andamento…");
    expect((botao as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByRole("status").textContent).toBe("Baixando e instalando… o Pirela fecha e abre de novo sozinho.");
    await act(async () => { falhar({ codigo: "FALHOU" }); });
    expect(screen.getByRole("status").textContent).toBe("A atualização não terminou. Tente de novo em instantes.");
  });

  it("during a call the install button is disabled and says why", async () => {
    desktop(async (c) => (c === "atualizacao_verificar" ? { versao: "2.0.0" } : null));
    estadoDasChamadas.setState({ faseDaLigacao: "em_curso" });
    montar(<AtualizacaoDoDesktop />);
    await esperar();
    const botao = screen.getByText("Atualizar agora") as HTMLButtonElement;
    expect(botao.disabled).toBe(true);
    expect(botao.title).toBe("A instalação fecha o Pirela, e a chamada cairia.");
    expect(document.getElementById(botao.getAttribute("aria-describedby")!)?.textContent)
      .toBe("Indisponível: A instalação fecha o Pirela, e a chamada cairia.");
  });

  it("in a browser it never asks", async () => {
    const pedidos = api(() => ({}));
    montar(<AtualizacaoDoDesktop />);
    await esperar(100);
    expect(screen.queryByRole("region")).toBeNull();
    expect(pedidos.every((p) => !p.url.includes("atualiz"))).toBe(true);
  });
});

describe("AtividadeDeJogo", () => {
  it("polls the running game every 30 s and reports the first matching game", async () => {
    let rodando: string | null = "jogo.exe";
    const chamadas = desktop(async (c) => (c === "jogo_aberto" ? rodando : null));
    const pedidos = api((p) => {
      if (p.url.endsWith("/users/@me/chat-privacy")) return { compartilhar_atividade: true };
      if (p.url.endsWith("/games")) return [
        { id: "g1", executaveis: ["JOGO.EXE"] },
        { id: "g2", executaveis: ["jogo.exe", "outro.exe"] },
      ];
      return null;
    });
    montar(<AtividadeDeJogo />);
    await esperar(10);
    const atividades = () => pedidos.filter((p) => p.url.endsWith("/users/@me/activity"));
    expect(chamadas.find(([c]) => c === "jogo_aberto")?.[1]).toEqual({ executaveis: ["JOGO.EXE", "jogo.exe", "outro.exe"] });
    expect(atividades().map((p) => [p.init?.method, p.init?.body])).toEqual([["PUT", '{"jogo":"g1"}']]);
    rodando = null;
    await esperar(30_000);
    expect(atividades().map((p) => p.init?.body)).toEqual(['{"jogo":"g1"}', '{"jogo":null}']);
  });

  it("does nothing unless sharing is exactly true", async () => {
    const chamadas = desktop(async () => null);
    const pedidos = api((p) => (p.url.endsWith("/chat-privacy") ? { compartilhar_atividade: "sim" } : []));
    montar(<AtividadeDeJogo />);
    await esperar(60_000);
    expect(chamadas.some(([c]) => c === "jogo_aberto")).toBe(false);
    expect(pedidos.some((p) => p.url.endsWith("/games"))).toBe(false);
  });
});

describe("BoasVindas", () => {
  function comEu() {
    desktop(async () => null);
    api((p) => (p.url.endsWith("/users/@me") ? { conta: "42", username: "rã" } : null));
  }

  it("shows the asked theme with the user name and closes on Escape", async () => {
    comEu();
    montar(<BoasVindas />);
    await esperar(10);
    expect(screen.queryByRole("button")).toBeNull();
    act(() => estadoDasBoasVindas.setState({ tema: "sete-brejos" }));
    const camada = screen.getByRole("button", { name: "Boas-vindas. Toque para pular." });
    expect(document.activeElement).toBe(camada);
    expect(camada.textContent).toContain("DOS SETE BREJOS");
    expect(camada.textContent).toContain("Içar velas, capitão @rã!");
    expect(camada.querySelector("img")?.getAttribute("src")).toBe("/mundos/sete-brejos.svg");
    fireEvent.keyDown(camada, { key: "Escape" });
    expect(screen.queryByRole("button")).toBeNull();
  });

  it("waits on the account section of settings and shows on the voice section", async () => {
    comEu();
    rota.caminho = "/configuracoes";
    rota.consulta = "secao=conta";
    const { rerender } = montar(<BoasVindas />);
    await esperar(10);
    act(() => estadoDasBoasVindas.setState({ tema: "classico" }));
    expect(screen.queryByRole("button")).toBeNull();
    rota.consulta = "secao=voz";
    rerender(
      <QueryClientProvider client={criarClienteDeDados()}>
        <ProvedorDeSessao><BoasVindas /></ProvedorDeSessao>
      </QueryClientProvider>,
    );
    await esperar(10);
    expect(screen.getByRole("button").textContent).toContain("Bem-vindo de volta, @rã.");
  });
});
