import type { NomeDoIcone } from "@/fundacao/kit";

/** One entry of a context menu. */
export type ItemDoMenu =
  | {
      tipo?: "acao";
      rotulo: string;
      icone?: NomeDoIcone;
      fazer: () => void;
      /** A check mark beside the label (checked or not); absent for a plain action. */
      marcada?: boolean;
      /** Why it cannot be chosen now; the item is shown disabled and says why. */
      indisponivel?: string | null;
      perigosa?: boolean;
    }
  | { tipo: "submenu"; rotulo: string; icone?: NomeDoIcone; itens: ItemDoMenu[] }
  | { tipo: "separador"; titulo?: string }
  | { tipo: "nota"; texto: string }
  | { tipo: "deslizante"; rotulo: string; valor: number; minimo: number; maximo: number; aoMudar: (valor: number) => void };

export const LARGURA_DO_MENU = 224;
const MARGEM = 8;

/** Where a floating menu of `quantos` items opens at the pointer, kept 8 px inside the window. */
export function posicaoDoMenu(
  x: number, y: number, quantos: number, janela: { largura: number; altura: number },
): { x: number; y: number; altura: number } {
  const altura = Math.min(quantos * 40 + 16, janela.altura - 16);
  const limitar = (v: number, max: number) => Math.max(MARGEM, Math.min(v, max));
  return {
    x: limitar(x, janela.largura - LARGURA_DO_MENU - MARGEM),
    y: limitar(y, janela.altura - altura - MARGEM),
    altura,
  };
}

/** Narrow screens (up to 759 px) get a bottom sheet instead of a floating menu. */
export const TELA_ESTREITA = "(max-width: 759px)";

export const PRESSAO_LONGA_MS = 480;
export const TOLERANCIA_DA_PRESSAO = 10;

/** True when a press that started at (x0, y0) has moved too far to be a long press. */
export function saiuDaPressao(x0: number, y0: number, x: number, y: number): boolean {
  return Math.hypot(x - x0, y - y0) > TOLERANCIA_DA_PRESSAO;
}

/** A slider value moved to the nearest step of 5 inside its limits. */
export function passoDoDeslizante(valor: number, minimo: number, maximo: number): number {
  return Math.max(minimo, Math.min(maximo, Math.round(valor / 5) * 5));
}
