// The image editor's maths, with no canvas: the shapes, the crop and its
// moves, the filter presets and the filter string, the overlays, and the
// checks of an opened file. The drawing itself is in desenho.ts.

export type Forma = "avatar" | "capa";

export interface Medidas {
  largura: number;
  altura: number;
}

export const QUADROS: Record<Forma, Medidas> = {
  avatar: { largura: 400, altura: 400 },
  capa: { largura: 600, altura: 200 },
};

export const SAIDAS: Record<Forma, Medidas> = {
  avatar: { largura: 512, altura: 512 },
  capa: { largura: 1500, altura: 500 },
};

export const QUALIDADE_DA_SAIDA = 0.9;
export const TAMANHO_MAXIMO_DA_ENTRADA = 8 * 1024 * 1024;
export const LADO_MINIMO_DA_ENTRADA = 256;
export const TIPOS_DA_ENTRADA = ["image/png", "image/jpeg", "image/webp"] as const;

export interface Recorte {
  /** Offsets in percent of the frame; 0 is centred. */
  x: number;
  y: number;
  /** 100 to 300 percent. */
  zoom: number;
  giro: 0 | 90 | 180 | 270;
  /** -15 to 15 degrees. */
  endireitar: number;
  espelhar: boolean;
}

export const RECORTE_INICIAL: Recorte = { x: 0, y: 0, zoom: 100, giro: 0, endireitar: 0, espelhar: false };

export const LIMITE_DO_ARRASTE = 60;
export const LIMITE_DA_POSICAO = 50;
export const ZOOM_MINIMO = 100;
export const ZOOM_MAXIMO = 300;
export const LIMITE_DO_ENDIREITAR = 15;

export const limitar = (v: number, min: number, max: number): number => Math.min(max, Math.max(min, v));

export type Ajuste = "brilho" | "contraste" | "saturacao" | "temperatura" | "vinheta" | "desbotar";
export type Ajustes = Record<Ajuste, number>;

export const AJUSTES_INICIAIS: Ajustes = { brilho: 0, contraste: 0, saturacao: 0, temperatura: 0, vinheta: 0, desbotar: 0 };

export const AJUSTES: readonly { id: Ajuste; nome: string; min: number; max: number }[] = [
  { id: "brilho", nome: "Brilho", min: -100, max: 100 },
  { id: "contraste", nome: "Contraste", min: -100, max: 100 },
  { id: "saturacao", nome: "Saturação", min: -100, max: 100 },
  { id: "temperatura", nome: "Temperatura", min: -100, max: 100 },
  { id: "vinheta", nome: "Vinheta", min: 0, max: 100 },
  { id: "desbotar", nome: "Desbotar", min: 0, max: 100 },
];

export interface Tinta {
  r: number;
  g: number;
  b: number;
  a: number;
}

export interface ParametrosDoFiltro {
  saturacao?: number;
  contraste?: number;
  brilho?: number;
  matiz?: number;
  sepia?: number;
  cinza?: number;
  tinta?: Tinta;
}

export interface FiltroDeImagem {
  id: string;
  nome: string;
  parametros: ParametrosDoFiltro;
}

const tinta = (r: number, g: number, b: number, a: number): Tinta => ({ r, g, b, a });

export const FILTROS_DE_IMAGEM: readonly FiltroDeImagem[] = [
  { id: "orig", nome: "Original", parametros: {} },
  { id: "brejo", nome: "Brejo", parametros: { saturacao: 1.25, contraste: 1.08, matiz: -8, tinta: tinta(47, 180, 110, 0.1) } },
  { id: "lagoa", nome: "Lagoa", parametros: { saturacao: 1.1, brilho: 1.05, matiz: 12, tinta: tinta(107, 184, 242, 0.14) } },
  { id: "ambar", nome: "Âmbar", parametros: { sepia: 0.35, saturacao: 1.2, brilho: 1.05, tinta: tinta(245, 184, 65, 0.12) } },
  { id: "girino", nome: "Girino", parametros: { brilho: 1.12, contraste: 0.92, saturacao: 0.9 } },
  { id: "vivido", nome: "Vívido", parametros: { saturacao: 1.6, contraste: 1.15 } },
  { id: "entardecer", nome: "Entardecer", parametros: { sepia: 0.2, matiz: -14, saturacao: 1.3, tinta: tinta(255, 113, 90, 0.14) } },
  { id: "noite", nome: "Noite", parametros: { brilho: 0.85, contraste: 1.2, saturacao: 0.8, matiz: 18, tinta: tinta(30, 40, 90, 0.22) } },
  { id: "neblina", nome: "Neblina", parametros: { brilho: 1.1, contraste: 0.78, saturacao: 0.75, tinta: tinta(238, 245, 240, 0.16) } },
  { id: "vintage", nome: "Vintage", parametros: { sepia: 0.5, contraste: 0.9, saturacao: 0.8, tinta: tinta(200, 150, 90, 0.12) } },
  { id: "pb", nome: "P&B", parametros: { cinza: 1, contraste: 1.15 } },
  { id: "mono", nome: "Mono verde", parametros: { cinza: 1, sepia: 0.4, matiz: 70, saturacao: 1.4 } },
];

