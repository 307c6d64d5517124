// Voice rooms: one peer connection to the media node, which forwards each
// participant the others' streams; the page-wide room store; the hidden
// output. The microphone comes from the same pipeline as the calls.
import { create } from "zustand";
import { FalhaDaApi } from "@/fundacao/api";
import { tocarSom } from "@/fundacao/kit";
import { estadoDasChamadas } from "@/fundacao/layout/chamadas";
import { gravarSupressao, lerDispositivosDeVoz, lerSupressao, type ModoDeSupressao } from "./ajustes-de-voz";
import { AVISO_SEM_WEBRTC, temWebRtc } from "./webrtc";
import { microfone_da_conversa, type MicrofoneDaConversa } from "./microfone";
import { criarSalas, unirPorConta, type ParticipanteDeVoz } from "./participantes";
import { politicaDeTransporte, restDaSala, servidoresIce } from "./rest-de-voz";
import { reescreverOpus } from "./sdp";

export const ESPERA_DA_RECONEXAO = 3_000;
export const TENTATIVAS_DE_RECONEXAO = 3;
export const VOZES = 5;

export const TEXTOS_DA_SALA = {
  semMicrofone: "Preciso do microfone para entrar na conversa.",
  semSdp: "Não consegui preparar a conexão.",
  semSessao: "Sua sessão acabou. Entre de novo.",
  indisponivel: "A voz está indisponível agora. Tente em instantes.",
  naoEntrou: "Não consegui entrar na conversa.",
  naoRespondeu: "A conversa não respondeu.",
  caiu: "A conexão de voz caiu. Entre na conversa de novo.",
} as const;

export interface ChamadaDaSala {
  canal: string;
  servidor: string;
  nomeDoCanal: string;
  nomeDoServidor: string;
}

export type SituacaoDaSala =
  | { tipo: "fora" }
  | { tipo: "entrando" }
  | { tipo: "dentro"; podeFalar: boolean }
  | { tipo: "reconectando" }
  | { tipo: "falhou"; motivo: string };

export interface EstadoDaSala {
  eu: string | null;
  situacao: SituacaoDaSala;
  chamada: ChamadaDaSala | null;
  calado: boolean;
  surdo: boolean;
  remoto: MediaStream | null;
  tela: MediaStream | null;
  podeTransmitir: boolean;
  transmitindo: boolean;
  cameras: MediaStream[];
  podeLigarCamera: boolean;
  semCamera: string | null;
  semTela: string | null;
  minhaCamera: MediaStream | null;
  minhaTela: MediaStream | null;
  telaComSom: boolean;
  volumeDaTela: number;
  assistindo: string | null;
  silenciadosPorMim: Set<string>;
  volumesPorMim: Map<string, number>;
  ocultosPorMim: Set<string>;
  supressao: ModoDeSupressao;
  supressaoEmUso: ModoDeSupressao | null;
  interrompida: ChamadaDaSala | null;
}

export interface Estatisticas {
  rttMs: number | null;
  perda: number | null;
  bandaDeEnvio: number | null;
  peloRelay: boolean;
}

export type ResultadoDeAssistir = "ok" | "cheia" | "parou" | "falhou";

export const CHAVE_DA_SALA = "pirela.voz.chamada";

const limitar = (v: number) => Math.min(2, Math.max(0, Number.isFinite(v) ? v : 1));

function lerInterrompida(): ChamadaDaSala | null {
  try {
    const v: unknown = JSON.parse(sessionStorage.getItem(CHAVE_DA_SALA) ?? "null");
    const o = v as Partial<ChamadaDaSala> | null;
    return o && typeof o.canal === "string" && o.canal !== ""
      ? { canal: o.canal, servidor: String(o.servidor ?? ""), nomeDoCanal: String(o.nomeDoCanal ?? ""), nomeDoServidor: String(o.nomeDoServidor ?? "") }
      : null;
  } catch {
    return null;
  }
}

function guardarSala(c: ChamadaDaSala | null): void {
  try {
    if (c) sessionStorage.setItem(CHAVE_DA_SALA, JSON.stringify(c));
    else sessionStorage.removeItem(CHAVE_DA_SALA);
  } catch {
    // The rejoin after a reload is a convenience.
  }
}

const toque = (): boolean => typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches;

/** What the engine reports to the store. */
type Relato =
  | { tipo: "situacao"; situacao: SituacaoDaSala }
  | { tipo: "fluxos" }
  | { tipo: "fim"; situacao: SituacaoDaSala };

