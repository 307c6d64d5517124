// The image editor on a canvas: opening a file, drawing an edit at any
// size, and encoding the output. Engines whose canvas has no working
// `filter` get the same filter maths on the pixels; engines that cannot
// encode WebP get JPEG at the same quality, never a large PNG.
import {
  aplicarFuncoes, camadasDaEdicao, checarArquivo, checarDimensoes, FALHA_AO_DECODIFICAR, filtroDaEdicao, filtroPorId,
  funcoesDoFiltro, INICIO_DA_VINHETA, QUALIDADE_DA_SAIDA, SAIDAS, transformacaoDaSaida,
  type Edicao, type Forma, type Medidas,
} from "./imagem";

export interface ImagemAberta extends Medidas {
  fonte: CanvasImageSource;
  /** Frees the decoded pixels. */
  soltar(): void;
}

export class FalhaDaImagem extends Error {}

function novaTela(largura: number, altura: number): HTMLCanvasElement {
  const tela = document.createElement("canvas");
  tela.width = largura;
  tela.height = altura;
  return tela;
}

async function decodificar(arquivo: Blob): Promise<ImagemAberta> {
  if (typeof createImageBitmap === "function") {
    const mapa = await createImageBitmap(arquivo, { imageOrientation: "from-image" });
    return { fonte: mapa, largura: mapa.width, altura: mapa.height, soltar: () => mapa.close() };
  }
  const endereco = URL.createObjectURL(arquivo);
  try {
    const img = new Image();
    img.src = endereco;
    await img.decode();
    return { fonte: img, largura: img.naturalWidth, altura: img.naturalHeight, soltar: () => {} };
  } finally {
    URL.revokeObjectURL(endereco);
  }
}

/** Checks and decodes a chosen file; refusals are `FalhaDaImagem` with the sentence to show. */
export async function abrirImagem(arquivo: Blob & { type: string; size: number }): Promise<ImagemAberta> {
  const recusa = checarArquivo(arquivo);
  if (recusa) throw new FalhaDaImagem(recusa);
  let aberta: ImagemAberta;
  try {
    aberta = await decodificar(arquivo);
  } catch {
    throw new FalhaDaImagem(FALHA_AO_DECODIFICAR);
  }
  if (!(aberta.largura > 0 && aberta.altura > 0)) {
    aberta.soltar();
    throw new FalhaDaImagem(FALHA_AO_DECODIFICAR);
  }
  const pequena = checarDimensoes(aberta);
  if (pequena) {
    aberta.soltar();
    throw new FalhaDaImagem(pequena);
  }
  return aberta;
}

let filtroFunciona: boolean | undefined;

/** Whether the canvas applies `filter` (a white pixel at half brightness reads back grey). */
export function canvasTemFiltro(): boolean {
  if (filtroFunciona !== undefined) return filtroFunciona;
  try {
    const fonte = novaTela(1, 1);
    const f = fonte.getContext("2d")!;
    f.fillStyle = "#fff";
    f.fillRect(0, 0, 1, 1);
    const alvo = novaTela(1, 1);
    const ctx = alvo.getContext("2d", { willReadFrequently: true })!;
    if (!("filter" in ctx)) return (filtroFunciona = false);
    ctx.filter = "brightness(0.5)";
    ctx.drawImage(fonte, 0, 0);
    const r = ctx.getImageData(0, 0, 1, 1).data[0]!;
    filtroFunciona = r > 100 && r < 155;
  } catch {
    filtroFunciona = false;
  }
  return filtroFunciona;
}

/** Draws the edit of an image onto a canvas of the given size (the output's by default). */
export function desenharEdicao(tela: HTMLCanvasElement, imagem: ImagemAberta, forma: Forma, edicao: Edicao,
  tamanho: Medidas = SAIDAS[forma], filtroNativo = canvasTemFiltro()): void {
  tela.width = tamanho.largura;
  tela.height = tamanho.altura;
  const ctx = tela.getContext("2d", { willReadFrequently: !filtroNativo });
  if (!ctx) throw new FalhaDaImagem("o navegador não gerou a imagem");
  const t = transformacaoDaSaida(forma, edicao.recorte, imagem, tamanho);
  ctx.save();
  ctx.clearRect(0, 0, tela.width, tela.height);
  ctx.imageSmoothingQuality = "high";
  ctx.translate(t.centroX, t.centroY);
  ctx.rotate(t.giro);
  ctx.scale(t.escalaX, t.escalaY);
  if (filtroNativo) ctx.filter = filtroDaEdicao(edicao);
  ctx.drawImage(imagem.fonte, -t.largura / 2, -t.altura / 2, t.largura, t.altura);
  ctx.restore();
  if (!filtroNativo) {
    const pixels = ctx.getImageData(0, 0, tela.width, tela.height);
    aplicarFuncoes(pixels.data, funcoesDoFiltro(filtroPorId(edicao.filtro), edicao.intensidade, edicao.ajustes));
    ctx.putImageData(pixels, 0, 0);
  }
  // The layers go on top unfiltered.
  const camadas = camadasDaEdicao(edicao);
  ctx.save();
  ctx.filter = "none";
  if (camadas.tinta) {
    ctx.fillStyle = camadas.tinta;
    ctx.fillRect(0, 0, tela.width, tela.height);
  }
  if (camadas.vinheta > 0) {
    const raio = Math.hypot(tela.width, tela.height) / 2;
    const g = ctx.createRadialGradient(tela.width / 2, tela.height / 2, 0, tela.width / 2, tela.height / 2, raio);
    g.addColorStop(0, "rgba(0, 0, 0, 0)");
    g.addColorStop(INICIO_DA_VINHETA, "rgba(0, 0, 0, 0)");
    g.addColorStop(1, `rgba(0, 0, 0, ${camadas.vinheta})`);
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, tela.width, tela.height);
  }
  if (camadas.desbotar) {
    ctx.fillStyle = camadas.desbotar;
    ctx.fillRect(0, 0, tela.width, tela.height);
  }
  ctx.restore();
}

function paraBlob(tela: HTMLCanvasElement, tipo: string): Promise<Blob | null> {
  return new Promise((ok) => tela.toBlob(ok, tipo, QUALIDADE_DA_SAIDA));
}

let webpFunciona: boolean | undefined;

/** The canvas as WebP at quality 0.9, or JPEG at the same quality where the engine has no WebP encoder. */
export async function codificar(tela: HTMLCanvasElement): Promise<Blob> {
  if (webpFunciona !== false) {
    const webp = await paraBlob(tela, "image/webp");
    webpFunciona = webp?.type === "image/webp";
    if (webp && webpFunciona) return webp;
  }
  const jpeg = await paraBlob(tela, "image/jpeg");
  if (!jpeg) throw new FalhaDaImagem("o navegador não gerou a imagem");
  return jpeg;
}

/** The edit at the output size, encoded. */
export async function gerarSaida(imagem: ImagemAberta, forma: Forma, edicao: Edicao): Promise<Blob> {
  const tela = novaTela(SAIDAS[forma].largura, SAIDAS[forma].altura);
  desenharEdicao(tela, imagem, forma, edicao);
  return codificar(tela);
}

/** The sentence shown when applying failed. */
export function falhaAoAplicar(erro: unknown): string {
  return erro instanceof Error && erro.message ? erro.message : "Não consegui aplicar. Tente de novo.";
}
