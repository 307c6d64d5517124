import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ProvedorDeToast } from "@/fundacao/layout";
import { DialogoDeDenunciaDaMensagem, evidenciaDaMensagem } from "../DenunciaDaMensagem";

vi.mock("@/fundacao/sessao", async (original) => ({ ...(await original<object>()), useSessao: () => ({ acesso: "tok", conta: "1", situacao: "dentro" }) }));
const midia = vi.hoisted(() => vi.fn(async () => 1));
vi.mock("../anexos", async (original) => ({ ...(await original<object>()), denunciar_midia: midia }));

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  midia.mockClear();
});

const anexo = { id: "9", chave: "k", iv: "i", tipo: "image/png", nome: "foto.png", tamanho: 3 };

describe("reporting a DM message", () => {
  it("writes the evidence with the conversation, the message and its attachments", () => {
    expect(evidenciaDaMensagem("7", "12.1", "oi", [])).toBe("[mensagem direta 7 · mensagem 12]\noi");
    expect(evidenciaDaMensagem("7", "12", "oi", [anexo, { nome: "a.pdf", tipo: "application/pdf" }])).toBe(
      "[mensagem direta 7 · mensagem 12]\noi\n[anexos: foto.png (image/png), a.pdf (application/pdf)]",
    );
  });

  it("needs a reason, posts the report, hands the media to its case and toasts by priority", async () => {
    const pedidos: { url: string; corpo: unknown }[] = [];
    vi.stubGlobal("fetch", vi.fn(async (url: string, init: RequestInit) => {
      pedidos.push({ url, corpo: JSON.parse(init.body as string) });
      return new Response(JSON.stringify({ caso: "55" }), { status: 200 });
    }));
    const aoFechar = vi.fn();
    render(
      <ProvedorDeToast>
        <DialogoDeDenunciaDaMensagem dm="7" mensagem={{ id: "12", autor: "2", texto: "oi", anexos: [anexo] }} aoFechar={aoFechar} />
      </ProvedorDeToast>,
    );
    expect(screen.getByText(/^A conversa é cifrada: o texto desta mensagem vai junto/)).toBeTruthy();
    const enviar = screen.getByRole("button", { name: "Enviar denúncia" }) as HTMLButtonElement;
    expect(enviar.disabled).toBe(true);
    expect(enviar.title).toBe("Escolha um motivo.");
    fireEvent.click(screen.getByLabelText(/Risco a criança ou adolescente/));
    fireEvent.click(enviar);
    await waitFor(() => expect(aoFechar).toHaveBeenCalled());
    expect(pedidos).toEqual([
      {
        url: "https://api.teste/api/v1/reports",
        corpo: { alvo_tipo: "conta", alvo_id: "2", categoria: "aliciamento", evidencia: "[mensagem direta 7 · mensagem 12]\noi\n[anexos: foto.png (image/png)]" },
      },
    ]);
    expect(midia).toHaveBeenCalledWith("tok", "55", [anexo]);
    expect(screen.getByText("Denúncia enviada com prioridade máxima. Uma pessoa da equipe de segurança vai revisar agora.")).toBeTruthy();
  });
});
