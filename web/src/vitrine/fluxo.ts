// The assistant's streamed answer: lines of "data: {json}" as they arrive,
// progress events on the way and one final event at the end.
import { chamarApiEmFluxo, montarCaminho } from "@/fundacao/api";
import type { EventoFinal, EventoIndisponivel } from "./tipos";

export const eIndisponivel = (e: EventoFinal | EventoIndisponivel): e is EventoIndisponivel => e.tipo === "indisponivel";

export const TEXTO_FLUXO_CORTADO = "A conexão caiu antes da resposta. Tente de novo.";

type Evento = { tipo: string; [campo: string]: unknown };

/**
 * Cuts decoded text into lines and lines into events. A chunk may end inside
 * a UTF-8 sequence or a line; both wait for the next one, and `fim` reads
 * what is left as a last line, so an answer without a trailing newline counts.
 */
export class LeitorDeEventos {
  private readonly decodificador = new TextDecoder("utf-8");
  private resto = "";

  /** The events completed by this chunk, in order. */
  ler(pedaco: Uint8Array): Evento[] {
    return this.linhas(this.resto + this.decodificador.decode(pedaco, { stream: true }), false);
  }

  /** The events of the unfinished last line, once the body ended. */
  fim(): Evento[] {
    return this.linhas(this.resto + this.decodificador.decode(), true);
  }

  private linhas(texto: string, acabou: boolean): Evento[] {
    const partes = texto.split("\n");
    this.resto = acabou ? "" : partes.pop()!;
    const eventos: Evento[] = [];
    for (const linha of partes) {
      const e = eventoDaLinha(linha);
      if (e) eventos.push(e);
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

/** Feeds a body to a reader: each "etapa" goes to aoProgredir; the first other event ends the reading. */
export async function lerEventos(
  corpo: ReadableStream<Uint8Array>,
  aoProgredir: (texto: string) => void,
): Promise<Evento | null> {
  const leitor = new LeitorDeEventos();
  const fonte = corpo.getReader();
  const ver = (eventos: Evento[]): Evento | null => {
    for (const e of eventos) {
      if (e.tipo !== "etapa") return e;
      if (typeof e.texto === "string") aoProgredir(e.texto);
    }
    return null;
  };
  try {
    for (;;) {
      let parte: ReadableStreamReadResult<Uint8Array>;
      try {
        parte = await fonte.read();
      } catch {
        // A connection that drops mid-answer is an answer cut short.
        return null;
      }
      const final = parte.done ? ver(leitor.fim()) : ver(leitor.ler(parte.value));
      if (final || parte.done) return final;
    }
  } finally {
    // The rest of the answer is not needed once its result arrived.
    void fonte.cancel().catch(() => {});
  }
}

/** Sends a question and reads its answer: the final event, or an "indisponivel" one. */
export async function lerRespostaEmFluxo(
  acesso: string,
  conversa: string,
  texto: string,
  nonce: string,
  aoProgredir: (texto: string) => void,
): Promise<EventoFinal | EventoIndisponivel> {
  const corpo = await chamarApiEmFluxo(montarCaminho("/vitrine/conversas/{}/mensagens", [conversa]), acesso, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ texto, nonce }),
  });
  const final = await lerEventos(corpo, aoProgredir);
  if (!final) return { tipo: "indisponivel", texto: TEXTO_FLUXO_CORTADO };
  if (final.tipo === "indisponivel") return { tipo: "indisponivel", texto: typeof final.texto === "string" ? final.texto : TEXTO_FLUXO_CORTADO };
  return final as unknown as EventoFinal;
}
