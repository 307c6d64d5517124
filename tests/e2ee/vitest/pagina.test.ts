// The page module: one shared load per page, the content-type fallback, and
// a failed load that the next call tries again.
import { bytesDoWasm } from "./apoio";

const resposta = (tipo: string, corpo: Uint8Array = bytesDoWasm()) =>
  new Response(corpo, { status: 200, headers: { "content-type": tipo } });

async function moduloNovo() {
  vi.resetModules();
  return import("@/e2ee/index");
}

afterEach(() => {
  vi.unstubAllGlobals();
});

test("two callers share one download and one instance", async () => {
  const busca = vi.fn(async () => resposta("application/wasm"));
  vi.stubGlobal("fetch", busca);
  const { carregarE2ee } = await moduloNovo();
  const a = carregarE2ee();
  expect(carregarE2ee()).toBe(a);
  const m = await a;
  expect(await carregarE2ee()).toBe(m);
  expect(busca).toHaveBeenCalledTimes(1);
  expect(String((busca.mock.calls[0] as unknown[])[0])).toMatch(/tuq_e2ee_wasm_bg\.wasm$/);
  const k = m.novaChaveDeRecuperacao();
  expect(m.abrirHistorico(k, m.selarHistorico(k, "ok"))).toBe("ok");
});

test("a file served with another content type still compiles", async () => {
  vi.stubGlobal("fetch", vi.fn(async () => resposta("application/octet-stream")));
  const { carregarE2ee } = await moduloNovo();
  const m = await carregarE2ee();
  const a = new m.aparelho("d");
  expect(a.pacoteDeChave().length).toBeGreaterThan(100);
  a.free();
});

test("a failed download rejects, and the next call downloads again", async () => {
  const busca = vi
    .fn()
    .mockResolvedValueOnce(new Response("", { status: 404 }))
    .mockResolvedValueOnce(resposta("application/wasm"));
  vi.stubGlobal("fetch", busca);
  const { carregarE2ee } = await moduloNovo();
  await expect(carregarE2ee()).rejects.toThrow("não consegui baixar a biblioteca de criptografia (404)");
  const m = await carregarE2ee();
  expect(typeof m.aparelho).toBe("function");
  expect(busca).toHaveBeenCalledTimes(2);
});
