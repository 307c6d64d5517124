// The assistant's streamed answer: lines of "data: {json}" as they arrive,
// progress events on the way and one final event at the end.
import { chamarApiEmFluxo, montarCaminho } from "@/fundacao/api";
import { LeitorDeEventos, type Evento } from "./leitor-de-eventos";
import type { EventoFinal, EventoIndisponivel } from "./tipos";

export { LeitorDeEventos, eventoDaLinha } from "./leitor-de-eventos";

export const eIndisponivel = (e: EventoFinal | EventoIndisponivel): e is EventoIndisponivel => e.tipo === "indisponivel";

export const TEXTO_FLUXO_CORTADO = "A conexão caiu antes da resposta. Tente de novo.";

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