export function filtroPorId(id: string): FiltroDeImagem {
  return FILTROS_DE_IMAGEM.find((f) => f.id === id) ?? FILTROS_DE_IMAGEM[0]!;
}

/** The whole editing state: what the output depends on besides the image. */
export interface Edicao {
  recorte: Recorte;
  filtro: string;
  /** 0 to 100. */
  intensidade: number;
  ajustes: Ajustes;
}

export const EDICAO_INICIAL: Edicao = { recorte: RECORTE_INICIAL, filtro: "orig", intensidade: 100, ajustes: AJUSTES_INICIAIS };

// ---- colour

/** The six filter functions, in the order they are applied. */
export interface Funcoes {
  brightness: number;
  contrast: number;
  saturate: number;
  sepia: number;
  grayscale: number;
  hueRotate: number;
}

const puxar = (p: number | undefined, neutro: number, a: number): number => neutro + ((p ?? neutro) - neutro) * a;

/** The filter functions of a preset at an intensity (0 to 100) with the adjustments. */
export function funcoesDoFiltro(filtro: FiltroDeImagem, intensidade: number, ajustes: Ajustes): Funcoes {
  const a = limitar(intensidade, 0, 100) / 100;
  const p = filtro.parametros;
  const t = ajustes.temperatura;
  return {
    brightness: puxar(p.brilho, 1, a) * (1 + ajustes.brilho / 200),
    contrast: puxar(p.contraste, 1, a) * (1 + ajustes.contraste / 200),
    saturate: Math.max(0, puxar(p.saturacao, 1, a) * (1 + ajustes.saturacao / 100)),
    sepia: Math.min(1, puxar(p.sepia, 0, a) + Math.max(0, t) / 200),
    grayscale: puxar(p.cinza, 0, a),
    hueRotate: puxar(p.matiz, 0, a) + (t < 0 ? 0.3 * t : 0),
  };
}

/** The canvas/CSS filter string: three decimals, the angle with one. */
export function textoDoFiltro(f: Funcoes): string {
  const n = (v: number) => (Object.is(v, -0) ? 0 : v).toFixed(3);
  const angulo = Number(f.hueRotate.toFixed(1));
  return `brightness(${n(f.brightness)}) contrast(${n(f.contrast)}) saturate(${n(f.saturate)}) ` +
    `sepia(${n(f.sepia)}) grayscale(${n(f.grayscale)}) hue-rotate(${(Object.is(angulo, -0) ? 0 : angulo).toFixed(1)}deg)`;
}

export function filtroDaEdicao(edicao: Pick<Edicao, "filtro" | "intensidade" | "ajustes">): string {
  return textoDoFiltro(funcoesDoFiltro(filtroPorId(edicao.filtro), edicao.intensidade, edicao.ajustes));
}

export interface Camadas {
  /** CSS colours, or null when that layer is not drawn. */
  tinta: string | null;
  desbotar: string | null;
  /** Alpha of the vignette's black at the edge; 0 for none. */
  vinheta: number;
}

const arred = (v: number) => Math.round(v * 1000) / 1000;

/** The unfiltered layers drawn over the image. */
export function camadasDaEdicao(edicao: Pick<Edicao, "filtro" | "intensidade" | "ajustes">): Camadas {
  const a = limitar(edicao.intensidade, 0, 100) / 100;
  const t = filtroPorId(edicao.filtro).parametros.tinta;
  const alfaDaTinta = t ? arred(t.a * a) : 0;
  const alfaDoDesbote = arred(limitar(edicao.ajustes.desbotar, 0, 100) / 100 * 0.35);
  return {
    tinta: t && alfaDaTinta > 0 ? `rgba(${t.r}, ${t.g}, ${t.b}, ${alfaDaTinta})` : null,
    desbotar: alfaDoDesbote > 0 ? `rgba(238, 245, 240, ${alfaDoDesbote})` : null,
    vinheta: arred(limitar(edicao.ajustes.vinheta, 0, 100) / 100 * 0.75),
  };
}

// The vignette is clear up to this fraction of the radius.
export const INICIO_DA_VINHETA = 0.45;

// ---- the filter functions on pixels, for engines whose canvas has no `filter`
// (the matrices of the CSS filter functions; each step clamps, as they do).

type Matriz = readonly [number, number, number, number, number, number, number, number, number];

