import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { ProvedorDeToast } from "@/fundacao/layout";
import { PaginaDasMensagens } from "../PaginaDasMensagens";
import { usarSala } from "../sala";

const estado = vi.hoisted(() => ({
  situacao: "verificando" as string,
  consulta: "",
  substituir: vi.fn(),
  carregarE2ee: vi.fn(),
  sincronizar: vi.fn(),
  ir: vi.fn(),
  dms: [{ dm: "42", com: [{ conta: "2", nome: "Bruna" }] }] as unknown[],
  api: { aceitarPedido: vi.fn(), recusarPedido: vi.fn(), marcarDmLida: vi.fn(), preferirDm: vi.fn() },
  daConta: [] as unknown[],
}));
vi.mock("next/navigation", () => ({
  useRouter: () => ({ push: estado.ir, replace: estado.substituir }),
  useSearchParams: () => new URLSearchParams(estado.consulta),
}));
vi.mock("@/fundacao/sessao/ProvedorDeSessao", () => ({
  useSessao: () => ({ situacao: estado.situacao, acesso: "acesso-1", conta: "1" }),
}));
vi.mock("../carregar", () => ({ carregarE2ee: estado.carregarE2ee }));
vi.mock("@/vitrine", () => ({ LinkDaVitrine: () => null }));
vi.mock("@/fundacao/sessao/useEu", () => ({ useEu: () => ({ data: { conta: "1", username: "eu", avatar: null } }) }));
vi.mock("@/nucleo", async (original) => ({ ...(await original<object>()), useNucleo: () => ({ marcar: () => null }) }));
vi.mock("../motor", () => ({
  publicar_pacotes: async () => {},
  mensagens_da_dm: async () => [],
  mensagens_da_conta: async () => estado.daConta,
  sincronizar_dm: estado.sincronizar,
  enviar_dm: async () => {},
  ler_conferido: async () => null,
}));
vi.mock("../rest", () => ({
  rest: { minhasDms: async () => estado.dms },
}));
vi.mock("@/fundacao/api", async (original) => ({ ...(await original<object>()), apiConversas: estado.api }));

afterEach(() => {
  cleanup();
  estado.substituir.mockClear();
  estado.carregarE2ee.mockReset();
  estado.sincronizar.mockReset();
  estado.ir.mockClear();
  for (const f of Object.values(estado.api)) f.mockReset();
});

function mostrar() {
  const dados = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <QueryClientProvider client={dados}>
      <ProvedorDeToast>
        <PaginaDasMensagens />
      </ProvedorDeToast>
    </QueryClientProvider>,
  );
}

describe("the messages home's session gate", () => {
  it.each([
    { situacao: "verificando", para: null, carregando: true },
    { situacao: "fora", para: "/entrar", carregando: true },
    { situacao: "dentro", para: null, carregando: false },
  ])("$situacao", async ({ situacao, para, carregando }) => {
    estado.situacao = situacao;
    estado.consulta = "";
    estado.carregarE2ee.mockResolvedValue({});
    mostrar();
    expect(estado.substituir.mock.calls).toEqual(para ? [[para]] : []);
    expect(screen.queryByText("Carregando sua sessão…") !== null).toBe(carregando);
    // The encryption library is warmed only for a signed-in user.
    await vi.waitFor(() => expect(estado.carregarE2ee.mock.calls.length).toBe(carregando ? 0 : 1));
  });
});

describe("the address's conversation", () => {
  it.each([
    { dm: "42", abre: true },
    { dm: "42%2F..%2Fread", abre: false },
    { dm: "abc", abre: false },
    { dm: "", abre: false },
  ])("dm=$dm", async ({ dm, abre }) => {
    estado.situacao = "dentro";
    estado.consulta = `dm=${dm}`;
    estado.carregarE2ee.mockResolvedValue({});
    estado.sincronizar.mockResolvedValue({ situacao: "dentro", mensagens: [], codigo: null });
    mostrar();
    await screen.findAllByText("Bruna");
    if (abre) {
      await vi.waitFor(() => expect(estado.sincronizar.mock.calls).toEqual([["acesso-1", "1", "42"]]));
      expect(await screen.findByRole("textbox", { name: /Conversar em @Bruna|Mensagem/ })).toBeTruthy();
    } else {
      expect(screen.getByText(/^Escolha uma conversa\./)).toBeTruthy();
      expect(estado.sincronizar).not.toHaveBeenCalled();
    }
  });
});

