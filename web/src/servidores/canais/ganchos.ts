"use client";
import { useQuery } from "@tanstack/react-query";
import { chavesDeConsulta } from "@/fundacao/api";
import { useSessao } from "@/fundacao/sessao";
import * as api from "../api";

export function useCanais(servidor: string | null) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDeConsulta.guild.canais(servidor ?? ""),
    queryFn: () => api.canais(acesso!, servidor!),
    enabled: Boolean(acesso && servidor),
  });
}

export function useNaoLidas(servidor: string | null) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDeConsulta.guild.naoLidas(servidor ?? ""),
    queryFn: () => api.naoLidas(acesso!, servidor!),
    enabled: Boolean(acesso && servidor),
    staleTime: 10_000,
  });
}

/** The server's rooms, read once per server; the gateway keeps them current. */
export function useSalasDeVoz(servidor: string | null) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDeConsulta.guild.voz(servidor ?? ""),
    queryFn: () => api.salasDeVoz(acesso!, servidor!),
    enabled: Boolean(acesso && servidor),
    staleTime: Infinity,
  });
}

export const chaveDasSobreposicoes = (servidor: string, canal: string) => ["guild", servidor, "canal", canal, "permissoes"] as const;

export function useSobreposicoes(servidor: string, canal: string, ativo: boolean) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chaveDasSobreposicoes(servidor, canal),
    queryFn: () => api.sobreposicoes(acesso!, servidor, canal),
    enabled: Boolean(acesso) && ativo,
  });
}

export function useMencoes(ativo: boolean) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDeConsulta.mencoes,
    queryFn: () => api.mencoes(acesso!),
    enabled: Boolean(acesso) && ativo,
    staleTime: 30_000,
  });
}

export const chaveDaPreferencia = (servidor: string, canal: string | null) => ["notificacao", servidor, canal] as const;

export function usePreferencia(servidor: string, canal: string | null, ativo: boolean) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chaveDaPreferencia(servidor, canal),
    queryFn: () => api.preferencia(acesso!, servidor, canal),
    enabled: Boolean(acesso) && ativo,
  });
}

export function usePerfilNoServidor(servidor: string, conta: string | null) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: ["guild", servidor, "cartao", conta ?? ""] as const,
    queryFn: () => api.perfilNoServidor(acesso!, servidor, conta!),
    enabled: Boolean(acesso && conta),
    staleTime: 30_000,
  });
}
