import { afterEach, describe, expect, it, vi } from "vitest";
import { FalhaDaApi, SemRede } from "@/fundacao/api";
import { erroDaPergunta, etapasDaResposta, juntarResposta, linhasDaExplicacao, novoNonce } from "../assistente";
import { buscaRefinada, ordenarDaConversa } from "../componentes/CatalogoDaConversa";
import { LeitorDeEventos, lerRespostaEmFluxo, TEXTO_FLUXO_CORTADO } from "../fluxo";
import type { EventoFinal, MensagemDaVitrine, ProdutoResumo } from "../tipos";

const bytes = (t: string) => new TextEncoder().encode(t);

/** A body that arrives in these byte pieces. */
function corpoEm(pedacos: Uint8Array[]): ReadableStream<Uint8Array> {
  return new ReadableStream({
    start(c) {
      for (const p of pedacos) c.enqueue(p);
      c.close();
    },
  });
}

/** Cuts a text's bytes at these offsets. */
function cortar(texto: string, em: number[]): Uint8Array[] {
  const b = bytes(texto);
  const pontos = [0, ...em, b.length];
  return pontos.slice(1).map((fim, i) => b.slice(pontos[i], fim));
}

const FINAL = { tipo: "resposta", pergunta: { id: "p", autor: "pessoa", texto: "oi" }, resposta: { id: "r", autor: "assistente", texto: "Olá ✓" }, cota: null, patrocinado: null };

afterEach(() => vi.unstubAllGlobals());

describe("LeitorDeEventos", () => {
  const texto = `: comentário\ndata: {"tipo":"etapa","texto":"Buscando preços…"}\n\ndata:${JSON.stringify(FINAL)}\n`;
  const euro = bytes(texto).indexOf(0xe2); // first byte of "…"

  it.each([
    ["in one chunk", []],
    ["cut inside a UTF-8 sequence", [euro + 1, euro + 2]],
    ["cut inside a line and inside the JSON", [5, 30, 70]],
    ["one byte at a time", Array.from({ length: bytes(texto).length - 1 }, (_, i) => i + 1)],
  ])("%s: the same events, with the text intact", (_, em) => {
    const leitor = new LeitorDeEventos();
    const eventos = [...cortar(texto, em).flatMap((p) => leitor.ler(p)), ...leitor.fim()];
    expect(eventos).toEqual([{ tipo: "etapa", texto: "Buscando preços…" }, FINAL]);
  });

  it("a last line without a newline is read once the body ends", () => {
    const leitor = new LeitorDeEventos();
    expect(leitor.ler(bytes(`data: ${JSON.stringify(FINAL)}`))).toEqual([]);
    expect(leitor.fim()).toEqual([FINAL]);
  });

  it("skips lines that are not data, not JSON or not events", () => {
    const leitor = new LeitorDeEventos();
    expect(leitor.ler(bytes('event: x\ndata: {quebrado\ndata: [1]\ndata: {"sem":"tipo"}\n'))).toEqual([]);
  });
});

describe("lerRespostaEmFluxo", () => {
  function servir(status: number, pedacos: Uint8Array[] | null, cabecalhos: Record<string, string> = {}) {
    const pedidos: { url: string; init: RequestInit }[] = [];
    vi.stubGlobal("fetch", vi.fn(async (url: string, init: RequestInit) => {
      pedidos.push({ url, init });
      return new Response(pedacos ? corpoEm(pedacos) : null, { status, headers: cabecalhos });
    }));
    return pedidos;
  }

  it("posts the text and nonce with the bearer, calls back each step, and answers the final event", async () => {
    const pedidos = servir(200, cortar(`data: {"tipo":"etapa","texto":"Um"}\ndata: {"tipo":"etapa","texto":"Dois"}\ndata: ${JSON.stringify(FINAL)}\ndata: {"tipo":"depois"}\n`, [12, 50]));
    const etapas: string[] = [];
    const r = await lerRespostaEmFluxo("tok", "c/1", "um notebook", "ab".repeat(12), (t) => etapas.push(t));
    expect(r).toEqual(FINAL);
    expect(etapas).toEqual(["Um", "Dois"]);
    expect(pedidos[0]!.url).toMatch(/\/vitrine\/conversas\/c%2F1\/mensagens$/);
    const h = new Headers(pedidos[0]!.init.headers);
    expect(h.get("authorization")).toBe("Bearer tok");
    expect(h.get("content-type")).toBe("application/json");
    expect(JSON.parse(String(pedidos[0]!.init.body))).toEqual({ texto: "um notebook", nonce: "ab".repeat(12) });
  });

  it.each([
    ["only steps", `data: {"tipo":"etapa","texto":"Um"}\n`],
    ["an empty body", ""],
  ])("a body with %s ends as the cut-short notice", async (_, corpo) => {
    servir(200, [bytes(corpo)]);
    await expect(lerRespostaEmFluxo("t", "c", "x", "n", () => {})).resolves.toEqual({ tipo: "indisponivel", texto: TEXTO_FLUXO_CORTADO });
  });

  it("an indisponivel event is the result, with its own text", async () => {
    servir(200, [bytes('data: {"tipo":"indisponivel","texto":"O assistente descansa."}\n')]);
    await expect(lerRespostaEmFluxo("t", "c", "x", "n", () => {})).resolves.toEqual({ tipo: "indisponivel", texto: "O assistente descansa." });
  });

  it("a status outside 2xx is a FalhaDaApi with the service's code, message and trace", async () => {
    servir(429, [bytes('{"code":"ASSISTANT_QUOTA","message":"Acabou por hoje.","trace_id":"t-1"}')]);
    const e = await lerRespostaEmFluxo("t", "c", "x", "n", () => {}).catch((x) => x);
    expect(e).toBeInstanceOf(FalhaDaApi);
    expect([e.codigo, e.status, e.mensagem, e.traceId]).toEqual(["ASSISTANT_QUOTA", 429, "Acabou por hoje.", "t-1"]);
  });

  it("no answer at all is SemRede", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => { throw new TypeError("Failed to fetch"); }));
    await expect(lerRespostaEmFluxo("t", "c", "x", "n", () => {})).rejects.toBeInstanceOf(SemRede);
  });
});

