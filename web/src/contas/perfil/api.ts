// The profile section's calls to the REST API. Image uploads word their own
// failures; the other calls fail as `FalhaDaApi` or `SemRede`.
import { apiServidores, chamarApi, explicarFalha, FalhaDaApi, SemRede } from "@/fundacao/api";
import { LIMITE_DA_FOTO } from "@/fundacao/kit";
import type { PatchDoPerfil, PerfilNoServidorProprio } from "./regras";

function com(metodo: string, corpo?: unknown): RequestInit {
  if (corpo === undefined) return { method: metodo };
  return { method: metodo, headers: { "content-type": "application/json" }, body: JSON.stringify(corpo) };
}

export const salvarNome = (acesso: string, nome: string) => chamarApi("/users/@me", acesso, com("PATCH", { nome_de_exibicao: nome }));
export const salvarPerfil = (acesso: string, patch: PatchDoPerfil) => chamarApi("/users/@me/profile", acesso, com("PATCH", patch));
export const usarAvatarDaBiblioteca = (acesso: string, biblioteca: string, fundo: string) =>
  chamarApi("/users/@me/avatar", acesso, com("PUT", { biblioteca, fundo }));
export const removerAvatar = (acesso: string) => chamarApi("/users/@me/avatar", acesso, com("DELETE"));
export const removerCapa = (acesso: string) => chamarApi("/users/@me/cover", acesso, com("DELETE"));

export const FOTO_GRANDE = "A foto pode ter até 2 MB.";

/** An upload's refusal as the person reads it. */
export function falhaDoEnvio(erro: unknown): string {
  if (erro instanceof SemRede) return explicarFalha(erro, "enviar a imagem");
  if (erro instanceof FalhaDaApi) return erro.status === 413 ? FOTO_GRANDE : (erro.mensagem?.trim() || "Não consegui enviar a imagem.");
  return "Não consegui enviar a imagem.";
}

/** Sends the edited image as the photo or the cover; an image over the limit never leaves the device. */
export async function enviarImagem(acesso: string, destino: "avatar" | "capa", imagem: Blob): Promise<void> {
  if (imagem.size > LIMITE_DA_FOTO) throw new FalhaDaApi({ codigo: null, status: 413, traceId: null, tentarEm: null, mensagem: FOTO_GRANDE });
  const caminho = destino === "avatar" ? "/users/@me/avatar/foto" : "/users/@me/cover/foto";
  await chamarApi(caminho, acesso, { method: "PUT", headers: { "content-type": "application/octet-stream" }, body: imagem });
}

type Bruto = Record<string, unknown>;
const objeto = (v: unknown): Bruto => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Bruto) : {});
const texto = (v: unknown): string => (typeof v === "string" ? v : "");

export async function lerPerfisNosServidores(acesso: string): Promise<PerfilNoServidorProprio[]> {
  const r = await apiServidores.meusPerfisNosServidores<unknown>(acesso);
  return (Array.isArray(r) ? r : []).map(objeto).map((p) => ({
    servidor: texto(p.servidor), apelido: texto(p.apelido), sobre: texto(p.sobre),
  })).filter((p) => p.servidor !== "");
}

export const salvarPerfilNoServidor = (acesso: string, servidor: string, patch: { apelido?: string | null; sobre?: string | null }) =>
  apiServidores.definirApelido(acesso, servidor, patch);

/** The current photo's bytes, to edit it again. */
export async function baixarFoto(endereco: string): Promise<Blob> {
  let r: Response;
  try {
    r = await fetch(endereco, { credentials: "omit" });
  } catch {
    throw new SemRede();
  }
  if (!r.ok) throw new FalhaDaApi({ codigo: null, status: r.status, traceId: null, tentarEm: null, mensagem: null });
  return r.blob();
}
