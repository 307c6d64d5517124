// The call tones, synthesised: ringback while calling, the ring of an
// incoming call, and the end chime.
type Nota = readonly [frequencia: number, inicio: number, duracao: number];

interface Toque {
  notas: readonly Nota[];
  ganho: number;
  repetirACadaMs: number | null;
}

export const TONS = {
  chamando: { notas: [[425, 0, 1]], ganho: 0.12, repetirACadaMs: 5000 },
  tocando: {
    notas: [[659.25, 0, 0.18], [880, 0.22, 0.28], [659.25, 0.7, 0.18], [880, 0.92, 0.28]],
    ganho: 0.18,
    repetirACadaMs: 2000,
  },
  terminada: { notas: [[880, 0, 0.15], [659.25, 0.18, 0.15], [523.25, 0.36, 0.25]], ganho: 0.12, repetirACadaMs: null },
} as const satisfies Record<string, Toque>;

export type NomeDoTom = keyof typeof TONS;

let contexto: AudioContext | null = null;
let atual: { nome: NomeDoTom; relogio: ReturnType<typeof setInterval> } | null = null;

function tocarUmaVez(t: Toque): void {
  try {
    contexto ??= new AudioContext();
    if (contexto.state === "suspended") void contexto.resume().catch(() => {});
    const agora = contexto.currentTime + 0.05;
    for (const [frequencia, inicio, duracao] of t.notas) {
      const t0 = agora + inicio;
      const fim = t0 + duracao;
      const oscilador = contexto.createOscillator();
      oscilador.type = "sine";
      oscilador.frequency.value = frequencia;
      const ganho = contexto.createGain();
      ganho.gain.setValueAtTime(0, t0);
      ganho.gain.linearRampToValueAtTime(t.ganho, t0 + 0.02);
      ganho.gain.setValueAtTime(t.ganho, Math.max(t0 + 0.02, fim - 0.03));
      ganho.gain.linearRampToValueAtTime(0, fim);
      oscilador.connect(ganho).connect(contexto.destination);
      oscilador.start(t0);
      oscilador.stop(fim + 0.01);
    }
  } catch {
    // no sound device or no audio support
  }
}

/** The tone for a call phase; null (or any other phase) is silence. A repeating tone asked again goes on. */
export function tocarTom(nome: NomeDoTom | null): void {
  if (atual && atual.nome === nome) return;
  if (atual) clearInterval(atual.relogio);
  atual = null;
  if (!nome) return;
  const t = TONS[nome];
  tocarUmaVez(t);
  if (t.repetirACadaMs !== null) atual = { nome, relogio: setInterval(() => tocarUmaVez(t), t.repetirACadaMs) };
}
