import { describe, expect, it } from "vitest";
import { EPOCA_DOS_IDS } from "@/fundacao/kit";
import {
  avisoDeApagadas,
  avisoDeCopia,
  avisoDeEncaminhadas,
  estadoDaVerificacao,
  gruposDeContatos,
  linhaDaLigacao,
  perguntaDeApagar,
  registroDeLigacoes,
  textoParaCopiar,
  tituloDoEncaminhamento,
  trechoDaResposta,
  ultimaDaConversa,
  type ConversaResumo,
} from "../conversa";
import type { MensagemLocal } from "../formatos";
import { linkDoEncontro, renovarCodigoEm } from "../NovaConversa";
import { textoDoSinal } from "../sinais";

// An id created at `instante` (ms since the Unix epoch).
const idEm = (instante: number, k = 0) => String((BigInt(instante - EPOCA_DOS_IDS) << 22n) + BigInt(k));
const linha = (dm: string, id: string, autor: string, texto: string): MensagemLocal => ({ dm, id, autor, texto });

describe("the call log", () => {
  const agora = new Date(2026, 5, 10, 12, 0).getTime();
  const oferta = (id: string, video = false) => textoDoSinal({ tipo: "oferta", id, sdp: "v=0", video });
  const linhas = [
    linha("1", idEm(agora - 3 * 86_400_000), "81", oferta("a")),
    linha("1", idEm(agora - 86_400_000 - 3_600_000), "82", oferta("b", true)),
    linha("1", idEm(agora - 86_400_000 - 3_500_000), "81", textoDoSinal({ tipo: "resposta", id: "b", sdp: "v=0" })),
    linha("2", idEm(agora - 60_000), "83", oferta("c")),
    linha("9", idEm(agora - 30_000), "84", oferta("d")),
  ];
  it("lists offers newest first with their direction, leaving out conversations the list lacks", () => {
    const r = registroDeLigacoes(linhas, "81", new Set(["1", "2"]));
    expect(r.map((l) => [l.dm, l.direcao, l.video])).toEqual([
      ["2", "perdida", false],
      ["1", "recebida", true],
      ["1", "efetuada", false],
    ]);
    expect(r.map((l) => linhaDaLigacao(l, agora))).toEqual([
      "Perdida · hoje 11:59",
      "Recebida · vídeo · ontem 11:00",
      expect.stringMatching(/^Efetuada · 7 de junho de 2026 12:00$/),
    ]);
  });
});

describe("the contacts panel", () => {
  const c = (dm: string, com: ConversaResumo["com"], extra: Partial<ConversaResumo> = {}): ConversaResumo => ({
    dm, com, grupo: false, pedido: false, aguardando: false, nao_lidas: 0, fixada: false, silenciada: false, ...extra,
  });
  it("keeps one-to-one contacts that are no requests, once each, by name, online first", () => {
    const { online, offline } = gruposDeContatos([
      c("1", [{ conta: "2", nome: "Érica", presenca: "idle" }]),
      c("2", [{ conta: "3", nome: "bruno", presenca: "offline" }]),
      c("3", [{ conta: "4", nome: "Ana", presenca: "online" }]),
      c("4", [{ conta: "5", nome: "Zeca" }], { pedido: true }),
      c("5", [{ conta: "6", nome: "Gi" }, { conta: "7", nome: "Hu" }], { grupo: true }),
      c("6", [{ conta: "4", nome: "Ana", presenca: "online" }]),
      c("7", [{ conta: "8", nome: "Caio" }]),
    ]);
    expect(online.map((x) => x.nome)).toEqual(["Ana", "Érica"]);
    expect(offline.map((x) => x.nome)).toEqual(["bruno", "Caio"]);
  });
});

describe("conversation wording", () => {
  it.each([
    [null, "x", "nunca"],
    ["x", null, "nunca"],
    ["abc", "abc", "verificado"],
    ["abd", "abc", "mudou"],
  ] as const)("code %j confirmed %j reads %s", (codigo, conferido, estado) => {
    expect(estadoDaVerificacao(codigo, conferido)).toBe(estado);
  });

  it("copies one line per message with its time and author", () => {
    const t = new Date(2026, 2, 1, 9, 5).getTime();
    const texto = textoParaCopiar(
      [
        { id: idEm(t), autor: "2", texto: "oi" },
        { id: `${idEm(t + 60_000)}.1`, autor: "1", texto: "tudo bem?" },
      ],
      (c) => (c === "1" ? "Você" : "Bruna"),
    );
    expect(texto).toBe("[09:05] Bruna: oi\n[09:06] Você: tudo bem?");
  });

  it.each([
    [1, "Mensagem copiada.", "Mensagem apagada.", "Apagar mensagem?", "Encaminhar mensagem", "Mensagem encaminhada para Bruna."],
    [3, "3 mensagens copiadas.", "3 mensagens apagadas.", "Apagar 3 mensagens?", "Encaminhar 3 mensagens", "3 mensagens encaminhadas para Bruna."],
  ])("%i message(s)", (n, copia, apagadas, pergunta, titulo, encaminhadas) => {
    expect([avisoDeCopia(n), avisoDeApagadas(n), perguntaDeApagar(n), tituloDoEncaminhamento(n), avisoDeEncaminhadas(n, "Bruna")]).toEqual([
      copia, apagadas, pergunta, titulo, encaminhadas,
    ]);
  });

  it("a reply keeps 140 characters, counting emoji as one", () => {
    expect(Array.from(trechoDaResposta("🐸".repeat(200)))).toHaveLength(140);
  });

  it("the list's last message knows its author, after the actions", () => {
    const acao = (alvo: string) => `pirela:acao:v1\n${JSON.stringify({ tipo: "apagar", alvo })}`;
    expect(ultimaDaConversa([linha("1", "10", "2", "oi"), linha("1", "11", "2", acao("10"))])).toEqual({ id: "10", autor: "2", texto: "Mensagem apagada" });
    expect(ultimaDaConversa([])).toBeNull();
  });
});

describe("the friend code", () => {
  it.each([
    [undefined, 280],
    [300, 280],
    [40, 30],
    [10, 30],
  ])("valid %s s is fetched again after %i s", (vale, s) => {
    expect(renovarCodigoEm(vale)).toBe(s);
  });

  it("links to the web client's origin", () => {
    expect(linkDoEncontro("ABC-123", "https://pirela.com.br")).toBe("https://pirela.com.br/adicionar#ABC-123");
  });
});
