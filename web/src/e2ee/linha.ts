// The decisions of a channel message row, kept apart from its drawing:
// delivery texts, reaction labels, times, the mention highlight and the
// round trip of a stored text through the edit box.
import type { NoDeMarcacao } from "@/nucleo";

export type SituacaoDaLinha =
  | { tipo: "pendente" }
  | { tipo: "enviando" }
  | { tipo: "recuando" }
  | { tipo: "falhou"; dados: { tipo: "recusada"; dados: string } | { tipo: "desconhecida" } | { tipo: "sem_resposta" } };

const TEXTOS_DA_RECUSA: Readonly<Record<string, string>> = {
  MESSAGE_TOO_LONG: "Mensagem longa demais.",
  MISSING_PERMISSIONS: "Você não pode escrever neste canal.",
  AGE_RESTRICTED: "Este canal está fora da sua faixa etária.",
  GUARDIAN_CONSENT_REQUIRED: "Falta o consentimento de quem responde por você.",
  AUTOMOD_BLOCKED: "O AutoMod deste servidor recusou esta mensagem. Edite o texto e envie de novo.",
};

type Objeto = Record<string, unknown>;
const objeto = (v: unknown): Objeto => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Objeto) : {});

/** The in-flight state as the outgoing queue reports it; null when it names none. */
export function lerSituacao(v: unknown): SituacaoDaLinha | null {
  const s = objeto(v);
  switch (s.tipo) {
    case "pendente": case "enviando": case "recuando":
      return { tipo: s.tipo };
    case "falhou": {
      const motivo = objeto(s.dados);
      if (motivo.tipo === "recusada") return { tipo: "falhou", dados: { tipo: "recusada", dados: typeof motivo.dados === "string" ? motivo.dados : "" } };
      if (motivo.tipo === "sem_resposta") return { tipo: "falhou", dados: { tipo: "sem_resposta" } };
      return { tipo: "falhou", dados: { tipo: "desconhecida" } };
    }
    default:
      return null;
  }
}

/** The delivery line under a message. */
export function textoDaSituacao(s: SituacaoDaLinha): string {
  switch (s.tipo) {
    case "pendente": case "enviando": return "Enviando…";
    case "recuando": return "Sem resposta. Tentando de novo…";
    case "falhou":
      if (s.dados.tipo === "sem_resposta") return "Não consegui enviar. Verifique a conexão.";
      if (s.dados.tipo === "desconhecida") return "O servidor recusou, e este aplicativo não conhece o motivo.";
      return TEXTOS_DA_RECUSA[s.dados.dados] ?? "O servidor recusou esta mensagem.";
  }
}

export const REACOES_RAPIDAS: readonly { emoji: string; nome: string }[] = [
  { emoji: "👍", nome: "joinha" },
  { emoji: "❤️", nome: "coração" },
  { emoji: "😂", nome: "risada" },
  { emoji: "🎉", nome: "festa" },
  { emoji: "🐸", nome: "sapo" },
  { emoji: "😮", nome: "surpresa" },
  { emoji: "😢", nome: "tristeza" },
  { emoji: "👀", nome: "olhos" },
];

/** "👍 3 reações, inclusive a sua". */
export function rotuloDaReacao(r: { emoji: string; total: number; eu_reagi: boolean }): string {
  return `${r.emoji} ${r.total} ${r.total === 1 ? "reação" : "reações"}${r.eu_reagi ? ", inclusive a sua" : ""}`;
}

/** Who reacted: up to 3 names with " e " before the last, else 3 names " e mais " the others. */
export function dicaDaReacao(nomes: readonly string[], total: number = nomes.length): string {
  const todos = Math.max(total, nomes.length);
  if (todos <= 3 && nomes.length === todos) {
    if (nomes.length <= 1) return nomes.join("");
    return `${nomes.slice(0, -1).join(", ")} e ${nomes[nomes.length - 1]}`;
  }
  const primeiros = nomes.slice(0, 3);
  return `${primeiros.join(", ")} e mais ${todos - primeiros.length}`;
}

