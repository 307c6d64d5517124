// What a server's AutoMod would do to a sample text (nothing is sent).
import { carregar } from "./carregar";

export type RegraDoAutomod =
  | "risco_infantil"
  | "dados_pessoais"
  | "links"
  | "termos"
  | "spam_de_mencoes"
  | "rajada";

export interface ResultadoDoAutomod {
  nivel: "ok" | "aviso" | "bloqueio";
  frase: string;
  /** Only with "aviso": the text as it would reach the channel. */
  texto?: string;
}

export async function testarAutomod(
  texto: string,
  regras: readonly RegraDoAutomod[],
  termos: readonly string[],
): Promise<ResultadoDoAutomod> {
  const modulo = await carregar();
  return JSON.parse(modulo.testar_automod(texto, regras, termos)) as ResultadoDoAutomod;
}
