import { afterEach, describe, expect, it, vi } from "vitest";
import {
  baixar_anexo_da_dm,
  cifrar_anexo,
  comoMostrar,
  decifrar_anexo,
  denunciar_midia,
  FalhaAoBaixar,
  lerPrevia,
  relatar_falha_de_download,
  subir_anexos_da_dm,
  tipoSeguro,
} from "../anexos";
import { anexoEmTexto, lerAnexos, PREFIXO_ANEXO, type AnexoCifrado } from "../formatos";

const BASE = "https://api.teste/api/v1";
const bytes = (t: string) => new TextEncoder().encode(t);

afterEach(() => vi.unstubAllGlobals());

describe("the attachment cipher", () => {
  it("round-trips with a fresh 256-bit key and 12-byte IV per file, in standard base64", async () => {
    const a = await cifrar_anexo(bytes("olá, sapo"));
    const b = await cifrar_anexo(bytes("olá, sapo"));
    expect(atob(a.chave)).toHaveLength(32);
    expect(atob(a.iv)).toHaveLength(12);
    expect(a.chave).not.toBe(b.chave);
    expect(new TextDecoder().decode(await decifrar_anexo(a.cifrado, a))).toBe("olá, sapo");
    await expect(decifrar_anexo(a.cifrado, { chave: b.chave, iv: a.iv })).rejects.toThrow();
  });
});

describe("the attachment text", () => {
  const valido = { id: "5", chave: "k", iv: "i", tipo: "image/png", nome: "a.png", tamanho: 3 };
  const prefixado = (j: unknown) => `${PREFIXO_ANEXO}\n${JSON.stringify(j)}`;
  it.each([
    ["only attachment lacks iv: the whole text is plain", prefixado({ texto: "x", anexos: [{ ...valido, iv: undefined }] }), null],
    ["a non-decimal id is dropped", prefixado({ texto: "x", anexos: [{ ...valido, id: "5a" }] }), null],
    ["unparsable JSON is plain", `${PREFIXO_ANEXO}\n{`, null],
    ["a reply alone keeps the JSON's text", prefixado({ texto: "oi", resposta: { id: "1", autor: "2", trecho: "t" } }), "oi"],
    ["a reply excerpt past 141 characters does not count", prefixado({ texto: "oi", resposta: { id: "1", autor: "2", trecho: "a".repeat(142) } }), null],
    ["a forward mark alone", prefixado({ texto: 3, encaminhada: true }), ""],
  ])("%s", (_, texto, esperado) => {
    expect(lerAnexos(texto).texto).toBe(esperado ?? texto);
  });

  it("writes plain text without attachments or marks, and round-trips the extras", () => {
    expect(anexoEmTexto("oi", [])).toBe("oi");
    const resposta = { id: "9", autor: "2", trecho: "antes" };
    const lido = lerAnexos(anexoEmTexto("oi", [valido], { resposta, encaminhada: true }));
    expect(lido).toEqual({ texto: "oi", anexos: [valido], resposta, encaminhada: true });
  });
});

describe("how an attachment is drawn", () => {
  it.each([
    [{ tipo: "image/png", nome: "a.png" }, "dm", "imagem"],
    [{ tipo: "image/svg+xml", nome: "a.svg" }, "dm", "arquivo"],
    [{ tipo: "text/html", nome: "a.html" }, "dm", "texto"],
    [{ tipo: "application/octet-stream", nome: "codigo.ts" }, "dm", "texto"],
    [{ tipo: "", nome: "LEIA.MD" }, "dm", "texto"],
    [{ tipo: "video/mp2t", nome: "codigo.ts" }, "dm", "video"],
    [{ tipo: "application/octet-stream", nome: "codigo.ts" }, "canal", "arquivo"],
    [{ tipo: "text/plain", nome: "a" }, "canal", "texto"],
    [{ tipo: "audio/mp4", nome: "mensagem-de-voz.webm", voz: true }, "dm", "voz"],
    [{ tipo: "application/pdf", nome: "a.pdf" }, "dm", "arquivo"],
  ] as const)("%j in a %s is %s", (a, local, esperado) => {
    expect(comoMostrar(a, local)).toBe(esperado);
  });

  it("never makes a page-typed object URL for what is not drawn as media", () => {
    expect(tipoSeguro({ tipo: "image/svg+xml", nome: "a.svg" })).toBe("application/octet-stream");
    expect(tipoSeguro({ tipo: "text/html", nome: "a.html" })).toBe("application/octet-stream");
    expect(tipoSeguro({ tipo: "image/jpeg", nome: "a.jpg" })).toBe("image/jpeg");
  });

  it("previews at most 65,536 bytes and says when there is more", () => {
    const longo = bytes("linha\n".repeat(20_000));
    const p = lerPrevia(longo, longo.length);
    expect(p.cortado).toBe(true);
    expect(p.linhas.join("\n").length).toBeLessThanOrEqual(65_536);
    expect(lerPrevia(bytes("a\r\nb"), 4)).toEqual({ linhas: ["a", "b"], cortado: false });
  });
});

