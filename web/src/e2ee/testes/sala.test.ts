import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FalhaDaApi } from "@/fundacao/api";

const rest = vi.hoisted(() => ({
  entrar: vi.fn(),
  reiniciar: vi.fn(),
  estado: vi.fn(async () => ({})),
  assistir: vi.fn(),
}));
const mic = vi.hoisted(() => ({ abrir: vi.fn() }));

vi.mock("../rest-de-voz", () => ({
  restDaSala: rest,
  servidoresIce: async () => [],
  politicaDeTransporte: () => "relay",
}));
vi.mock("../microfone", () => ({ microfone_da_conversa: mic.abrir }));

import { criarSala, ESPERA_DA_RECONEXAO, TEXTOS_DA_SALA } from "../sala";

const falha = (codigo: string) => new FalhaDaApi({ codigo, status: 409, traceId: null, tentarEm: null, mensagem: null });

class PcFalsa {
  static ultima: PcFalsa;
  iceConnectionState = "new";
  connectionState = "new";
  localDescription: { sdp: string } | null = null;
  ouvintes = new Map<string, (() => void)[]>();
  transceptores: unknown[] = [];
  constructor() {
    PcFalsa.ultima = this;
  }
  addTransceiver(tipo: unknown, opcoes: { direction: string; sendEncodings?: unknown[] }) {
    const kind = typeof tipo === "string" ? tipo : "audio";
    const t = { tipo: kind, opcoes, sender: { replaceTrack: vi.fn(async () => {}) }, receiver: { track: { kind, enabled: true } } };
    this.transceptores.push(t);
    return t;
  }
  getTransceivers = () => this.transceptores;
  createOffer = async () => ({ type: "offer", sdp: "v=0\r\nm=audio 9 X 111\r\na=rtpmap:111 opus/48000/2\r\n" });
  setLocalDescription = async (d: { sdp: string }) => void (this.localDescription = d);
  setRemoteDescription = async () => {};
  getConfiguration = () => ({});
  setConfiguration = () => {};
  close = () => void (this.connectionState = "closed");
  addEventListener(nome: string, f: () => void) {
    this.ouvintes.set(nome, [...(this.ouvintes.get(nome) ?? []), f]);
  }
  ice(estado: string) {
    this.iceConnectionState = estado;
    this.ouvintes.get("iceconnectionstatechange")?.forEach((f) => f());
  }
  conexao(estado: string) {
    this.connectionState = estado;
    this.ouvintes.get("connectionstatechange")?.forEach((f) => f());
  }
}

const CHAMADA = { canal: "c1", servidor: "g1", nomeDoCanal: "geral", nomeDoServidor: "Brejo" };
const RESPOSTA = { resposta: "v=0\r\n", trilha: "t1", pode_falar: true, pode_transmitir: true, pode_ligar_camera: true, sem_camera: null, sem_tela: null };

async function sala() {
  const s = criarSala();
  s.getState().definir_sessao_da_sala("acesso", "1");
  s.getState().entrar(CHAMADA);
  await vi.advanceTimersByTimeAsync(0);
  return s;
}