const IDENTIDADE: Matriz = [1, 0, 0, 0, 1, 0, 0, 0, 1];
const LUMINANCIA: Matriz = [0.213, 0.715, 0.072, 0.213, 0.715, 0.072, 0.213, 0.715, 0.072];
const SEPIA: Matriz = [0.393, 0.769, 0.189, 0.349, 0.686, 0.168, 0.272, 0.534, 0.131];
const CINZA: Matriz = [0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722];

/** The identity moved toward `alvo` by `quanto` (beyond 1 or below 0 it extrapolates, as saturate does). */
function rumo(alvo: Matriz, quanto: number): Matriz {
  return IDENTIDADE.map((v, i) => v + (alvo[i]! - v) * quanto) as unknown as Matriz;
}

function matrizDeMatiz(graus: number): Matriz {
  const r = (graus * Math.PI) / 180;
  const c = Math.cos(r);
  const s = Math.sin(r);
  return [
    0.213 + c * 0.787 - s * 0.213, 0.715 - c * 0.715 - s * 0.715, 0.072 - c * 0.072 + s * 0.928,
    0.213 - c * 0.213 + s * 0.143, 0.715 + c * 0.285 + s * 0.14, 0.072 - c * 0.072 - s * 0.283,
    0.213 - c * 0.213 - s * 0.787, 0.715 - c * 0.715 + s * 0.715, 0.072 + c * 0.928 + s * 0.072,
  ];
}

const grampo = (v: number) => (v < 0 ? 0 : v > 1 ? 1 : v);

/** Applies the filter functions in place to RGBA bytes (alpha untouched). */
export function aplicarFuncoes(pixels: Uint8ClampedArray, f: Funcoes): void {
  const matrizes = [
    rumo(LUMINANCIA, 1 - f.saturate), rumo(SEPIA, limitar(f.sepia, 0, 1)), rumo(CINZA, limitar(f.grayscale, 0, 1)), matrizDeMatiz(f.hueRotate),
  ];
  for (let i = 0; i < pixels.length; i += 4) {
    let r = grampo((pixels[i]! / 255) * f.brightness);
    let g = grampo((pixels[i + 1]! / 255) * f.brightness);
    let b = grampo((pixels[i + 2]! / 255) * f.brightness);
    r = grampo((r - 0.5) * f.contrast + 0.5);
    g = grampo((g - 0.5) * f.contrast + 0.5);
    b = grampo((b - 0.5) * f.contrast + 0.5);
    for (const m of matrizes) {
      const nr = grampo(m[0] * r + m[1] * g + m[2] * b);
      const ng = grampo(m[3] * r + m[4] * g + m[5] * b);
      const nb = grampo(m[6] * r + m[7] * g + m[8] * b);
      r = nr; g = ng; b = nb;
    }
    pixels[i] = Math.round(r * 255);
    pixels[i + 1] = Math.round(g * 255);
    pixels[i + 2] = Math.round(b * 255);
  }
}

// ---- geometry

/** Scale that makes the image cover the frame (the larger of the two ratios). */
export function escalaDeEncaixe(imagem: Medidas, quadro: Medidas): number {
  return Math.max(quadro.largura / imagem.largura, quadro.altura / imagem.altura);
}

/**
 * The enlargement that keeps the image over the whole frame once it turns.
 * The square avatar uses 1 + |angle| / 60, which suffices there. On the wide
 * cover that leaves corners showing at large angles, so there it is the
 * smallest scale at which the frame, turned back by the angle, fits inside
 * the fitted image.
 */
export function escalaDoEndireitamento(forma: Forma, recorte: Pick<Recorte, "giro" | "endireitar">, imagem: Medidas): number {
  if (forma === "avatar") return 1 + Math.abs(recorte.endireitar) / 60;
  const quadro = QUADROS[forma];
  const s = escalaDeEncaixe(imagem, quadro);
  const larg = imagem.largura * s;
  const alt = imagem.altura * s;
  const rad = ((recorte.giro + recorte.endireitar) * Math.PI) / 180;
  const c = Math.abs(Math.cos(rad));
  const n = Math.abs(Math.sin(rad));
  const meiaX = (quadro.largura / 2) * c + (quadro.altura / 2) * n;
  const meiaY = (quadro.largura / 2) * n + (quadro.altura / 2) * c;
  // Rounding of cos/sin at right angles must not inflate an exact fit.
  return Math.max(1, (2 * meiaX) / larg - 1e-9, (2 * meiaY) / alt - 1e-9);
}

/** One step of the output's transform, in the order it is applied to the canvas. */
export interface Transformacao {
  /** Where the image's centre goes, in output pixels. */
  centroX: number;
  centroY: number;
  /** Turn, in radians. */
  giro: number;
  escalaX: number;
  escalaY: number;
  /** The fitted image's size at the output's scale, drawn centred at the origin. */
  largura: number;
  altura: number;
}

