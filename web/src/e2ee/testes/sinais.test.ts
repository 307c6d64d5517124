import { describe, expect, it } from "vitest";
import { previaDaMensagem } from "../formatos";
import { linhaDoSinal, lerSinal, momentoDaMensagem, novoIdDeChamada, textoDoSinal } from "../sinais";

const P = "pirela:chamada:v1\n";

describe("call signals", () => {
  it("reads only well-formed signals", () => {
    const casos: [string, unknown][] = [
      [P + '{"tipo":"oferta","id":"a1","sdp":"v=0","video":true}', { tipo: "oferta", id: "a1", sdp: "v=0", video: true }],
      [P + '{"tipo":"oferta","id":"a1","sdp":"v=0","video":"sim"}', { tipo: "oferta", id: "a1", sdp: "v=0", video: false }],
      [P + '{"tipo":"resposta","id":"a1","sdp":"v=0"}', { tipo: "resposta", id: "a1", sdp: "v=0" }],
      [P + '{"tipo":"fim","id":"a1","motivo":"recusada"}', { tipo: "fim", id: "a1", motivo: "recusada" }],
      [P + '{"tipo":"fim","id":"a1","motivo":"encerrada","duracao_ms":75000}', { tipo: "fim", id: "a1", motivo: "encerrada", duracao_ms: 75000 }],
      [P + '{"tipo":"fim","id":"a1","motivo":"encerrada","duracao_ms":"75"}', null],
      [P + '{"tipo":"oferta","id":7,"sdp":"v=0"}', null],
      [P + '{"tipo":"resposta","id":"a1"}', null],
      [P + '{"tipo":"fim","id":"a1"}', null],
      [P + '{"tipo":"tocar","id":"a1"}', null],
      [P + "{nada", null],
      ['{"tipo":"fim","id":"a1","motivo":"recusada"}', null],
    ];
    for (const [texto, esperado] of casos) expect(lerSinal(texto), texto).toEqual(esperado);
  });

  it("reads each signal for its author and for the other side", () => {
    const fim = (motivo: string, duracao_ms?: number) => ({ tipo: "fim" as const, id: "x", motivo, ...(duracao_ms === undefined ? {} : { duracao_ms }) });
    const casos: [Parameters<typeof linhaDoSinal>[0], string | null, string | null][] = [
      [{ tipo: "oferta", id: "x", sdp: "", video: false }, "Você ligou", "Ligação recebida"],
      [{ tipo: "resposta", id: "x", sdp: "" }, null, null],
      [fim("encerrada"), "Ligação encerrada", "Ligação encerrada"],
      [fim("encerrada", 75_000), "Ligação encerrada · 1:15", "Ligação encerrada · 1:15"],
      [fim("encerrada", 5_999), "Ligação encerrada · 0:05", "Ligação encerrada · 0:05"],
      [fim("recusada"), "Ligação recusada", "Ligação recusada"],
      [fim("sem_resposta"), "Ligação não atendida", "Ligação perdida"],
      [fim("ocupado"), "Ocupado em outra ligação", "Ocupado em outra ligação"],
      [fim("cancelada"), "Ligação cancelada", "Ligação perdida"],
    ];
    for (const [sinal, proprio, outro] of casos) {
      expect(linhaDoSinal(sinal, true)).toBe(proprio);
      expect(linhaDoSinal(sinal, false)).toBe(outro);
    }
  });

  it("previews an offer as a call and the rest as the other side reads them", () => {
    const t = (s: Parameters<typeof textoDoSinal>[0]) => previaDaMensagem(textoDoSinal(s));
    expect(t({ tipo: "oferta", id: "x", sdp: "", video: true })).toBe("Ligação");
    expect(t({ tipo: "fim", id: "x", motivo: "cancelada" })).toBe("Ligação perdida");
    expect(t({ tipo: "fim", id: "x", motivo: "encerrada", duracao_ms: 61_000 })).toBe("Ligação encerrada · 1:01");
  });

  it("makes call ids of 24 lower-case hex digits and dates a message from its id", () => {
    expect(novoIdDeChamada()).toMatch(/^[0-9a-f]{24}$/);
    expect(novoIdDeChamada()).not.toBe(novoIdDeChamada());
    const ms = 1_000_000_000;
    expect(momentoDaMensagem(String((BigInt(ms) << 22n) | 12345n))).toBe(Date.UTC(2026, 0, 1) + ms);
  });
});
