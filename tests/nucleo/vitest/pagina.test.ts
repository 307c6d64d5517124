// The page module around the library: one shared load, the content-type
// fallback, field messages when the library is missing, the markup cache,
// useNucleo outside its provider, and the proof operations.
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { createElement } from "react";
import { renderToString } from "react-dom/server";
import { z } from "zod";

const gerado = path.resolve(__dirname, "../../../web/src/nucleo/gerado");
const bytes = fs.readFileSync(path.join(gerado, "tuq_client_wasm_bg.wasm"));

function respostaWasm(tipo: string, corpo: Uint8Array = bytes): Response {
  return new Response(corpo, { status: 200, headers: { "content-type": tipo } });
}

async function moduloNovo() {
  vi.resetModules();
  return import("@/nucleo/index");
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("carregar", () => {
  test("two callers before the load ends share one download and one promise", async () => {
    const busca = vi.fn(async () => respostaWasm("application/wasm"));
    vi.stubGlobal("fetch", busca);
    const { carregar } = await moduloNovo();
    const a = carregar();
    const b = carregar();
    expect(a).toBe(b);
    const m = await a;
    expect(m.validar_campo("email", "")).toBe("E-mail vazio.");
    expect(await carregar()).toBe(m);
    expect(busca).toHaveBeenCalledTimes(1);
    expect(String(busca.mock.calls[0]![0])).toMatch(/tuq_client_wasm_bg\.wasm$/);
  });

  test("a wrong content type warns and compiles from the whole bytes", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => respostaWasm("text/html")));
    const aviso = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { carregar } = await moduloNovo();
    const m = await carregar();
    expect(aviso).toHaveBeenCalledTimes(1);
    expect(m.procurar_prova("a", 0, 3, 1)).toBe(3);
  });

  test("with the right content type a failure propagates and stays", async () => {
    const busca = vi.fn(async () => respostaWasm("application/wasm", new Uint8Array([0, 1, 2, 3])));
    vi.stubGlobal("fetch", busca);
    const { carregar } = await moduloNovo();
    await expect(carregar()).rejects.toBeDefined();
    await expect(carregar()).rejects.toBeDefined();
    expect(busca).toHaveBeenCalledTimes(1);
  });
});

describe("mensagemDoCampo", () => {
  test("without the library there is no local message, so the form can be sent", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => new Response("", { status: 404 })));
    const { mensagemDoCampo, refinarCampo } = await moduloNovo();
    expect(await mensagemDoCampo("email", "")).toBeUndefined();
    const problemas: string[] = [];
    await refinarCampo("email")("", { addIssue: (p) => problemas.push(p.message) });
    expect(problemas).toEqual([]);
  });

  test("with the library: the message, and a throw for an unknown field", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => respostaWasm("application/wasm")));
    const { mensagemDoCampo, refinarCampo } = await moduloNovo();
    expect(await mensagemDoCampo("email", "")).toBe("E-mail vazio.");
    const problemas: string[] = [];
    await refinarCampo("senha")("curta", { addIssue: (p) => problemas.push(p.message) });
    expect(problemas).toEqual(["A senha precisa de pelo menos 12 caracteres."]);
    await expect(mensagemDoCampo("idade" as never, "1")).rejects.toThrow("campo desconhecido: idade");
  });

  test("works as a schema's asynchronous refinement", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => respostaWasm("application/wasm")));
    const { refinarCampo } = await moduloNovo();
    const esquema = z.object({ email: z.string().superRefine(refinarCampo("email")) });
    const r = await esquema.safeParseAsync({ email: "sem-arroba" });
    expect(r.success).toBe(false);
    expect(r.error?.issues.map((p) => [p.path.join("."), p.message])).toEqual([["email", "E-mail sem @ ou com mais de um."]]);
    expect((await esquema.safeParseAsync({ email: "eu@exemplo.com" })).success).toBe(true);
  });
});

describe("marcar's cache", () => {
  test("the 2001st distinct text evicts the first, which is parsed anew", async () => {
    const { CacheDeMarcacao } = await moduloNovo();
    const cache = new CacheDeMarcacao();
    const analisar = vi.fn((t: string) => [{ tipo: "texto" as const, dados: t }]);
    const primeiro = cache.marcar("t0", analisar);
    for (let i = 1; i <= 2000; i++) cache.marcar(`t${i}`, analisar);
    expect(cache.tamanho).toBe(2000);
    expect(analisar).toHaveBeenCalledTimes(2001);
    expect(cache.marcar("t2000", null)).not.toBeNull();
    const outra = cache.marcar("t0", analisar);
    expect(analisar).toHaveBeenCalledTimes(2002);
    expect(outra).not.toBe(primeiro);
    expect(cache.marcar("nunca visto", null)).toBeNull();
  });
});

describe("useNucleo", () => {
  test("outside the provider it throws", async () => {
    const { useNucleo } = await moduloNovo();
    function Usa() {
      useNucleo();
      return null;
    }
    expect(() => renderToString(createElement(Usa))).toThrow("useNucleo fora do ProvedorDeNucleo");
  });
});

