// Proof of work for requests the API throttles: fetch a challenge, search
// nonces in batches inside the library, attach the proof.
import { BASE_DA_API } from "@/fundacao/config";
import { carregar } from "./carregar";

export interface Prova {
  desafio: string;
  nonce: number;
}

export const TAMANHO_DO_LOTE = 20000;

const SEM_CONEXAO = "Sem conexão com o servidor. Tente de novo em instantes.";
const MUITOS_CADASTROS = "Muitos cadastros a partir desta rede. Espere um pouco e tente de novo.";
const NAO_CONSEGUI = "Não consegui criar a conta agora. Tente de novo em instantes.";

function ceder(): Promise<void> {
  return new Promise((resolver) => setTimeout(resolver, 0));
}

function abortado(sinal?: AbortSignal): void {
  if (sinal?.aborted) throw sinal.reason ?? new DOMException("A busca foi interrompida.", "AbortError");
}

async function buscarDesafio(uso: string | undefined, sinal?: AbortSignal): Promise<{ desafio: string; dificuldade: number }> {
  const endereco = new URL(BASE_DA_API + "/auth/challenge");
  if (uso !== undefined) endereco.searchParams.set("uso", uso);
  let resposta: Response;
  try {
    resposta = await fetch(endereco, { signal: sinal });
  } catch (erro) {
    abortado(sinal);
    throw new Error(SEM_CONEXAO, { cause: erro });
  }
  if (resposta.status === 429) throw new Error(MUITOS_CADASTROS);
  if (!resposta.ok) throw new Error(NAO_CONSEGUI);
  let corpo: unknown;
  try {
    corpo = await resposta.json();
  } catch (erro) {
    abortado(sinal);
    throw new Error(NAO_CONSEGUI, { cause: erro });
  }
  const { desafio, dificuldade } = (corpo ?? {}) as { desafio?: unknown; dificuldade?: unknown };
  if (typeof desafio !== "string" || typeof dificuldade !== "number") throw new Error(NAO_CONSEGUI);
  return { desafio, dificuldade };
}

/**
 * Fetches a challenge and searches until a batch finds a nonce. There is no
 * upper bound (the difficulty is the server's throttle); the search stops
 * when `sinal` aborts (the page was left or the form reset).
 */
export async function obter_prova(uso?: string, sinal?: AbortSignal): Promise<Prova> {
  const [{ desafio, dificuldade }, modulo] = await Promise.all([buscarDesafio(uso, sinal), carregar()]);
  for (let inicio = 0; ; inicio += TAMANHO_DO_LOTE) {
    abortado(sinal);
    const nonce = modulo.procurar_prova(desafio, dificuldade, inicio, TAMANHO_DO_LOTE);
    if (nonce !== undefined) return { desafio, nonce };
    await ceder();
  }
}

/**
 * Runs `pedido`; when it fails for want of a proof, obtains one and runs it
 * once more with the "x-tuq-prova" header. No third attempt.
 */
export async function com_prova<T>(
  pedido: (cabecalhos: Record<string, string>) => Promise<T>,
  precisaDeProva: (falha: unknown) => boolean,
  antes?: () => void,
  sinal?: AbortSignal,
): Promise<T> {
  try {
    return await pedido({});
  } catch (falha) {
    if (!precisaDeProva(falha)) throw falha;
  }
  antes?.();
  const prova = await obter_prova("verificar", sinal);
  return pedido({ "x-tuq-prova": `${prova.desafio}:${prova.nonce}` });
}
