// What a conversation shows of its local rows: actions applied, compact runs,
// the list's badge and preview, and the rules of attachments put in or taken out.
import { instanteDoId, lerPresenca, TAMANHO_MAXIMO_DO_ANEXO, ARQUIVOS_POR_MENSAGEM } from "@/fundacao/kit";
import { eAcao, lerPrefixado, PREFIXO_ACAO, previaDaMensagem, type MensagemLocal } from "./formatos";
import { idDoServidor } from "./ordem";
import { lerSinal, linhaDoSinal } from "./sinais";

export interface MensagemMostrada extends MensagemLocal {
  editada?: string;
  apagada?: true;
  /** Emoji → accounts, in the order the emoji first came. */
  reacoes: Map<string, Set<string>>;
}

/**
 * Edits, deletions and reactions are messages of their own, applied when
 * shown. Rights follow each row's `autor`, which the engine took from the
 * sender it verified, never from a field the server wrote.
 */
export function aplicarAcoes(linhas: MensagemLocal[]): MensagemMostrada[] {
  const acao = (l: MensagemLocal) => !l.aviso && lerPrefixado(l.texto, PREFIXO_ACAO) !== null;
  const mostradas = new Map<string, MensagemMostrada>();
  for (const l of linhas) if (!acao(l)) mostradas.set(l.id, { ...l, reacoes: new Map() });
  for (const l of linhas) {
    if (!acao(l) || !eAcao(l.texto)) continue;
    const a = lerPrefixado(l.texto, PREFIXO_ACAO)!;
    const alvo = mostradas.get(a.alvo as string);
    if (!alvo || alvo.aviso) continue;
    if (a.tipo === "editar" && l.autor === alvo.autor) alvo.editada = a.texto as string;
    else if (a.tipo === "apagar" && l.autor === alvo.autor) alvo.apagada = true;
    else if (a.tipo === "reagir") {
      const emoji = a.emoji as string;
      const contas = alvo.reacoes.get(emoji) ?? new Set<string>();
      if (a.sim) contas.add(l.autor);
      else contas.delete(l.autor);
      if (contas.size > 0) alvo.reacoes.set(emoji, contas);
      else alvo.reacoes.delete(emoji);
    }
  }
  const saida = [...mostradas.values()];
  for (const m of saida) if (m.apagada) m.reacoes.clear();
  return saida;
}

/** Creation time of a row; a local id "N.k" is dated by N. */
export function instanteDaLinha(id: string): number {
  try {
    return instanteDoId(idDoServidor(id));
  } catch {
    return 0;
  }
}

export const JANELA_COMPACTA_MS = 5 * 60_000;

/** A message right after another by the same author, within 5 minutes, is drawn without its header. */
export function eCompacta(anterior: MensagemLocal | undefined, atual: MensagemLocal): boolean {
  if (!anterior || anterior.aviso || atual.aviso || anterior.autor !== atual.autor) return false;
  return instanteDaLinha(atual.id) - instanteDaLinha(anterior.id) < JANELA_COMPACTA_MS;
}

export function selo(naoLidas: number): string | null {
  if (!(naoLidas > 0)) return null;
  return naoLidas > 99 ? "99+" : String(naoLidas);
}

export interface UltimaDaConversa {
  id: string;
  autor: string;
  texto: string;
}

/** The last message of a conversation after the actions, with the list's line for it. */
export function ultimaDaConversa(linhas: MensagemLocal[]): UltimaDaConversa | null {
  const mostradas = aplicarAcoes(linhas).filter((m) => !m.aviso);
  const ultima = mostradas[mostradas.length - 1];
  if (!ultima) return null;
  const texto = ultima.apagada ? "Mensagem apagada" : (ultima.editada ?? previaDaMensagem(ultima.texto));
  return { id: ultima.id, autor: ultima.autor, texto };
}

/** The list's line of a conversation: its last message after the actions, or null when it has none. */
export function previaDaConversa(linhas: MensagemLocal[]): string | null {
  return ultimaDaConversa(linhas)?.texto ?? null;
}

