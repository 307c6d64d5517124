import { apiCargos, apiEducacional, apiServidores, chamarApi, montarCaminho } from "@/fundacao/api";
import type { ExplicacaoDePermissoes } from "./permissoes";
import type { Membro, Papel, Servidor } from "./tipos";

// The server Parts' REST calls. Paths go through the operation table or
// montarCaminho, which encode every parameter; queries through URLSearchParams.

function comBusca(modelo: string, parametros: readonly string[], busca: URLSearchParams): string {
  const q = busca.toString();
  return montarCaminho(modelo, parametros) + (q ? `?${q}` : "");
}

export const meusServidores = (acesso: string) => apiServidores.meus<Servidor[]>(acesso);

export const criarServidor = (acesso: string, nome: string, escolar: boolean) =>
  apiServidores.criar<{ id: string }>(acesso, escolar ? { nome, escolar: true } : { nome });

/** Members as the member list reads them (up to 100). */
export const membros = (acesso: string, servidor: string) =>
  chamarApi<Membro[]>(comBusca("/guilds/{}/members", [servidor], new URLSearchParams({ limite: "100" })), acesso);

/** A page of 50 members after `apos`, optionally matching `busca`. */
export function membrosPaginados(acesso: string, servidor: string, apos: string | null, busca: string) {
  const q = new URLSearchParams({ limite: "50" });
  if (apos) q.set("apos", apos);
  if (busca) q.set("busca", busca);
  return chamarApi<Membro[]>(comBusca("/guilds/{}/members", [servidor], q), acesso);
}

/** The members with these accounts. */
export const membrosPorConta = (acesso: string, servidor: string, contas: readonly string[]) =>
  chamarApi<Membro[]>(comBusca("/guilds/{}/members", [servidor], new URLSearchParams({ contas: contas.join(",") })), acesso);

export const mudarMeuApelido = (acesso: string, servidor: string, apelido: string | null) =>
  apiServidores.definirApelido(acesso, servidor, { apelido });

export const sairDoServidor = (acesso: string, servidor: string) => apiServidores.sair(acesso, servidor);

export const papeis = (acesso: string, servidor: string) => apiCargos.listar<Papel[]>(acesso, servidor);

export const darPapel = (acesso: string, servidor: string, conta: string, papel: string) =>
  apiCargos.atribuir(acesso, servidor, conta, papel, {});

export const tirarPapel = (acesso: string, servidor: string, conta: string, papel: string) =>
  apiCargos.tirar(acesso, servidor, conta, papel);

/** The server's computation of a member's permissions, on the server or in a channel. */
export function explicacao(acesso: string, servidor: string, conta: string, canal: string | null) {
  const q = new URLSearchParams();
  if (canal) q.set("canal", canal);
  return chamarApi<ExplicacaoDePermissoes>(comBusca("/guilds/{}/members/{}/permissions", [servidor, conta], q), acesso);
}

export const criarConvite = (acesso: string, servidor: string, horas: number, maxUsos: number) =>
  apiServidores.criarConvite<{ codigo: string; expira_em: string | null }>(
    acesso, servidor, maxUsos > 0 ? { horas, max_usos: maxUsos } : { horas },
  );

export const contaEducacional = (acesso: string) => apiEducacional.ver<{ situacao?: string }>(acesso);
