import { afterEach, describe, expect, it, vi } from "vitest";
import { FalhaDaApi, SemRede } from "@/fundacao/api";
import { LIMITE_DA_FOTO } from "@/fundacao/kit";
import { enviarImagem, falhaDoEnvio } from "../perfil/api";

afterEach(() => vi.unstubAllGlobals());

const falha = (status: number, mensagem: string | null = null) => new FalhaDaApi({ codigo: null, status, traceId: null, tentarEm: null, mensagem });

describe("image upload", () => {
  it("an image over 2 MiB is refused without a request; one at the limit is sent as bytes", async () => {
    const pedidos: RequestInit[] = [];
    vi.stubGlobal("fetch", vi.fn(async (_u: string, init: RequestInit) => { pedidos.push(init); return new Response(null, { status: 204 }); }));
    const grande = new Blob([new Uint8Array(LIMITE_DA_FOTO + 1)]);
    await expect(enviarImagem("tok", "avatar", grande)).rejects.toSatisfy((e) => falhaDoEnvio(e) === "A foto pode ter até 2 MB.");
    expect(pedidos).toHaveLength(0);
    await enviarImagem("tok", "capa", new Blob([new Uint8Array(LIMITE_DA_FOTO)]));
    expect(pedidos).toHaveLength(1);
    expect(new Headers(pedidos[0]!.headers).get("content-type")).toBe("application/octet-stream");
    expect((pedidos[0]!.body as Blob).size).toBe(LIMITE_DA_FOTO);
  });

  it.each([
    [falha(413), "A foto pode ter até 2 MB."],
    [falha(400, "Formato recusado."), "Formato recusado."],
    [falha(500), "Não consegui enviar a imagem."],
    [new SemRede(), "Sem conexão com o servidor. Tente de novo em instantes."],
    [new Error("x"), "Não consegui enviar a imagem."],
  ])("%o reads as its sentence", (erro, texto) => {
    expect(falhaDoEnvio(erro)).toBe(texto);
  });
});