/** One connection to the media node for one channel. */
export class MotorDaSala {
  pc: RTCPeerConnection | null = null;
  mic: MicrofoneDaConversa | null = null;
  trilha: string | null = null;
  acabou = false;
  podeFalar = true;
  capacidades = { pode_transmitir: false, pode_ligar_camera: false, sem_camera: null as string | null, sem_tela: null as string | null };
  remoto = new MediaStream();
  tela = new MediaStream();
  somDaTela = new MediaStream();
  cameras: MediaStream[] = [];
  private emissorDeVoz: RTCRtpTransceiver | null = null;
  private vozes: RTCRtpTransceiver[] = [];
  private somDaTelaRx: RTCRtpTransceiver | null = null;
  private telaRx: RTCRtpTransceiver | null = null;
  private camera: RTCRtpTransceiver | null = null;
  private camerasRx: RTCRtpTransceiver[] = [];
  private telaTx: RTCRtpTransceiver | null = null;
  private somTx: RTCRtpTransceiver | null = null;
  private tentativas = 0;
  private reiniciando = false;
  private relogio: ReturnType<typeof setTimeout> | null = null;
  private ice: RTCIceServer[] = [];
  microfoneLigado = true;

  constructor(
    readonly canal: string,
    private readonly acesso: () => string | null,
    private readonly relatar: (r: Relato) => void,
  ) {}

  /** Audio section index of the screen-sound sender, for the answer's stereo. */
  private secaoDoSomDaTela(): number {
    if (!this.pc || !this.somTx) return -1;
    let i = 0;
    for (const t of this.pc.getTransceivers()) {
      if (t === this.somTx) return i;
      if (t.receiver.track.kind === "audio") i++;
    }
    return -1;
  }

  async conectar(modo: ModoDeSupressao): Promise<void> {
    this.relatar({ tipo: "situacao", situacao: { tipo: "entrando" } });
    const ice = servidoresIce(this.acesso());
    try {
      this.mic = await microfone_da_conversa(modo);
    } catch {
      return this.terminar({ tipo: "falhou", motivo: TEXTOS_DA_SALA.semMicrofone });
    }
    if (this.acabou) return this.soltar();
    this.ice = await ice;
    const pc = new RTCPeerConnection({ iceServers: this.ice, iceTransportPolicy: politicaDeTransporte() });
    this.pc = pc;
    this.emissorDeVoz = pc.addTransceiver(this.mic.trilha, { direction: "sendonly" });
    for (let i = 0; i < VOZES; i++) this.vozes.push(pc.addTransceiver("audio", { direction: "recvonly" }));
    this.somDaTelaRx = pc.addTransceiver("audio", { direction: "recvonly" });
    this.telaRx = pc.addTransceiver("video", { direction: "recvonly" });
    const grossa = toque();
    const camadas: RTCRtpEncodingParameters[] = [
      { rid: "q", scaleResolutionDownBy: 4, maxBitrate: 150_000, maxFramerate: 30 },
      { rid: "h", scaleResolutionDownBy: 2, maxBitrate: 500_000, maxFramerate: 30 },
      ...(grossa ? [] : [{ rid: "f", scaleResolutionDownBy: 1, maxBitrate: 1_200_000, maxFramerate: 30 }]),
    ];
    this.camera = pc.addTransceiver("video", { direction: "sendonly", sendEncodings: camadas });
    for (let i = 0; i < (grossa ? 9 : 25); i++) {
      const t = pc.addTransceiver("video", { direction: "recvonly" });
      this.camerasRx.push(t);
      this.cameras.push(new MediaStream());
    }
    pc.addEventListener("track", (e) => this.chegou(e));
    pc.addEventListener("iceconnectionstatechange", () => this.vigiarIce());
    pc.addEventListener("connectionstatechange", () => {
      if (this.acabou || this.pc !== pc) return;
      if (pc.connectionState === "connected") this.relatar({ tipo: "situacao", situacao: { tipo: "dentro", podeFalar: this.podeFalar } });
      else if (pc.connectionState === "closed") this.terminar({ tipo: "fora" });
    });

    const oferta = await pc.createOffer().catch(() => null);
    if (!oferta?.sdp) return this.terminar({ tipo: "falhou", motivo: TEXTOS_DA_SALA.semSdp });
    try {
      await pc.setLocalDescription({ type: "offer", sdp: reescreverOpus(oferta.sdp, () => true) });
    } catch {
      return this.terminar({ tipo: "falhou", motivo: TEXTOS_DA_SALA.semSdp });
    }
    const acesso = this.acesso();
    if (!acesso) return this.terminar({ tipo: "falhou", motivo: TEXTOS_DA_SALA.semSessao });
    let r;
    try {
      r = await restDaSala.entrar(acesso, this.canal, pc.localDescription!.sdp);
    } catch (e) {
      const codigo = e instanceof FalhaDaApi ? e.codigo : null;
      return this.terminar({ tipo: "falhou", motivo: codigo === "VOICE_UNAVAILABLE" ? TEXTOS_DA_SALA.indisponivel : TEXTOS_DA_SALA.naoEntrou });
    }
    if (this.acabou) return;
    if (!r.resposta) return this.terminar({ tipo: "falhou", motivo: TEXTOS_DA_SALA.naoRespondeu });
    this.trilha = r.trilha;
    this.podeFalar = r.pode_falar;
    this.capacidades = { pode_transmitir: r.pode_transmitir, pode_ligar_camera: r.pode_ligar_camera, sem_camera: r.sem_camera, sem_tela: r.sem_tela };
    try {
      await pc.setRemoteDescription({ type: "answer", sdp: this.resposta(r.resposta) });
    } catch {
      return this.terminar({ tipo: "falhou", motivo: TEXTOS_DA_SALA.naoEntrou });
    }
    await this.aplicarMicrofone();
    this.relatar({ tipo: "fluxos" });
  }

