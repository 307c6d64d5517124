// Rules of the account pages that need no screen: the pending invite, the
// pairing code in a pasted text, the pairing link and its countdown.
import { BASE_DA_API } from "@/fundacao/config";

export const CHAVE_DO_CONVITE = "pirela:convite-pendente";
export const VALIDADE_DO_CONVITE_MS = 604_800_000;

function removerConvite(): void {
  try {
    localStorage.removeItem(CHAVE_DO_CONVITE);
  } catch {
    // storage refused: nothing to clean
  }
}

/** The pending invite code, or null; a stale or broken entry is removed. */
export function lerConvitePendente(agora: number = Date.now()): string | null {
  let texto: string | null;
  try {
    texto = localStorage.getItem(CHAVE_DO_CONVITE);
  } catch {
    return null;
  }
  if (texto === null) return null;
  let valor: unknown;
  try {
    valor = JSON.parse(texto);
  } catch {
    removerConvite();
    return null;
  }
  const { codigo, em } = (valor !== null && typeof valor === "object" ? valor : {}) as { codigo?: unknown; em?: unknown };
  if (typeof codigo !== "string" || typeof em !== "number" || agora - em > VALIDADE_DO_CONVITE_MS) {
    removerConvite();
    return null;
  }
  return codigo;
}

export function gravarConvitePendente(codigo: string, agora: number = Date.now()): void {
  try {
    localStorage.setItem(CHAVE_DO_CONVITE, JSON.stringify({ codigo, em: agora }));
  } catch {
    // storage refused: the invite is simply not remembered
  }
}

export { removerConvite as removerConvitePendente };

/** Where the sign-in page goes once the session is in. */
export function destinoDepoisDeEntrar(agora: number = Date.now()): string {
  const codigo = lerConvitePendente(agora);
  return codigo !== null ? `/convite?codigo=${encodeURIComponent(codigo)}` : "/";
}

const CODIGO = "[A-Za-z0-9_-]{32,64}";
const CODIGO_NO_FIM = new RegExp(`(?:^|[#/])(${CODIGO})\\s*$`);

/** The pairing code a pasted link or a read QR carries, or null. */
export function codigoDoTexto(texto: string): string | null {
  const achado = CODIGO_NO_FIM.exec(texto.trim());
  return achado?.[1] ?? null;
}

/**
 * The web client's origin: that of the API base when it is an absolute
 * http(s) address, else the page's own, so a desktop QR never carries the
 * shell's private origin.
 */
export function origemDaWeb(base: string = BASE_DA_API, origemDaPagina: string = paginaAtual()): string {
  try {
    const url = new URL(base);
    if (url.protocol === "https:" || url.protocol === "http:") return url.origin;
  } catch {
    // a relative base: the page's own origin
  }
  return origemDaPagina;
}

function paginaAtual(): string {
  return typeof location !== "undefined" ? location.origin : "";
}

export function linkDePareamento(codigo: string, base?: string, origemDaPagina?: string): string {
  return `${origemDaWeb(base, origemDaPagina)}/parear#${codigo}`;
}

/** Whole seconds left until `vence`, seen at `instante`. */
export function segundosRestantes(vence: number, instante: number): number {
  return Math.max(0, Math.round((vence - instante) / 1000));
}

/** M:SS */
export function formatarContagem(segundos: number): string {
  return `${Math.floor(segundos / 60)}:${String(segundos % 60).padStart(2, "0")}`;
}
