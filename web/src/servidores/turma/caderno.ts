// The class's AI notebook: its data, limits and the rules of its page.
import { chamarApi, montarCaminho } from "@/fundacao/api";

export type TipoDeFonte = "pdf" | "video" | "documento" | "slides" | "link" | "anotacao";

export interface Fonte {
  id: string;
  numero: number;
  titulo: string;
  tipo: TipoDeFonte;
  detalhe: string | null;
  url: string | null;
  ativa: boolean;
}

export interface Citacao {
  fonte: number;
  local?: string | null;
}

export interface PerguntaDoCaderno {
  id: string;
  pergunta: string;
  resposta: string;
  recusada: boolean;
  citacoes: Citacao[];
}

export interface Caderno {
  titulo: string | null;
  resumo: string | null;
  fontes: Fonte[];
  perguntas: PerguntaDoCaderno[];
  pode_editar: boolean;
  disponivel: boolean;
}

export const FONTES_MAXIMAS = 50;
export const TEXTO_MAXIMO = 600_000;
export const PERGUNTA_MAXIMA = 500;

export const TIPOS_DE_FONTE: readonly [TipoDeFonte, string][] = [
  ["pdf", "PDF"], ["video", "Vídeo"], ["documento", "Documento"], ["slides", "Slides"], ["link", "Link"], ["anotacao", "Anotação"],
];
export const nomeDoTipo = (t: TipoDeFonte) => TIPOS_DE_FONTE.find(([v]) => v === t)?.[1] ?? t;

export const textoDaCitacao = (c: Citacao) => `[${c.fonte}]${c.local ? ` ${c.local}` : ""}`;

/** Only an "https://" address becomes a link; anything else is shown as text. */
export const linkSeguro = (url: string | null | undefined): string | null => (url && url.startsWith("https://") ? url : null);

/** Opens a source's address in a new tab, without opener or referrer. */
export function abrirFonte(url: string): void {
  window.open(url, "_blank", "noopener,noreferrer");
}

export interface NovaFonte {
  titulo: string;
  tipo: TipoDeFonte;
  detalhe: string;
  url: string;
  conteudo: string;
}

/** The body to send, or the first field's complaint. */
export function validarFonte(f: NovaFonte): { corpo: { titulo: string; tipo: TipoDeFonte; detalhe: string | null; url: string | null; conteudo: string } } | { campo: keyof NovaFonte; erro: string } {
  const titulo = f.titulo.trim();
  const tamanho = [...titulo].length;
  if (tamanho < 2 || tamanho > 120) return { campo: "titulo", erro: "De 2 a 120 caracteres." };
  const detalhe = f.detalhe.trim();
  if ([...detalhe].length > 80) return { campo: "detalhe", erro: "Até 80 caracteres." };
  const url = f.url.trim();
  if (url && (!url.startsWith("https://") || url.length > 2000)) return { campo: "url", erro: "O link começa com https://." };
  if (!f.conteudo.trim()) return { campo: "conteudo", erro: "Cole o texto da fonte: é dele que a IA tira as respostas." };
  if (f.conteudo.length > TEXTO_MAXIMO) return { campo: "conteudo", erro: "Passa de 600 mil caracteres. Divida em duas fontes." };
  return { corpo: { titulo, tipo: f.tipo, detalhe: detalhe || null, url: url || null, conteudo: f.conteudo } };
}

export const contagemDeAtivas = (fontes: readonly Fonte[]) => {
  const ativas = fontes.filter((f) => f.ativa).length;
  return `${ativas} de ${fontes.length} ${ativas === 1 ? "ativa" : "ativas"}`;
};

/** Speaker A takes the first Portuguese voice, B the second, or A's at a higher pitch. */
export function vozesDosApresentadores<V extends { lang: string }>(vozes: readonly V[]): { A: { voz: V | null; tom: number }; B: { voz: V | null; tom: number } } {
  const pt = vozes.filter((v) => v.lang.toLowerCase().startsWith("pt"));
  if (pt.length === 0) return { A: { voz: null, tom: 1 }, B: { voz: null, tom: 1.25 } };
  if (pt.length === 1) return { A: { voz: pt[0]!, tom: 1 }, B: { voz: pt[0]!, tom: 1.25 } };
  return { A: { voz: pt[0]!, tom: 1 }, B: { voz: pt[1]!, tom: 1 } };
}

const caminho = (s: string, t: string, resto: string, ...mais: string[]) => montarCaminho(`/guilds/{}/turmas/{}/caderno${resto}`, [s, t, ...mais]);
const json = (method: string, corpo: unknown): RequestInit => ({ method, headers: { "content-type": "application/json" }, body: JSON.stringify(corpo) });

export const lerCaderno = (a: string, s: string, t: string) => chamarApi<Caderno>(caminho(s, t, ""), a);
export const adicionarFonte = (a: string, s: string, t: string, corpo: unknown) => chamarApi(caminho(s, t, "/fontes"), a, json("POST", corpo));
export const removerFonte = (a: string, s: string, t: string, f: string) => chamarApi(caminho(s, t, "/fontes/{}", f), a, { method: "DELETE" });
export const usarFonte = (a: string, s: string, t: string, f: string, ativa: boolean) => chamarApi(caminho(s, t, "/fontes/{}/ativa", f), a, json("PUT", { ativa }));
export const perguntar = (a: string, s: string, t: string, pergunta: string) =>
  chamarApi<PerguntaDoCaderno>(caminho(s, t, "/perguntas"), a, json("POST", { pergunta }));
