// Rules of the pages a link leads to: the friend code in a fragment or a
// pasted text, and the diagnostic page's log.

const CODIGO_DE_AMIGO = /^[A-Za-z0-9_-]{16}$/;
const CODIGO_DE_AMIGO_NO_FIM = /(?:^|#)([A-Za-z0-9_-]{16})$/;

/** The fragment when it is exactly one friend code, else null. */
export function codigoDoFragmento(fragmento: string): string | null {
  return CODIGO_DE_AMIGO.test(fragmento) ? fragmento : null;
}

/**
 * The friend code a typed or pasted link carries: the last 16 characters of
 * the trimmed text, when they are code characters after "#" or after nothing.
 */
export function codigoDeAmigoDoTexto(texto: string): string | null {
  return CODIGO_DE_AMIGO_NO_FIM.exec(texto.trim())?.[1] ?? null;
}

export const LINHAS_DO_REGISTRO = 200;

export interface LinhaDoRegistro {
  n: number;
  hora: string;
  texto: string;
}

/** The local time as HH:MM:SS, on a 24-hour clock. */
export function horaLocal(instante: Date): string {
  return [instante.getHours(), instante.getMinutes(), instante.getSeconds()].map((v) => String(v).padStart(2, "0")).join(":");
}

/** The log with one more line at the end, keeping the newest 200. */
export function acrescentar(linhas: readonly LinhaDoRegistro[], linha: LinhaDoRegistro): LinhaDoRegistro[] {
  const todas = [...linhas, linha];
  return todas.length > LINHAS_DO_REGISTRO ? todas.slice(todas.length - LINHAS_DO_REGISTRO) : todas;
}
