type Tom = readonly [frequencia: number, inicio: number, duracao: number];

export const SONS = {
  entrar: [[523.25, 0, 0.09], [783.99, 0.08, 0.14]],
  sair: [[783.99, 0, 0.09], [523.25, 0.08, 0.14]],
  alguemEntrou: [[659.25, 0, 0.07], [880, 0.06, 0.1]],
  alguemSaiu: [[880, 0, 0.07], [659.25, 0.06, 0.1]],
  microfoneFechado: [[392, 0, 0.08]],
  microfoneAberto: [[587.33, 0, 0.08]],
  foneFechado: [[392, 0, 0.06], [329.63, 0.06, 0.08]],
  foneAberto: [[440, 0, 0.06], [587.33, 0.06, 0.08]],
  entrouNoServidor: [[523.25, 0, 0.08], [659.25, 0.07, 0.08], [783.99, 0.14, 0.16]],
  saiuDoServidor: [[783.99, 0, 0.08], [659.25, 0.07, 0.08], [523.25, 0.14, 0.16]],
} as const satisfies Record<string, readonly Tom[]>;

export type NomeDoSom = keyof typeof SONS;

let contexto: AudioContext | null = null;

function silenciados(): boolean {
  try {
    return localStorage.getItem("pirela.sons") === "desligados";
  } catch {
    return false;
  }
}

/** Plays one interface sound; every failure is silent. */
export function tocarSom(nome: NomeDoSom): void {
  if (silenciados()) return;
  try {
    contexto ??= new AudioContext();
    if (contexto.state === "suspended") void contexto.resume().catch(() => {});
    const agora = contexto.currentTime;
    for (const [frequencia, inicio, duracao] of SONS[nome]) {
      const t0 = agora + inicio;
      const fim = t0 + duracao;
      const oscilador = contexto.createOscillator();
      oscilador.type = "sine";
      oscilador.frequency.value = frequencia;
      const ganho = contexto.createGain();
      ganho.gain.setValueAtTime(0, t0);
      ganho.gain.linearRampToValueAtTime(0.06, t0 + 0.01);
      ganho.gain.exponentialRampToValueAtTime(0.0001, fim);
      oscilador.connect(ganho).connect(contexto.destination);
      oscilador.start(t0);
      oscilador.stop(fim + 0.02);
    }
  } catch {
    // no sound device or no audio support
  }
}
