// The channel REST operations of server channels. Paths go through the
// operation table or montarCaminho, queries through URLSearchParams; the
// upload and the downloads talk to the service themselves, with the token.
import {
  apiInteracoes, apiMensagens, apiServidores, chamarApi, chavesDeConsulta, FalhaDaApi, montarCaminho, SemRede,
} from "@/fundacao/api";
import { BASE_DA_API } from "@/fundacao/config";

/** The caller's abort signal fired, before or during the upload. */
export class EnvioCancelado extends Error {
  constructor() {
    super("envio cancelado");
    this.name = "EnvioCancelado";
  }
}

/** The service did not take the file; `motivo` is what the user reads. */
export class AnexoRecusado extends Error {
  readonly motivo: string;
  readonly status: number;
  readonly codigo: string | null;

  constructor(motivo: string, status: number, codigo: string | null) {
    super(motivo);
    this.name = "AnexoRecusado";
    this.motivo = motivo;
    this.status = status;
    this.codigo = codigo;
  }
}

export const TEXTO_DA_RECUSA_DO_ANEXO = "Não consegui enviar o arquivo.";

export interface FiltrosDaBusca {
  canal?: string;
  autor?: string;
  comAnexo?: boolean;
}

export interface OpcoesDoEnvio {
  /** Fraction sent, 0 to 1. */
  aoProgredir?: (fracao: number) => void;
  sinal?: AbortSignal;
}

function comBusca(modelo: string, parametros: readonly string[], busca: URLSearchParams): string {
  const q = busca.toString();
  return montarCaminho(modelo, parametros) + (q ? `?${q}` : "");
}

function lerJson(texto: string): unknown {
  try {
    return JSON.parse(texto);
  } catch {
    return null;
  }
}

/**
 * Uploads one file's raw bytes to a channel. XMLHttpRequest, because fetch
 * reports no upload progress. Answers the service's record of the file.
 */
export function subirAnexo(
  acesso: string, canal: string, dados: Blob, nome: string, opcoes: OpcoesDoEnvio = {},
): Promise<unknown> {
  const { aoProgredir, sinal } = opcoes;
  return new Promise((resolver, rejeitar) => {
    if (sinal?.aborted) return rejeitar(new EnvioCancelado());
    const xhr = new XMLHttpRequest();
    const aoAbortar = () => xhr.abort();
    const terminar = () => sinal?.removeEventListener("abort", aoAbortar);
    xhr.open("POST", `${BASE_DA_API}${montarCaminho("/channels/{}/attachments", [canal])}?nome=${encodeURIComponent(nome)}`);
    xhr.setRequestHeader("authorization", `Bearer ${acesso}`);
    xhr.setRequestHeader("content-type", "application/octet-stream");
    xhr.upload.onprogress = (e) => {
      if (e.lengthComputable && e.total > 0) aoProgredir?.(Math.min(1, e.loaded / e.total));
    };
    xhr.onabort = () => {
      terminar();
      rejeitar(new EnvioCancelado());
    };
    xhr.onerror = () => {
      terminar();
      rejeitar(sinal?.aborted ? new EnvioCancelado() : new SemRede());
    };
    xhr.onload = () => {
      terminar();
      const corpo = lerJson(xhr.responseText);
      const erro = corpo !== null && typeof corpo === "object" ? (corpo as Record<string, unknown>) : {};
      if (xhr.status < 200 || xhr.status > 299) {
        const motivo = typeof erro.message === "string" && erro.message.trim() !== "" ? erro.message : TEXTO_DA_RECUSA_DO_ANEXO;
        return rejeitar(new AnexoRecusado(motivo, xhr.status, typeof erro.code === "string" ? erro.code : null));
      }
      // A success whose record cannot be read leaves nothing to attach.
      if (corpo === null || typeof corpo !== "object") {
        return rejeitar(new AnexoRecusado(TEXTO_DA_RECUSA_DO_ANEXO, xhr.status, null));
      }
      aoProgredir?.(1);
      resolver(corpo);
    };
    sinal?.addEventListener("abort", aoAbortar, { once: true });
    xhr.send(dados);
  });
}