  private resposta(sdp: string): string {
    const estereo = this.secaoDoSomDaTela();
    return reescreverOpus(sdp, (i) => i === estereo);
  }

  private chegou(e: RTCTrackEvent) {
    const t = e.transceiver;
    if (t === this.telaRx) this.tela.addTrack(e.track);
    else if (t === this.somDaTelaRx) this.somDaTela.addTrack(e.track);
    else if (this.vozes.includes(t)) this.remoto.addTrack(e.track);
    else {
      const i = this.camerasRx.indexOf(t);
      if (i >= 0) this.cameras[i]!.addTrack(e.track);
    }
    this.relatar({ tipo: "fluxos" });
  }

  /** The voice slot's receive track, for per-listener routing. */
  trilhaDaVoz(slot: number): MediaStreamTrack | null {
    return this.vozes[slot]?.receiver.track ?? null;
  }

  private vigiarIce() {
    const pc = this.pc;
    if (!pc || this.acabou) return;
    const s = pc.iceConnectionState;
    if (s === "connected" || s === "completed") {
      if (this.relogio) clearTimeout(this.relogio);
      this.relogio = null;
      this.tentativas = 0;
      if (pc.connectionState === "connected") this.relatar({ tipo: "situacao", situacao: { tipo: "dentro", podeFalar: this.podeFalar } });
    } else if (s === "disconnected") {
      this.relatar({ tipo: "situacao", situacao: { tipo: "reconectando" } });
      if (this.relogio) clearTimeout(this.relogio);
      this.relogio = setTimeout(() => {
        this.relogio = null;
        if (this.pc === pc && pc.iceConnectionState === "disconnected") void this.reiniciar();
      }, ESPERA_DA_RECONEXAO);
    } else if (s === "failed") {
      if (this.relogio) clearTimeout(this.relogio);
      this.relogio = null;
      void this.reiniciar();
    }
  }

  async reiniciar(): Promise<void> {
    if (this.reiniciando || this.acabou || !this.pc) return;
    const acesso = this.acesso();
    if (!this.trilha || !acesso || this.tentativas >= TENTATIVAS_DE_RECONEXAO) {
      return this.terminar({ tipo: "falhou", motivo: TEXTOS_DA_SALA.caiu });
    }
    this.tentativas++;
    this.reiniciando = true;
    this.relatar({ tipo: "situacao", situacao: { tipo: "reconectando" } });
    const pc = this.pc;
    try {
      this.ice = await servidoresIce(acesso);
      try {
        pc.setConfiguration({ ...pc.getConfiguration(), iceServers: this.ice });
      } catch {
        // Keep the servers it had.
      }
      const oferta = await pc.createOffer({ iceRestart: true });
      await pc.setLocalDescription({ type: "offer", sdp: reescreverOpus(oferta.sdp ?? "", () => true) });
      const resposta = await restDaSala.reiniciar(acesso, this.canal, this.trilha, pc.localDescription!.sdp);
      if (this.acabou || this.pc !== pc) return;
      if (resposta) await pc.setRemoteDescription({ type: "answer", sdp: this.resposta(resposta) });
    } catch (e) {
      if (e instanceof FalhaDaApi && e.codigo === "VOICE_SESSION_GONE") {
        this.reiniciando = false;
        return this.terminar({ tipo: "falhou", motivo: TEXTOS_DA_SALA.caiu });
      }
      // Other failures wait for the next ICE change.
    } finally {
      this.reiniciando = false;
    }
  }

