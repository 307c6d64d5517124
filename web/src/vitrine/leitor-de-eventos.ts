// Lines of "data: {json}" out of a body read in chunks; no imports, so the
// benchmark can load it alone.

export type Evento = { tipo: string; [campo: string]: unknown };

/**
 * Cuts decoded text into lines and lines into events. A chunk may end inside
 * a UTF-8 sequence or a line; both wait for the next one, and `fim` reads
 * what is left as a last line, so an answer without a trailing newline counts.
 */
export class LeitorDeEventos {
  private readonly decodificador = new TextDecoder("utf-8");
  // The unfinished line's pieces: joined once its newline comes, so tiny
  // chunks of a long line cost no more than the line itself.
  private partes: string[] = [];

  /** The events completed by this chunk, in order. */
  ler(pedaco: Uint8Array): Evento[] {
    return this.cortar(this.decodificador.decode(pedaco, { stream: true }), false);
  }

  /** The events of the unfinished last line, once the body ended. */
  fim(): Evento[] {
    return this.cortar(this.decodificador.decode(), true);
  }

  private cortar(texto: string, acabou: boolean): Evento[] {
    const eventos: Evento[] = [];
    const linha = (l: string) => {
      const e = eventoDaLinha(l);
      if (e) eventos.push(e);
    };
    let inicio = 0;
    for (let i = texto.indexOf("\n"); i >= 0; i = texto.indexOf("\n", inicio)) {
      this.partes.push(texto.slice(inicio, i));
      linha(this.partes.length === 1 ? this.partes[0]! : this.partes.join(""));
      this.partes = [];
      inicio = i + 1;
    }
    if (inicio < texto.length) this.partes.push(texto.slice(inicio));
    if (acabou && this.partes.length > 0) {
      linha(this.partes.join(""));
      this.partes = [];
    }
    return eventos;
  }
}

/** One "data:" line's event; any other line, or one that is not an event object, is none. */
export function eventoDaLinha(linha: string): Evento | null {
  if (!linha.startsWith("data:")) return null;
  try {
    const v: unknown = JSON.parse(linha.slice(5).trim());
    if (typeof v === "object" && v !== null && typeof (v as Evento).tipo === "string") return v as Evento;
  } catch {
    // A line that is not JSON is skipped like a comment.
  }
  return null;
}
