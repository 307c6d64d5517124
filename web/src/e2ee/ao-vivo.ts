// The page-wide store of live channel facts that the realtime gateway feeds:
// edits, deletions, reactions, presences, activities and room occupants.
import { create } from "zustand";
import { lerPresenca, type Presenca } from "@/fundacao/kit";
import type { ParticipanteDeVoz } from "./participantes";
import { listasDasSalas } from "./sala";

export interface Reacao {
  emoji: string;
  total: number;
  eu_reagi: boolean;
}

/** "message.reaction" as the gateway sends it. */
export interface MudancaDeReacao {
  id: string;
  emoji: string;
  total: number;
  conta: string;
  reagiu: boolean;
}

export interface DadosAoVivo {
  vozPorCanal: Readonly<Record<string, ParticipanteDeVoz[]>>;
  editadas: Readonly<Record<string, string>>;
  apagadas: ReadonlySet<string>;
  presencas: Readonly<Record<string, Presenca>>;
  atividades: Readonly<Record<string, string | null>>;
  reacoes: Readonly<Record<string, Reacao[]>>;
}

export interface EstadoAoVivo extends DadosAoVivo {
  vozMudou(canal: string, participantes: ParticipanteDeVoz[]): void;
  mensagemEditada(id: string, texto: string): void;
  mensagemApagada(id: string): void;
  /** `atividade` undefined keeps the known one; an "offline" presence clears it. */
  presencaMudou(conta: string, presenca: Presenca, atividade?: string | null): void;
  /** The reactions of a loaded page of messages replace what was known of them. */
  semearReacoes(mensagens: readonly { id: string; reacoes?: readonly Reacao[] | null }[]): void;
  reacaoMudou(mudanca: MudancaDeReacao, eu: string | null): void;
  reagiLocal(mensagem: string, emoji: string, sim: boolean): void;
  limpar(): void;
}

const VAZIO = (): DadosAoVivo => ({
  vozPorCanal: {}, editadas: {}, apagadas: new Set(), presencas: {}, atividades: {}, reacoes: {},
});

/** A reaction list after the gateway's change for one emoji. */
export function aplicarReacao(lista: readonly Reacao[], m: MudancaDeReacao, eu: string | null): Reacao[] {
  const minha = eu !== null && m.conta === eu;
  const total = Math.max(0, m.total);
  const achada = lista.some((r) => r.emoji === m.emoji);
  const nova = achada
    ? lista.map((r) => (r.emoji === m.emoji ? { ...r, total, eu_reagi: minha ? m.reagiu : r.eu_reagi } : r))
    : [...lista, { emoji: m.emoji, total, eu_reagi: minha && m.reagiu }];
  return nova.filter((r) => r.total > 0);
}

/** A reaction list after the user's own change; the same list when nothing changes. */
export function aplicarReacaoLocal(lista: readonly Reacao[], emoji: string, sim: boolean): readonly Reacao[] {
  const atual = lista.find((r) => r.emoji === emoji);
  if ((atual?.eu_reagi ?? false) === sim) return lista;
  if (!atual) return [...lista, { emoji, total: 1, eu_reagi: true }];
  return lista
    .map((r) => (r.emoji === emoji ? { ...r, total: r.total + (sim ? 1 : -1), eu_reagi: sim } : r))
    .filter((r) => r.total > 0);
}

export function lerReacoes(v: unknown): Reacao[] {
  if (!Array.isArray(v)) return [];
  return v.flatMap((r) => {
    const o = r !== null && typeof r === "object" ? (r as Record<string, unknown>) : {};
    const total = typeof o.total === "number" && Number.isFinite(o.total) ? o.total : 0;
    if (typeof o.emoji !== "string" || o.emoji === "" || total <= 0) return [];
    return [{ emoji: o.emoji, total, eu_reagi: o.eu_reagi === true }];
  });
}

