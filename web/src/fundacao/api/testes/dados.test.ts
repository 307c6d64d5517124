import { afterEach, describe, expect, it, vi } from "vitest";
import { FalhaDaApi, SemRede } from "../cliente";
import { criarClienteDeDados } from "../dados";

afterEach(() => vi.useRealTimers());

function falha(codigo: string) {
  return new FalhaDaApi({ codigo, status: 500, traceId: null, tentarEm: null, mensagem: null });
}

describe("query cache retry policy", () => {
  it.each([
    { caso: "UNAVAILABLE", erro: () => falha("UNAVAILABLE"), tentativas: 3 },
    { caso: "INTERNAL", erro: () => falha("INTERNAL"), tentativas: 3 },
    { caso: "no answer", erro: () => new SemRede(), tentativas: 3 },
    { caso: "MISSING_PERMISSIONS", erro: () => falha("MISSING_PERMISSIONS"), tentativas: 1 },
  ])("a read failing with $caso is tried $tentativas time(s), 1 s then 2 s apart", async ({ erro, tentativas }) => {
    vi.useFakeTimers();
    const cliente = criarClienteDeDados();
    const vezes: number[] = [];
    const inicio = Date.now();
    const consulta = cliente.fetchQuery({
      queryKey: ["x"],
      queryFn: async () => {
        vezes.push(Date.now() - inicio);
        throw erro();
      },
    }).catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(10_000);
    await consulta;
    expect(vezes).toEqual([0, 1000, 3000].slice(0, tentativas));
  });

  it("revokes a blob URL when an attachment read leaves the cache", () => {
    const revogar = vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
    const cliente = criarClienteDeDados();
    cliente.setQueryData(["anexo", "1"], "blob:https://x/abc");
    cliente.setQueryData(["outro"], "blob:https://x/def");
    cliente.removeQueries({ queryKey: ["anexo"] });
    cliente.removeQueries({ queryKey: ["outro"] });
    expect(revogar.mock.calls).toEqual([["blob:https://x/abc"]]);
  });
});
