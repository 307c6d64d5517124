import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

const rota = vi.hoisted(() => ({ consulta: "" }));
vi.mock("next/navigation", () => ({ useSearchParams: () => new URLSearchParams(rota.consulta) }));
vi.mock("../sessao", () => ({ useAcessoEConta: () => ({ acesso: "tok", conta: "1" }) }));

import { usarLigacao } from "../chamada";
import { TelaDaLigacao } from "../TelaDaLigacao";

function mostrar() {
  const dados = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
  dados.setQueryData(["dms"], [{ dm: "5", com: [{ nome: "Ana" }] }]);
  return render(
    <QueryClientProvider client={dados}>
      <TelaDaLigacao />
    </QueryClientProvider>,
  );
}

describe("the call window", () => {
  afterEach(() => {
    cleanup();
    rota.consulta = "";
    usarLigacao.setState({ fase: { tipo: "nada" }, ligacao: null });
  });

  it("says in place that this window cannot call, when a call link opens without WebRTC", () => {
    rota.consulta = "dm=5&ligacao=1";
    mostrar();
    expect(screen.getByRole("status").textContent).toBe(
      "Chamadas e salas de voz não funcionam nesta janela: o navegador do sistema não tem WebRTC.",
    );
    fireEvent.click(screen.getByRole("button", { name: "Fechar" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows a ringing call with the caller's name and its two buttons, then the elapsed time", () => {
    const recusar = vi.fn();
    usarLigacao.setState({ fase: { tipo: "tocando", video: false }, ligacao: { dm: "5", id: "x" }, recusar });
    mostrar();
    expect(screen.getByRole("dialog", { name: "Ligação com Ana" })).toBeTruthy();
    expect(screen.getByRole("status").textContent).toBe("Ligação de voz — tocando");
    expect(screen.getAllByRole("button").map((b) => b.textContent?.trim())).toEqual(["Recusar", "Atender"]);
    fireEvent.click(screen.getByRole("button", { name: "Recusar" }));
    expect(recusar).toHaveBeenCalled();
    act(() => usarLigacao.setState({ fase: { tipo: "em_curso", video: false, desde: Date.now() - 75_000 } }));
    expect(screen.getByRole("status").textContent).toBe("Em ligação · 1:15 · cifrada");
    expect(screen.getAllByRole("button").map((b) => b.textContent?.trim())).toEqual(["Desligar o microfone", "Desligar"]);
  });
});
