import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { MensagemLocal } from "../formatos";
import { FalhaDeMidia, TEMPO_DE_TOQUE, criarLigacao, type MidiaDaLigacao } from "../ligacao";
import { lerSinal, textoDoSinal, type SinalDeChamada } from "../sinais";

const EU = "1";
const OUTRO = "2";
const DM = "77";
const EPOCA = Date.UTC(2026, 0, 1);

/** A peer connection that gathers at once and reports connection states on demand. */
function pcFalsa() {
  const ouvintes: (() => void)[] = [];
  const pc = {
    connectionState: "new",
    iceGatheringState: "complete",
    localDescription: null as { sdp: string } | null,
    remota: null as unknown,
    fechada: false,
    createOffer: async () => ({ type: "offer", sdp: "oferta-sdp" }),
    createAnswer: async () => ({ type: "answer", sdp: "resposta-sdp" }),
    setLocalDescription: async (d: { sdp: string }) => void (pc.localDescription = d),
    setRemoteDescription: async (d: unknown) => void (pc.remota = d),
    addEventListener: (_: string, f: () => void) => void ouvintes.push(f),
    removeEventListener: () => {},
    close: () => void (pc.fechada = true),
    mudar(estado: string) {
      pc.connectionState = estado;
      ouvintes.forEach((f) => f());
    },
  };
  return pc;
}

function cena(opcoes: { midia?: () => Promise<MidiaDaLigacao>; enviar?: () => Promise<void> } = {}) {
  const linhas: MensagemLocal[] = [];
  const enviados: SinalDeChamada[] = [];
  const pcs: ReturnType<typeof pcFalsa>[] = [];
  let sala = 0;
  const loja = criarLigacao({
    sincronizar: async () => ({ mensagens: linhas.slice() }),
    enviar: async (_a, _c, _dm, texto) => {
      await (opcoes.enviar?.() ?? Promise.resolve());
      enviados.push(lerSinal(texto)!);
    },
    preparar:
      opcoes.midia ??
      (async () => {
        const pc = pcFalsa();
        pcs.push(pc);
        return { pc: pc as unknown as RTCPeerConnection, local: {} as MediaStream, remoto: {} as MediaStream, parar: () => pc.close() };
      }),
    sairDaSala: () => void sala++,
    agora: () => Date.now(),
  });
  loja.getState().definir_sessao("acesso-1", EU);
  let n = 0;
  return {
    loja,
    enviados,
    pcs,
    salas: () => sala,
    /** A signal row written `idadeMs` ago by `autor`. */
    chegou(autor: string, s: SinalDeChamada, idadeMs = 0) {
      const id = ((BigInt(Date.now() - idadeMs - EPOCA) << 22n) | BigInt(n++)).toString();
      linhas.push({ dm: DM, id, autor, texto: textoDoSinal(s) });
      return loja.getState().ao_mudar_dm(DM);
    },
    fase: () => loja.getState().fase,
  };
}

const oferta = (id: string, video = false): SinalDeChamada => ({ tipo: "oferta", id, sdp: "sdp-dele", video });

