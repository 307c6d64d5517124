import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ProvedorDeToast } from "@/fundacao/layout";
import { AnexoDaDm } from "../componentes/Anexos";

vi.mock("@/fundacao/sessao", async (original) => ({ ...(await original<object>()), useSessao: () => ({ acesso: "tok", conta: "1" }) }));

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe("a DM attachment that cannot be opened", () => {
  it("says why by its status, reports the failure without waiting, and tries again", async () => {
    const chamadas: string[] = [];
    let status = 404;
    vi.stubGlobal("fetch", vi.fn(async (url: string) => {
      chamadas.push(url);
      if (url.endsWith("/download-failures")) return new Response(null, { status: 204 });
      return new Response("", { status });
    }));
    const anexo = { id: "5", chave: "AAAA", iv: "AAAA", tipo: "image/png", nome: "foto.png", tamanho: 10 };
    render(
      <QueryClientProvider client={new QueryClient()}>
        <ProvedorDeToast>
          <AnexoDaDm anexo={anexo} />
        </ProvedorDeToast>
      </QueryClientProvider>,
    );
    await screen.findByText(/“foto.png” não está mais disponível para você: ele foi apagado ou você perdeu o acesso\./);
    await waitFor(() => expect(chamadas.filter((u) => u.endsWith("/users/@me/download-failures"))).toHaveLength(1));
    status = 503;
    fireEvent.click(screen.getByRole("button", { name: "Tentar de novo" }));
    await screen.findByText(/O servidor não entregou “foto.png” agora\. Tente de novo em alguns minutos\./);
  });
});