describe("NucleoDoCliente", () => {
  test("opens with a BigInt seed, carries JSON both ways and frees the instance", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => respostaWasm("application/wasm")));
    const { NucleoDoCliente } = await moduloNovo();
    const n = await NucleoDoCliente.abrir();
    expect(n.marcacao("**a**")).toEqual([{ tipo: "negrito", dados: [{ tipo: "texto", dados: "a" }] }]);
    expect(n.despachar({ op: "sessao", dados: { tipo: "desconectar" } })).toBeInstanceOf(Array);
    expect(() => n.despachar({ sem: "op" })).toThrow();
    n.encerrar();
    expect(n.interno.isDeleted()).toBe(true);
    n.encerrar();
  });

  test("the seed is 1 when the random source gives nothing", async () => {
    const { sementeAleatoria } = await moduloNovo();
    vi.stubGlobal("crypto", undefined);
    expect(sementeAleatoria()).toBe(1n);
  });
});

describe("obter_prova and com_prova", () => {
  function zeros(m: string): number {
    const d = createHash("sha256").update(m).digest();
    let n = 0;
    for (const b of d) {
      if (b === 0) {
        n += 8;
        continue;
      }
      return n + Math.clz32(b) - 24;
    }
    return n;
  }

  function servidor(desafio: (url: URL) => Response | Promise<Response>) {
    const pedidos: URL[] = [];
    vi.stubGlobal(
      "fetch",
      vi.fn(async (alvo: RequestInfo | URL, opcoes?: RequestInit) => {
        const url = new URL(String(alvo));
        if (url.pathname.endsWith(".wasm")) return respostaWasm("application/wasm");
        pedidos.push(url);
        if (opcoes?.signal?.aborted) throw opcoes.signal.reason;
        return desafio(url);
      }),
    );
    return pedidos;
  }

  test("searches batches until a nonce passes and sends uso when given", async () => {
    const pedidos = servidor(() => Response.json({ desafio: "abc", dificuldade: 14 }));
    const { obter_prova } = await moduloNovo();
    const p = await obter_prova("verificar");
    expect(p.desafio).toBe("abc");
    expect(zeros(`abc:${p.nonce}`)).toBeGreaterThanOrEqual(14);
    for (let n = 0; n < p.nonce; n++) expect(zeros(`abc:${n}`)).toBeLessThan(14);
    expect(pedidos[0]!.pathname).toBe("/api/v1/auth/challenge");
    expect(pedidos[0]!.searchParams.get("uso")).toBe("verificar");
  });

  it.each([
    { caso: "no connection", resposta: () => Promise.reject(new TypeError("fetch failed")), texto: "Sem conexão com o servidor. Tente de novo em instantes." },
    { caso: "429", resposta: () => new Response("{}", { status: 429 }), texto: "Muitos cadastros a partir desta rede. Espere um pouco e tente de novo." },
    { caso: "500", resposta: () => new Response("{}", { status: 500 }), texto: "Não consegui criar a conta agora. Tente de novo em instantes." },
    { caso: "no challenge in the body", resposta: () => Response.json({}), texto: "Não consegui criar a conta agora. Tente de novo em instantes." },
  ])("$caso fails with its text", async ({ resposta, texto }) => {
    const pedidos = servidor(resposta as () => Response);
    const { obter_prova } = await moduloNovo();
    await expect(obter_prova()).rejects.toThrow(texto);
    expect(pedidos[0]!.searchParams.has("uso")).toBe(false);
  });

  test("an abort stops a search that would never end", async () => {
    servidor(() => Response.json({ desafio: "d", dificuldade: 255 }));
    const { obter_prova } = await moduloNovo();
    const controle = new AbortController();
    const busca = obter_prova(undefined, controle.signal);
    setTimeout(() => controle.abort(), 50);
    await expect(busca).rejects.toMatchObject({ name: "AbortError" });
  });

  test("an unrecognised refusal passes on without a challenge", async () => {
    const pedidos = servidor(() => Response.json({ desafio: "d", dificuldade: 1 }));
    const { com_prova } = await moduloNovo();
    const recusa = { code: "MISSING_PERMISSIONS" };
    const pedido = vi.fn(async () => {
      throw recusa;
    });
    await expect(com_prova(pedido, (f: any) => f.code === "VERIFICATION_REQUIRED")).rejects.toBe(recusa);
    expect(pedido).toHaveBeenCalledTimes(1);
    expect(pedidos).toHaveLength(0);
  });

  test("a recognised refusal leads to exactly one more attempt, with the proof header", async () => {
    servidor(() => Response.json({ desafio: "d", dificuldade: 4 }));
    const { com_prova } = await moduloNovo();
    const vistos: Record<string, string>[] = [];
    const antes = vi.fn();
    const pedido = vi.fn(async (extras: Record<string, string>) => {
      vistos.push(extras);
      throw { code: "VERIFICATION_REQUIRED" };
    });
    await expect(com_prova(pedido, (f: any) => f.code === "VERIFICATION_REQUIRED", antes)).rejects.toEqual({
      code: "VERIFICATION_REQUIRED",
    });
    expect(pedido).toHaveBeenCalledTimes(2);
    expect(antes).toHaveBeenCalledTimes(1);
    expect(vistos[0]).toEqual({});
    const [desafio, nonce] = vistos[1]!["x-tuq-prova"]!.split(":");
    expect(desafio).toBe("d");
    expect(zeros(`d:${nonce}`)).toBeGreaterThanOrEqual(4);
  });
});
