// Section keys of the settings page, and the settings address built from them.
import { rotaDoCaminho } from "./rotas";

export const CHAVES_DAS_SECOES = [
  "perfil", "conta", "privacidade", "idade", "supervisao", "mensagens", "denuncias",
  "voz", "notificacoes", "aparencia", "chamadas", "educacional",
] as const;

export type ChaveDaSecao = (typeof CHAVES_DAS_SECOES)[number];

export function eChaveDaSecao(valor: unknown): valor is ChaveDaSecao {
  return typeof valor === "string" && (CHAVES_DAS_SECOES as readonly string[]).includes(valor);
}

// A browser drops tabs and line breaks from an address and reads a backslash
// as "/", so "/" + backslash + "host" or "/<tab>/host" would leave the app:
// a path with either is refused whole.
const FORA_DE_UM_CAMINHO = /[\\\u0000-\u001f\u007f-\u009f]/;

/** A return path is kept only when it is in-app and not the settings page itself. */
export function retornoGuardado(de: string | null | undefined): string | null {
  if (!de || !de.startsWith("/") || de.startsWith("//") || de.startsWith("/configuracoes")) return null;
  if (FORA_DE_UM_CAMINHO.test(de)) return null;
  return de;
}

export function enderecoDaSecao(chave: string, de?: string | null): string {
  const params = new URLSearchParams({ secao: chave });
  const volta = retornoGuardado(de);
  if (volta) params.set("de", volta);
  return "/configuracoes?" + params.toString();
}

/** The settings address of a section, returning to the current page. */
export function rotaDaSecao(chave: string): string {
  const aqui = typeof window !== "undefined" ? rotaDoCaminho(window.location.pathname) + window.location.search : null;
  return enderecoDaSecao(chave, aqui);
}

/**
 * Where a page with `?perfil=<section>` is sent: the section, returning to the
 * current path with the rest of its query. Null when nothing is to be done.
 */
export function destinoDoPerfil(caminho: string, consulta: string): string | null {
  const params = new URLSearchParams(consulta);
  const secao = params.get("perfil");
  if (!eChaveDaSecao(secao)) return null;
  params.delete("perfil");
  const resto = params.toString();
  return enderecoDaSecao(secao, caminho + (resto ? "?" + resto : ""));
}
