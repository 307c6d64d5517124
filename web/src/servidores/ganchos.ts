"use client";
import { keepPreviousData, useInfiniteQuery, useQuery } from "@tanstack/react-query";
import { useCallback } from "react";
import { chavesDeConsulta } from "@/fundacao/api";
import { useSessao } from "@/fundacao/sessao";
import * as api from "./api";
import { lerMascara, temPermissao, type Permissao } from "./permissoes";

const SESSENTA_S = 60_000;

export function useMeusServidores() {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDeConsulta.meusServidores,
    queryFn: () => api.meusServidores(acesso!),
    enabled: Boolean(acesso),
  });
}

export function useMembros(servidor: string | null) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDeConsulta.guild.membros(servidor ?? ""),
    queryFn: () => api.membros(acesso!, servidor!),
    enabled: Boolean(acesso && servidor),
  });
}

/** Members 50 at a time, optionally matching a text; `manterAnteriores` keeps the last results while a new text loads. */
export function useMembrosPaginados(servidor: string, busca: string, { manterAnteriores = false } = {}) {
  const { acesso } = useSessao();
  return useInfiniteQuery({
    queryKey: chavesDeConsulta.guild.membrosPaginados(servidor, busca),
    queryFn: ({ pageParam }) => api.membrosPaginados(acesso!, servidor, pageParam, busca),
    initialPageParam: null as string | null,
    getNextPageParam: (pagina) => (pagina.length === 50 ? pagina[pagina.length - 1]!.conta : undefined),
    placeholderData: manterAnteriores ? keepPreviousData : undefined,
    enabled: Boolean(acesso),
  });
}

export function useMembrosPorConta(servidor: string, contas: readonly string[]) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDeConsulta.guild.membrosPorConta(servidor, contas),
    queryFn: () => api.membrosPorConta(acesso!, servidor, contas),
    enabled: Boolean(acesso) && contas.length > 0,
  });
}

export function usePapeis(servidor: string | null) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDeConsulta.guild.papeis(servidor ?? ""),
    queryFn: () => api.papeis(acesso!, servidor!),
    enabled: Boolean(acesso && servidor),
  });
}

/**
 * `pode(permissao)` for an account (the signed-in one unless given) in a
 * server, or in one of its channels. Until the answer arrives the mask is 0,
 * so nothing permission-gated is offered.
 */
export function usePode(servidor: string | null, opcoes: { canal?: string | null; conta?: string | null } = {}) {
  const { acesso, conta: eu } = useSessao();
  const conta = opcoes.conta ?? eu;
  const canal = opcoes.canal ?? null;
  const consulta = useQuery({
    queryKey: chavesDeConsulta.permissoes(servidor ?? "", canal, conta ?? ""),
    queryFn: () => api.explicacao(acesso!, servidor!, conta!, canal),
    enabled: Boolean(acesso && servidor && conta),
    staleTime: SESSENTA_S,
  });
  const efetiva = lerMascara(consulta.data?.efetiva);
  const pode = useCallback((permissao: Permissao) => temPermissao(efetiva, permissao), [efetiva]);
  return { pode, efetiva, carregado: consulta.data !== undefined };
}

/** The explanation for a member and a place, read while `aberto`. */
export function useExplicacao(servidor: string, conta: string, canal: string | null, aberto: boolean) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDeConsulta.guild.explicar(servidor, conta, canal),
    queryFn: () => api.explicacao(acesso!, servidor, conta, canal),
    enabled: Boolean(acesso) && aberto,
  });
}

/** Whether the account's educational request is approved, read while `aberto`. */
export function useEducacionalAprovado(aberto: boolean): boolean {
  const { acesso } = useSessao();
  const consulta = useQuery({
    queryKey: chavesDeConsulta.contaEducacional,
    queryFn: () => api.contaEducacional(acesso!),
    enabled: Boolean(acesso) && aberto,
  });
  return consulta.data?.situacao === "aprovado";
}