export function nomeDaConversa(com: { nome: string }[]): string {
  return com.length === 0 ? "Conversa" : com.map((p) => p.nome).join(", ");
}

/** Only a decimal id opens a conversation; anything else in the address opens none. */
export function dmDaConsulta(valor: string | null | undefined): string | null {
  return valor && /^[0-9]+$/.test(valor) ? valor : null;
}

const numero = new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 1 });

export function tamanhoLegivel(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${Math.round(bytes / 1024)} KB`;
  return `${numero.format(Math.round((bytes / (1024 * 1024)) * 10) / 10)} MB`;
}

/** The files of one pick or drop: the first 10, or the refusal of the first one past 25 MB. */
export function escolherArquivos<T extends { name: string; size: number }>(
  arquivos: readonly T[],
): { arquivos: T[] } | { erro: string } {
  const primeiros = arquivos.slice(0, ARQUIVOS_POR_MENSAGEM);
  const grande = primeiros.find((a) => a.size > TAMANHO_MAXIMO_DO_ANEXO);
  return grande ? { erro: `“${grande.name}” passa de 25 MB.` } : { arquivos: primeiros };
}

export type FalhaDeAnexo =
  | { etapa: "decifrar" }
  | { etapa: "salvar" }
  | { etapa: "buscar"; status: number | null };

export function textoDaFalhaDeAnexo(falha: FalhaDeAnexo, nome: string): string {
  if (falha.etapa === "decifrar") {
    return `Não consegui abrir “${nome}”: o arquivo cifrado não confere neste aparelho. Peça para enviarem de novo.`;
  }
  if (falha.etapa === "salvar") {
    return `Não consegui salvar “${nome}” no aparelho. Confira se há espaço livre e tente de novo.`;
  }
  const s = falha.status ?? 0;
  if (s === 401) return "A sua sessão expirou. Entre de novo para baixar o arquivo.";
  if (s === 403 || s === 404) return `“${nome}” não está mais disponível para você: ele foi apagado ou você perdeu o acesso.`;
  if (s === 429) return "Muitos downloads em pouco tempo. Espere um instante e tente de novo.";
  if (s >= 500) return `O servidor não entregou “${nome}” agora. Tente de novo em alguns minutos.`;
  return `Não consegui baixar “${nome}”. Confira a conexão e tente de novo.`;
}

/** One conversation of the user's list, as GET /users/@me/dms gives it. */
export interface ConversaResumo {
  dm: string;
  com: { conta: string; nome: string; avatar?: string | null; presenca?: unknown; atividade?: unknown }[];
  grupo: boolean;
  pedido: boolean;
  aguardando: boolean;
  nao_lidas: number;
  ultima?: string;
  lido_ate?: string;
  fixada: boolean;
  silenciada: boolean;
}

type Solto = Record<string, unknown>;
const solto = (v: unknown): Solto => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Solto) : {});
const idDe = (v: unknown): string | undefined =>
  typeof v === "string" && /^[0-9]+$/.test(v) ? v : typeof v === "number" && Number.isSafeInteger(v) && v >= 0 ? String(v) : undefined;

/** The list as the server sent it, keeping only conversations with a decimal id. */
export function lerConversas(v: unknown): ConversaResumo[] {
  if (!Array.isArray(v)) return [];
  return v.flatMap((bruto) => {
    const c = solto(bruto);
    const dm = idDe(c.dm);
    if (!dm) return [];
    const com = (Array.isArray(c.com) ? c.com : []).map(solto).flatMap((p) => {
      const conta = idDe(p.conta);
      if (!conta) return [];
      const nome = typeof p.nome === "string" && p.nome !== "" ? p.nome : "Alguém";
      return [{ conta, nome, avatar: typeof p.avatar === "string" ? p.avatar : null, presenca: p.presenca, atividade: p.atividade }];
    });
    const naoLidas = typeof c.nao_lidas === "number" && c.nao_lidas > 0 ? Math.floor(c.nao_lidas) : 0;
    return [{
      dm, com, grupo: c.grupo === true, pedido: c.pedido === true, aguardando: c.aguardando === true, nao_lidas: naoLidas,
      ultima: idDe(c.ultima), lido_ate: idDe(c.lido_ate), fixada: c.fixada === true, silenciada: c.silenciada === true,
    }];
  });
}

export type FiltroDaLista = "todas" | "nao_lidas" | "grupos";

/** The rows the list column shows: requests never mix with the rest; the search looks at names and previews. */
export function filtrarConversas(
  lista: ConversaResumo[],
  o: { termo: string; filtro: FiltroDaLista; pedidos: boolean; previas: Record<string, string | null | undefined> },
): ConversaResumo[] {
  const termo = o.termo.trim().toLocaleLowerCase("pt-BR").replace(/^@/, "");
  return lista.filter((c) => {
    if (c.pedido !== o.pedidos) return false;
    if (o.filtro === "nao_lidas" && c.nao_lidas <= 0) return false;
    if (o.filtro === "grupos" && !c.grupo) return false;
    if (termo === "") return true;
    const nome = nomeDaConversa(c.com).toLocaleLowerCase("pt-BR");
    const previa = (o.previas[c.dm] ?? "").toLocaleLowerCase("pt-BR");
    return nome.includes(termo) || previa.includes(termo);
  });
}

const DIAS_CURTOS = ["Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"];
const inicioDoDia = (t: number) => new Date(new Date(t).setHours(0, 0, 0, 0)).getTime();

/** The list's time of a conversation: the hour today, "Ontem", a weekday within a week, else day/month. */
export function horaNaLista(instante: number, agora: number): string {
  const d = new Date(instante);
  const dias = Math.round((inicioDoDia(agora) - inicioDoDia(instante)) / 86_400_000);
  if (dias <= 0) return `${String(d.getHours()).padStart(2, "0")}:${String(d.getMinutes()).padStart(2, "0")}`;
  if (dias === 1) return "Ontem";
  if (dias < 7) return DIAS_CURTOS[d.getDay()]!;
  return `${String(d.getDate()).padStart(2, "0")}/${String(d.getMonth() + 1).padStart(2, "0")}`;
}

/** The day separator of the timeline. */
export function diaDaLinha(instante: number, agora: number): string {
  const dias = Math.round((inicioDoDia(agora) - inicioDoDia(instante)) / 86_400_000);
  if (dias <= 0) return "Hoje";
  if (dias === 1) return "Ontem";
  return new Date(instante).toLocaleDateString("pt-BR", { day: "numeric", month: "long", year: "numeric" });
}

/** Consecutive "aparelho_novo" notices of one author, shown once with their count. */
export function linhaDeAparelhosNovos(n: number, proprio: boolean, nome: string | null): string {
  const quem = nome ?? "alguém da conversa";
  const frase =
    n === 1
      ? `Um aparelho novo ${proprio ? "seu" : `de ${quem}`} entrou na conversa.`
      : `${n} aparelhos novos ${proprio ? "seus" : `de ${quem}`} entraram na conversa.`;
  return `${frase} Se não esperava, confira o código de verificação.`;
}

export type ItemDaConversa =
  | { tipo: "aviso"; id: string; texto: string }
  | { tipo: "sinal"; id: string; texto: string; instante: number }
  | { tipo: "mensagem"; id: string; m: MensagemMostrada; compacta: boolean; dia: string | null; instante: number };

const AVISOS_FIXOS: Record<string, string> = {
  este_aparelho_entrou:
    "Este navegador entrou na conversa cifrada. As mensagens de antes chegam do seu outro aparelho assim que ele estiver aberto.",
  aparelho_saiu: "Um aparelho revogado saiu da conversa. As chaves foram trocadas: ele não lê nada daqui em diante.",
};

/** The timeline of a conversation: notices merged, call lines, day separators and compact runs. */
export function itensDaConversa(
  mostradas: MensagemMostrada[],
  conta: string,
  nomeDe: (conta: string) => string | null,
  agora: number,
): ItemDaConversa[] {
  const encerradas = new Set<string>();
  for (const m of mostradas) {
    const s = !m.aviso ? lerSinal(m.texto) : null;
    if (s?.tipo === "fim") encerradas.add(s.id);
  }
  const itens: ItemDaConversa[] = [];
  let anterior: MensagemLocal | undefined;
  let diaAnterior: string | null = null;
  for (let i = 0; i < mostradas.length; i++) {
    const m = mostradas[i]!;
    if (m.aviso) {
      anterior = m;
      if (m.texto === "aparelho_novo") {
        let n = 1;
        while (mostradas[i + 1]?.aviso && mostradas[i + 1]!.texto === "aparelho_novo" && mostradas[i + 1]!.autor === m.autor) {
          n++;
          i++;
        }
        itens.push({ tipo: "aviso", id: m.id, texto: linhaDeAparelhosNovos(n, m.autor === conta, m.autor === conta ? null : nomeDe(m.autor)) });
      } else if (AVISOS_FIXOS[m.texto]) {
        itens.push({ tipo: "aviso", id: m.id, texto: AVISOS_FIXOS[m.texto]! });
      }
      continue;
    }
    const sinal = lerSinal(m.texto);
    if (sinal) {
      const texto = sinal.tipo === "oferta" && encerradas.has(sinal.id) ? null : linhaDoSinal(sinal, m.autor === conta);
      if (texto) itens.push({ tipo: "sinal", id: m.id, texto, instante: instanteDaLinha(m.id) });
      // A call line breaks a compact run.
      anterior = undefined;
      continue;
    }
    const instante = instanteDaLinha(m.id);
    const dia = diaDaLinha(instante, agora);
    itens.push({ tipo: "mensagem", id: m.id, m, compacta: eCompacta(anterior, m), dia: dia !== diaAnterior ? dia : null, instante });
    diaAnterior = dia;
    anterior = m;
  }
  return itens;
}

export type Acao =
  | { tipo: "editar"; alvo: string; texto: string }
  | { tipo: "apagar"; alvo: string }
  | { tipo: "reagir"; alvo: string; emoji: string; sim: boolean };

/** The text of an action message; it goes with the message type "controle". */
export function textoDaAcao(a: Acao): string {
  return `${PREFIXO_ACAO}\n${JSON.stringify(a)}`;
}

/** The label of one reaction button: who reacted ("você" for the user), then "reação" or "reações". */
export function rotuloDaReacao(emoji: string, contas: Set<string>, conta: string, nomeDe: (c: string) => string): string {
  const nomes = [...contas].map((c) => (c === conta ? "você" : nomeDe(c)));
  return `${emoji}: ${nomes.join(", ")} · ${contas.size} ${contas.size === 1 ? "reação" : "reações"}`;
}

/**
 * The id a read mark should carry now: the last row that is no notice, by its
 * server part, when it differs from the last mark that went through. A
 * request is never marked, so its sender cannot tell it was read.
 */
export function marcaDeLeitura(linhas: MensagemLocal[], marcada: string | null, pedido: boolean): string | null {
  if (pedido) return null;
  for (let i = linhas.length - 1; i >= 0; i--) {
    const l = linhas[i]!;
    if (l.aviso) continue;
    const id = idDoServidor(l.id);
    return id === marcada ? null : id;
  }
  return null;
}

export type EstadoDaVerificacao = "nunca" | "verificado" | "mudou";

/** "nunca" until a code was confirmed on this device; then whether it still is the current one. */
export function estadoDaVerificacao(codigo: string | null | undefined, conferido: string | null | undefined): EstadoDaVerificacao {
  if (!codigo || !conferido) return "nunca";
  return codigo === conferido ? "verificado" : "mudou";
}

const horaCurta = (t: number) => {
  const d = new Date(t);
  return `${String(d.getHours()).padStart(2, "0")}:${String(d.getMinutes()).padStart(2, "0")}`;
};

/** What "Copiar" puts on the clipboard: one line per message, "[hh:mm] Nome: texto". */
export function textoParaCopiar(mensagens: readonly { id: string; autor: string; texto: string }[], nomeDe: (conta: string) => string): string {
  return mensagens.map((m) => `[${horaCurta(instanteDaLinha(m.id))}] ${nomeDe(m.autor)}: ${m.texto}`).join("\n");
}

export const avisoDeCopia = (n: number) => (n === 1 ? "Mensagem copiada." : `${n} mensagens copiadas.`);
export const avisoDeApagadas = (n: number) => (n === 1 ? "Mensagem apagada." : `${n} mensagens apagadas.`);
export const perguntaDeApagar = (n: number) => (n === 1 ? "Apagar mensagem?" : `Apagar ${n} mensagens?`);
export const avisoDeEncaminhadas = (n: number, nome: string) =>
  n === 1 ? `Mensagem encaminhada para ${nome}.` : `${n} mensagens encaminhadas para ${nome}.`;
export const tituloDoEncaminhamento = (n: number) => (n === 1 ? "Encaminhar mensagem" : `Encaminhar ${n} mensagens`);

/** A reply keeps 140 characters of the replied text. */
export function trechoDaResposta(texto: string): string {
  return Array.from(texto).slice(0, 140).join("");
}

export type DirecaoDaLigacao = "efetuada" | "recebida" | "perdida";

export interface LigacaoDoRegistro {
  id: string;
  dm: string;
  instante: number;
  video: boolean;
  direcao: DirecaoDaLigacao;
}

/** The call log: every offer, newest first, only of conversations the list shows. */
export function registroDeLigacoes(linhas: readonly MensagemLocal[], conta: string, dms: ReadonlySet<string>): LigacaoDoRegistro[] {
  const atendidas = new Set<string>();
  for (const l of linhas) {
    const s = l.aviso ? null : lerSinal(l.texto);
    if (s?.tipo === "resposta") atendidas.add(`${l.dm}:${s.id}`);
  }
  const saida: LigacaoDoRegistro[] = [];
  for (const l of linhas) {
    const s = l.aviso ? null : lerSinal(l.texto);
    if (s?.tipo !== "oferta" || !dms.has(l.dm)) continue;
    const direcao: DirecaoDaLigacao = l.autor === conta ? "efetuada" : atendidas.has(`${l.dm}:${s.id}`) ? "recebida" : "perdida";
    saida.push({ id: l.id, dm: l.dm, instante: instanteDaLinha(l.id), video: s.video, direcao });
  }
  return saida.sort((a, b) => b.instante - a.instante);
}

const DIRECOES: Record<DirecaoDaLigacao, string> = { efetuada: "Efetuada", recebida: "Recebida", perdida: "Perdida" };

/** "Perdida · vídeo · ontem 21:04". */
export function linhaDaLigacao(l: LigacaoDoRegistro, agora: number): string {
  const dia = diaDaLinha(l.instante, agora).toLocaleLowerCase("pt-BR");
  return `${DIRECOES[l.direcao]}${l.video ? " · vídeo" : ""} · ${dia} ${horaCurta(l.instante)}`;
}

export interface Contato {
  conta: string;
  nome: string;
  avatar?: string | null;
  presenca: unknown;
  atividade?: unknown;
}

/** The contacts panel: members of one-to-one conversations that are no requests, once each, by name, online first. */
export function gruposDeContatos(lista: readonly ConversaResumo[]): { online: Contato[]; offline: Contato[] } {
  const porConta = new Map<string, Contato>();
  for (const c of lista) {
    if (c.grupo || c.pedido || c.com.length !== 1) continue;
    const p = c.com[0]!;
    if (!porConta.has(p.conta)) porConta.set(p.conta, { conta: p.conta, nome: p.nome, avatar: p.avatar, presenca: p.presenca, atividade: p.atividade });
  }
  const todos = [...porConta.values()].sort((a, b) => a.nome.localeCompare(b.nome, "pt-BR"));
  const online = (x: Contato) => {
    const p = lerPresenca(x.presenca);
    return p !== null && p !== "offline";
  };
  return { online: todos.filter(online), offline: todos.filter((x) => !online(x)) };
}
