// Recording a voice message: the plain microphone, the browser's media
// recorder, and the rules for what gets sent.
export const NOME_DA_MENSAGEM_DE_VOZ = "mensagem-de-voz.webm";
export const VOZ_MAXIMA_MS = 300_000;
export const VOZ_MINIMA_MS = 500;
const TIPO_PREFERIDO = "audio/webm;codecs=opus";

export interface Gravacao {
  /** Stops and hands over the file, or null when nothing should be sent. */
  parar: () => Promise<{ dados: Blob; tipo: string; duracao_ms: number } | null>;
  cancelar: () => void;
  inicio: number;
}

/** What a stopped recording sends: nothing when cancelled, empty, or shorter than 500 ms. */
export function vozParaEnviar(o: { cancelada: boolean; pedacos: Blob[]; duracao_ms: number; tipo: string }) {
  if (o.cancelada || o.duracao_ms < VOZ_MINIMA_MS) return null;
  const dados = new Blob(o.pedacos, { type: o.tipo });
  if (dados.size === 0) return null;
  return { dados, tipo: o.tipo, duracao_ms: o.duracao_ms };
}

/** Thrown when the microphone is refused or missing. */
export class SemMicrofone extends Error {
  constructor() {
    super("Sem acesso ao microfone. Libere nas permissões do navegador.");
    this.name = "SemMicrofone";
  }
}

export async function gravarVoz(agora: () => number = () => performance.now()): Promise<Gravacao> {
  let fluxo: MediaStream;
  try {
    fluxo = await navigator.mediaDevices.getUserMedia({ audio: true });
  } catch {
    throw new SemMicrofone();
  }
  let gravador: MediaRecorder;
  try {
    gravador = MediaRecorder.isTypeSupported?.(TIPO_PREFERIDO)
      ? new MediaRecorder(fluxo, { mimeType: TIPO_PREFERIDO })
      : new MediaRecorder(fluxo);
  } catch {
    for (const t of fluxo.getTracks()) t.stop();
    throw new SemMicrofone();
  }
  const pedacos: Blob[] = [];
  gravador.ondataavailable = (e) => {
    if (e.data && e.data.size > 0) pedacos.push(e.data);
  };
  const inicio = agora();
  gravador.start(250);
  const terminar = (cancelada: boolean) =>
    new Promise<ReturnType<typeof vozParaEnviar>>((resolver) => {
      const duracao_ms = Math.min(VOZ_MAXIMA_MS, Math.round(agora() - inicio));
      const fim = () => {
        for (const t of fluxo.getTracks()) t.stop();
        resolver(vozParaEnviar({ cancelada, pedacos, duracao_ms, tipo: gravador.mimeType || "audio/webm" }));
      };
      if (gravador.state === "inactive") return fim();
      gravador.onstop = fim;
      gravador.stop();
    });
  return {
    inicio,
    parar: () => terminar(false),
    cancelar: () => void terminar(true),
  };
}

export function tempoDeGravacao(ms: number): string {
  const s = Math.floor(ms / 1000);
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}