  private async renegociar(): Promise<boolean> {
    const pc = this.pc;
    const acesso = this.acesso();
    if (!pc || !acesso || !this.trilha) return false;
    try {
      const oferta = await pc.createOffer();
      await pc.setLocalDescription({ type: "offer", sdp: reescreverOpus(oferta.sdp ?? "", () => true) });
      const resposta = await restDaSala.reiniciar(acesso, this.canal, this.trilha, pc.localDescription!.sdp);
      if (!resposta) return false;
      await pc.setRemoteDescription({ type: "answer", sdp: this.resposta(resposta) });
      return true;
    } catch {
      return false;
    }
  }

  /** The microphone goes on the wire only when the user is not muted and may speak. */
  async aplicarMicrofone(): Promise<void> {
    const enviar = this.microfoneLigado && this.podeFalar && !!this.mic;
    if (this.mic) this.mic.trilha.enabled = enviar;
    await this.emissorDeVoz?.sender.replaceTrack(enviar ? this.mic!.trilha : null).catch(() => {});
  }

  async trocarMicrofone(modo: ModoDeSupressao): Promise<ModoDeSupressao | null> {
    let novo: MicrofoneDaConversa;
    try {
      novo = await microfone_da_conversa(modo);
    } catch {
      return null;
    }
    if (this.acabou) {
      novo.parar();
      return null;
    }
    const antigo = this.mic;
    this.mic = novo;
    await this.aplicarMicrofone();
    antigo?.parar();
    return novo.emUso;
  }

  async compartilharTela(aoParar: () => void): Promise<MediaStream | null> {
    if (!this.pc || !this.capacidades.pode_transmitir) return null;
    let fluxo: MediaStream;
    try {
      fluxo = await navigator.mediaDevices.getDisplayMedia({
        video: { frameRate: { ideal: 15, max: 15 } },
        audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false, channelCount: { ideal: 2 }, sampleRate: { ideal: 48_000 } },
      });
    } catch {
      return null;
    }
    const video = fluxo.getVideoTracks()[0] ?? null;
    const audio = fluxo.getAudioTracks()[0] ?? null;
    if (video) video.contentHint = "detail";
    if (audio) audio.contentHint = "music";
    let novos = false;
    if (!this.telaTx) {
      this.telaTx = this.pc.addTransceiver(video ?? "video", {
        direction: "sendonly",
        sendEncodings: [
          { rid: "q", scaleResolutionDownBy: 2, maxBitrate: 500_000, maxFramerate: 5 },
          { rid: "f", scaleResolutionDownBy: 1, maxBitrate: 2_500_000, maxFramerate: 15 },
        ],
      });
      novos = true;
    } else await this.telaTx.sender.replaceTrack(video);
    if (!this.somTx) {
      this.somTx = this.pc.addTransceiver(audio ?? "audio", { direction: "sendonly", sendEncodings: [{ maxBitrate: 128_000 }] });
      novos = true;
    } else await this.somTx.sender.replaceTrack(audio);
    if (novos && !(await this.renegociar())) {
      fluxo.getTracks().forEach((t) => t.stop());
      await this.telaTx?.sender.replaceTrack(null).catch(() => {});
      await this.somTx?.sender.replaceTrack(null).catch(() => {});
      return null;
    }
    video?.addEventListener("ended", () => {
      void this.pararTela(fluxo).then(aoParar);
    });
    return fluxo;
  }

  async pararTela(fluxo: MediaStream | null): Promise<void> {
    await this.telaTx?.sender.replaceTrack(null).catch(() => {});
    await this.somTx?.sender.replaceTrack(null).catch(() => {});
    fluxo?.getTracks().forEach((t) => t.stop());
  }

  async ligarCamera(dispositivo: string | null, atual: MediaStream | null): Promise<MediaStream | null> {
    if (!this.pc || !this.camera || !this.capacidades.pode_ligar_camera) return null;
    if (!dispositivo && atual) return atual;
    let fluxo: MediaStream;
    try {
      fluxo = await navigator.mediaDevices.getUserMedia({
        video: {
          ...(dispositivo ? { deviceId: { exact: dispositivo } } : {}),
          width: { ideal: 1280 },
          height: { ideal: 720 },
          frameRate: { max: 30 },
        },
      });
    } catch {
      return null;
    }
    const t = fluxo.getVideoTracks()[0];
    if (!t) return null;
    t.contentHint = "motion";
    await this.camera.sender.replaceTrack(t).catch(() => {});
    atual?.getTracks().forEach((x) => x.stop());
    return fluxo;
  }

  async desligarCamera(atual: MediaStream | null): Promise<void> {
    await this.camera?.sender.replaceTrack(null).catch(() => {});
    atual?.getTracks().forEach((t) => t.stop());
  }

  async estatisticas(): Promise<Estatisticas | null> {
    if (!this.pc) return null;
    const relatorio = await this.pc.getStats();
    let par: Record<string, unknown> | null = null;
    let recebidos = 0;
    let perdidos = 0;
    const porId = new Map<string, Record<string, unknown>>();
    relatorio.forEach((s: Record<string, unknown>) => {
      porId.set(String(s.id), s);
      if (s.type === "inbound-rtp" && s.kind === "audio") {
        recebidos += Number(s.packetsReceived ?? 0);
        perdidos += Number(s.packetsLost ?? 0);
      }
    });
    relatorio.forEach((s: Record<string, unknown>) => {
      if (s.type === "transport" && typeof s.selectedCandidatePairId === "string") par = porId.get(s.selectedCandidatePairId) ?? par;
    });
    if (!par) {
      relatorio.forEach((s: Record<string, unknown>) => {
        if (s.type === "candidate-pair" && s.nominated === true && s.state === "succeeded") par = s;
      });
    }
    const p = par as Record<string, unknown> | null;
    const local = p ? porId.get(String(p.localCandidateId)) : undefined;
    return {
      rttMs: p && typeof p.currentRoundTripTime === "number" ? Math.round(p.currentRoundTripTime * 1000) : null,
      perda: recebidos + perdidos === 0 ? null : perdidos / (recebidos + perdidos),
      bandaDeEnvio: p && typeof p.availableOutgoingBitrate === "number" ? p.availableOutgoingBitrate : null,
      peloRelay: local?.candidateType === "relay",
    };
  }

  private soltar() {
    if (this.relogio) clearTimeout(this.relogio);
    this.relogio = null;
    this.mic?.parar();
    this.mic = null;
    const pc = this.pc;
    this.pc = null;
    pc?.close();
  }

  terminar(situacao: SituacaoDaSala) {
    if (this.acabou) return;
    this.acabou = true;
    this.soltar();
    this.relatar({ tipo: "fim", situacao });
  }
}

