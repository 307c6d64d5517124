// The microphone pipeline every voice feature uses: the selected input,
// RNNoise in an AudioWorklet or the browser's own suppressor, and the gate.
import { abrirPorta, nivelDb } from "@/fundacao/kit";
import { lerDispositivosDeVoz, type ModoDeSupressao } from "./ajustes-de-voz";

export interface Microfone {
  trilha: MediaStreamTrack;
  emUso: ModoDeSupressao;
  parar(): void;
}

export interface MicrofoneDaConversa extends Microfone {
  mudar_limiar(db: number): void;
}

const BASE_DO_RUIDO = "/ruido";

let moduloDoRuido: Promise<WebAssembly.Module> | null = null;

// A tiny module with one v128 instruction: valid only where SIMD is.
const TESTE_SIMD = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11,
]);

function temSimd(): boolean {
  try {
    return WebAssembly.validate(TESTE_SIMD);
  } catch {
    return false;
  }
}

/** Loaded once per page; a failed load is forgotten so the next call retries. */
function carregarRuido(): Promise<WebAssembly.Module> {
  moduloDoRuido ??= (async () => {
    const nome = temSimd() ? "rnnoise_simd.wasm" : "rnnoise.wasm";
    const r = await fetch(`${BASE_DO_RUIDO}/${nome}`);
    if (!r.ok) throw new Error(`${nome}: ${r.status}`);
    return WebAssembly.compile(await r.arrayBuffer());
  })().catch((e: unknown) => {
    moduloDoRuido = null;
    throw e;
  });
  return moduloDoRuido;
}

async function capturar(modo: ModoDeSupressao, dispositivo: string | null): Promise<MediaStream> {
  const audio: MediaTrackConstraints = {
    echoCancellation: true,
    autoGainControl: true,
    noiseSuppression: modo === "navegador",
  };
  if (dispositivo) audio.deviceId = { ideal: dispositivo };
  const fluxo = await navigator.mediaDevices.getUserMedia({ audio, video: false });
  if (fluxo.getAudioTracks().length === 0) {
    fluxo.getTracks().forEach((t) => t.stop());
    throw new Error("sem trilha de áudio");
  }
  return fluxo;
}

function cru(fluxo: MediaStream, modo: ModoDeSupressao): Microfone {
  const trilha = fluxo.getAudioTracks()[0]!;
  return { trilha, emUso: modo, parar: () => fluxo.getTracks().forEach((t) => t.stop()) };
}

async function comRuido(dispositivo: string | null): Promise<Microfone> {
  const fluxo = await capturar("pirela", dispositivo);
  let contexto: AudioContext | null = null;
  let no: AudioWorkletNode | null = null;
  try {
    contexto = new AudioContext({ sampleRate: 48_000, latencyHint: "interactive" });
    const [modulo] = await Promise.all([
      carregarRuido(),
      contexto.audioWorklet.addModule(`${BASE_DO_RUIDO}/rnnoise-worklet.js`),
    ]);
    no = new AudioWorkletNode(contexto, "pirela-ruido", {
      numberOfInputs: 1,
      numberOfOutputs: 1,
      outputChannelCount: [1],
      channelCount: 1,
      channelCountMode: "explicit",
      processorOptions: { modulo },
    });
    const fonte = contexto.createMediaStreamSource(fluxo);
    const destino = contexto.createMediaStreamDestination();
    fonte.connect(no).connect(destino);
    if (contexto.state === "suspended") void contexto.resume().catch(() => {});
    const saida = destino.stream.getAudioTracks()[0];
    if (!saida) throw new Error("o grafo não produziu trilha");
    const ctx = contexto;
    const node = no;
    return {
      trilha: saida,
      emUso: "pirela",
      parar() {
        fluxo.getTracks().forEach((t) => t.stop());
        saida.stop();
        node.port.postMessage("destruir");
        node.disconnect();
        void ctx.close().catch(() => {});
      },
    };
  } catch (e) {
    fluxo.getTracks().forEach((t) => t.stop());
    no?.port.postMessage("destruir");
    void contexto?.close().catch(() => {});
    throw e;
  }
}

export async function abrir_microfone(modo: ModoDeSupressao, dispositivo: string | null): Promise<Microfone> {
  const semWorklet = typeof AudioWorkletNode === "undefined";
  if (modo === "pirela" && !semWorklet) {
    try {
      return await comRuido(dispositivo);
    } catch {
      // Without the worklet or the module the browser's suppressor stands in.
    }
  }
  const real = modo === "pirela" ? "navegador" : modo;
  return cru(await capturar(real, dispositivo), real);
}

/** The stored microphone and sensitivity; a fixed threshold passes through the gate. */
export async function microfone_da_conversa(modo: ModoDeSupressao): Promise<MicrofoneDaConversa> {
  const ajustes = lerDispositivosDeVoz();
  const mic = await abrir_microfone(modo, ajustes.microfone);
  if (ajustes.sensibilidade.automatica) return { ...mic, mudar_limiar: () => {} };
  const porta = abrirPorta(mic.trilha, ajustes.sensibilidade.limiarDb);
  return {
    trilha: porta.trilha,
    emUso: mic.emUso,
    mudar_limiar: (db) => porta.mudarLimiar(db),
    parar() {
      porta.parar();
      mic.parar();
    },
  };
}

export const listar_dispositivos = (): Promise<MediaDeviceInfo[]> =>
  navigator.mediaDevices?.enumerateDevices?.() ?? Promise.resolve([]);

/** Whether this browser lets a page choose the output device. */
export const escolheSaida = (): boolean =>
  typeof HTMLMediaElement !== "undefined" && "setSinkId" in HTMLMediaElement.prototype;

export async function rotear_saida(elemento: HTMLMediaElement, dispositivo: string | null): Promise<void> {
  if (!escolheSaida()) return;
  await (elemento as HTMLMediaElement & { setSinkId(id: string): Promise<void> }).setSinkId(dispositivo ?? "").catch(() => {});
}

/** Opens the microphone and reports its level in dB every 50 ms until the answer runs. */
export function medir_nivel(
  dispositivo: string | null,
  aoNivel: (db: number) => void,
  aoAbrir: () => void,
  aoFalhar: (e: unknown) => void,
): () => void {
  let parado = false;
  let fim: (() => void) | null = null;
  void (async () => {
    let fluxo: MediaStream | null = null;
    try {
      const audio: MediaTrackConstraints = { echoCancellation: true, autoGainControl: true };
      if (dispositivo) audio.deviceId = { ideal: dispositivo };
      fluxo = await navigator.mediaDevices.getUserMedia({ audio });
      if (parado) {
        fluxo.getTracks().forEach((t) => t.stop());
        return;
      }
      const contexto = new AudioContext();
      const analisador = contexto.createAnalyser();
      analisador.fftSize = 1024;
      contexto.createMediaStreamSource(fluxo).connect(analisador);
      if (contexto.state === "suspended") void contexto.resume().catch(() => {});
      const amostras = new Float32Array(analisador.fftSize);
      const relogio = setInterval(() => aoNivel(nivelDb(analisador, amostras)), 50);
      const aberto = fluxo;
      fim = () => {
        clearInterval(relogio);
        aberto.getTracks().forEach((t) => t.stop());
        void contexto.close().catch(() => {});
      };
      aoAbrir();
    } catch (e) {
      fluxo?.getTracks().forEach((t) => t.stop());
      if (!parado) aoFalhar(e);
    }
  })();
  return () => {
    parado = true;
    fim?.();
    fim = null;
  };
}