/** The accounts of a who-reacted answer: plain ids or records with `conta`. */
export function contasQueReagiram(v: unknown): string[] {
  const lista = Array.isArray(v) ? v : Array.isArray(objeto(v).contas) ? (objeto(v).contas as unknown[]) : [];
  return lista.flatMap((x) => {
    if (typeof x === "string" && x !== "") return [x];
    const conta = objeto(x).conta ?? objeto(x).id;
    return typeof conta === "string" && conta !== "" ? [conta] : [];
  });
}

// Service identifiers carry their creation time in milliseconds since this
// instant in the bits above the lowest 22.
const EPOCA_DOS_IDS = Date.UTC(2026, 0, 1);

/** The creation instant of a message id, or null for one that is not an id. */
export function instanteDoId(id: string): number | null {
  if (!/^[0-9]{1,19}$/.test(id)) return null;
  return Number(BigInt(id) >> 22n) + EPOCA_DOS_IDS;
}

export const horaDaMensagem = (instante: number): string =>
  new Date(instante).toLocaleTimeString("pt-BR", { hour: "2-digit", minute: "2-digit" });

/** "Hoje às 14:05", "Ontem às 09:12", else the date. */
export function quandoFoi(instante: number, agora: number = Date.now()): string {
  const dia = (t: number) => {
    const d = new Date(t);
    return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
  };
  const hoje = dia(agora);
  const deste = dia(instante);
  if (deste === hoje) return `Hoje às ${horaDaMensagem(instante)}`;
  const ontem = new Date(hoje);
  ontem.setDate(ontem.getDate() - 1);
  if (deste === ontem.getTime()) return `Ontem às ${horaDaMensagem(instante)}`;
  return new Date(instante).toLocaleDateString("pt-BR", { day: "2-digit", month: "2-digit", year: "numeric" });
}

/** True when the markup mentions the account, also inside emphasis, quotes, spoilers, headings and lists. */
export function mencionaAConta(nos: readonly NoDeMarcacao[] | null, conta: string | null): boolean {
  if (!nos || !conta) return false;
  return nos.some((no) => {
    switch (no.tipo) {
      case "mencao": return no.dados === conta;
      case "negrito": case "italico": case "riscado": case "sublinhado": case "subtexto": case "citacao": case "spoiler":
        return mencionaAConta(no.dados, conta);
      case "titulo": return mencionaAConta(no.dados.filhos, conta);
      case "lista": return no.dados.itens.some((item) => mencionaAConta(item, conta));
      default: return false;
    }
  });
}

// Editing -----------------------------------------------------------------

export interface NomesParaEdicao {
  nomeDe(conta: string): string;
  cargoDe(papel: string): { nome: string } | null;
  canalDe(canal: string): { nome: string } | null;
}

/** One mention written as its name in the edit box: the name and its stored form. */
export interface Troca {
  exibido: string;
  guardado: string;
}

/** The parts of a text outside code spans (even indexes) and inside them (odd ones). */
function pedacos(texto: string): string[] {
  const partes = texto.split("`");
  // An unclosed backquote opens no span: the rest stays outside.
  if (partes.length % 2 === 0) partes.splice(partes.length - 2, 2, `${partes[partes.length - 2]}\`${partes[partes.length - 1]}`);
  return partes;
}

function foraDoCodigo(texto: string, trocar: (fora: string) => string): string {
  return pedacos(texto).map((p, i) => (i % 2 === 0 ? trocar(p) : p)).join("`");
}

const escapar = (t: string) => t.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// A name ends where no letter, digit or "_" follows, so "@Bia" is not read inside "@Bianca".
function padraoDosNomes(exibidos: readonly string[]): RegExp | null {
  if (exibidos.length === 0) return null;
  const ordem = [...exibidos].sort((a, b) => b.length - a.length);
  return new RegExp(`(?:${ordem.map(escapar).join("|")})(?![\\p{L}\\p{N}_])`, "gu");
}

