// Shared set-up of the page tests: the real query cache and session
// provider, a scripted fetch and, when asked, the desktop's IPC object.
import { QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import { vi } from "vitest";
import { criarClienteDeDados } from "@/fundacao/api";
import { ProvedorDeSessao } from "@/fundacao/sessao";

export const BASE = "https://api.teste/api/v1";

export type Pedido = { url: string; metodo: string; corpo: unknown; cabecalhos: Headers };
export type Resposta = { status: number; corpo?: unknown } | null;

export const json = (corpo: unknown, status = 200): Resposta => ({ status, corpo });

export function servidor(responder: (p: Pedido) => Resposta): Pedido[] {
  const pedidos: Pedido[] = [];
  vi.stubGlobal("fetch", vi.fn(async (entrada: string | URL, init?: RequestInit) => {
    const url = String(entrada);
    const texto = typeof init?.body === "string" ? init.body : undefined;
    const p = { url, metodo: init?.method ?? "GET", corpo: texto ? JSON.parse(texto) : undefined, cabecalhos: new Headers(init?.headers) };
    pedidos.push(p);
    const r = responder(p);
    if (!r) throw new TypeError("Failed to fetch");
    return new Response(r.corpo === undefined ? null : JSON.stringify(r.corpo), { status: r.status });
  }));
  return pedidos;
}

const g = globalThis as unknown as Record<string, unknown>;

export function desktop(invocar: (comando: string, args: unknown) => Promise<unknown>): [string, unknown][] {
  const chamadas: [string, unknown][] = [];
  g.__PIRELA_DESKTOP__ = true;
  g.__PIRELA_IPC__ = { invocar: (c: string, a: unknown) => { chamadas.push([c, a]); return invocar(c, a); } };
  return chamadas;
}

export function limparDesktop(): void {
  delete g.__PIRELA_DESKTOP__;
  delete g.__PIRELA_IPC__;
}

export const sessao = (acesso = "tok") => ({
  acesso, conta: "42", acesso_expira_em: new Date(Date.now() + 3_600_000).toISOString(), expira_em: "2027-01-01T00:00:00Z",
});

export function montar(ui: React.ReactNode) {
  const cliente = criarClienteDeDados();
  return render(
    <QueryClientProvider client={cliente}>
      <ProvedorDeSessao>{ui}</ProvedorDeSessao>
    </QueryClientProvider>,
  );
}

export function largura(px: number): void {
  (window as unknown as { happyDOM: { setViewport(v: { width: number; height: number }): void } }).happyDOM.setViewport({ width: px, height: 800 });
}
