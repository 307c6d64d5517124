// Call signals: the prefixed DM texts that carry offers, answers and ends,
// and how each reads in a conversation.
import { lerPrefixado } from "./prefixados";

export const PREFIXO_CHAMADA = "pirela:chamada:v1";

export const MOTIVOS = ["encerrada", "recusada", "sem_resposta", "ocupado", "cancelada"] as const;
export type MotivoDoFim = (typeof MOTIVOS)[number];

export type SinalDeChamada =
  | { tipo: "oferta"; id: string; sdp: string; video: boolean }
  | { tipo: "resposta"; id: string; sdp: string }
  | { tipo: "fim"; id: string; motivo: string; duracao_ms?: number };

/** The signal in a DM text, or null when the text is none. */
export function lerSinal(texto: string): SinalDeChamada | null {
  const j = lerPrefixado(texto, PREFIXO_CHAMADA);
  if (!j || typeof j.id !== "string") return null;
  if (j.tipo === "oferta" && typeof j.sdp === "string") return { tipo: "oferta", id: j.id, sdp: j.sdp, video: j.video === true };
  if (j.tipo === "resposta" && typeof j.sdp === "string") return { tipo: "resposta", id: j.id, sdp: j.sdp };
  if (j.tipo === "fim" && typeof j.motivo === "string") {
    if (j.duracao_ms !== undefined && typeof j.duracao_ms !== "number") return null;
    return typeof j.duracao_ms === "number"
      ? { tipo: "fim", id: j.id, motivo: j.motivo, duracao_ms: j.duracao_ms }
      : { tipo: "fim", id: j.id, motivo: j.motivo };
  }
  return null;
}

export function textoDoSinal(s: SinalDeChamada): string {
  return `${PREFIXO_CHAMADA}\n${JSON.stringify(s)}`;
}

/** The DM message type a signal is sent with. */
export const tipoDaMensagem = (s: SinalDeChamada): string => (s.tipo === "oferta" ? "chamada" : "controle");

export function duracaoDaLigacao(ms: number): string {
  const s = Math.max(0, Math.floor(ms / 1000));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}

/** The conversation line of a signal, for its author's side or the other; null when not shown. */
export function linhaDoSinal(s: SinalDeChamada, proprio: boolean): string | null {
  if (s.tipo === "oferta") return proprio ? "Você ligou" : "Ligação recebida";
  if (s.tipo === "resposta") return null;
  switch (s.motivo) {
    case "recusada":
      return "Ligação recusada";
    case "sem_resposta":
      return proprio ? "Ligação não atendida" : "Ligação perdida";
    case "ocupado":
      return "Ocupado em outra ligação";
    case "cancelada":
      return proprio ? "Ligação cancelada" : "Ligação perdida";
    default:
      return s.duracao_ms === undefined ? "Ligação encerrada" : `Ligação encerrada · ${duracaoDaLigacao(s.duracao_ms)}`;
  }
}

/** What a conversation list shows for a signal. */
export function previaDoSinal(s: SinalDeChamada): string {
  if (s.tipo === "oferta" || s.tipo === "resposta") return "Ligação";
  return linhaDoSinal(s, false) ?? "Ligação";
}

/** 12 random bytes as 24 lower-case hex digits. */
export function novoIdDeChamada(): string {
  const b = crypto.getRandomValues(new Uint8Array(12));
  return Array.from(b, (x) => x.toString(16).padStart(2, "0")).join("");
}

const EPOCA_DOS_IDS = Date.UTC(2026, 0, 1);

/** When a message was created, from its id (milliseconds since 2026-01-01 in the bits above 22). */
export function momentoDaMensagem(id: string): number {
  return EPOCA_DOS_IDS + Number(BigInt(id) >> 22n);
}
