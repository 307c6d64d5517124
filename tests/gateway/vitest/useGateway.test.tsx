// The owner's side with the real client core (WebAssembly) and the stand-in
// gateway: a refused gateway connects again with a renewed token, once per
// token; a confirmed message reaches the arrival listener and leaves emVoo.
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { act, renderHook } from "@testing-library/react";
import { useGateway } from "@/gateway/useGateway";
// @ts-expect-error: a plain ES module of the tests
import { esperarAte, iniciarGateway } from "../gateway-de-teste.mjs";

const pasta = process.env.PIRELA_NUCLEO_GERADO ?? path.resolve(__dirname, "../../../web/src/nucleo/gerado");
const { WebSocket: WebSocketDoNode } = createRequire(path.resolve(__dirname, "../package.json"))("ws");

let modulo: { cliente: new (s: bigint) => { despachar(e: string): string; delete(): void; isDeleted(): boolean } };

beforeAll(async () => {
  const { default: criar } = await import(/* @vite-ignore */ pathToFileURL(path.join(pasta, "tuq_client_wasm.js")).href);
  modulo = await criar({ wasmBinary: fs.readFileSync(path.join(pasta, "tuq_client_wasm_bg.wasm")) });
});

beforeEach(() => {
  vi.stubGlobal("WebSocket", WebSocketDoNode);
});

afterEach(() => {
  vi.unstubAllGlobals();
});

function nucleo() {
  const interno = new modulo.cliente(99n);
  return { interno, despachar: (e: unknown) => JSON.parse(interno.despachar(JSON.stringify(e))) as unknown[] };
}

type Gateway = Awaited<ReturnType<typeof iniciarGateway>>;

async function montar(g: Gateway, acesso: string, chegou = vi.fn()) {
  const n = nucleo();
  const api = "https://api.teste/api/v1";
  const r = renderHook(({ acesso: a }) => useGateway(n, a, { chegou, enderecos: { gateway: g.endereco, api } }), {
    initialProps: { acesso },
  });
  // Each poll lets React apply the updates of what arrived meanwhile.
  const ate = async (f: () => boolean, oque: string) => {
    const fim = Date.now() + 10000;
    while (!f()) {
      if (Date.now() > fim) throw new Error(`timed out waiting for ${oque}`);
      await act(() => new Promise((p) => setTimeout(p, 10)));
    }
  };
  return { r, n, ate, chegou };
}

const tokensDeIdentify = (g: Gateway) =>
  g.estado.recebidos.filter((q: { op: string }) => q.op === "identify").map((q: { token: string }) => q.token);

describe("useGateway", () => {
  it("a refused gateway connects again with the renewed token, once per token", async () => {
    const g = await iniciarGateway({ tokens: ["tk-2"] });
    const { r, ate } = await montar(g, "tk-1");
    try {
      await ate(() => r.result.current.estado === "recusado", "recusado with the expired token");
      r.rerender({ acesso: "tk-2" });
      await ate(() => r.result.current.estado === "pronto", "ready with the renewed token");
      expect(tokensDeIdentify(g)).toEqual(["tk-1", "tk-2"]);
      // The same token again changes nothing.
      r.rerender({ acesso: "tk-2" });
      expect(g.estado.conexoes).toBe(2);
    } finally {
      r.unmount();
      await g.fechar();
    }
  });

  it("a login request while a newer token exists reconnects with it, and not again with a refused one", async () => {
    const g = await iniciarGateway({ tokens: ["tk-1", "tk-2"] });
    const { r, ate } = await montar(g, "tk-1");
    try {
      await ate(() => r.result.current.estado === "pronto", "ready");
      r.rerender({ acesso: "tk-2" });
      // Renewal alone does not touch a live gateway.
      expect(g.estado.conexoes).toBe(1);
      g.fecharCom(4002);
      await ate(() => tokensDeIdentify(g).length === 2 && r.result.current.estado === "pronto", "ready with tk-2");
      expect(tokensDeIdentify(g)).toEqual(["tk-1", "tk-2"]);
      g.estado.tokens.delete("tk-2");
      g.fecharCom(4002);
      await ate(() => r.result.current.estado === "recusado", "refused again");
      await act(() => new Promise((p) => setTimeout(p, 300)));
      expect(g.estado.conexoes).toBe(2);
    } finally {
      r.unmount();
      await g.fechar();
    }
  });

  it("a confirmed message reaches the arrival listener and leaves emVoo", async () => {
    const g = await iniciarGateway({ conta: "321" });
    const postados: { url: string; corpo: unknown; autorizacao: string | null }[] = [];
    vi.stubGlobal(
      "fetch",
      vi.fn(async (url: string, init: RequestInit) => {
        postados.push({ url, corpo: JSON.parse(String(init.body)), autorizacao: new Headers(init.headers).get("authorization") });
        await new Promise((p) => setTimeout(p, 50));
        return new Response(JSON.stringify({ id: "777" }), { status: 200, headers: { "content-type": "application/json" } });
      }),
    );
    const { r, ate, chegou } = await montar(g, "tk-bom");
    try {
      await ate(() => r.result.current.estado === "pronto", "ready");
      act(() => r.result.current.enviar("55", "olá"));
      await ate(() => r.result.current.emVoo.length === 1, "in flight");
      expect(r.result.current.emVoo[0]).toMatchObject({ canal: "55", conteudo: "olá", situacao: { tipo: "enviando" } });
      await ate(() => chegou.mock.calls.length === 1, "arrival");
      expect(chegou).toHaveBeenCalledWith({ id: "777", canal: "55", autor: "321", conteudo: "olá", flags: 0, local: true });
      expect(r.result.current.emVoo).toEqual([]);
      expect(postados).toEqual([
        {
          url: "https://api.teste/api/v1/channels/55/messages",
          corpo: { conteudo: "olá", nonce: expect.stringMatching(/^[0-9a-f]{16}-1$/), responde_a: null, anexos: [] },
          autorizacao: "Bearer tk-bom",
        },
      ]);
    } finally {
      r.unmount();
      await g.fechar();
    }
  });

  it("unmounting closes the socket and ignores what comes after", async () => {
    const g = await iniciarGateway();
    const { r, ate } = await montar(g, "tk-bom");
    await ate(() => r.result.current.estado === "pronto", "ready");
    r.unmount();
    await esperarAte(() => g.estado.vivos.size === 0, 5000, "the socket closed");
    g.emitir("message.created", { id: "1" });
    expect(g.estado.conexoes).toBe(1);
    await g.fechar();
  });
});