const MENCAO = /<@&([0-9]+)>|<@!?([0-9]+)>|<#([0-9]+)>/g;

/**
 * The stored text as the edit box shows it: outside code spans, mentions
 * become "@name" or "#name". A name that would not come back as the same
 * mention (two mentions with one name, a name already written in the text,
 * a name with a backquote) keeps its stored form.
 */
export function paraEdicao(texto: string, nomes: NomesParaEdicao): { texto: string; trocas: Troca[]; presos: string[] } {
  const exibicao = (papel?: string, conta?: string, canal?: string): string | null => {
    if (papel !== undefined) {
      const c = nomes.cargoDe(papel);
      return c ? `@${c.nome}` : null;
    }
    if (conta !== undefined) return `@${nomes.nomeDe(conta)}`;
    const c = nomes.canalDe(canal!);
    return c ? `#${c.nome}` : null;
  };
  const porNome = new Map<string, Set<string>>();
  // Names that would run into the letters after them.
  const colados = new Set<string>();
  const partes = pedacos(texto);
  for (let i = 0; i < partes.length; i += 2) {
    const parte = partes[i]!;
    for (const m of parte.matchAll(MENCAO)) {
      const nome = exibicao(m[1], m[2], m[3]);
      if (nome === null) continue;
      const formas = porNome.get(nome) ?? new Set<string>();
      formas.add(m[0]);
      porNome.set(nome, formas);
      if (/^[\p{L}\p{N}_]/u.test(parte.slice(m.index + m[0].length))) colados.add(nome);
    }
  }
  const semMencoes = partes.filter((_, i) => i % 2 === 0).map((p) => p.replace(MENCAO, "\u0000")).join("\u0000");
  const trocas: Troca[] = [];
  const presos: string[] = [];
  for (const [exibido, formas] of porNome) {
    if (formas.size !== 1 || colados.has(exibido) || exibido.includes("`") || exibido.includes("\u0000")
      || padraoDosNomes([exibido])!.test(semMencoes)) {
      presos.push(exibido);
      continue;
    }
    trocas.push({ exibido, guardado: [...formas][0]! });
  }
  const porGuardado = new Map(trocas.map((t) => [t.guardado, t.exibido]));
  const mostrado = foraDoCodigo(texto, (fora) => fora.replace(MENCAO, (m) => porGuardado.get(m) ?? m));
  return { texto: mostrado, trocas, presos };
}

/**
 * How a mention chosen in the edit box is written: as its name, remembered
 * with its stored form, unless that name would come back as another mention
 * or over text already written; then in stored form.
 */
export function mencaoNaEdicao(
  texto: string, trocas: readonly Troca[], presos: readonly string[], escolhida: Troca,
): { escrever: string; trocas: Troca[] } {
  const mesma = trocas.find((t) => t.exibido === escolhida.exibido);
  if (mesma?.guardado === escolhida.guardado) return { escrever: escolhida.exibido, trocas: [...trocas] };
  const escritoAntes = !mesma && padraoDosNomes([escolhida.exibido])!.test(texto);
  if (mesma || presos.includes(escolhida.exibido) || escritoAntes || escolhida.exibido.includes("`")) {
    return { escrever: escolhida.guardado, trocas: [...trocas] };
  }
  return { escrever: escolhida.exibido, trocas: [...trocas, escolhida] };
}

/** The edit box's text in stored form: outside code spans each remembered name, longest first. */
export function paraEnvio(texto: string, trocas: readonly Troca[]): string {
  const padrao = padraoDosNomes(trocas.map((t) => t.exibido));
  if (!padrao) return texto;
  const porExibido = new Map(trocas.map((t) => [t.exibido, t.guardado]));
  return foraDoCodigo(texto, (fora) => fora.replace(padrao, (m) => porExibido.get(m) ?? m));
}

/** Rows of the edit box: one more than its lines, at most 8. */
export const linhasDaEdicao = (texto: string): number => Math.min(8, texto.split("\n").length + 1);
