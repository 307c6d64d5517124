// The selfie of the age check: the front camera, and a centred square of its
// frame as JPEG.

export const LADO_MAXIMO_DA_SELFIE = 960;
export const QUALIDADE_DA_SELFIE = 0.9;

export const RESTRICOES_DA_CAMERA: MediaStreamConstraints = {
  video: { facingMode: "user", width: { ideal: 1280 }, height: { ideal: 720 } },
  audio: false,
};

export function abrirCameraFrontal(): Promise<MediaStream> {
  if (typeof navigator === "undefined" || !navigator.mediaDevices?.getUserMedia) {
    return Promise.reject(new Error("sem câmera"));
  }
  return navigator.mediaDevices.getUserMedia(RESTRICOES_DA_CAMERA);
}

/** The centred square of a frame (side = its smaller side) and the size it is drawn at. */
export function recorteQuadrado(largura: number, altura: number): { x: number; y: number; lado: number; saida: number } {
  const lado = Math.min(largura, altura);
  return {
    x: Math.floor((largura - lado) / 2),
    y: Math.floor((altura - lado) / 2),
    lado,
    saida: Math.min(lado, LADO_MAXIMO_DA_SELFIE),
  };
}

/** The current frame's centred square as JPEG, base64 without the data-URL prefix. */
export function capturarQuadrado(video: HTMLVideoElement): string | null {
  const { x, y, lado, saida } = recorteQuadrado(video.videoWidth, video.videoHeight);
  if (lado === 0) return null;
  const tela = document.createElement("canvas");
  tela.width = saida;
  tela.height = saida;
  const contexto = tela.getContext("2d");
  if (!contexto) return null;
  contexto.drawImage(video, x, y, lado, lado, 0, 0, saida, saida);
  const endereco = tela.toDataURL("image/jpeg", QUALIDADE_DA_SELFIE);
  const virgula = endereco.indexOf(",");
  return endereco.startsWith("data:image/jpeg") && virgula >= 0 ? endereco.slice(virgula + 1) : null;
}