const SEM_MIDIA = {
  remoto: null,
  tela: null,
  cameras: [] as MediaStream[],
  minhaCamera: null,
  minhaTela: null,
  telaComSom: false,
  transmitindo: false,
  assistindo: null,
  supressaoEmUso: null,
};

export interface OperacoesDaSala {
  entrar(chamada: ChamadaDaSala): void;
  sair(): void;
  alternarMudo(): void;
  alternarSurdo(): void;
  alternarSupressao(): Promise<void>;
  recapturar(): Promise<void>;
  compartilharTela(): Promise<boolean>;
  pararTela(): Promise<void>;
  ligarCamera(): Promise<MediaStream | null>;
  trocarCamera(dispositivo: string): Promise<MediaStream | null>;
  desligarCamera(): Promise<void>;
  assistir(apresentador: string): Promise<ResultadoDeAssistir>;
  silenciarParaMim(conta: string): void;
  mudarVolumeParaMim(conta: string, volume: number): void;
  ocultarVideoParaMim(conta: string): void;
  mudarVolumeDaTela(volume: number): void;
  aplicarSilencios(participantes: ParticipanteDeVoz[]): void;
  aplicarPalco(canal: string, podeFalar: boolean): void;
  estatisticas(): Promise<Estatisticas | null>;
  dispensarInterrompida(): void;
  /** Resumes the room output after a pointer press, on the stored speaker. */
  acordarSaida(): void;
  definir_sessao_da_sala(acesso: string | null, conta: string | null): void;
  /** Shows a channel's participants: one entry per account, with the room sounds. */
  vozMudou(canal: string, lista: ParticipanteDeVoz[]): ParticipanteDeVoz[];
}

export type LojaDaSala = EstadoDaSala & OperacoesDaSala;

/** The room output: one context, per-user gain nodes and the screen sound. */
class Saida {
  contexto: AudioContext | null = null;
  private ganhos = new Map<string, { ganho: GainNode; elemento: HTMLAudioElement; trilha: MediaStreamTrack }>();
  private somDaTela: { ganho: GainNode; elemento: HTMLAudioElement; fluxo: MediaStream } | null = null;

  private ctx(): AudioContext {
    this.contexto ??= new AudioContext();
    if (this.contexto.state === "suspended") void this.contexto.resume().catch(() => {});
    return this.contexto;
  }

