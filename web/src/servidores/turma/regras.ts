// The class page's pure rules: its address, the badge, roles, counts and
// the grade and activity checks.
import type { Atividade, Papel, Turma } from "./api";

export const SECOES_DA_TURMA = ["mural", "atividades", "caderno", "pessoas", "canal"] as const;
export type SecaoDaTurma = (typeof SECOES_DA_TURMA)[number];

export const AVISO_MAXIMO = 4000;
export const COMENTARIO_MAXIMO = 1000;
export const TITULO_MAXIMO = 200;
export const PONTOS_MAXIMOS = 1000;

export function lerSecaoDaTurma(v: string | null): SecaoDaTurma {
  return (SECOES_DA_TURMA as readonly string[]).includes(v ?? "") ? (v as SecaoDaTurma) : "mural";
}

export function enderecoDaTurma(servidor: string, turma: string, secao: SecaoDaTurma = "mural", canal?: string): string {
  const q = new URLSearchParams({ servidor, turma });
  if (secao !== "mural") q.set("secao", secao);
  if (secao === "canal" && canal) q.set("canal", canal);
  return `/turma?${q.toString()}`;
}

/** "8º ano B" → "8AN": ordinal marks dropped, letters and digits, upper case, three of them. */
export function seloDaTurma(nome: string): string {
  const s = [...nome.replace(/[º°ª]/g, "")].filter((c) => /[\p{L}\p{N}]/u.test(c)).join("").toLocaleUpperCase("pt-BR");
  return [...s].slice(0, 3).join("") || "T";
}

export function ensina(turma: Pick<Turma, "meu_papel">, gerente: boolean): boolean {
  return gerente || turma.meu_papel === "professor" || turma.meu_papel === "monitoria";
}

export function gereATurma(turma: Pick<Turma, "meu_papel">, gerente: boolean): boolean {
  return gerente || turma.meu_papel === "professor";
}

export function pendentes(atividades: readonly Pick<Atividade, "situacao">[]): number {
  return atividades.filter((a) => a.situacao === "pendente" || a.situacao === "atrasada").length;
}

/** A whole number from 0 to the activity's points, or null. */
export function notaValida(texto: string, pontos: number): number | null {
  const t = texto.trim();
  if (!/^\d+$/.test(t)) return null;
  const n = Number(t);
  return n <= pontos ? n : null;
}

export function pontosValidos(texto: string): number | null | "invalido" {
  const t = texto.trim();
  if (t === "") return null;
  if (!/^\d+$/.test(t)) return "invalido";
  const n = Number(t);
  return n <= PONTOS_MAXIMOS ? n : "invalido";
}

export const ROTULOS_DOS_PAPEIS: Record<Papel, string> = { aluno: "Aluno", monitoria: "Monitoria", professor: "Professor(a)" };

export const TIPOS_DE_ATIVIDADE = [
  ["lista", "Lista", "list"], ["quiz", "Quiz", "quiz"], ["relatorio", "Relatório", "file"], ["prova", "Prova", "cal"], ["tarefa", "Tarefa", "book"],
] as const;

/** The status chip of an activity. */
export function chipDaAtividade(a: Pick<Atividade, "tipo" | "situacao" | "prazo">, agora: number): string | null {
  if (a.tipo === "prova" && a.situacao !== "entregue") return a.prazo && Date.parse(a.prazo) > agora ? "Agendada" : "Realizada";
  if (a.situacao === "entregue") return "Entregue";
  if (a.situacao === "atrasada") return "Atrasada";
  if (a.situacao === "pendente") return "Pendente";
  return null;
}

export const dataCurta = (iso: string) =>
  new Date(iso).toLocaleString("pt-BR", { day: "2-digit", month: "2-digit", year: "numeric", hour: "2-digit", minute: "2-digit" });

/** The line under an activity's title. */
export function linhaDaAtividade(a: Atividade, ensinando: boolean): string {
  if (a.situacao === "entregue" && a.nota === null) return "Entregue · aguardando correção";
  const partes = [a.prazo ? `Prazo: ${dataCurta(a.prazo)}` : "Sem prazo"];
  if (a.presencial) partes.push("presencial");
  if (a.pontos !== null) partes.push(`${a.pontos} pontos`);
  else if (a.tipo === "quiz") partes.push("prática, sem nota");
  if (ensinando) partes.push(a.entregas === 1 ? "1 entrega" : `${a.entregas} entregas`);
  return partes.join(" · ");
}

export function tamanhoDoArquivo(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${Math.round(bytes / 1024)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1).replace(".", ",")} MB`;
}
