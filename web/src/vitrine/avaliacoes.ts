// Pure rules of the reviews by source: the tabs and their counts, the stars,
// the media's badges and credits, the own-review form and the report reasons.
import { decimos } from "./regras";
import type { MidiaDoProduto, Produto } from "./tipos";

export type Aba = "tudo" | "compradores" | "especialistas" | "parceiros" | "marca";

export const parceirosDe = (p: Pick<Produto, "midias">) => (p.midias ?? []).filter((m) => m.origem === "parceiro");
export const daMarcaDe = (p: Pick<Produto, "midias">) => (p.midias ?? []).filter((m) => m.origem === "marca");

/** The tabs "Fontes das avaliações" with their counts, in their fixed order. */
export function abasDasAvaliacoes(p: Pick<Produto, "avaliacoes" | "especialistas" | "midias">): { aba: Aba; rotulo: string }[] {
  return [
    { aba: "tudo", rotulo: "Tudo" },
    { aba: "compradores", rotulo: `Compradores (${p.avaliacoes?.total ?? 0})` },
    { aba: "especialistas", rotulo: `Especialistas (${(p.especialistas ?? []).length})` },
    { aba: "parceiros", rotulo: `Parceiros (${parceirosDe(p).length})` },
    { aba: "marca", rotulo: `Da marca (${daMarcaDe(p).length})` },
  ];
}

/** Which parts a tab shows: "Tudo" has partners and brand only when they have content. */
export function partesDaAba(aba: Aba, p: Pick<Produto, "midias">): Set<Exclude<Aba, "tudo">> {
  if (aba !== "tudo") return new Set([aba]);
  const partes = new Set<Exclude<Aba, "tudo">>(["compradores", "especialistas"]);
  if (parceirosDe(p).length > 0) partes.add("parceiros");
  if (daMarcaDe(p).length > 0) partes.add("marca");
  return partes;
}

/** Stars of a mark in tenths: how many of five are filled, and the spoken text. */
export function estrelas(notaDecimos: number): { cheias: number; texto: string } {
  const cheias = Math.max(0, Math.min(5, Math.round(notaDecimos / 10)));
  return { cheias, texto: `nota ${decimos(notaDecimos)} de 5` };
}

export function seloDaMidia(m: Pick<MidiaDoProduto, "origem" | "parceria" | "marca">): string {
  if (m.origem === "marca") return "Do anunciante";
  if (m.parceria === "cedido") return "Produto cedido";
  return `#publi · parceria com ${m.marca}`;
}

/** A medium is credited to its creator's handle, else to the brand. */
export const creditoDaMidia = (m: Pick<MidiaDoProduto, "criador" | "marca">) => (m.criador ? `@${m.criador}` : m.marca);

export const LIMITE_DO_TEXTO_DA_AVALIACAO = 1000;

export interface FormularioDaAvaliacao {
  nota: number | null;
  recomenda: "sim" | "nao" | null;
  texto: string;
}

/** The form's first error (mark, then recommendation, then text), or null. */
export function erroDaAvaliacao(f: FormularioDaAvaliacao): string | null {
  if (f.nota === null || !Number.isInteger(f.nota) || f.nota < 1 || f.nota > 5) return "Escolha de 1 a 5 estrelas.";
  if (f.recomenda !== "sim" && f.recomenda !== "nao") return "Diga se recomenda ou não.";
  if ([...f.texto.trim()].length > LIMITE_DO_TEXTO_DA_AVALIACAO) return "O texto tem até 1.000 caracteres.";
  return null;
}

/** The body of PUT …/avaliacao for a valid form. */
export const corpoDaAvaliacao = (f: FormularioDaAvaliacao) => ({ nota: f.nota!, recomenda: f.recomenda === "sim", texto: f.texto.trim() });

export const MOTIVOS_DA_DENUNCIA = [
  ["spam", "Spam ou propaganda"],
  ["ofensiva", "Ofensiva"],
  ["falsa", "Parece falsa"],
  ["outro", "Outro motivo"],
] as const;

export type MotivoDaDenuncia = (typeof MOTIVOS_DA_DENUNCIA)[number][0];

export const rotuloDaEstrela = (n: number) => (n === 1 ? "1 estrela" : `${n} estrelas`);
