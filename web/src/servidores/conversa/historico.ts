// A channel's loaded history: ordering by id, merging pages, live messages
// and the re-read after a reconnect, and the items the list draws. Pure, so
// the view and the tests share it.
import { instanteDoId } from "@/fundacao/kit";

export interface MensagemDoCanal {
  id: string;
  autor: string;
  conteudo: string;
  anexos?: unknown[];
  embed?: unknown;
  responde_a: string | null;
  editada_em: string | null;
  flags?: number;
  reacoes?: unknown;
  canal?: string;
}

export const FLAG_APAGADA = 1;
export const FLAG_ENCAMINHADA = 8;
export const HISTORICO_GUARDADO = 100;
export const JANELA_DO_GRUPO_MS = 7 * 60_000;

/** Ids are decimal numbers too long for doubles: shorter first, then as text. */
export function compararIdsDoCanal(a: string, b: string): number {
  if (a.length !== b.length) return a.length - b.length;
  return a < b ? -1 : a > b ? 1 : 0;
}

type Objeto = Record<string, unknown>;
const objeto = (v: unknown): Objeto => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Objeto) : {});

/** One message as the view keeps it; null when it has no id. */
export function normalizar(v: unknown): MensagemDoCanal | null {
  const o = objeto(v);
  if (typeof o.id !== "string" || !/^\d+$/.test(o.id)) return null;
  const m: MensagemDoCanal = {
    id: o.id,
    autor: typeof o.autor === "string" ? o.autor : "",
    conteudo: typeof o.conteudo === "string" ? o.conteudo : "",
    responde_a: typeof o.responde_a === "string" ? o.responde_a : null,
    editada_em: typeof o.editada_em === "string" ? o.editada_em : null,
    flags: typeof o.flags === "number" ? o.flags : 0,
  };
  if (Array.isArray(o.anexos)) m.anexos = o.anexos;
  if (o.embed !== undefined && o.embed !== null) m.embed = o.embed;
  if (o.reacoes !== undefined) m.reacoes = o.reacoes;
  if (typeof o.canal === "string") m.canal = o.canal;
  return m;
}

/** A page as the service answers it (newest first), in ascending order. */
export function lerPagina(v: unknown): MensagemDoCanal[] {
  if (!Array.isArray(v)) return [];
  return v.flatMap((x) => {
    const m = normalizar(x);
    return m ? [m] : [];
  }).sort((a, b) => compararIdsDoCanal(a.id, b.id));
}

const ordenar = (l: MensagemDoCanal[]) => l.sort((a, b) => compararIdsDoCanal(a.id, b.id));

/**
 * The list once the first page arrives: the page, the cached messages newer
 * than its newest, then the live ones buffered meanwhile, each id once.
 */
export function abrirComPagina(
  pagina: readonly MensagemDoCanal[], cache: readonly MensagemDoCanal[] | null, buffer: readonly MensagemDoCanal[],
): MensagemDoCanal[] {
  const ids = new Set(pagina.map((m) => m.id));
  const maisNova = pagina[pagina.length - 1]?.id ?? null;
  const lista = [...pagina];
  for (const m of cache ?? []) {
    if (!ids.has(m.id) && (maisNova === null || compararIdsDoCanal(m.id, maisNova) > 0)) {
      ids.add(m.id);
      lista.push(m);
    }
  }
  for (const m of buffer) {
    if (!ids.has(m.id)) {
      ids.add(m.id);
      lista.push(m);
    }
  }
  return ordenar(lista);
}

/** A live message: replaces its loaded copy (never with the own local echo), else joins in order. */
export function comMensagemAoVivo(
  lista: readonly MensagemDoCanal[], m: MensagemDoCanal, local: boolean,
): { lista: readonly MensagemDoCanal[]; nova: boolean } {
  const i = lista.findIndex((x) => x.id === m.id);
  if (i >= 0) {
    if (local) return { lista, nova: false };
    const copia = [...lista];
    copia[i] = m;
    return { lista: copia, nova: false };
  }
  const ultima = lista[lista.length - 1];
  if (!ultima || compararIdsDoCanal(ultima.id, m.id) < 0) return { lista: [...lista, m], nova: true };
  return { lista: ordenar([...lista, m]), nova: true };
}

/** An older page goes in front; repeated ids are dropped. */
export function comPaginaAntiga(lista: readonly MensagemDoCanal[], pagina: readonly MensagemDoCanal[]): MensagemDoCanal[] {
  const ids = new Set(lista.map((m) => m.id));
  return ordenar([...pagina.filter((m) => !ids.has(m.id)), ...lista]);
}

/**
 * The latest page re-read after a reconnect. When it overlaps the loaded
 * list its new messages are added; when it does not, messages were missed in
 * between, so the page replaces the list and older pages fill in again.
 */
export function comPaginaDaReconexao(
  lista: readonly MensagemDoCanal[], pagina: readonly MensagemDoCanal[],
): { lista: MensagemDoCanal[]; substituida: boolean } {
  if (pagina.length === 0 || lista.length === 0) return { lista: lista.length ? [...lista] : [...pagina], substituida: false };
  const ids = new Set(lista.map((m) => m.id));
  const sobrepoe = pagina.some((m) => ids.has(m.id))
    || compararIdsDoCanal(pagina[0]!.id, lista[lista.length - 1]!.id) <= 0;
  if (!sobrepoe) return { lista: [...pagina], substituida: true };
  return { lista: ordenar([...lista, ...pagina.filter((m) => !ids.has(m.id))]), substituida: false };
}