async function baixar(acesso: string, caminho: string): Promise<Blob> {
  let resposta: Response;
  try {
    resposta = await fetch(BASE_DA_API + caminho, { headers: { authorization: `Bearer ${acesso}` }, credentials: "same-origin" });
  } catch {
    throw new SemRede();
  }
  if (!resposta.ok) throw new FalhaDaApi({ codigo: null, status: resposta.status, traceId: null, tentarEm: null, mensagem: null });
  try {
    return await resposta.blob();
  } catch {
    throw new SemRede();
  }
}

export const baixarAnexo = (acesso: string, id: string) => baixar(acesso, montarCaminho("/attachments/{}", [id]));
export const baixarMiniatura = (acesso: string, id: string) => baixar(acesso, montarCaminho("/attachments/{}/thumbnail", [id]));

/** Adds (`sim`) or removes the user's reaction; the emoji is one path segment. */
export const reagir = (acesso: string, canal: string, mensagem: string, emoji: string, sim: boolean) =>
  sim ? apiInteracoes.reagir(acesso, canal, mensagem, emoji, {}) : apiInteracoes.desreagir(acesso, canal, mensagem, emoji);

/** The first accounts that reacted with one emoji. */
export const quemReagiu = (acesso: string, canal: string, mensagem: string, emoji: string, limite = 20) =>
  chamarApi<unknown>(comBusca("/channels/{}/messages/{}/reactions/{}", [canal, mensagem, emoji], new URLSearchParams({ limite: String(limite) })), acesso);

export const eu = (acesso: string) => chamarApi<unknown>("/users/@me", acesso);
export const meusServidores = (acesso: string) => apiServidores.meus<unknown[]>(acesso);
export const canais = (acesso: string, guild: string) => apiServidores.listarCanais<unknown[]>(acesso, guild);
export const salasDeVoz = (acesso: string, guild: string) => chamarApi<unknown[]>(montarCaminho("/guilds/{}/voice", [guild]), acesso);
export const mencoes = (acesso: string) => apiMensagens.minhasMencoes<unknown[]>(acesso);
export const leitura = (acesso: string, guild: string) => apiInteracoes.naoLidos<unknown[]>(acesso, guild);
export const marcarLido = (acesso: string, canal: string, ate: string) => apiInteracoes.marcarLido(acesso, canal, { ate });

export function buscar(acesso: string, guild: string, q: string, filtros: FiltrosDaBusca = {}) {
  const busca = new URLSearchParams({ guild, q });
  if (filtros.canal) busca.set("canal", filtros.canal);
  if (filtros.autor) busca.set("autor", filtros.autor);
  if (filtros.comAnexo) busca.set("com_anexo", "true");
  return chamarApi<unknown[]>(comBusca("/search", [], busca), acesso);
}

/** The latest page of a channel, or the page before `antes`; newest first. */
export function mensagens(acesso: string, canal: string, antes?: string | null) {
  const busca = new URLSearchParams();
  if (antes) busca.set("antes", antes);
  return chamarApi<unknown[]>(comBusca("/channels/{}/messages", [canal], busca), acesso);
}

export const editar = (acesso: string, canal: string, mensagem: string, conteudo: string) =>
  apiMensagens.editar<unknown>(acesso, canal, mensagem, { conteudo });
export const apagar = (acesso: string, canal: string, mensagem: string) => apiMensagens.apagar(acesso, canal, mensagem);

/** The cached reads of the channel client, under the page's shared keys. */
export const consultasDoCanal = {
  mencoes: (acesso: string) => ({
    queryKey: chavesDeConsulta.mencoes, queryFn: () => mencoes(acesso), staleTime: 30_000,
  }),
  leitura: (acesso: string, guild: string) => ({
    queryKey: chavesDeConsulta.guild.naoLidas(guild), queryFn: () => leitura(acesso, guild), staleTime: 10_000,
  }),
  mensagens: (acesso: string, canal: string) => ({
    queryKey: chavesDeConsulta.canal.mensagens(canal), queryFn: () => mensagens(acesso, canal),
  }),
  busca: (acesso: string, guild: string, q: string, filtros: FiltrosDaBusca = {}) => ({
    queryKey: chavesDeConsulta.busca(guild, { q, ...filtros }), queryFn: () => buscar(acesso, guild, q, filtros),
  }),
};
