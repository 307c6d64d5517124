// A product photo as the shop keeps it: turned upright by its metadata, the
// centred square of its shorter side, at most 1,024 px, JPEG at 0.9.

export const LADO_MAXIMO_DA_FOTO = 1024;
export const TAMANHO_MAXIMO_DA_FOTO = 2_097_152;

/** The square side and the source square of an image. */
export function quadradoCentral(largura: number, altura: number): { x: number; y: number; lado: number; destino: number } {
  const lado = Math.min(largura, altura);
  return { x: Math.floor((largura - lado) / 2), y: Math.floor((altura - lado) / 2), lado, destino: Math.min(lado, LADO_MAXIMO_DA_FOTO) };
}

/** The cropped JPEG, or null when it is still above 2 MB. */
export async function recortarFoto(arquivo: Blob): Promise<Blob | null> {
  const imagem = await createImageBitmap(arquivo, { imageOrientation: "from-image" });
  try {
    const q = quadradoCentral(imagem.width, imagem.height);
    const tela = document.createElement("canvas");
    tela.width = q.destino;
    tela.height = q.destino;
    const ctx = tela.getContext("2d");
    if (!ctx) return null;
    ctx.drawImage(imagem, q.x, q.y, q.lado, q.lado, 0, 0, q.destino, q.destino);
    const jpeg = await new Promise<Blob | null>((ok) => tela.toBlob(ok, "image/jpeg", 0.9));
    return jpeg && jpeg.size <= TAMANHO_MAXIMO_DA_FOTO ? jpeg : null;
  } finally {
    imagem.close();
  }
}
