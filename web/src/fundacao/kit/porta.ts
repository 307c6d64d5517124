/** Level in dB of the analyser's time-domain samples; silence is -100. */
export function nivelDb(analisador: AnalyserNode, amostras: Float32Array<ArrayBuffer> = new Float32Array(analisador.fftSize)): number {
  analisador.getFloatTimeDomainData(amostras);
  return nivelDasAmostras(amostras);
}

export function nivelDasAmostras(amostras: ArrayLike<number>): number {
  if (amostras.length === 0) return -100;
  let soma = 0;
  for (let i = 0; i < amostras.length; i++) soma += amostras[i]! * amostras[i]!;
  const rms = Math.sqrt(soma / amostras.length);
  if (rms === 0) return -100;
  return Math.max(-100, 20 * Math.log10(rms));
}

/**
 * Decides the gate: open at or above the threshold, closed once the quiet has
 * lasted 300 ms. Pure, so the timing can be checked without audio.
 */
export function criarDecisorDaPorta(limiarInicial: number) {
  let limiar = limiarInicial;
  let inicioDoSilencio: number | null = null;
  let aberta = true;
  return {
    passo(nivel: number, agoraMs: number): boolean {
      if (nivel >= limiar) {
        inicioDoSilencio = null;
        aberta = true;
      } else {
        inicioDoSilencio ??= agoraMs;
        if (agoraMs - inicioDoSilencio >= 300) aberta = false;
      }
      return aberta;
    },
    mudarLimiar(novo: number) {
      limiar = novo;
    },
  };
}

export interface PortaDeVoz {
  trilha: MediaStreamTrack;
  mudarLimiar(limiar: number): void;
  parar(): void;
}

/** Gates the microphone track: silence below the threshold (dB) is muted. */
export function abrirPorta(trilha: MediaStreamTrack, limiar: number): PortaDeVoz {
  const contexto = new AudioContext({ sampleRate: 48_000, latencyHint: "interactive" });
  const fonte = contexto.createMediaStreamSource(new MediaStream([trilha]));
  const analisador = contexto.createAnalyser();
  analisador.fftSize = 1024;
  const ganho = contexto.createGain();
  const destino = contexto.createMediaStreamDestination();
  fonte.connect(analisador);
  fonte.connect(ganho).connect(destino);
  const amostras = new Float32Array(analisador.fftSize);
  const decisor = criarDecisorDaPorta(limiar);
  let estavaAberta = true;
  const relogio = setInterval(() => {
    const aberta = decisor.passo(nivelDb(analisador, amostras), performance.now());
    if (aberta) ganho.gain.setTargetAtTime(1, contexto.currentTime, 0.005);
    else if (estavaAberta !== aberta) ganho.gain.setTargetAtTime(0, contexto.currentTime, 0.02);
    estavaAberta = aberta;
  }, 20);
  void contexto.resume().catch(() => {});
  const saida = destino.stream.getAudioTracks()[0] ?? trilha;
  return {
    trilha: saida,
    mudarLimiar: (novo) => decisor.mudarLimiar(novo),
    parar() {
      clearInterval(relogio);
      saida.stop();
      void contexto.close().catch(() => {});
    },
  };
}
