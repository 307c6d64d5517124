// The room engine as the pages reach it, for the room tests. No TURN server
// here, so host candidates are let through; the screen picker is replaced
// by a drawn canvas with a tone, since headless Chromium has no screen.
import * as e2ee from "@/e2ee";

const { usarSala } = e2ee;

const g = globalThis as unknown as Record<string, unknown>;
g.__pirelaIceDeTeste = true;
g.sala = usarSala;
g.motor = e2ee;

navigator.mediaDevices.getDisplayMedia = async () => {
  const tela = document.createElement("canvas");
  tela.width = 320;
  tela.height = 240;
  const c = tela.getContext("2d")!;
  let n = 0;
  setInterval(() => {
    c.fillStyle = n++ % 2 ? "#2a6" : "#a26";
    c.fillRect(0, 0, 320, 240);
  }, 60);
  const video = tela.captureStream(15);
  const ctx = new AudioContext();
  const osc = ctx.createOscillator();
  const destino = ctx.createMediaStreamDestination();
  osc.connect(destino);
  osc.start();
  return new MediaStream([...video.getVideoTracks(), ...destino.stream.getAudioTracks()]);
};

/** The size of the watched screen once frames arrive. */
g.tamanhoDaTela = async () => {
  const tela = usarSala.getState().tela;
  if (!tela || tela.getVideoTracks().length === 0) return null;
  const v = document.createElement("video");
  v.muted = true;
  v.srcObject = tela;
  await v.play().catch(() => {});
  for (let i = 0; i < 50 && v.videoWidth === 0; i++) await new Promise((p) => setTimeout(p, 100));
  return v.videoWidth ? [v.videoWidth, v.videoHeight] : null;
};

/** Audio packets arrived from the node, per voice slot track that carries any. */
g.vozesOuvidas = async () => {
  const e = await usarSala.getState().estatisticas();
  return e;
};
g.pronto = true;