describe("the attachment endpoints", () => {
  it("uploads ciphertext, keeps the server's id and describes the plaintext", async () => {
    const vistos: { url: string; init: RequestInit }[] = [];
    vi.stubGlobal("fetch", vi.fn(async (url: string, init: RequestInit) => {
      vistos.push({ url, init });
      return new Response(JSON.stringify({ id: String(40 + vistos.length) }), { status: 200 });
    }));
    const nome = "n".repeat(250);
    const lista = await subir_anexos_da_dm("tok", "7", [
      { dados: new Blob([bytes("abc")]), nome, tipo: "" },
      { dados: bytes("voz"), nome: "mensagem-de-voz.webm", tipo: "audio/webm", voz: true, duracao_ms: 1200 },
    ]);
    expect(vistos.map((v) => v.url)).toEqual([`${BASE}/dms/7/attachments`, `${BASE}/dms/7/attachments`]);
    const h = new Headers(vistos[0]!.init.headers);
    expect(h.get("content-type")).toBe("application/octet-stream");
    expect(h.get("authorization")).toBe("Bearer tok");
    expect(lista[0]).toMatchObject({ id: "41", tipo: "application/octet-stream", tamanho: 3 });
    expect(lista[0]!.nome).toHaveLength(200);
    expect(lista[1]).toMatchObject({ id: "42", voz: true, duracao_ms: 1200 });
    // What went is not the plaintext, and the descriptor opens it.
    const enviado = vistos[0]!.init.body as Uint8Array<ArrayBuffer>;
    expect(new TextDecoder().decode(await decifrar_anexo(enviado, lista[0]!))).toBe("abc");
  });

  it.each([
    [413, { code: "TOO_LARGE", message: "Grande demais." }, "Grande demais."],
    [500, null, "Não consegui enviar o arquivo."],
    [200, "sem json", "Não consegui enviar o arquivo."],
  ])("a refusal (%s) raises the server's message or the default", async (status, corpo, mensagem) => {
    vi.stubGlobal("fetch", vi.fn(async () => new Response(typeof corpo === "string" ? corpo : JSON.stringify(corpo), { status })));
    await expect(subir_anexos_da_dm("tok", "7", [{ dados: bytes("a"), nome: "a", tipo: "text/plain" }])).rejects.toMatchObject({ mensagem });
  });

  it("downloads with the stage of a failure", async () => {
    const c = await cifrar_anexo(bytes("abc"));
    const d: AnexoCifrado = { id: "5", chave: c.chave, iv: c.iv, tipo: "text/plain", nome: "a.txt", tamanho: 3 };
    vi.stubGlobal("fetch", vi.fn(async () => new Response(c.cifrado, { status: 200 })));
    expect(new TextDecoder().decode(await baixar_anexo_da_dm("tok", d))).toBe("abc");
    vi.stubGlobal("fetch", vi.fn(async () => new Response("", { status: 404 })));
    await expect(baixar_anexo_da_dm("tok", d)).rejects.toMatchObject({ etapa: "buscar", status: 404 });
    vi.stubGlobal("fetch", vi.fn(async () => new Response(bytes("lixo"), { status: 200 })));
    const e = await baixar_anexo_da_dm("tok", d).catch((x: unknown) => x);
    expect(e).toBeInstanceOf(FalhaAoBaixar);
    expect(e).toMatchObject({ etapa: "decifrar", status: null });
  });

  it("reports a failure with its fields, the error cut to 200 characters", async () => {
    const f = vi.fn(async () => new Response("{}", { status: 200 }));
    vi.stubGlobal("fetch", f);
    relatar_falha_de_download("tok", { id: "5", tipo: "image/png", tamanho: 9 }, { etapa: "buscar", status: 503, erro: "e".repeat(300) });
    await vi.waitFor(() => expect(f).toHaveBeenCalled());
    const [url, init] = f.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe(`${BASE}/users/@me/download-failures`);
    const corpo = JSON.parse(init.body as string);
    expect(corpo).toMatchObject({ local: "dm", etapa: "buscar", tipo: "image/png", tamanho: 9, referencia: "5", status: 503 });
    expect(corpo.erro).toHaveLength(200);
  });

  it("sends the plaintext of at most 4 media files to a report, skipping failed downloads", async () => {
    const anexos: AnexoCifrado[] = [];
    const cifrados = new Map<string, Uint8Array<ArrayBuffer>>();
    for (let i = 0; i < 6; i++) {
      const c = await cifrar_anexo(bytes(`f${i}`));
      const id = String(10 + i);
      cifrados.set(id, c.cifrado);
      anexos.push({ id, chave: c.chave, iv: c.iv, tipo: i === 0 ? "application/pdf" : "image/png; x=1", nome: `foto ${i}.png`, tamanho: 2 });
    }
    const relatos: { url: string; init: RequestInit }[] = [];
    vi.stubGlobal("fetch", vi.fn(async (url: string, init: RequestInit) => {
      const baixa = /dm-attachments\/(\d+)$/.exec(url);
      if (baixa) return baixa[1] === "12" ? new Response("", { status: 404 }) : new Response(cifrados.get(baixa[1]!)!, { status: 200 });
      relatos.push({ url, init });
      return new Response("{}", { status: 200 });
    }));
    expect(await denunciar_midia("tok", "77", anexos)).toBe(3);
    expect(relatos.map((r) => r.url)).toEqual(Array(3).fill(`${BASE}/reports/77/media`));
    const h = new Headers(relatos[0]!.init.headers);
    expect(h.get("content-type")).toBe("image/png");
    expect(h.get("x-nome")).toBe("foto%201.png");
    expect(new TextDecoder().decode(relatos[0]!.init.body as Uint8Array)).toBe("f1");
  });
});
