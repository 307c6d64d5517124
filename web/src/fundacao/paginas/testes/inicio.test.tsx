import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import InicioDasMensagens from "../InicioDasMensagens";

const estado = vi.hoisted(() => ({ situacao: "verificando" as string, substituir: vi.fn(), carregarE2ee: vi.fn() }));
vi.mock("next/navigation", () => ({ useRouter: () => ({ push: vi.fn(), replace: estado.substituir }) }));
vi.mock("@/fundacao/sessao/ProvedorDeSessao", () => ({ useSessao: () => ({ situacao: estado.situacao }) }));
vi.mock("@/e2ee", () => ({ carregarE2ee: estado.carregarE2ee }));

afterEach(() => {
  cleanup();
  estado.substituir.mockClear();
  estado.carregarE2ee.mockReset();
});

describe("the messages home's session gate", () => {
  it.each([
    { situacao: "verificando", para: null, carregando: true },
    { situacao: "fora", para: "/entrar", carregando: true },
    { situacao: "dentro", para: null, carregando: false },
  ])("$situacao", async ({ situacao, para, carregando }) => {
    estado.situacao = situacao;
    estado.carregarE2ee.mockResolvedValue({});
    render(<InicioDasMensagens />);
    expect(estado.substituir.mock.calls).toEqual(para ? [[para]] : []);
    expect(screen.queryByText("Carregando sua sessão…") !== null).toBe(carregando);
    // The encryption library is warmed only for a signed-in user.
    await vi.waitFor(() => expect(estado.carregarE2ee.mock.calls.length).toBe(carregando ? 0 : 1));
  });
});
