import { describe, expect, it } from "vitest";
import {
  AJUSTES_INICIAIS, aplicarFuncoes, arrastar, camadasDaEdicao, cantosCobertos, checarArquivo, checarDimensoes, escalaDeEncaixe,
  escalaDoEndireitamento, filtroDaEdicao, FILTROS_DE_IMAGEM, funcoesDoFiltro, girar90, moverPorTecla, pincar, RECORTE_INICIAL,
  transformacaoDaSaida, type Recorte,
} from "../perfil/imagem";

const neutro = { ...AJUSTES_INICIAIS };

describe("filter presets", () => {
  it("each preset at full intensity gives its filter string", () => {
    const esperado: Record<string, string> = {
      orig: "brightness(1.000) contrast(1.000) saturate(1.000) sepia(0.000) grayscale(0.000) hue-rotate(0.0deg)",
      brejo: "brightness(1.000) contrast(1.080) saturate(1.250) sepia(0.000) grayscale(0.000) hue-rotate(-8.0deg)",
      lagoa: "brightness(1.050) contrast(1.000) saturate(1.100) sepia(0.000) grayscale(0.000) hue-rotate(12.0deg)",
      ambar: "brightness(1.050) contrast(1.000) saturate(1.200) sepia(0.350) grayscale(0.000) hue-rotate(0.0deg)",
      girino: "brightness(1.120) contrast(0.920) saturate(0.900) sepia(0.000) grayscale(0.000) hue-rotate(0.0deg)",
      vivido: "brightness(1.000) contrast(1.150) saturate(1.600) sepia(0.000) grayscale(0.000) hue-rotate(0.0deg)",
      entardecer: "brightness(1.000) contrast(1.000) saturate(1.300) sepia(0.200) grayscale(0.000) hue-rotate(-14.0deg)",
      noite: "brightness(0.850) contrast(1.200) saturate(0.800) sepia(0.000) grayscale(0.000) hue-rotate(18.0deg)",
      neblina: "brightness(1.100) contrast(0.780) saturate(0.750) sepia(0.000) grayscale(0.000) hue-rotate(0.0deg)",
      vintage: "brightness(1.000) contrast(0.900) saturate(0.800) sepia(0.500) grayscale(0.000) hue-rotate(0.0deg)",
      pb: "brightness(1.000) contrast(1.150) saturate(1.000) sepia(0.000) grayscale(1.000) hue-rotate(0.0deg)",
      mono: "brightness(1.000) contrast(1.000) saturate(1.400) sepia(0.400) grayscale(1.000) hue-rotate(70.0deg)",
    };
    expect(FILTROS_DE_IMAGEM.map((f) => f.id)).toEqual(Object.keys(esperado));
    for (const f of FILTROS_DE_IMAGEM) {
      expect(filtroDaEdicao({ filtro: f.id, intensidade: 100, ajustes: neutro })).toBe(esperado[f.id]);
    }
  });

  it.each([
    // [preset, intensity, adjustments, string]
    ["noite", 50, neutro, "brightness(0.925) contrast(1.100) saturate(0.900) sepia(0.000) grayscale(0.000) hue-rotate(9.0deg)"],
    ["vivido", 0, neutro, "brightness(1.000) contrast(1.000) saturate(1.000) sepia(0.000) grayscale(0.000) hue-rotate(0.0deg)"],
    ["orig", 100, { ...neutro, brilho: 100, contraste: -100, saturacao: -100 },
      "brightness(1.500) contrast(0.500) saturate(0.000) sepia(0.000) grayscale(0.000) hue-rotate(0.0deg)"],
    ["vintage", 100, { ...neutro, temperatura: 100 },
      "brightness(1.000) contrast(0.900) saturate(0.800) sepia(1.000) grayscale(0.000) hue-rotate(0.0deg)"],
    ["brejo", 100, { ...neutro, temperatura: -50 },
      "brightness(1.000) contrast(1.080) saturate(1.250) sepia(0.000) grayscale(0.000) hue-rotate(-23.0deg)"],
    ["vivido", 100, { ...neutro, saturacao: -100 },
      "brightness(1.000) contrast(1.150) saturate(0.000) sepia(0.000) grayscale(0.000) hue-rotate(0.0deg)"],
  ] as const)("%s at %d with adjustments", (filtro, intensidade, ajustes, texto) => {
    expect(filtroDaEdicao({ filtro, intensidade, ajustes })).toBe(texto);
  });

  it("an unknown preset is the original", () => {
    expect(filtroDaEdicao({ filtro: "nenhum", intensidade: 100, ajustes: neutro }))
      .toBe(filtroDaEdicao({ filtro: "orig", intensidade: 100, ajustes: neutro }));
  });

  it("tint by intensity, fade and vignette", () => {
    expect(camadasDaEdicao({ filtro: "noite", intensidade: 50, ajustes: { ...neutro, desbotar: 100, vinheta: 40 } }))
      .toEqual({ tinta: "rgba(30, 40, 90, 0.11)", desbotar: "rgba(238, 245, 240, 0.35)", vinheta: 0.3 });
    expect(camadasDaEdicao({ filtro: "vivido", intensidade: 100, ajustes: neutro })).toEqual({ tinta: null, desbotar: null, vinheta: 0 });
    expect(camadasDaEdicao({ filtro: "brejo", intensidade: 0, ajustes: neutro }).tinta).toBeNull();
  });

  it("the pixel maths agree with the filter functions' definitions", () => {
    const px = (r: number, g: number, b: number) => new Uint8ClampedArray([r, g, b, 255]);
    const aplicar = (pixels: Uint8ClampedArray, f: string, i = 100, a = neutro) => {
      aplicarFuncoes(pixels, funcoesDoFiltro(FILTROS_DE_IMAGEM.find((x) => x.id === f)!, i, a));
      return [...pixels];
    };
    expect(aplicar(px(10, 200, 90), "orig")).toEqual([10, 200, 90, 255]);
    // Contrast 1.15 around the middle first (red stays pure), then grey from luminance.
    const [r, g, b] = aplicar(px(255, 0, 0), "pb");
    expect(r).toBe(g);
    expect(g).toBe(b);
    expect(r).toBe(Math.round(0.2126 * 255));
    expect(aplicar(px(200, 100, 50), "orig", 100, { ...neutro, brilho: -100 })).toEqual([100, 50, 25, 255]);
    expect(aplicar(px(200, 200, 200), "orig", 100, { ...neutro, brilho: 100 })).toEqual([255, 255, 255, 255]);
  });
});

