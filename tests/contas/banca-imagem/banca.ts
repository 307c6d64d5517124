// The image editor's drawing and encoding in whichever engine loads this
// page: both fixture images through the real output path, and the pixel
// maths against the engine's own `filter` where it has one. The page reports
// by setting its title to "R:" and JSON.
import { abrirImagem, canvasTemFiltro, desenharEdicao, gerarSaida } from "@/contas/perfil/desenho";
import { EDICAO_INICIAL, type Edicao, type Forma } from "@/contas/perfil/imagem";

async function arquivo(nome: string, tipo: string): Promise<File> {
  const r = await fetch(`/imagens/${nome}`);
  return new File([await r.blob()], nome, { type: tipo });
}

async function saida(nome: string, tipo: string, forma: Forma, edicao: Edicao) {
  const imagem = await abrirImagem(await arquivo(nome, tipo));
  const blob = await gerarSaida(imagem, forma, edicao);
  const mapa = await createImageBitmap(blob);
  return { tipo: blob.type, largura: mapa.width, altura: mapa.height, tamanho: blob.size };
}

// Mean difference per channel (0-255) between the engine's filter and the pixel maths.
async function diferencaDoFiltro(): Promise<number | null> {
  if (!canvasTemFiltro()) return null;
  const imagem = await abrirImagem(await arquivo("foto-900x700.png", "image/png"));
  let soma = 0;
  let n = 0;
  for (const filtro of ["noite", "mono", "ambar", "pb"]) {
    const edicao = { ...EDICAO_INICIAL, filtro, ajustes: { ...EDICAO_INICIAL.ajustes, temperatura: -40, brilho: 30 } };
    const [a, b] = [document.createElement("canvas"), document.createElement("canvas")];
    desenharEdicao(a, imagem, "avatar", edicao, { largura: 128, altura: 128 }, true);
    desenharEdicao(b, imagem, "avatar", edicao, { largura: 128, altura: 128 }, false);
    const pa = a.getContext("2d")!.getImageData(0, 0, 128, 128).data;
    const pb = b.getContext("2d")!.getImageData(0, 0, 128, 128).data;
    for (let i = 0; i < pa.length; i += 4) {
      for (let c = 0; c < 3; c++) soma += Math.abs(pa[i + c]! - pb[i + c]!);
      n += 3;
    }
  }
  return Math.round((soma / n) * 100) / 100;
}

async function principal() {
  const r: Record<string, unknown> = {};
  try {
    r.filtroNoCanvas = canvasTemFiltro();
    const editada: Edicao = {
      ...EDICAO_INICIAL, filtro: "vintage", intensidade: 80,
      recorte: { ...EDICAO_INICIAL.recorte, zoom: 140, endireitar: 12, giro: 90, espelhar: true },
      ajustes: { ...EDICAO_INICIAL.ajustes, vinheta: 60, desbotar: 30 },
    };
    r.avatar = await saida("foto-900x700.png", "image/png", "avatar", editada);
    r.capa = await saida("capa-1800x600.jpg", "image/jpeg", "capa", { ...editada, recorte: { ...editada.recorte, giro: 0 } });
    r.diferenca = await diferencaDoFiltro();
  } catch (e) {
    r.falha = String(e);
  }
  document.title = "R:" + JSON.stringify(r);
}

void principal();
