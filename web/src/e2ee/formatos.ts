// The prefixed plaintext formats of direct messages and what a preview shows.
import { lerPrefixado } from "./prefixados";
import { lerSinal, previaDoSinal } from "./sinais";

export const PREFIXO_ACAO = "pirela:acao:v1";
export const PREFIXO_ANEXO = "pirela:anexo:v1";
export { PREFIXO_CHAMADA } from "./sinais";
export const PREFIXO_HISTORICO = "pirela:historico:v1";

export const TEXTO_ILEGIVEL = "Esta mensagem não pode ser lida neste aparelho.";

export type CodigoDeAviso = "este_aparelho_entrou" | "aparelho_novo" | "aparelho_saiu";

/** One row of the local "mensagens" store, without the account. */
export interface MensagemLocal {
  dm: string;
  id: string;
  autor: string;
  texto: string;
  aviso?: true;
}

export interface AnexoCifrado {
  id: string;
  chave: string;
  iv: string;
  tipo: string;
  nome: string;
  tamanho: number;
  voz?: true;
  duracao_ms?: number;
}

type Objeto = Record<string, unknown>;

function objeto(v: unknown): Objeto | null {
  return v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Objeto) : null;
}

export { lerPrefixado };

export function eAcao(texto: string): boolean {
  const j = lerPrefixado(texto, PREFIXO_ACAO);
  if (!j || typeof j.alvo !== "string" || j.alvo === "") return false;
  if (j.tipo === "apagar") return true;
  if (j.tipo === "editar") return typeof j.texto === "string" && j.texto.trim() !== "";
  if (j.tipo === "reagir") {
    return typeof j.emoji === "string" && j.emoji.length >= 1 && j.emoji.length <= 40 && typeof j.sim === "boolean";
  }
  return false;
}

export function eChamada(texto: string): boolean {
  return lerSinal(texto) !== null;
}

function anexoValido(v: unknown): v is AnexoCifrado {
  const a = objeto(v);
  return (
    !!a &&
    typeof a.id === "string" &&
    /^[0-9]+$/.test(a.id) &&
    typeof a.chave === "string" &&
    typeof a.iv === "string" &&
    typeof a.tipo === "string" &&
    typeof a.nome === "string" &&
    typeof a.tamanho === "number"
  );
}

/** The quoted message a reply carries. */
export interface Resposta {
  id: string;
  autor: string;
  trecho: string;
}

export interface MensagemLida {
  texto: string;
  anexos: AnexoCifrado[];
  resposta?: Resposta;
  encaminhada?: true;
}

/** The text and attachments of a message; a text that is not an attachment message is plain. */
export function lerAnexos(texto: string): MensagemLida {
  const j = lerPrefixado(texto, PREFIXO_ANEXO);
  if (!j) return { texto, anexos: [] };
  const anexos = Array.isArray(j.anexos) ? j.anexos.filter(anexoValido) : [];
  const r = objeto(j.resposta);
  const resposta =
    !!r && typeof r.id === "string" && typeof r.autor === "string" && typeof r.trecho === "string" && r.trecho.length <= 141
      ? { id: r.id, autor: r.autor, trecho: r.trecho }
      : undefined;
  if (anexos.length === 0 && !resposta && j.encaminhada !== true) return { texto, anexos: [] };
  return {
    texto: typeof j.texto === "string" ? j.texto : "",
    anexos,
    ...(resposta ? { resposta } : {}),
    ...(j.encaminhada === true ? { encaminhada: true as const } : {}),
  };
}

/** The text to send: plain when it has neither attachments nor a reply or forward mark. */
export function anexoEmTexto(
  texto: string,
  anexos: readonly AnexoCifrado[],
  extras: { resposta?: Resposta | null; encaminhada?: boolean } = {},
): string {
  const resposta = extras.resposta ?? undefined;
  const encaminhada = extras.encaminhada === true;
  if (anexos.length === 0 && !resposta && !encaminhada) return texto;
  return `${PREFIXO_ANEXO}\n${JSON.stringify({ texto, anexos, ...(resposta ? { resposta } : {}), ...(encaminhada ? { encaminhada } : {}) })}`;
}

function duracao(ms: number | undefined): string {
  const s = Math.round((ms ?? 0) / 1000);
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}

/** What lists and notifications show for one message's text. */
export function previaDaMensagem(texto: string): string {
  const sinal = lerSinal(texto);
  if (sinal) return previaDoSinal(sinal);
  const lido = lerAnexos(texto);
  if (lido.anexos.length === 0 || lido.texto.trim() !== "") return lido.texto;
  const primeiro = lido.anexos[0]!;
  if (primeiro.voz) return `Mensagem de voz (${duracao(primeiro.duracao_ms)})`;
  if (primeiro.tipo.startsWith("image/")) return lido.anexos.length > 1 ? `${lido.anexos.length} fotos` : "Foto";
  if (primeiro.tipo.startsWith("video/")) return "Vídeo";
  return `Arquivo: ${primeiro.nome}`;
}

/** A notification line: trimmed, null when empty, 140 characters at most. */
export function linhaDePrevia(texto: string): string | null {
  const t = previaDaMensagem(texto).trim();
  if (t === "") return null;
  const letras = Array.from(t);
  return letras.length > 140 ? letras.slice(0, 139).join("") + "…" : t;
}