describe("the room engine", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.stubGlobal("RTCPeerConnection", PcFalsa);
    vi.stubGlobal("MediaStream", class { getTracks = () => []; addTrack() {} removeTrack() {} getAudioTracks = () => []; });
    mic.abrir.mockResolvedValue({ trilha: { enabled: true }, emUso: "pirela", parar: vi.fn(), mudar_limiar: vi.fn() });
    rest.entrar.mockResolvedValue(RESPOSTA);
    rest.reiniciar.mockResolvedValue("v=0\r\n");
    sessionStorage.clear();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.clearAllMocks();
  });

  it("joins with the transceivers in order, the simulcast camera and a stereo offer", async () => {
    const s = await sala();
    const pc = PcFalsa.ultima;
    const tipos = pc.transceptores.map((t) => {
      const x = t as { tipo: string; opcoes: { direction: string } };
      return `${x.tipo}:${x.opcoes.direction}`;
    });
    expect(tipos.slice(0, 9)).toEqual([
      "audio:sendonly",
      ...Array(6).fill("audio:recvonly"),
      "video:recvonly",
      "video:sendonly",
    ]);
    expect(tipos.slice(9)).toEqual(Array(25).fill("video:recvonly"));
    const camera = pc.transceptores[8] as { opcoes: { sendEncodings: { rid: string; scaleResolutionDownBy: number; maxBitrate: number }[] } };
    expect(camera.opcoes.sendEncodings.map((e) => [e.rid, e.scaleResolutionDownBy, e.maxBitrate])).toEqual([
      ["q", 4, 150_000],
      ["h", 2, 500_000],
      ["f", 1, 1_200_000],
    ]);
    expect(rest.entrar).toHaveBeenCalledWith("acesso", "c1", expect.stringContaining("a=fmtp:111 stereo=1;sprop-stereo=1\r\n"));
    expect(JSON.parse(sessionStorage.getItem("pirela.voz.chamada")!)).toEqual(CHAMADA);
    pc.conexao("connected");
    expect(s.getState().situacao).toEqual({ tipo: "dentro", podeFalar: true });
    expect(rest.estado).toHaveBeenCalledWith("acesso", "c1", "t1", false, false);
  });

  it("restarts only after 3 s disconnected, and gives up after three attempts in a row", async () => {
    const s = await sala();
    const pc = PcFalsa.ultima;
    pc.conexao("connected");
    pc.ice("disconnected");
    expect(s.getState().situacao.tipo).toBe("reconectando");
    await vi.advanceTimersByTimeAsync(ESPERA_DA_RECONEXAO - 1);
    pc.ice("connected");
    await vi.advanceTimersByTimeAsync(ESPERA_DA_RECONEXAO);
    expect(rest.reiniciar).not.toHaveBeenCalled();
    expect(s.getState().situacao.tipo).toBe("dentro");

    pc.ice("disconnected");
    await vi.advanceTimersByTimeAsync(ESPERA_DA_RECONEXAO);
    expect(rest.reiniciar).toHaveBeenCalledTimes(1);
    expect(rest.reiniciar).toHaveBeenCalledWith("acesso", "c1", "t1", expect.any(String));
    for (let i = 0; i < 2; i++) {
      pc.ice("failed");
      await vi.advanceTimersByTimeAsync(0);
    }
    expect(rest.reiniciar).toHaveBeenCalledTimes(3);
    pc.ice("failed");
    await vi.advanceTimersByTimeAsync(0);
    expect(rest.reiniciar).toHaveBeenCalledTimes(3);
    expect(s.getState().situacao).toEqual({ tipo: "falhou", motivo: TEXTOS_DA_SALA.caiu });
    expect(pc.connectionState).toBe("closed");
  });

  it("ends a restart the node no longer knows", async () => {
    const s = await sala();
    rest.reiniciar.mockRejectedValueOnce(falha("VOICE_SESSION_GONE"));
    PcFalsa.ultima.ice("failed");
    await vi.advanceTimersByTimeAsync(0);
    expect(s.getState().situacao).toEqual({ tipo: "falhou", motivo: TEXTOS_DA_SALA.caiu });
  });

  it("says why a join failed", async () => {
    const casos: [() => void, string][] = [
      [() => mic.abrir.mockRejectedValueOnce(new Error("negado")), "Preciso do microfone para entrar na conversa."],
      [() => rest.entrar.mockRejectedValueOnce(falha("VOICE_UNAVAILABLE")), "A voz está indisponível agora. Tente em instantes."],
      [() => rest.entrar.mockRejectedValueOnce(falha("FORBIDDEN")), "Não consegui entrar na conversa."],
      [() => rest.entrar.mockResolvedValueOnce({ ...RESPOSTA, resposta: null }), "A conversa não respondeu."],
    ];
    for (const [preparar, motivo] of casos) {
      preparar();
      const s = await sala();
      expect(s.getState().situacao).toEqual({ tipo: "falhou", motivo });
    }
  });

  it("keeps mute, deafen, stage and per-listener volume by their rules", async () => {
    const s = await sala();
    const pc = PcFalsa.ultima;
    pc.conexao("connected");
    const microfone = pc.transceptores[0] as { sender: { replaceTrack: ReturnType<typeof vi.fn> } };
    const ultimo = () => microfone.sender.replaceTrack.mock.calls.at(-1)![0];
    s.getState().alternarSurdo();
    expect(s.getState()).toMatchObject({ calado: false, surdo: true });
    await vi.advanceTimersByTimeAsync(0);
    expect(ultimo()).toBeNull();
    // Unmuting from deafened clears both.
    s.getState().alternarMudo();
    expect(s.getState()).toMatchObject({ calado: false, surdo: false });
    await vi.advanceTimersByTimeAsync(0);
    expect(ultimo()).not.toBeNull();
    s.getState().aplicarPalco("c1", false);
    await vi.advanceTimersByTimeAsync(0);
    expect(ultimo()).toBeNull();
    expect(s.getState().situacao).toEqual({ tipo: "dentro", podeFalar: false });

    s.getState().mudarVolumeParaMim("9", 3);
    expect(s.getState().volumesPorMim.get("9")).toBe(2);
    s.getState().mudarVolumeParaMim("9", 1);
    expect(s.getState().volumesPorMim.has("9")).toBe(false);
    s.getState().sair();
    expect(s.getState()).toMatchObject({ situacao: { tipo: "fora" }, chamada: null });
    expect(sessionStorage.getItem("pirela.voz.chamada")).toBeNull();
  });
});
