import { BASE_DA_API } from "../config";

/** The service answered with a status outside 2xx. */
export class FalhaDaApi extends Error {
  readonly codigo: string | null;
  readonly status: number;
  readonly traceId: string | null;
  readonly tentarEm: number | null;
  readonly mensagem: string | null;
  readonly eNossa: boolean;

  constructor(dados: {
    codigo: string | null;
    status: number;
    traceId: string | null;
    tentarEm: number | null;
    mensagem: string | null;
  }) {
    super(dados.codigo ?? `HTTP ${dados.status}`);
    this.name = "FalhaDaApi";
    this.codigo = dados.codigo;
    this.status = dados.status;
    this.traceId = dados.traceId;
    this.tentarEm = dados.tentarEm;
    this.mensagem = dados.mensagem;
    this.eNossa = dados.codigo === "INTERNAL" || dados.codigo === "UNAVAILABLE";
  }
}

/** The request got no answer at all. */
export class SemRede extends Error {
  constructor() {
    super("sem resposta do servidor");
    this.name = "SemRede";
  }
}

/** Whole seconds to wait from a Retry-After header, or null. */
export function lerTentarEm(cabecalho: string | null, agoraMs: number = Date.now()): number | null {
  if (cabecalho === null) return null;
  const numero = Number(cabecalho);
  if (Number.isFinite(numero)) return Math.max(1, Math.ceil(numero));
  const data = Date.parse(cabecalho);
  if (Number.isNaN(data)) return null;
  return Math.max(1, Math.ceil((data - agoraMs) / 1000));
}

function textoOuNulo(v: unknown): string | null {
  return typeof v === "string" ? v : null;
}

/**
 * The one REST call: base URL + path, bearer token, JSON answer.
 * No time-out and no retry here; those belong to the query cache and pages.
 */
export async function chamarApi<T = unknown>(
  caminho: string,
  acesso: string | null | undefined,
  opcoes: RequestInit = {},
): Promise<T> {
  const cabecalhos = new Headers(opcoes.headers);
  // Set after the caller's headers so the session's token always wins.
  if (acesso) cabecalhos.set("authorization", `Bearer ${acesso}`);

  let resposta: Response;
  try {
    resposta = await fetch(BASE_DA_API + caminho, {
      ...opcoes,
      headers: cabecalhos,
      credentials: "same-origin",
    });
  } catch {
    throw new SemRede();
  }

  if (resposta.status === 204) return undefined as T;

  const corpo = await lerJson(resposta);
  if (resposta.status < 200 || resposta.status > 299) throw falhaDe(resposta, corpo);
  return corpo as T;
}

async function lerJson(resposta: Response): Promise<unknown> {
  try {
    return JSON.parse(await resposta.text());
  } catch {
    return null;
  }
}

function falhaDe(resposta: Response, corpo: unknown): FalhaDaApi {
  const erro = corpo !== null && typeof corpo === "object" ? (corpo as Record<string, unknown>) : {};
  return new FalhaDaApi({
    codigo: textoOuNulo(erro.code),
    status: resposta.status,
    traceId: textoOuNulo(erro.trace_id),
    tentarEm: lerTentarEm(resposta.headers.get("retry-after")),
    mensagem: textoOuNulo(erro.message),
  });
}

/**
 * The same call for an answer read as it arrives: the body's stream, once the
 * status is 2xx. A status outside 2xx, or an answer with no body, is a
 * FalhaDaApi; no answer at all is SemRede.
 */
export async function chamarApiEmFluxo(
  caminho: string,
  acesso: string | null | undefined,
  opcoes: RequestInit = {},
): Promise<ReadableStream<Uint8Array>> {
  const cabecalhos = new Headers(opcoes.headers);
  if (acesso) cabecalhos.set("authorization", `Bearer ${acesso}`);
  let resposta: Response;
  try {
    resposta = await fetch(BASE_DA_API + caminho, { ...opcoes, headers: cabecalhos, credentials: "same-origin" });
  } catch {
    throw new SemRede();
  }
  if (resposta.status < 200 || resposta.status > 299 || !resposta.body) throw falhaDe(resposta, await lerJson(resposta));
  return resposta.body;
}

/**
 * The bytes at an address on the API's host (an export, an uploaded video),
 * with the bearer token; a failure's JSON body is read as any REST failure.
 * The caller makes sure the address is the API's, so the token stays there.
 */
export async function lerBytesDaApi(endereco: string, acesso: string | null | undefined): Promise<Blob> {
  const cabecalhos = new Headers();
  if (acesso) cabecalhos.set("authorization", `Bearer ${acesso}`);
  let resposta: Response;
  try {
    resposta = await fetch(endereco, { headers: cabecalhos, credentials: "same-origin" });
  } catch {
    throw new SemRede();
  }
  if (resposta.status < 200 || resposta.status > 299) throw falhaDe(resposta, await lerJson(resposta));
  return resposta.blob();
}
