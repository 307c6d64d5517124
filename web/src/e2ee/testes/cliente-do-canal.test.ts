import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FalhaDaApi, SemRede } from "@/fundacao/api";
import {
  AnexoRecusado, EnvioCancelado, baixarAnexo, buscar, consultasDoCanal, mensagens, reagir, subirAnexo,
} from "../cliente-do-canal";

const BASE = "https://api.teste/api/v1";

// A stand-in request: the test decides how it ends.
class XhrDeTeste {
  static ultimo: XhrDeTeste | null = null;
  metodo = "";
  url = "";
  cabecalhos: Record<string, string> = {};
  corpo: unknown = null;
  status = 0;
  responseText = "";
  upload: { onprogress: ((e: { lengthComputable: boolean; loaded: number; total: number }) => void) | null } = { onprogress: null };
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  onabort: (() => void) | null = null;
  constructor() {
    XhrDeTeste.ultimo = this;
  }
  open(metodo: string, url: string) {
    this.metodo = metodo;
    this.url = url;
  }
  setRequestHeader(nome: string, valor: string) {
    this.cabecalhos[nome] = valor;
  }
  send(corpo: unknown) {
    this.corpo = corpo;
  }
  abort() {
    this.onabort?.();
  }
  responder(status: number, texto: string) {
    this.status = status;
    this.responseText = texto;
    this.onload?.();
  }
}

describe("uploading an attachment", () => {
  beforeEach(() => {
    XhrDeTeste.ultimo = null;
    vi.stubGlobal("XMLHttpRequest", XhrDeTeste);
  });
  afterEach(() => vi.unstubAllGlobals());

  it("posts the raw bytes with the name in the query, reports progress and answers the record", async () => {
    const progresso: number[] = [];
    const dados = new Blob(["olá"]);
    const envio = subirAnexo("tok", "10", dados, "foto de férias.png", { aoProgredir: (f) => progresso.push(f) });
    const xhr = XhrDeTeste.ultimo!;
    expect([xhr.metodo, xhr.url]).toEqual(["POST", `${BASE}/channels/10/attachments?nome=foto%20de%20f%C3%A9rias.png`]);
    expect(xhr.cabecalhos).toEqual({ authorization: "Bearer tok", "content-type": "application/octet-stream" });
    expect(xhr.corpo).toBe(dados);
    xhr.upload.onprogress!({ lengthComputable: true, loaded: 1, total: 4 });
    xhr.responder(201, '{"id":"77","nome":"foto de férias.png"}');
    await expect(envio).resolves.toEqual({ id: "77", nome: "foto de férias.png" });
    expect(progresso).toEqual([0.25, 1]);
  });

  it.each([
    ["a refusal with the service's words", 413, '{"code":"TOO_LARGE","message":"Arquivo grande demais."}', "Arquivo grande demais."],
    ["a refusal without a body", 500, "", "Não consegui enviar o arquivo."],
    // A success whose answer cannot be read gave nothing to attach.
    ["an unreadable success", 200, "<html>", "Não consegui enviar o arquivo."],
    ["a success that is not a record", 200, "null", "Não consegui enviar o arquivo."],
  ])("%s is refused", async (_, status, corpo, motivo) => {
    const envio = subirAnexo("tok", "10", new Blob(["x"]), "a.txt");
    XhrDeTeste.ultimo!.responder(status, corpo);
    const erro = await envio.catch((e: unknown) => e);
    expect(erro).toBeInstanceOf(AnexoRecusado);
    expect((erro as AnexoRecusado).motivo).toBe(motivo);
    expect((erro as AnexoRecusado).message).toBe(motivo);
  });

  it("fails as no network on a network error, and as cancelled when the signal fires before or during", async () => {
    const semRede = subirAnexo("tok", "10", new Blob(["x"]), "a.txt");
    XhrDeTeste.ultimo!.onerror!();
    await expect(semRede).rejects.toBeInstanceOf(SemRede);

    const antes = new AbortController();
    antes.abort();
    XhrDeTeste.ultimo = null;
    await expect(subirAnexo("tok", "10", new Blob(["x"]), "a.txt", { sinal: antes.signal })).rejects.toThrow("envio cancelado");
    expect(XhrDeTeste.ultimo).toBeNull();

    const durante = new AbortController();
    const envio = subirAnexo("tok", "10", new Blob(["x"]), "a.txt", { sinal: durante.signal });
    durante.abort();
    await expect(envio).rejects.toBeInstanceOf(EnvioCancelado);
  });
});

describe("the channel's REST calls", () => {
  const chamadas: [string, string][] = [];
  beforeEach(() => {
    chamadas.length = 0;
    vi.stubGlobal("fetch", vi.fn(async (url: string, init?: RequestInit) => {
      chamadas.push([init?.method ?? "GET", url]);
      if (url.includes("/attachments/")) return new Response("não", { status: 404 });
      return new Response("[]", { status: 200 });
    }));
  });
  afterEach(() => vi.unstubAllGlobals());

  it("puts the emoji in one path segment, and the filters and pages in the query", async () => {
    await reagir("tok", "10", "99", "❤️/x?", true);
    await reagir("tok", "10", "99", "👍", false);
    await buscar("tok", "100", "prova final", { canal: "10", autor: "4", comAnexo: true });
    await buscar("tok", "100", "oi");
    await mensagens("tok", "10");
    await mensagens("tok", "10", "12345");
    expect(chamadas).toEqual([
      ["PUT", `${BASE}/channels/10/messages/99/reactions/%E2%9D%A4%EF%B8%8F%2Fx%3F`],
      ["DELETE", `${BASE}/channels/10/messages/99/reactions/%F0%9F%91%8D`],
      ["GET", `${BASE}/search?guild=100&q=prova+final&canal=10&autor=4&com_anexo=true`],
      ["GET", `${BASE}/search?guild=100&q=oi`],
      ["GET", `${BASE}/channels/10/messages`],
      ["GET", `${BASE}/channels/10/messages?antes=12345`],
    ]);
  });

  it("caches reads under the page's shared keys, mentions for 30 s and unreads for 10 s", async () => {
    const m = consultasDoCanal.mencoes("tok");
    const l = consultasDoCanal.leitura("tok", "100");
    expect([m.queryKey, m.staleTime, l.queryKey, l.staleTime]).toEqual([["mencoes"], 30_000, ["guild", "100", "nao-lidas"], 10_000]);
    expect(consultasDoCanal.mensagens("tok", "10").queryKey).toEqual(["canal", "10", "mensagens"]);
    const b = consultasDoCanal.busca("tok", "100", "prova", { comAnexo: true });
    expect(b.queryKey).toEqual(["busca", "100", { q: "prova", comAnexo: true }]);
    await b.queryFn();
    expect(chamadas).toEqual([["GET", `${BASE}/search?guild=100&q=prova&com_anexo=true`]]);
  });

  it("fails a download that is not OK with its status only", async () => {
    const erro = await baixarAnexo("tok", "5").catch((e: unknown) => e);
    expect(erro).toBeInstanceOf(FalhaDaApi);
    expect([(erro as FalhaDaApi).status, (erro as FalhaDaApi).codigo]).toEqual([404, null]);
  });
});
