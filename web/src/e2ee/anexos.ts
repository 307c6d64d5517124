// DM attachments: each file is encrypted here with a key of its own before it
// leaves, and the key travels only inside the encrypted message. This module
// speaks the attachment, download-failure and media-report endpoints, whose
// bodies are raw bytes rather than JSON.
import { chamarApi, FalhaDaApi, lerBytesDaApi, montarCaminho } from "@/fundacao/api";
import { BASE_DA_API } from "@/fundacao/config";
import type { AnexoCifrado } from "./formatos";

const NOME_MAXIMO = 200;
export const BYTES_DA_PREVIA = 65_536;

function paraBase64(bytes: Uint8Array): string {
  let binario = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binario += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binario);
}

function deBase64(texto: string): Uint8Array<ArrayBuffer> {
  const binario = atob(texto);
  const bytes = new Uint8Array(binario.length);
  for (let i = 0; i < binario.length; i++) bytes[i] = binario.charCodeAt(i);
  return bytes;
}

/** A fresh AES-GCM key of 256 bits and a random 12-byte IV for one file. */
export async function cifrar_anexo(bytes: BufferSource): Promise<{ cifrado: Uint8Array<ArrayBuffer>; chave: string; iv: string }> {
  const chave = await crypto.subtle.generateKey({ name: "AES-GCM", length: 256 }, true, ["encrypt"]);
  const iv = crypto.getRandomValues(new Uint8Array(12));
  const cifrado = new Uint8Array(await crypto.subtle.encrypt({ name: "AES-GCM", iv }, chave, bytes));
  const bruta = new Uint8Array(await crypto.subtle.exportKey("raw", chave));
  return { cifrado, chave: paraBase64(bruta), iv: paraBase64(iv) };
}

export async function decifrar_anexo(bytes: BufferSource, d: Pick<AnexoCifrado, "chave" | "iv">): Promise<Uint8Array<ArrayBuffer>> {
  const chave = await crypto.subtle.importKey("raw", deBase64(d.chave), { name: "AES-GCM" }, false, ["decrypt"]);
  return new Uint8Array(await crypto.subtle.decrypt({ name: "AES-GCM", iv: deBase64(d.iv) }, chave, bytes));
}

export interface ArquivoParaSubir {
  dados: Blob | BufferSource;
  nome: string;
  tipo: string;
  voz?: boolean;
  duracao_ms?: number;
}

async function bytesDe(dados: Blob | BufferSource): Promise<BufferSource> {
  return dados instanceof Blob ? await dados.arrayBuffer() : dados;
}

const tamanhoDe = (b: BufferSource) => (b instanceof ArrayBuffer ? b.byteLength : b.byteLength);

const semMensagem = (codigo: string | null, status: number) =>
  new FalhaDaApi({ codigo, status, traceId: null, tentarEm: null, mensagem: "Não consegui enviar o arquivo." });

/** Encrypts and uploads the files in order; the descriptors carry what the other side needs to read them. */
export async function subir_anexos_da_dm(acesso: string, dm: string, arquivos: readonly ArquivoParaSubir[]): Promise<AnexoCifrado[]> {
  const saida: AnexoCifrado[] = [];
  for (const a of arquivos) {
    const claro = await bytesDe(a.dados);
    const { cifrado, chave, iv } = await cifrar_anexo(claro);
    let resposta: { id?: unknown } | null | undefined;
    try {
      resposta = await chamarApi<{ id?: unknown } | null>(montarCaminho("/dms/{}/attachments", [dm]), acesso, {
        method: "POST",
        headers: { "content-type": "application/octet-stream" },
        body: cifrado,
      });
    } catch (e) {
      if (e instanceof FalhaDaApi && e.mensagem === null) throw semMensagem(e.codigo, e.status);
      throw e;
    }
    let id = resposta?.id;
    if (typeof id === "number" && Number.isSafeInteger(id)) id = String(id);
    // An answer without a usable id is no upload: the message could never be read.
    if (typeof id !== "string" || !/^[0-9]+$/.test(id)) throw semMensagem(null, 200);
    saida.push({
      id,
      chave,
      iv,
      tipo: a.tipo || "application/octet-stream",
      nome: Array.from(a.nome).slice(0, NOME_MAXIMO).join(""),
      tamanho: tamanhoDe(claro),
      ...(a.voz ? { voz: true as const } : {}),
      ...(a.duracao_ms !== undefined ? { duracao_ms: a.duracao_ms } : {}),
    });
  }
  return saida;
}

/** A download that failed, with the stage it failed at. */
export class FalhaAoBaixar extends Error {
  constructor(
    readonly etapa: "buscar" | "decifrar",
    readonly status: number | null,
    readonly causa: string,
  ) {
    super("Não consegui baixar o arquivo.");
    this.name = "FalhaAoBaixar";
  }
}