export const guardavel = (lista: readonly MensagemDoCanal[]) => lista.slice(-HISTORICO_GUARDADO);

export type ItemDaLista =
  | { tipo: "dia"; chave: string; texto: string }
  | { tipo: "novas"; chave: string }
  | { tipo: "mensagem"; chave: string; m: MensagemDoCanal; agrupada: boolean };

// Long histories are walked on every live message: each id's instant is read once.
const instantes = new WeakMap<MensagemDoCanal, number>();
function instanteDe(m: MensagemDoCanal): number {
  let t = instantes.get(m);
  if (t === undefined) {
    t = instanteDoId(m.id);
    instantes.set(m, t);
  }
  return t;
}

const diaDe = (t: number) => {
  const d = new Date(t);
  return `${d.getFullYear()}-${d.getMonth()}-${d.getDate()}`;
};

export const dataLonga = (t: number) => new Date(t).toLocaleDateString("pt-BR", { day: "numeric", month: "long", year: "numeric" });

/** Day separators, the unread divider and grouping, over the messages that are shown. */
export function itensDaLista(
  lista: readonly MensagemDoCanal[], lido: string | null, apagadas: ReadonlySet<string>,
): ItemDaLista[] {
  const itens: ItemDaLista[] = [];
  let anterior: MensagemDoCanal | null = null;
  let primeira = true;
  for (const m of lista) {
    if (((m.flags ?? 0) & FLAG_APAGADA) !== 0 || apagadas.has(m.id)) continue;
    const t = instanteDe(m);
    const tAnterior = anterior ? instanteDe(anterior) : 0;
    const novoDia = !anterior || diaDe(t) !== diaDe(tAnterior);
    if (novoDia) itens.push({ tipo: "dia", chave: `dia-${m.id}`, texto: dataLonga(t) });
    const divisor = !primeira && anterior !== null && lido !== null
      && compararIdsDoCanal(anterior.id, lido) <= 0 && compararIdsDoCanal(lido, m.id) < 0;
    if (divisor) itens.push({ tipo: "novas", chave: `novas-${m.id}` });
    const agrupada = anterior !== null && m.responde_a === null && !novoDia && !divisor
      && anterior.autor === m.autor && t - tAnterior < JANELA_DO_GRUPO_MS;
    itens.push({ tipo: "mensagem", chave: m.id, m, agrupada });
    anterior = m;
    primeira = false;
  }
  return itens;
}

/** "1 mensagem nova ↓" and the plural. */
export const textoDasNovas = (n: number) => `${n === 1 ? "1 mensagem nova" : `${n} mensagens novas`} ↓`;

/** The reconnecting line, with the own messages that wait. */
export function linhaDeReconexao(esperando: number): string {
  const base = "Reconectando. Sua mensagem sai normalmente; as das outras pessoas podem demorar a aparecer.";
  if (esperando <= 0) return base;
  if (esperando === 1) return `${base} 1 mensagem sua espera a confirmação e sai sozinha quando a rede voltar.`;
  return `${base} ${esperando} mensagens suas esperam a confirmação e saem sozinhas quando a rede voltar.`;
}

/**
 * Displayed mentions back to their tokens, longest first, outside code
 * spans. An unclosed backquote opens no span.
 */
export function comTokens(texto: string, mencoes: readonly { texto: string; token: string }[]): string {
  if (mencoes.length === 0) return texto;
  const ordem = [...mencoes].sort((a, b) => b.texto.length - a.texto.length);
  const trocar = (trecho: string) => {
    let saida = "";
    let i = 0;
    while (i < trecho.length) {
      const achada = ordem.find((x) => x.texto !== "" && trecho.startsWith(x.texto, i));
      if (achada) {
        saida += achada.token;
        i += achada.texto.length;
      } else {
        saida += trecho[i];
        i += 1;
      }
    }
    return saida;
  };
  return foraDoCodigo(texto, trocar);
}

/** Applies `trocar` to the text outside backtick code spans; an unclosed backquote opens no span. */
export function foraDoCodigo(texto: string, trocar: (trecho: string) => string): string {
  let saida = "";
  let i = 0;
  while (i < texto.length) {
    const abre = texto.indexOf("`", i);
    if (abre < 0) break;
    const fecha = texto.indexOf("`", abre + 1);
    if (fecha < 0) break;
    saida += trocar(texto.slice(i, abre)) + texto.slice(abre, fecha + 1);
    i = fecha + 1;
  }
  return saida + trocar(texto.slice(i));
}

/** A command call: "/" and a known name, then a blank or the end. */
export function comandoDoTexto(texto: string, conhecidos: ReadonlySet<string>): string | null {
  const m = /^\/([a-z0-9_-]{1,32})(?:\s|$)/.exec(texto.trim());
  return m && conhecidos.has(m[1]!) ? m[1]! : null;
}

/** The name typed after "/", while the whole text is a command being written. */
export function comandoEmCurso(texto: string): string | null {
  const m = /^\/(\S+)$/.exec(texto);
  return m ? m[1]!.toLowerCase() : null;
}

/** The name a new thread takes from its message. */
export function nomeDoTopico(conteudo: string): string {
  const t = [...conteudo.trim()].slice(0, 60).join("");
  return t === "" ? "Tópico sobre um anexo" : t;
}

/** 32 lower-case hexadecimal digits from 16 random bytes. */
export function novoNonce(): string {
  const b = new Uint8Array(16);
  crypto.getRandomValues(b);
  return Array.from(b, (x) => x.toString(16).padStart(2, "0")).join("");
}
