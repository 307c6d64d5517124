import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import InicioDasMensagens from "../InicioDasMensagens";

const estado = vi.hoisted(() => ({ situacao: "verificando" as string, substituir: vi.fn() }));
vi.mock("next/navigation", () => ({ useRouter: () => ({ push: vi.fn(), replace: estado.substituir }) }));
vi.mock("@/fundacao/sessao", () => ({ useSessao: () => ({ situacao: estado.situacao }) }));
vi.mock("@/e2ee", () => ({ carregarE2ee: () => Promise.resolve({}) }));

afterEach(() => {
  cleanup();
  estado.substituir.mockClear();
});

describe("the messages home's session gate", () => {
  it.each([
    { situacao: "verificando", para: null, carregando: true },
    { situacao: "fora", para: "/entrar", carregando: true },
    { situacao: "dentro", para: null, carregando: false },
  ])("$situacao", ({ situacao, para, carregando }) => {
    estado.situacao = situacao;
    render(<InicioDasMensagens />);
    expect(estado.substituir.mock.calls).toEqual(para ? [[para]] : []);
    expect(screen.queryByText("Carregando sua sessão…") !== null).toBe(carregando);
  });
});
