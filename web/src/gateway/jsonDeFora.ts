// How deep the client core reads JSON: it refuses any input nested deeper,
// so a frame that would be refused is refused here, before the engine's own
// writer (which recurses once per level) is handed it on the way in.

/** The client core's limit on one input's nesting. */
export const PROFUNDIDADE_MAXIMA = 512;

/** Whether the text's arrays and objects nest at most `limite` deep ("[]" is one level). */
export function cabeNaProfundidade(texto: string, limite: number = PROFUNDIDADE_MAXIMA): boolean {
  let profundidade = 0;
  let emTexto = false;
  for (let i = 0; i < texto.length; i++) {
    const c = texto.charCodeAt(i);
    if (emTexto) {
      if (c === 0x5c) i++;
      else if (c === 0x22) emTexto = false;
    } else if (c === 0x22) {
      emTexto = true;
    } else if (c === 0x5b || c === 0x7b) {
      if (++profundidade > limite) return false;
    } else if ((c === 0x5d || c === 0x7d) && profundidade > 0) {
      profundidade--;
    }
  }
  return true;
}