  /** A volume other than 1 plays the account's track through its own gain node. */
  rotear(conta: string, trilha: MediaStreamTrack, volume: number, remoto: MediaStream, surdo: boolean) {
    const atual = this.ganhos.get(conta);
    if (volume === 1) {
      if (atual) this.soltar(conta);
      if (!remoto.getTracks().includes(trilha)) remoto.addTrack(trilha);
      return;
    }
    if (remoto.getTracks().includes(trilha)) remoto.removeTrack(trilha);
    if (atual && atual.trilha === trilha) {
      atual.ganho.gain.value = surdo ? 0 : volume;
      return;
    }
    if (atual) this.soltar(conta);
    const ctx = this.ctx();
    const fluxo = new MediaStream([trilha]);
    // A muted element keeps the remote stream flowing into the graph.
    const elemento = new Audio();
    elemento.muted = true;
    elemento.srcObject = fluxo;
    void elemento.play().catch(() => {});
    const ganho = ctx.createGain();
    ganho.gain.value = surdo ? 0 : volume;
    ctx.createMediaStreamSource(fluxo).connect(ganho).connect(ctx.destination);
    this.ganhos.set(conta, { ganho, elemento, trilha });
  }

  contasRoteadas(): string[] {
    return [...this.ganhos.keys()];
  }

  soltar(conta: string) {
    const g = this.ganhos.get(conta);
    if (!g) return;
    g.ganho.disconnect();
    g.elemento.srcObject = null;
    this.ganhos.delete(conta);
  }

  ensurdecer(surdo: boolean, volumes: Map<string, number>, volumeDaTela: number) {
    for (const [conta, g] of this.ganhos) g.ganho.gain.value = surdo ? 0 : (volumes.get(conta) ?? 1);
    if (this.somDaTela) this.somDaTela.ganho.gain.value = surdo ? 0 : volumeDaTela;
  }

  tocarSomDaTela(fluxo: MediaStream | null, volume: number) {
    if (this.somDaTela && this.somDaTela.fluxo !== fluxo) {
      this.somDaTela.ganho.disconnect();
      this.somDaTela.elemento.srcObject = null;
      this.somDaTela = null;
    }
    if (!fluxo || fluxo.getAudioTracks().length === 0) return;
    if (!this.somDaTela) {
      const ctx = this.ctx();
      const elemento = new Audio();
      elemento.muted = true;
      elemento.srcObject = fluxo;
      void elemento.play().catch(() => {});
      const ganho = ctx.createGain();
      ctx.createMediaStreamSource(fluxo).connect(ganho).connect(ctx.destination);
      this.somDaTela = { ganho, elemento, fluxo };
    }
    this.somDaTela.ganho.gain.value = volume;
  }

  async dispositivo(id: string | null) {
    const ctx = this.contexto as (AudioContext & { setSinkId?: (id: string) => Promise<void> }) | null;
    if (ctx?.setSinkId) await ctx.setSinkId(id ?? "").catch(() => {});
  }

  acordar() {
    if (this.contexto?.state === "suspended") void this.contexto.resume().catch(() => {});
  }

  limpar() {
    for (const c of [...this.ganhos.keys()]) this.soltar(c);
    this.tocarSomDaTela(null, 0);
  }
}