describe("the call store", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(EPOCA + 10 * 24 * 3600_000);
  });
  afterEach(() => vi.useRealTimers());

  it("rings out an unanswered call after 45 s and is back to nothing 2.5 s later", async () => {
    const c = cena();
    await c.loja.getState().ligar(DM, true);
    expect(c.fase()).toEqual({ tipo: "chamando", video: true });
    expect(c.salas()).toBe(1);
    expect(c.enviados).toEqual([{ tipo: "oferta", id: c.loja.getState().ligacao!.id, sdp: "oferta-sdp", video: true }]);
    await vi.advanceTimersByTimeAsync(TEMPO_DE_TOQUE - 1);
    expect(c.fase().tipo).toBe("chamando");
    await vi.advanceTimersByTimeAsync(1);
    expect(c.fase()).toEqual({ tipo: "terminada", texto: "Não atendeu." });
    expect(c.enviados[1]).toMatchObject({ tipo: "fim", motivo: "sem_resposta" });
    expect(c.pcs[0]!.fechada).toBe(true);
    await vi.advanceTimersByTimeAsync(2_499);
    expect(c.fase().tipo).toBe("terminada");
    await vi.advanceTimersByTimeAsync(1);
    expect(c.loja.getState()).toMatchObject({ fase: { tipo: "nada" }, ligacao: null });
  });

  it("rings an offer 44 s old for at least 1 s, and never one 46 s old", async () => {
    const c = cena();
    await c.chegou(OUTRO, oferta("velha"), 46_000);
    expect(c.fase().tipo).toBe("nada");
    await c.chegou(OUTRO, oferta("nova", true), 44_000);
    expect(c.loja.getState()).toMatchObject({ fase: { tipo: "tocando", video: true }, ligacao: { dm: DM, id: "nova" } });
    await vi.advanceTimersByTimeAsync(999);
    expect(c.fase().tipo).toBe("tocando");
    await vi.advanceTimersByTimeAsync(1);
    expect(c.fase()).toEqual({ tipo: "terminada", texto: "Ligação perdida." });
    expect(c.enviados).toEqual([]);
    // The same event again rings nothing: the offer was seen.
    await vi.advanceTimersByTimeAsync(2_500);
    await c.loja.getState().ao_mudar_dm(DM);
    expect(c.fase().tipo).toBe("nada");
  });

  it("answers a second offer with busy while a call is on, and ignores its own answer from another device", async () => {
    const c = cena();
    await c.loja.getState().ligar(DM, false);
    const id = c.loja.getState().ligacao!.id;
    await c.chegou(OUTRO, oferta("outra"));
    expect(c.enviados.at(-1)).toEqual({ tipo: "fim", id: "outra", motivo: "ocupado" });
    await c.chegou(EU, { tipo: "resposta", id, sdp: "minha" });
    expect(c.fase().tipo).toBe("chamando");
    await c.chegou(OUTRO, { tipo: "resposta", id, sdp: "dele" });
    expect(c.fase().tipo).toBe("conectando");
    expect(c.pcs[0]!.remota).toEqual({ type: "answer", sdp: "dele" });
    c.pcs[0]!.mudar("connected");
    expect(c.fase()).toMatchObject({ tipo: "em_curso", video: false, desde: Date.now() });
    await vi.advanceTimersByTimeAsync(75_000);
    c.loja.getState().desligar();
    expect(c.fase()).toEqual({ tipo: "terminada", texto: "Ligação encerrada." });
    await vi.advanceTimersByTimeAsync(0);
    expect(c.enviados.at(-1)).toEqual({ tipo: "fim", id, motivo: "encerrada", duracao_ms: 75_000 });
  });

  it("ends on the other side's signals with their lines", async () => {
    const casos: [SinalDeChamada["tipo"], string, string, string][] = [
      ["fim", "recusada", OUTRO, "Ligação recusada."],
      ["fim", "ocupado", OUTRO, "Ocupado em outra ligação."],
      ["fim", "cancelada", OUTRO, "Ligação perdida."],
      ["fim", "encerrada", OUTRO, "Ligação encerrada."],
      ["resposta", "", EU, "Atendida em outro aparelho."],
      ["fim", "recusada", EU, "Atendida em outro aparelho."],
    ];
    for (const [tipo, motivo, autor, texto] of casos) {
      const c = cena();
      await c.chegou(OUTRO, oferta("x"));
      expect(c.fase().tipo).toBe("tocando");
      await c.chegou(autor, tipo === "fim" ? { tipo, id: "x", motivo } : { tipo: "resposta", id: "x", sdp: "" });
      expect(c.fase(), `${tipo} ${motivo} ${autor}`).toEqual({ tipo: "terminada", texto });
      expect(c.enviados).toEqual([]);
    }
  });

  it("tells a refused microphone apart from a signal that could not be sent", async () => {
    const semMic = () => Promise.reject(new FalhaDeMidia("NotAllowedError"));
    const semRede = () => Promise.reject(new Error("sem rede"));
    const casos: [string, Parameters<typeof cena>[0], string][] = [
      ["ligar voz", { midia: semMic }, "Preciso do microfone para ligar."],
      ["ligar vídeo", { midia: semMic }, "Preciso do microfone e da câmera para ligar."],
      ["ligar", { enviar: semRede }, "Não consegui ligar: sem conexão com o servidor. Tente de novo."],
      ["atender", { midia: semMic }, "Não consegui atender: o microfone foi recusado."],
      ["atender", { enviar: semRede }, "Não consegui atender: sem conexão com o servidor. Tente de novo."],
    ];
    for (const [acao, opcoes, texto] of casos) {
      const c = cena(opcoes);
      if (acao.startsWith("ligar")) await c.loja.getState().ligar(DM, acao === "ligar vídeo");
      else {
        await c.chegou(OUTRO, oferta("y"));
        await c.loja.getState().atender();
      }
      expect(c.fase(), acao).toEqual({ tipo: "terminada", texto });
    }
  });

  it("answers with the offer's description, connects, and hangs up when the session ends", async () => {
    const c = cena();
    await c.chegou(OUTRO, oferta("z", true));
    await c.loja.getState().atender();
    expect(c.salas()).toBe(1);
    expect(c.pcs[0]!.remota).toEqual({ type: "offer", sdp: "sdp-dele" });
    expect(c.enviados).toEqual([{ tipo: "resposta", id: "z", sdp: "resposta-sdp" }]);
    c.pcs[0]!.mudar("connected");
    expect(c.fase().tipo).toBe("em_curso");
    c.loja.getState().definir_sessao(null, null);
    expect(c.fase()).toEqual({ tipo: "terminada", texto: "Ligação encerrada." });
    await vi.advanceTimersByTimeAsync(0);
    expect(c.enviados.at(-1)).toMatchObject({ tipo: "fim", id: "z", motivo: "encerrada" });
  });

  it("drops the connection with its own line when it fails", async () => {
    const c = cena();
    await c.chegou(OUTRO, oferta("f"));
    await c.loja.getState().atender();
    c.pcs[0]!.mudar("failed");
    expect(c.fase()).toEqual({ tipo: "terminada", texto: "A ligação caiu." });
  });
});