export async function baixar_anexo_da_dm(acesso: string, d: AnexoCifrado): Promise<Uint8Array<ArrayBuffer>> {
  let cifrado: ArrayBuffer;
  try {
    cifrado = await (await lerBytesDaApi(BASE_DA_API + montarCaminho("/dm-attachments/{}", [d.id]), acesso)).arrayBuffer();
  } catch (e) {
    if (e instanceof FalhaDaApi) throw new FalhaAoBaixar("buscar", e.status, `HTTP ${e.status}`);
    throw new FalhaAoBaixar("buscar", null, String((e as Error)?.message ?? e));
  }
  try {
    return await decifrar_anexo(cifrado, d);
  } catch (e) {
    throw new FalhaAoBaixar("decifrar", null, String((e as Error)?.name ?? e));
  }
}

/** Tells the service a download failed, so broken files can be traced. Never awaited by the view. */
export function relatar_falha_de_download(
  acesso: string,
  d: Pick<AnexoCifrado, "id" | "tipo" | "tamanho">,
  falha: { etapa: "buscar" | "decifrar"; status: number | null; erro: string },
): void {
  void chamarApi("/users/@me/download-failures", acesso, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({
      local: "dm",
      etapa: falha.etapa,
      tipo: d.tipo,
      tamanho: d.tamanho,
      referencia: d.id,
      status: falha.status,
      erro: Array.from(falha.erro).slice(0, 200).join(""),
    }),
  }).catch(() => {});
}

const MIDIA = /^(image|video|audio)\//;

/** Sends the plaintext of up to 4 media attachments to a report; failed downloads are skipped. */
export async function denunciar_midia(acesso: string, denuncia: string, anexos: readonly AnexoCifrado[]): Promise<number> {
  let enviados = 0;
  for (const a of anexos.filter((x) => MIDIA.test(x.tipo)).slice(0, 4)) {
    let claro: Uint8Array<ArrayBuffer>;
    try {
      claro = await baixar_anexo_da_dm(acesso, a);
    } catch {
      continue;
    }
    try {
      await chamarApi(montarCaminho("/reports/{}/media", [denuncia]), acesso, {
        method: "POST",
        headers: { "content-type": a.tipo.split(";")[0]!.trim(), "x-nome": encodeURIComponent(a.nome) },
        body: claro,
      });
      enviados++;
    } catch {
      // one file that did not go leaves the others to try
    }
  }
  return enviados;
}

// Only these are ever drawn as images: a sender-typed SVG or HTML never
// becomes a document of the app's origin.
const RASTER = new Set(["image/png", "image/jpeg", "image/gif", "image/webp", "image/avif", "image/bmp"]);

const EXTENSOES_DE_TEXTO = new Set(
  ("txt md markdown json yaml yml toml xml svg csv log ini sql sh rs js jsx ts tsx py go java kt c h cpp hpp cs rb php " +
    "swift lua css scss html").split(" "),
);

export type ComoMostrar = "voz" | "audio" | "imagem" | "video" | "texto" | "arquivo";

export const extensaoDe = (nome: string): string => {
  const i = nome.lastIndexOf(".");
  return i > 0 ? nome.slice(i + 1).toLowerCase() : "";
};

const tipoBase = (tipo: string) => tipo.split(";")[0]!.trim().toLowerCase();

/** How an attachment is drawn; in a channel only "text/" types get the text preview. */
export function comoMostrar(a: { tipo: string; nome: string; voz?: boolean }, local: "dm" | "canal" = "dm"): ComoMostrar {
  const tipo = tipoBase(a.tipo);
  if (a.voz) return "voz";
  if (tipo.startsWith("audio/")) return "audio";
  if (RASTER.has(tipo)) return "imagem";
  if (tipo.startsWith("video/")) return "video";
  if (tipo.startsWith("text/")) return "texto";
  if (local === "dm" && ["", "application/octet-stream", "application/json"].includes(tipo) && EXTENSOES_DE_TEXTO.has(extensaoDe(a.nome))) {
    return "texto";
  }
  return "arquivo";
}

/** The type an object URL is made with: what is drawn keeps its own, anything else is plain bytes. */
export function tipoSeguro(a: { tipo: string; nome: string; voz?: boolean }): string {
  const como = comoMostrar(a);
  const tipo = tipoBase(a.tipo);
  if (como === "imagem" || como === "video" || como === "audio" || como === "voz") return tipo || "application/octet-stream";
  return "application/octet-stream";
}

/** The bytes behind an object URL this page made, the first `limite` of them when given. */
export async function bytesDaUrl(url: string, limite?: number): Promise<Uint8Array<ArrayBuffer>> {
  const blob = await (await fetch(url)).blob();
  return new Uint8Array(await (limite === undefined ? blob : blob.slice(0, limite)).arrayBuffer());
}

/** The start of a text file as the preview shows it. */
export function lerPrevia(bytes: Uint8Array, total: number): { linhas: string[]; cortado: boolean } {
  const parte = bytes.subarray(0, BYTES_DA_PREVIA);
  const texto = new TextDecoder("utf-8", { fatal: false }).decode(parte);
  return { linhas: texto.replace(/\r\n/g, "\n").split("\n"), cortado: total > BYTES_DA_PREVIA };
}