export function criarSala() {
  const saida = new Saida();
  return create<LojaDaSala>((set, get) => {
    let acesso: string | null = null;
    let motor: MotorDaSala | null = null;
    let geracao = 0;
    let participantes: ParticipanteDeVoz[] = [];
    let contasNaSala: Set<string> | null = null;

    const anunciar = () => {
      const m = motor;
      const { calado, surdo } = get();
      if (!m?.trilha || !acesso) return;
      void restDaSala.estado(acesso, m.canal, m.trilha, calado || surdo, surdo).catch(() => {});
    };

    function reaplicar() {
      const m = motor;
      if (!m) return;
      const { silenciadosPorMim, volumesPorMim, surdo } = get();
      for (let slot = 0; slot < VOZES; slot++) {
        const trilha = m.trilhaDaVoz(slot);
        if (!trilha) continue;
        const p = participantes.find((x) => x.voz === slot);
        trilha.enabled = !(p && silenciadosPorMim.has(p.conta));
        try {
          if (p) saida.rotear(p.conta, trilha, volumesPorMim.get(p.conta) ?? 1, m.remoto, surdo);
        } catch {
          // Routing failures leave the voice in the shared stream.
        }
      }
      for (const c of saida.contasRoteadas()) if (!participantes.some((p) => p.conta === c)) saida.soltar(c);
    }

    function relato(g: number, r: Relato) {
      if (g !== geracao) return;
      const m = motor;
      if (r.tipo === "fim") {
        motor = null;
        saida.limpar();
        set({ situacao: r.situacao, ...SEM_MIDIA });
        if (r.situacao.tipo === "fora") guardarSala(null);
        estadoDasChamadas.getState().definirSalaDeVoz(false);
        return;
      }
      if (r.tipo === "fluxos" && m) {
        set({
          remoto: m.remoto,
          tela: m.tela,
          cameras: m.cameras.slice(),
          podeTransmitir: m.capacidades.pode_transmitir,
          podeLigarCamera: m.capacidades.pode_ligar_camera,
          semCamera: m.capacidades.sem_camera,
          semTela: m.capacidades.sem_tela,
        });
        saida.tocarSomDaTela(m.somDaTela, get().surdo ? 0 : get().volumeDaTela);
        reaplicar();
        return;
      }
      if (r.tipo === "situacao") {
        const antes = get().situacao.tipo;
        if (r.situacao.tipo === "dentro" && antes === "entrando") {
          tocarSom("entrar");
          if (m) {
            m.microfoneLigado = !(get().calado || get().surdo);
            void m.aplicarMicrofone();
            set({ supressaoEmUso: m.mic?.emUso ?? null });
          }
          anunciar();
          saida.ensurdecer(get().surdo, get().volumesPorMim, get().volumeDaTela);
        }
        set({ situacao: r.situacao });
        estadoDasChamadas.getState().definirSalaDeVoz(r.situacao.tipo !== "falhou");
      }
    }

    return {
      eu: null,
      situacao: { tipo: "fora" },
      chamada: null,
      calado: false,
      surdo: false,
      ...SEM_MIDIA,
      podeTransmitir: false,
      podeLigarCamera: false,
      semCamera: null,
      semTela: null,
      volumeDaTela: 1,
      silenciadosPorMim: new Set(),
      volumesPorMim: new Map(),
      ocultosPorMim: new Set(),
      supressao: typeof localStorage === "undefined" ? "pirela" : lerSupressao(),
      interrompida: typeof sessionStorage === "undefined" ? null : lerInterrompida(),

      entrar(chamada) {
        const { situacao, chamada: atual } = get();
        const ativo = situacao.tipo === "entrando" || situacao.tipo === "dentro" || situacao.tipo === "reconectando";
        if (ativo && atual?.canal === chamada.canal) return;
        if (motor) get().sair();
        if (!temWebRtc()) {
          set({ chamada, situacao: { tipo: "falhou", motivo: AVISO_SEM_WEBRTC } });
          return;
        }
        const g = ++geracao;
        set({ chamada, situacao: { tipo: "entrando" }, interrompida: null, ...SEM_MIDIA });
        guardarSala(chamada);
        estadoDasChamadas.getState().definirSalaDeVoz(true);
        const m = new MotorDaSala(chamada.canal, () => acesso, (r) => relato(g, r));
        motor = m;
        contasNaSala = null;
        void m.conectar(get().supressao);
      },
      sair() {
        geracao++;
        const t = get().situacao.tipo;
        if (t === "dentro" || t === "reconectando") tocarSom("sair");
        const m = motor;
        motor = null;
        if (m) {
          void m.pararTela(get().minhaTela);
          void m.desligarCamera(get().minhaCamera);
          m.terminar({ tipo: "fora" });
        }
        saida.limpar();
        guardarSala(null);
        contasNaSala = null;
        set({ situacao: { tipo: "fora" }, chamada: null, ...SEM_MIDIA });
        estadoDasChamadas.getState().definirSalaDeVoz(false);
      },
      alternarMudo() {
        const { calado, surdo } = get();
        const novo = !calado && !surdo;
        set({ calado: novo, surdo: false });
        if (motor) {
          motor.microfoneLigado = !novo;
          void motor.aplicarMicrofone();
        }
        saida.ensurdecer(false, get().volumesPorMim, get().volumeDaTela);
        tocarSom(novo ? "microfoneFechado" : "microfoneAberto");
        anunciar();
      },
      alternarSurdo() {
        const surdo = !get().surdo;
        set({ surdo });
        if (motor) {
          motor.microfoneLigado = !(surdo || get().calado);
          void motor.aplicarMicrofone();
        }
        saida.ensurdecer(surdo, get().volumesPorMim, get().volumeDaTela);
        tocarSom(surdo ? "foneFechado" : "foneAberto");
        anunciar();
      },
      async alternarSupressao() {
        const supressao = get().supressao === "desligada" ? "pirela" : "desligada";
        gravarSupressao(supressao);
        set({ supressao });
        await get().recapturar();
      },
      async recapturar() {
        if (!motor) return;
        const emUso = await motor.trocarMicrofone(get().supressao);
        if (emUso) set({ supressaoEmUso: emUso });
      },
      async compartilharTela() {
        const m = motor;
        if (!m || !get().podeTransmitir) return false;
        const fluxo = await m.compartilharTela(() => {
          if (motor === m) set({ minhaTela: null, transmitindo: false, telaComSom: false });
        });
        if (!fluxo || motor !== m) return false;
        set({ minhaTela: fluxo, transmitindo: true, telaComSom: fluxo.getAudioTracks().length > 0 });
        return true;
      },
      async pararTela() {
        await motor?.pararTela(get().minhaTela);
        set({ minhaTela: null, transmitindo: false, telaComSom: false });
      },
      async ligarCamera() {
        if (!motor || !get().podeLigarCamera) return null;
        const fluxo = await motor.ligarCamera(null, get().minhaCamera);
        if (fluxo) set({ minhaCamera: fluxo });
        return fluxo;
      },
      async trocarCamera(dispositivo) {
        if (!motor || !get().podeLigarCamera) return null;
        const fluxo = await motor.ligarCamera(dispositivo, get().minhaCamera);
        if (fluxo) set({ minhaCamera: fluxo });
        return fluxo;
      },
      async desligarCamera() {
        await motor?.desligarCamera(get().minhaCamera);
        set({ minhaCamera: null });
      },
      async assistir(apresentador) {
        const m = motor;
        if (!m?.trilha || !acesso) return "falhou";
        try {
          await restDaSala.assistir(acesso, m.canal, m.trilha, apresentador);
          set({ assistindo: apresentador });
          return "ok";
        } catch (e) {
          const codigo = e instanceof FalhaDaApi ? e.codigo : null;
          if (codigo === "SCREEN_AUDIENCE_FULL") return "cheia";
          if (codigo === "SCREEN_NOT_LIVE") {
            set({ assistindo: null });
            return "parou";
          }
          return "falhou";
        }
      },
      silenciarParaMim(conta) {
        const s = new Set(get().silenciadosPorMim);
        if (s.has(conta)) s.delete(conta);
        else s.add(conta);
        set({ silenciadosPorMim: s });
        reaplicar();
      },
      mudarVolumeParaMim(conta, volume) {
        const v = limitar(volume);
        const mapa = new Map(get().volumesPorMim);
        if (v === 1) mapa.delete(conta);
        else mapa.set(conta, v);
        set({ volumesPorMim: mapa });
        reaplicar();
      },
      ocultarVideoParaMim(conta) {
        const s = new Set(get().ocultosPorMim);
        if (s.has(conta)) s.delete(conta);
        else s.add(conta);
        set({ ocultosPorMim: s });
      },
      mudarVolumeDaTela(volume) {
        const volumeDaTela = limitar(volume);
        set({ volumeDaTela });
        saida.ensurdecer(get().surdo, get().volumesPorMim, volumeDaTela);
      },
      aplicarSilencios(lista) {
        participantes = lista;
        reaplicar();
      },
      aplicarPalco(canal, podeFalar) {
        const m = motor;
        if (!m || m.canal !== canal) return;
        m.podeFalar = podeFalar;
        void m.aplicarMicrofone();
        const s = get().situacao;
        if (s.tipo === "dentro") set({ situacao: { tipo: "dentro", podeFalar } });
      },
      estatisticas: () => motor?.estatisticas().catch(() => null) ?? Promise.resolve(null),
      acordarSaida() {
        saida.acordar();
        void saida.dispositivo(lerDispositivosDeVoz().altoFalante);
      },
      dispensarInterrompida() {
        set({ interrompida: null });
        guardarSala(null);
      },
      definir_sessao_da_sala(novo, conta) {
        acesso = novo;
        set({ eu: conta });
      },
      vozMudou(canal, lista) {
        const unidos = unirPorConta(lista);
        const { chamada, situacao, eu } = get();
        if (chamada?.canal === canal && situacao.tipo === "dentro") {
          const agora = new Set(unidos.map((p) => p.conta));
          if (contasNaSala) {
            if ([...agora].some((c) => c !== eu && !contasNaSala!.has(c))) tocarSom("alguemEntrou");
            else if ([...contasNaSala].some((c) => !agora.has(c))) tocarSom("alguemSaiu");
          }
          contasNaSala = agora;
          get().aplicarSilencios(unidos);
        }
        return unidos;
      },
    };
  });
}

export const usarSala = criarSala();

/** The participant lists of every channel the page has heard of. */
export const listasDasSalas = criarSalas();