export function transformacaoDaSaida(forma: Forma, recorte: Recorte, imagem: Medidas, saida: Medidas = SAIDAS[forma]): Transformacao {
  const quadro = QUADROS[forma];
  const s = escalaDeEncaixe(imagem, quadro) * (saida.largura / quadro.largura);
  const escala = (recorte.zoom / 100) * escalaDoEndireitamento(forma, recorte, imagem);
  return {
    centroX: saida.largura / 2 + (recorte.x / 100) * saida.largura,
    centroY: saida.altura / 2 + (recorte.y / 100) * saida.altura,
    giro: ((recorte.giro + recorte.endireitar) * Math.PI) / 180,
    escalaX: recorte.espelhar ? -escala : escala,
    escalaY: escala,
    largura: imagem.largura * s,
    altura: imagem.altura * s,
  };
}

/** Whether the output, with no offset, is covered by the image at all four corners. */
export function cantosCobertos(forma: Forma, recorte: Recorte, imagem: Medidas): boolean {
  const t = transformacaoDaSaida(forma, { ...recorte, x: 0, y: 0 }, imagem);
  const saida = SAIDAS[forma];
  const c = Math.cos(-t.giro);
  const n = Math.sin(-t.giro);
  return [[0, 0], [saida.largura, 0], [0, saida.altura], [saida.largura, saida.altura]].every(([px, py]) => {
    const dx = px! - t.centroX;
    const dy = py! - t.centroY;
    const ix = (dx * c - dy * n) / Math.abs(t.escalaX);
    const iy = (dx * n + dy * c) / t.escalaY;
    return Math.abs(ix) <= t.largura / 2 + 1e-6 && Math.abs(iy) <= t.altura / 2 + 1e-6;
  });
}

// ---- moves

/** A drag: the pointer's travel over the displayed frame, in percent, clamped. */
export function arrastar(inicio: Pick<Recorte, "x" | "y">, dx: number, dy: number, quadroNaTela: Medidas): Pick<Recorte, "x" | "y"> {
  return {
    x: limitar(inicio.x + (dx / quadroNaTela.largura) * 100, -LIMITE_DO_ARRASTE, LIMITE_DO_ARRASTE),
    y: limitar(inicio.y + (dy / quadroNaTela.altura) * 100, -LIMITE_DO_ARRASTE, LIMITE_DO_ARRASTE),
  };
}

/** Two pointers: the start zoom times the ratio of their distances, clamped and rounded. */
export function pincar(zoomInicial: number, distanciaInicial: number, distancia: number): number {
  if (!(distanciaInicial > 0)) return zoomInicial;
  return Math.round(limitar((zoomInicial * distancia) / distanciaInicial, ZOOM_MINIMO, ZOOM_MAXIMO));
}

/** Arrow keys move by 2, or 10 with Shift; undefined for any other key. */
export function moverPorTecla(recorte: Pick<Recorte, "x" | "y">, tecla: string, shift: boolean): Pick<Recorte, "x" | "y"> | undefined {
  const passo = shift ? 10 : 2;
  const [dx, dy] = tecla === "ArrowLeft" ? [-passo, 0] : tecla === "ArrowRight" ? [passo, 0]
    : tecla === "ArrowUp" ? [0, -passo] : tecla === "ArrowDown" ? [0, passo] : [null, null];
  if (dx === null) return undefined;
  return {
    x: limitar(recorte.x + dx, -LIMITE_DO_ARRASTE, LIMITE_DO_ARRASTE),
    y: limitar(recorte.y + dy!, -LIMITE_DO_ARRASTE, LIMITE_DO_ARRASTE),
  };
}

export function girar90(giro: Recorte["giro"]): Recorte["giro"] {
  return ((giro + 90) % 360) as Recorte["giro"];
}

// ---- checks of an opened file

/** The refusal of a file before it is decoded, or null. */
export function checarArquivo(arquivo: { type: string; size: number }): string | null {
  if (!(TIPOS_DA_ENTRADA as readonly string[]).includes(arquivo.type)) return "Use uma imagem PNG, JPEG ou WebP.";
  if (arquivo.size > TAMANHO_MAXIMO_DA_ENTRADA) return "A imagem pode ter até 8 MB.";
  return null;
}

/** The refusal of a decoded image by its size, or null. */
export function checarDimensoes(imagem: Medidas): string | null {
  return imagem.largura < LADO_MINIMO_DA_ENTRADA || imagem.altura < LADO_MINIMO_DA_ENTRADA
    ? "A imagem precisa ter pelo menos 256×256 pixels."
    : null;
}

export const FALHA_AO_DECODIFICAR = "Não consegui abrir essa imagem. Escolha outra.";