export function criarAoVivo(salas: { limpar(): void } = listasDasSalas) {
  return create<EstadoAoVivo>((set) => ({
    ...VAZIO(),
    vozMudou: (canal, participantes) => set((s) => ({ vozPorCanal: { ...s.vozPorCanal, [canal]: participantes } })),
    mensagemEditada: (id, texto) => set((s) => ({ editadas: { ...s.editadas, [id]: texto } })),
    mensagemApagada: (id) =>
      set((s) => (s.apagadas.has(id) ? s : { apagadas: new Set([...s.apagadas, id]) })),
    presencaMudou: (conta, presenca, atividade) =>
      set((s) => {
        const atividades = { ...s.atividades };
        if (presenca === "offline") atividades[conta] = null;
        else if (atividade !== undefined) atividades[conta] = atividade;
        return { presencas: { ...s.presencas, [conta]: presenca }, atividades };
      }),
    semearReacoes: (mensagens) =>
      set((s) => {
        const reacoes = { ...s.reacoes };
        for (const m of mensagens) reacoes[m.id] = lerReacoes(m.reacoes);
        return { reacoes };
      }),
    reacaoMudou: (mudanca, eu) =>
      set((s) => ({ reacoes: { ...s.reacoes, [mudanca.id]: aplicarReacao(s.reacoes[mudanca.id] ?? [], mudanca, eu) } })),
    reagiLocal: (mensagem, emoji, sim) =>
      set((s) => {
        const antes = s.reacoes[mensagem] ?? [];
        const depois = aplicarReacaoLocal(antes, emoji, sim);
        return depois === antes ? s : { reacoes: { ...s.reacoes, [mensagem]: [...depois] } };
      }),
    limpar: () => {
      salas.limpar();
      set(VAZIO());
    },
  }));
}

/** The page's one live store. */
export const usarAoVivo = criarAoVivo();

/** What the live store knows of one message over what its page said. */
export function useMensagemAoVivo(id: string | undefined, conteudo: string, reacoes?: readonly Reacao[]) {
  const editado = usarAoVivo((s) => (id ? s.editadas[id] : undefined));
  const apagada = usarAoVivo((s) => (id ? s.apagadas.has(id) : false));
  const vivas = usarAoVivo((s) => (id ? s.reacoes[id] : undefined));
  return { conteudo: editado ?? conteudo, editada: editado !== undefined, apagada, reacoes: vivas ?? reacoes ?? [] };
}

type Objeto = Record<string, unknown>;
const objeto = (v: unknown): Objeto => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Objeto) : {});
const id = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : typeof v === "number" ? String(v) : null);

function atividadeDoEvento(e: Objeto): string | null | undefined {
  if (!("atividade" in e) || e.atividade === undefined) return undefined;
  const a = e.atividade;
  if (a === null) return null;
  if (typeof a === "string") return a === "" ? null : a;
  const nome = objeto(a).nome;
  return typeof nome === "string" && nome !== "" ? nome : null;
}

export const EVENTOS_AO_VIVO = ["message.updated", "message.deleted", "message.reaction", "presence.updated"] as const;

/** Applies one gateway event to the live store; events of the wrong shape change nothing. */
export function reagirAoVivo(nome: string, dados: unknown, eu: string | null, loja = usarAoVivo): void {
  const e = objeto(dados);
  const s = loja.getState();
  switch (nome) {
    case "message.updated": {
      const mensagem = id(e.id);
      if (mensagem && typeof e.conteudo === "string") s.mensagemEditada(mensagem, e.conteudo);
      return;
    }
    case "message.deleted": {
      const mensagem = id(e.id);
      if (mensagem) s.mensagemApagada(mensagem);
      return;
    }
    case "message.reaction": {
      const mensagem = id(e.id);
      const conta = id(e.conta);
      if (!mensagem || !conta || typeof e.emoji !== "string" || e.emoji === "" || typeof e.total !== "number") return;
      s.reacaoMudou({ id: mensagem, emoji: e.emoji, total: e.total, conta, reagiu: e.reagiu === true }, eu);
      return;
    }
    case "presence.updated": {
      const conta = id(e.conta);
      const presenca = lerPresenca(e.status ?? e.presenca);
      if (conta && presenca) s.presencaMudou(conta, presenca, atividadeDoEvento(e));
      return;
    }
  }
}
