// Addresses of the maker's terms and privacy pages: build settings, on the
// web client's origin unless the build names others.
import { origemDaWeb } from "./regras";

const origem = origemDaWeb(undefined, "");

export const ENDERECO_DOS_TERMOS: string = process.env.NEXT_PUBLIC_ENDERECO_DOS_TERMOS ?? `${origem}/termos`;
export const ENDERECO_DA_PRIVACIDADE: string =
  process.env.NEXT_PUBLIC_ENDERECO_DA_PRIVACIDADE ?? `${origem}/privacidade`;