describe("a message request", () => {
  it.each([
    { botao: "Aceitar", chamada: "aceitarPedido", volta: [] },
    { botao: "Recusar", chamada: "recusarPedido", volta: [["/mensagens"]] },
  ] as const)("$botao", async ({ botao, chamada, volta }) => {
    estado.situacao = "dentro";
    estado.consulta = "dm=42";
    estado.dms = [{ dm: "42", com: [{ conta: "2", nome: "Bruna" }], pedido: true }];
    estado.carregarE2ee.mockResolvedValue({});
    estado.sincronizar.mockResolvedValue({ situacao: "dentro", mensagens: [{ dm: "42", id: "50", autor: "2", texto: "oi" }], codigo: null });
    for (const f of Object.values(estado.api)) f.mockResolvedValue({});
    mostrar();
    await screen.findByText(/quer conversar com você\./);
    await screen.findByText("oi");
    // No composer, and the sender never learns it was read.
    expect(screen.queryByRole("textbox", { name: /Conversar em|Mensagem/ })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: botao }));
    await vi.waitFor(() => expect(estado.api[chamada].mock.calls).toEqual([["acesso-1", "42"]]));
    await vi.waitFor(() => expect(estado.ir.mock.calls).toEqual(volta));
    expect(estado.api.marcarDmLida).not.toHaveBeenCalled();
  });
});

describe("the list column", () => {
  beforeEach(() => {
    estado.carregarE2ee.mockResolvedValue({});
  });
  it("a row's menu (right click or Shift+F10) pins and silences for the user alone", async () => {
    estado.situacao = "dentro";
    estado.consulta = "";
    estado.dms = [{ dm: "42", com: [{ conta: "2", nome: "Bruna" }], fixada: true }];
    estado.api.preferirDm.mockResolvedValue({});
    mostrar();
    const linha = await screen.findByRole("link", { name: /Bruna/ });
    fireEvent.contextMenu(linha);
    const menu = await screen.findByRole("dialog", { name: "Bruna" });
    expect(menu.textContent).toContain("Só para você: a outra pessoa não fica sabendo.");
    fireEvent.click(screen.getByRole("button", { name: "Desafixar conversa" }));
    await vi.waitFor(() => expect(estado.api.preferirDm).toHaveBeenCalledWith("acesso-1", "42", { fixada: false }));
    await vi.waitFor(() => expect(screen.queryByRole("dialog", { name: "Bruna" })).toBeNull());
    fireEvent.keyDown(linha, { key: "F10", shiftKey: true });
    fireEvent.click(await screen.findByRole("button", { name: "Silenciar notificações" }));
    await vi.waitFor(() => expect(estado.api.preferirDm).toHaveBeenCalledWith("acesso-1", "42", { silenciada: true }));
  });

  it("asks for notifications while the browser's answer is \"default\", until \"Agora não\"", async () => {
    estado.situacao = "dentro";
    estado.consulta = "";
    const pedir = vi.fn(async () => "denied");
    vi.stubGlobal("Notification", Object.assign(function () {}, { permission: "default", requestPermission: pedir }));
    try {
      const { unmount } = mostrar();
      await screen.findByText(/Ative as notificações/);
      fireEvent.click(screen.getByRole("button", { name: "Ativar notificações" }));
      await vi.waitFor(() => expect(pedir).toHaveBeenCalled());
      fireEvent.click(screen.getByRole("button", { name: "Agora não" }));
      expect(screen.queryByText(/Ative as notificações/)).toBeNull();
      expect(localStorage.getItem("tuq.notificacoes-agora-nao")).toBe("1");
      unmount();
      mostrar();
      await screen.findByRole("navigation", { name: "Conversas" });
      expect(screen.queryByText(/Ative as notificações/)).toBeNull();
    } finally {
      vi.unstubAllGlobals();
      localStorage.clear();
    }
  });

  it("the calls tab lists a missed call with its call-back button", async () => {
    estado.situacao = "dentro";
    estado.consulta = "aba=chamadas";
    estado.dms = [{ dm: "42", com: [{ conta: "2", nome: "Bruna" }] }];
    const oferta = `pirela:chamada:v1\n${JSON.stringify({ tipo: "oferta", id: "c1", sdp: "v=0", video: true })}`;
    estado.daConta = [{ dm: "42", id: String(BigInt(Date.now() - Date.UTC(2026, 0, 1)) << 22n), autor: "2", texto: oferta }];
    mostrar();
    const aba = await screen.findByRole("region", { name: "Chamadas" });
    await vi.waitFor(() => expect(aba.textContent).toMatch(/BrunaPerdida · vídeo · hoje \d\d:\d\d/));
    expect(aba.textContent).toContain("As salas de voz ficam nos servidores.");
    // In a voice room, the banner leads back to it and a call-back asks first.
    act(() => usarSala.setState({ situacao: { tipo: "dentro", podeFalar: true }, chamada: { canal: "9", servidor: "5", nomeDoCanal: "Geral", nomeDoServidor: "Brejo" } }));
    const banner = screen.getByRole("link", { name: "Em chamada · Brejo" });
    expect(banner.getAttribute("href")).toBe("/canais?servidor=5&canal=9");
    fireEvent.click(screen.getByRole("button", { name: "Ligar para Bruna" }));
    expect(screen.getByRole("alertdialog", { name: "Ligar encerra a chamada da sala" })).toBeTruthy();
    act(() => usarSala.setState({ situacao: { tipo: "fora" }, chamada: null }));
  });
});
