"use client";
import { useQuery } from "@tanstack/react-query";
import { useSessao } from "@/fundacao/sessao";
import * as api from "../configuracoes/api";

export const chaveDoCatalogo = ["apps", "catalogo"] as const;
export const chaveDosAppsDoServidor = (servidor: string) => ["apps", "servidor", servidor] as const;

export function useCatalogoDeApps() {
  const { acesso } = useSessao();
  return useQuery({ queryKey: chaveDoCatalogo, queryFn: () => api.catalogo(acesso!), enabled: Boolean(acesso) });
}

export function useAppsDoServidor(servidor: string) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chaveDosAppsDoServidor(servidor),
    queryFn: () => api.appsDoServidor(acesso!, servidor),
    enabled: Boolean(acesso),
  });
}
