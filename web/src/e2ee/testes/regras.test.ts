import { describe, expect, it } from "vitest";
import { linhaDePrevia, PREFIXO_ACAO, PREFIXO_ANEXO, PREFIXO_CHAMADA, type MensagemLocal } from "../formatos";
import { entradasDoLote, lotesDoHistorico, pesoDaLinha, PESO_MAXIMO_DO_LOTE } from "../lotes";
import { compararIds, novoNonce, ordenar } from "../ordem";
import { procurarPrevia, ESPERAS_DA_PREVIA } from "../previa";

const linha = (id: string, texto = "t", extra: Partial<MensagemLocal> = {}): MensagemLocal => ({ dm: "7", id, autor: "2", texto, ...extra });

describe("order of local rows", () => {
  it.each([
    ["9007199254740993", "9007199254740992", 1],
    ["10", "9", 1],
    ["5", "5.0", -1],
    ["5.2", "5.10", -1],
    ["5.1", "5.1", 0],
    ["18446744073709551615.0", "18446744073709551614.9", 1],
  ])("%s against %s", (a, b, sinal) => {
    expect(Math.sign(compararIds(a, b))).toBe(sinal);
  });

  it("sorts ids past 2^53 that a Number would confuse", () => {
    const ids = ["9007199254740993", "9007199254740992.0", "9007199254740992", "9007199254740994"];
    expect(ordenar(ids.map((id) => ({ id }))).map((l) => l.id)).toEqual([
      "9007199254740992",
      "9007199254740992.0",
      "9007199254740993",
      "9007199254740994",
    ]);
  });
});

describe("request nonces", () => {
  it("are version-4 UUIDs as 32 lower-case hex digits, fresh every time", () => {
    const nonces = Array.from({ length: 50 }, novoNonce);
    for (const n of nonces) expect(n).toMatch(/^[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}$/);
    expect(new Set(nonces).size).toBe(nonces.length);
  });
});

describe("history batches", () => {
  // A row whose weight (JSON bytes + 1) is exactly `peso`.
  const pesando = (id: string, peso: number) => {
    const l = linha(id, "");
    return linha(id, "x".repeat(peso - pesoDaLinha(l)));
  };

  it("a row of the largest weight goes alone, one byte more is skipped", () => {
    const cheia = pesando("1", PESO_MAXIMO_DO_LOTE);
    const grande = pesando("2", PESO_MAXIMO_DO_LOTE + 1);
    expect(pesoDaLinha(cheia)).toBe(PESO_MAXIMO_DO_LOTE);
    expect(lotesDoHistorico([cheia, grande, linha("3")])).toEqual([[cheia], [linha("3")]]);
  });

  it("weights count UTF-8 bytes, and a batch closes before it would pass the limit", () => {
    const metade = pesando("1", PESO_MAXIMO_DO_LOTE / 2);
    const acentuada = linha("2", "ã".repeat(12_000)); // 24,000 bytes of text
    const lotes = lotesDoHistorico([metade, pesando("3", PESO_MAXIMO_DO_LOTE / 2), acentuada]);
    expect(lotes.map((l) => l.map((x) => x.id))).toEqual([["1", "3"], ["2"]]);
    for (const lote of lotes) expect(lote.reduce((s, l) => s + pesoDaLinha(l), 0)).toBeLessThanOrEqual(PESO_MAXIMO_DO_LOTE);
  });

  it("sends only the newest 10,000 rows and never notices", () => {
    const linhas = Array.from({ length: 10_001 }, (_, i) => linha(String(i + 1)));
    linhas.splice(5000, 0, linha("5000.0", "aparelho_novo", { aviso: true }));
    const enviadas = lotesDoHistorico(linhas).flat();
    expect(enviadas).toHaveLength(10_000);
    expect(enviadas[0]!.id).toBe("2");
    expect(enviadas.some((l) => l.aviso)).toBe(false);
  });

  it("takes in only well-formed entries of other conversations", () => {
    const boas = [linha("10"), { dm: "8", id: "11", autor: "", texto: "x" }];
    const mas = [
      { dm: "canal", id: "12", autor: "1", texto: "do próprio canal" },
      { dm: "7", id: "12.0", autor: "1", texto: "aviso disfarçado" },
      { dm: "7", id: "13", autor: "1", texto: "aparelho_novo", aviso: true },
      { dm: 7, id: "14", autor: "1", texto: "x" },
      { dm: "7", id: "15", autor: 1, texto: "x" },
      null,
    ];
    expect(entradasDoLote([...boas, ...mas], "canal")).toEqual(boas);
    expect(entradasDoLote("não é lista", "canal")).toEqual([]);
  });
});

describe("notification preview", () => {
  const anexo = (a: object[], texto = "") => `${PREFIXO_ANEXO}\n${JSON.stringify({ texto, anexos: a })}`;
  const arquivo = { id: "9", chave: "k", iv: "i", nome: "nota.pdf", tipo: "application/pdf", tamanho: 3 };

  it.each([
    ["  bom dia  ", "bom dia"],
    ["   ", null],
    ["a".repeat(140), "a".repeat(140)],
    ["a".repeat(141), "a".repeat(139) + "…"],
    ["😀".repeat(141), "😀".repeat(139) + "…"],
    [anexo([{ ...arquivo, tipo: "audio/ogg", voz: true, duracao_ms: 65_400 }]), "Mensagem de voz (1:05)"],
    [anexo([{ ...arquivo, tipo: "image/png" }, { ...arquivo, tipo: "image/png" }]), "2 fotos"],
    [anexo([arquivo]), "Arquivo: nota.pdf"],
    [anexo([arquivo], "veja"), "veja"],
    [`${PREFIXO_ANEXO}\n{quebrado`, `${PREFIXO_ANEXO}\n{quebrado`],
  ])("of %j", (texto, esperado) => {
    expect(linhaDePrevia(texto)).toBe(esperado);
  });

  const acao = `${PREFIXO_ACAO}\n${JSON.stringify({ tipo: "apagar", alvo: "5" })}`;
  const chamada = `${PREFIXO_CHAMADA}\n${JSON.stringify({ tipo: "oferta", id: "c1", sdp: "v=0", video: false })}`;

  it.each([
    ["the newest other author's message", [linha("1", "velha"), linha("2", "nova")], null, "nova"],
    ["not own messages, notices or actions", [linha("1", "esta"), linha("2", "minha", { autor: "1" }), linha("2.0", "aparelho_novo", { aviso: true }), linha("3", acao)], null, "esta"],
    ["only the given author's", [linha("1", "de 3", { autor: "3" }), linha("2", "de 2")], "3", "de 3"],
    ["null for a call signal", [linha("1", chamada)], null, null],
  ])("takes %s", async (_, mensagens, autor, esperado) => {
    expect(await procurarPrevia(async () => ({ mensagens }), "1", autor, async () => {})).toBe(esperado);
  });

  it("tries four times, waiting 1.5, 3 and 5 s, and a failed attempt only ends itself", async () => {
    const esperas: number[] = [];
    let vez = 0;
    const sincronizar = async () => {
      vez += 1;
      if (vez === 2) throw new Error("sem rede");
      return { mensagens: vez === 4 ? [linha("9", "chegou")] : [] };
    };
    expect(await procurarPrevia(sincronizar, "1", null, async (ms) => void esperas.push(ms))).toBe("chegou");
    expect(esperas).toEqual([...ESPERAS_DA_PREVIA]);
    vez = 0;
    expect(await procurarPrevia(async () => ({ mensagens: [] }), "1", null, async (ms) => void esperas.push(ms))).toBeNull();
  });
});
