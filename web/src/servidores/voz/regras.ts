// The voice pane's pure rules: the tile layout, the words of the room's
// state, who is here, the stage roles and the connection figures.
import type { SituacaoDaSala } from "@/e2ee";

export const VAO = 12;
export const PLATEIA_MAXIMA = 25;
export const TELAS_MAXIMAS = 3;
export const TEMA_MAXIMO = 120;

export interface Disposicao {
  colunas: number;
  largura: number;
  altura: number;
}

/** Tiles of 16:9 in a box, in whole pixels; narrow screens get two columns of squares. */
export function disporLadrilhos(n: number, largura: number, altura: number, estreita: boolean): Disposicao {
  if (estreita) {
    const lado = Math.max(0, Math.floor((largura - VAO) / 2));
    return { colunas: 2, largura: lado, altura: lado };
  }
  let melhor: Disposicao = { colunas: 1, largura: 0, altura: 0 };
  for (let c = 1; c <= Math.max(1, n); c++) {
    const r = Math.ceil(Math.max(1, n) / c);
    // ⌊min(a, b)⌋ is min(⌊a⌋, ⌊b⌋); the height side is (H − gaps) / r · 16 / 9.
    const w = Math.min(Math.floor((largura - VAO * (c - 1)) / c), Math.floor(((altura - VAO * (r - 1)) * 16) / (9 * r)));
    if (w > melhor.largura) melhor = { colunas: c, largura: w, altura: 0 };
  }
  const w = Math.max(0, melhor.largura);
  return { colunas: melhor.colunas, largura: w, altura: Math.floor((w * 9) / 16) };
}

/** The state of this channel's room: the engine's when it is the joined room. */
export function situacaoDoCanal(situacao: SituacaoDaSala, canalDaChamada: string | null | undefined, canal: string): SituacaoDaSala {
  return canalDaChamada === canal ? situacao : { tipo: "fora" };
}

export function textoDaSituacao(s: SituacaoDaSala): string {
  switch (s.tipo) {
    case "fora": return "Você não está na conversa.";
    case "entrando": return "Entrando…";
    case "dentro": return "Você está na conversa.";
    case "reconectando": return "A conexão caiu. Reconectando…";
    case "falhou": return s.motivo;
  }
}

/** "Ana e Bia estão aqui", or the empty room's invitation. */
export function quemEstaAqui(nomes: readonly string[]): string {
  if (nomes.length === 0) return "Ninguém por aqui ainda — puxe a conversa!";
  const lista = nomes.length === 1 ? nomes[0]! : `${nomes.slice(0, -1).join(", ")} e ${nomes[nomes.length - 1]}`;
  return `${lista} ${nomes.length === 1 ? "está" : "estão"} aqui`;
}

export interface NoPalco {
  conta: string;
  papel: "apresentador" | "orador";
}

export interface Palco {
  canal: string;
  aberto: boolean;
  tema: string | null;
  no_palco: NoPalco[];
  maos: string[];
}

export type PapelNoPalco = "apresentador" | "orador" | "ouvinte";

/** The role in a live stage; none without one. */
export function papelNoPalco(palco: Palco | null | undefined, conta: string | null): PapelNoPalco | null {
  if (!palco?.aberto || !conta) return null;
  return palco.no_palco.find((p) => p.conta === conta)?.papel ?? "ouvinte";
}

/** A stage or event theme: the trimmed text, or why it cannot go. */
export function validarTema(tema: string, de: "palco" | "evento"): { tema: string } | { erro: string } {
  const t = tema.trim();
  if (!t) return { erro: de === "palco" ? "Dê um tema ao palco." : "Dê um tema ao evento." };
  if ([...t].length > TEMA_MAXIMO) return { erro: "O tema tem até 120 caracteres." };
  return { tema: t };
}

export function rotuloDaBanda(bits: number | null): string {
  if (bits === null || !Number.isFinite(bits)) return "—";
  return bits < 1_000_000 ? `${Math.round(bits / 1000)} kb/s` : `${(bits / 1_000_000).toFixed(1).replace(".", ",")} Mb/s`;
}

export function rotuloDaPerda(perda: number | null): string {
  if (perda === null || !Number.isFinite(perda)) return "—";
  return `${(perda * 100).toFixed(1).replace(".", ",")}%`;
}

export function avisoDaQualidade(qualidade: unknown): string | null {
  if (qualidade === "instavel") return "Sua conexão está instável. O áudio pode falhar.";
  if (qualidade === "ruim") return "Sua conexão está ruim. A conversa pode cortar.";
  return null;
}

export const EXPLICACOES: Record<string, string> = {
  canal_com_menor:
    "Este canal é aberto a membros com menos de 18 anos. Tela e câmera ficam nos canais que só maiores de idade alcançam (classificação 18+). Num servidor escolar, quem transmite na aula é o(a) professor(a) da turma.",
  idade_nao_verificada:
    "Transmissões de tela e câmera são só para maiores de idade confirmados. Você confirma a sua idade na Central de Segurança.",
  so_quem_da_aula:
    "Neste servidor escolar, tela e câmera na aula são de quem dá aula na turma. Quem organiza as turmas é a escola.",
};

export interface Evento {
  id: string;
  canal: string;
  tema: string;
  comeca_em: string;
  interessados: number;
  quem?: string[];
  eu: boolean;
}

const hhmm = (d: Date) => d.toLocaleTimeString("pt-BR", { hour: "2-digit", minute: "2-digit" });
const dia = (d: Date) => `${d.getFullYear()}-${d.getMonth()}-${d.getDate()}`;

/** "Hoje às 19:30", "Amanhã às 08:00", else the short date and time, in local time. */
export function inicioDoEvento(iso: string, agora: Date): string {
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return "";
  const amanha = new Date(agora.getFullYear(), agora.getMonth(), agora.getDate() + 1);
  if (dia(d) === dia(agora)) return `Hoje às ${hhmm(d)}`;
  if (dia(d) === dia(amanha)) return `Amanhã às ${hhmm(d)}`;
  return `${d.toLocaleDateString("pt-BR", { day: "2-digit", month: "2-digit" })} às ${hhmm(d)}`;
}

export const interesse = (n: number) => (n === 1 ? "1 pessoa tem interesse" : `${n} pessoas têm interesse`);

/** The form's local date and time: an ISO instant in the future, or why not. */
export function validarInicio(local: string, agora: number): { comeca_em: string } | { erro: string } {
  if (!local.trim()) return { erro: "Escolha o dia e a hora." };
  const t = new Date(local).getTime();
  if (Number.isNaN(t)) return { erro: "Escolha o dia e a hora." };
  if (t <= agora) return { erro: "O evento precisa começar no futuro." };
  return { comeca_em: new Date(t).toISOString() };
}

/** The events in start order. */
export const emOrdem = (eventos: readonly Evento[]) => [...eventos].sort((a, b) => Date.parse(a.comeca_em) - Date.parse(b.comeca_em));