describe("crop", () => {
  const quadrada = { largura: 1000, altura: 1000 };
  const larga = { largura: 3000, altura: 1000 };
  const alta = { largura: 800, altura: 1600 };

  it("the image covers the frame and is centred", () => {
    expect(escalaDeEncaixe(alta, { largura: 400, altura: 400 })).toBe(0.5);
    expect(escalaDeEncaixe(alta, { largura: 600, altura: 200 })).toBe(0.75);
    const t = transformacaoDaSaida("avatar", RECORTE_INICIAL, alta);
    expect(t).toMatchObject({ centroX: 256, centroY: 256, giro: 0, escalaX: 1, escalaY: 1 });
    expect(t.largura).toBeCloseTo(512);
    expect(t.altura).toBeCloseTo(1024);
    const capa = transformacaoDaSaida("capa", RECORTE_INICIAL, alta);
    expect(capa.largura).toBeCloseTo(1500);
    expect(capa.altura).toBeCloseTo(3000);
  });

  it("offsets, zoom, turn and mirror", () => {
    const r: Recorte = { x: 10, y: -20, zoom: 200, giro: 90, endireitar: 0, espelhar: true };
    const t = transformacaoDaSaida("capa", r, larga);
    expect(t.centroX).toBeCloseTo(750 + 150);
    expect(t.centroY).toBeCloseTo(250 - 100);
    expect(t.giro).toBeCloseTo(Math.PI / 2);
    expect(t.escalaX).toBeLessThan(0);
    expect(Math.abs(t.escalaX)).toBe(t.escalaY);
  });

  it("the avatar keeps 1 + |angle|/60", () => {
    expect(escalaDoEndireitamento("avatar", { giro: 0, endireitar: -15 }, quadrada)).toBe(1.25);
    expect(escalaDoEndireitamento("avatar", { giro: 90, endireitar: 6 }, alta)).toBeCloseTo(1.1);
    for (const endireitar of [-15, -10, 10, 15]) {
      expect(cantosCobertos("avatar", { ...RECORTE_INICIAL, endireitar }, quadrada)).toBe(true);
    }
  });

  it("the cover's scale is the smallest that hides every corner", () => {
    // The old 1 + |angle|/60 shows corners on the 3:1 cover.
    const antiga = 1 + 15 / 60;
    const nova = escalaDoEndireitamento("capa", { giro: 0, endireitar: 15 }, larga);
    expect(nova).toBeGreaterThan(antiga);
    expect(nova).toBeCloseTo(Math.cos(Math.PI / 12) + 3 * Math.sin(Math.PI / 12), 6);
    expect(escalaDoEndireitamento("capa", { giro: 0, endireitar: 0 }, larga)).toBe(1);
    for (const imagem of [quadrada, larga, alta]) {
      for (const giro of [0, 90, 180, 270] as const) {
        for (const endireitar of [-15, -7, 0, 3, 15]) {
          const r = { ...RECORTE_INICIAL, giro, endireitar };
          expect(cantosCobertos("capa", r, imagem), `${imagem.largura}x${imagem.altura} ${giro} ${endireitar}`).toBe(true);
          // Any smaller and a corner shows (unless no enlargement is needed at all).
          const k = escalaDoEndireitamento("capa", r, imagem);
          if (k > 1) expect(cantosCobertos("capa", { ...r, zoom: 100 * 0.99 }, imagem)).toBe(false);
        }
      }
    }
  });

  it("drag, pinch and keys are clamped", () => {
    const tela = { largura: 200, altura: 100 };
    expect(arrastar({ x: 0, y: 0 }, 20, -10, tela)).toEqual({ x: 10, y: -10 });
    expect(arrastar({ x: 50, y: -50 }, 100, -100, tela)).toEqual({ x: 60, y: -60 });
    expect(pincar(150, 100, 150)).toBe(225);
    expect(pincar(200, 100, 300)).toBe(300);
    expect(pincar(120, 100, 10)).toBe(100);
    expect(pincar(133, 3, 4)).toBe(177);
    expect(pincar(150, 0, 10)).toBe(150);
    expect(moverPorTecla({ x: 0, y: 0 }, "ArrowLeft", false)).toEqual({ x: -2, y: 0 });
    expect(moverPorTecla({ x: 55, y: 0 }, "ArrowRight", true)).toEqual({ x: 60, y: 0 });
    expect(moverPorTecla({ x: 0, y: 0 }, "ArrowUp", true)).toEqual({ x: 0, y: -10 });
    expect(moverPorTecla({ x: 0, y: 0 }, "Enter", false)).toBeUndefined();
    expect([0, 90, 180, 270].map((g) => girar90(g as Recorte["giro"]))).toEqual([90, 180, 270, 0]);
  });
});

describe("input checks", () => {
  it.each([
    [{ type: "image/png", size: 100 }, null],
    [{ type: "image/jpeg", size: 8 * 1024 * 1024 }, null],
    [{ type: "image/webp", size: 8 * 1024 * 1024 + 1 }, "A imagem pode ter até 8 MB."],
    [{ type: "image/gif", size: 100 }, "Use uma imagem PNG, JPEG ou WebP."],
    [{ type: "", size: 100 }, "Use uma imagem PNG, JPEG ou WebP."],
  ])("file %o", (arquivo, recusa) => {
    expect(checarArquivo(arquivo)).toBe(recusa);
  });

  it.each([
    [255, 4000, "A imagem precisa ter pelo menos 256×256 pixels."],
    [4000, 255, "A imagem precisa ter pelo menos 256×256 pixels."],
    [256, 256, null],
  ])("%d × %d", (largura, altura, recusa) => {
    expect(checarDimensoes({ largura, altura })).toBe(recusa);
  });
});