const produto = (id: string, extra: Partial<ProdutoResumo> = {}): ProdutoResumo => ({
  id, titulo: `P${id}`, marca: "M", categoria: "C", imagem: null, score: null, menor_preco: null, menor_preco_texto: null, ofertas: 0, ...extra,
});

describe("answer texts", () => {
  it("the explanation: the search with its parts, the reasons by position, then the two fixed lines", () => {
    const linhas = linhasDaExplicacao({
      filtros: { consulta: "  notebook ", categoria: "Notebooks", preco_max: 500000, preco_max_texto: "Até R$ 5.000,00" },
      produtos: [
        { produto: produto("1"), motivos: [{ criterio: "Bateria", texto: "a" }, { criterio: "Peso", texto: "b" }] },
        { produto: produto("2"), motivos: [] },
        { produto: produto("3"), motivos: [{ criterio: "Preço", texto: "c" }] },
      ],
    });
    expect(linhas).toEqual([
      "Busquei no catálogo por “notebook”, na categoria Notebooks, até R$ 5.000.",
      "Escolhi pelo que você contou; o critério de cada um: 1. Bateria · 3. Preço.",
      "A ordem é a do assistente. Preço e Pirela Score vêm do catálogo, conferidos agora — o texto não é a fonte do preço.",
      "Não usei comissão nem patrocínio. Você pode tirar qualquer filtro no catálogo ao lado.",
    ]);
    expect(linhasDaExplicacao({ filtros: null, produtos: [] })[0]).toBe("Usei os produtos do catálogo que a conversa já tinha trazido.");
    expect(linhasDaExplicacao({ filtros: null, produtos: [] })).toHaveLength(3);
  });

  it.each([
    [[], ["Entendi o uso"]],
    [[produto("1", { ofertas: 1, lojas: [{ tipo: "kabum" }] })], ["Entendi o uso", "1 oferta em 1 loja", "Preços conferidos agora"]],
    [[produto("1", { ofertas: 2, lojas: [{ tipo: "kabum" }] }), produto("2", { ofertas: 3, lojas: [{ tipo: "kabum" }, { tipo: "amazon" }] })],
      ["Entendi o uso", "5 ofertas em 2 lojas", "Preços conferidos agora"]],
  ])("steps of a catalogue of %#", (catalogo, esperado) => {
    expect(etapasDaResposta({ id: "r", autor: "assistente", texto: "", catalogo })).toEqual(esperado);
  });

  it("the composer's check trims and counts 1 to 1,000 characters", () => {
    expect(erroDaPergunta("   ")).toBe("Escreva o que você procura.");
    expect(erroDaPergunta(` ${"a".repeat(1000)} `)).toBeNull();
    expect(erroDaPergunta("a".repeat(1001))).toBe("A mensagem tem até 1.000 caracteres.");
  });

  it("nonces are 24 lower-case hex digits, new each time", () => {
    const [a, b] = [novoNonce(), novoNonce()];
    expect(a).toMatch(/^[0-9a-f]{24}$/);
    expect(a).not.toBe(b);
  });
});

describe("conversation cache and catalogue", () => {
  const m = (id: string, autor: MensagemDaVitrine["autor"] = "pessoa"): MensagemDaVitrine => ({ id, autor, texto: id });
  it("appends only the messages not there yet, keeps the title and takes the new quota", () => {
    const evento: EventoFinal = { tipo: "resposta", pergunta: m("p2"), resposta: m("r2", "assistente"), cota: { usadas: 2, limite: 5, restantes: 3, aviso: false }, patrocinado: null };
    const antes = { id: "c", titulo: "Notebooks", mensagens: [m("p1"), m("r1", "assistente"), m("p2")] };
    const depois = juntarResposta(antes, "c", evento);
    expect(depois.mensagens.map((x) => x.id)).toEqual(["p1", "r1", "p2", "r2"]);
    expect(depois.titulo).toBe("Notebooks");
    expect(depois.cota?.restantes).toBe(3);
    expect(juntarResposta(undefined, "c", evento)).toMatchObject({ id: "c", titulo: "" });
  });

  it("orders: the assistant's positions first, price ascending and rating descending, missing last, ties kept", () => {
    const lista = [produto("a", { menor_preco: 300, score: 50 }), produto("b"), produto("c", { menor_preco: 100, score: 90 }), produto("d", { menor_preco: 300, score: 50 })];
    const ids = (o: Parameters<typeof ordenarDaConversa>[1]) => ordenarDaConversa(lista, o, ["c", "a"]).map((p) => p.id);
    expect(ids("assistente")).toEqual(["c", "a", "b", "d"]);
    expect(ids("preco")).toEqual(["c", "a", "d", "b"]);
    expect(ids("score")).toEqual(["c", "a", "d", "b"]);
  });

  it("the refined search: q empty once the query chip is off, the other filters unless taken off", () => {
    const f = { consulta: "notebook", categoria: "Notebooks", preco_max: 500000, preco_max_texto: "Até R$ 5.000,00" };
    expect(buscaRefinada(f, new Set(["consulta"]), "assistente")).toBe("limite=24&q=&categoria=Notebooks&preco_max=500000");
    expect(buscaRefinada(f, new Set(["categoria", "preco"]), "preco")).toBe("limite=24&q=notebook&ordem=preco");
  });
});
