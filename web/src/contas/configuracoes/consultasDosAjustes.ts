"use client";
// Queries of the app, privacy and report sections. A failure stays in its
// block; only the purge list polls, while a purge runs.
import { useQuery } from "@tanstack/react-query";
import { listar_aparelhos } from "@/e2ee";
import { chavesDeConsulta } from "@/fundacao/api";
import { useSessao } from "@/fundacao/sessao";
import * as api from "./apiDosAjustes";
import { lerAjustesDeNotificacao } from "./regrasDoApp";

export const chavesDosAjustes = {
  // Shared with the direct-message notifications, which read `nao_perturbe`.
  notificacoes: chavesDeConsulta.notificacoes,
  aparelhosDePush: ["aparelhos-de-push"] as const,
  endpointDoPush: ["endpoint-do-push"] as const,
  // Shared with the game activity, which reads `compartilhar_atividade`.
  privacidade: ["privacidade-das-conversas"] as const,
  pedidos: ["pedidos-de-titular"] as const,
  expurgos: ["expurgos"] as const,
  avisoDeExclusao: ["aviso-de-exclusao"] as const,
  denuncias: ["minhas-denuncias"] as const,
  sancoes: ["sancoes"] as const,
  aparelhosCifrados: ["aparelhos-cifrados"] as const,
};

function useConsulta<T>(chave: readonly unknown[], ler: (acesso: string) => Promise<T>, ligada = true, guardar?: number) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chave, queryFn: () => ler(acesso!), enabled: acesso !== null && ligada, retry: false,
    ...(guardar !== undefined ? { staleTime: guardar, gcTime: guardar } : {}),
  });
}

export function useAjustesDeNotificacao() {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDosAjustes.notificacoes,
    queryFn: () => api.lerAjustesDeNotificacao(acesso!),
    select: lerAjustesDeNotificacao,
    enabled: acesso !== null,
    retry: false,
  });
}

export function usePrivacidade() {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDosAjustes.privacidade,
    queryFn: () => api.verPrivacidade(acesso!),
    select: api.lerPrivacidade,
    enabled: acesso !== null,
    retry: false,
  });
}

export const useAparelhosDePush = () => useConsulta(chavesDosAjustes.aparelhosDePush, api.lerAparelhosDePush);
export const usePedidos = () => useConsulta(chavesDosAjustes.pedidos, api.lerPedidos);
export const useDenuncias = () => useConsulta(chavesDosAjustes.denuncias, api.lerDenuncias);
export const useSancoes = () => useConsulta(chavesDosAjustes.sancoes, api.lerSancoes);
export const useAparelhosCifrados = (ligada: boolean) =>
  useConsulta(chavesDosAjustes.aparelhosCifrados, listar_aparelhos, ligada);

export const INTERVALO_DOS_EXPURGOS_MS = 5_000;

/** Polled every 5 seconds while any purge has not finished. */
export function useExpurgos() {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDosAjustes.expurgos,
    queryFn: () => api.lerExpurgos(acesso!),
    enabled: acesso !== null,
    retry: false,
    refetchInterval: (q) => (q.state.data?.some((e) => e.concluido_em === null) ? INTERVALO_DOS_EXPURGOS_MS : false),
  });
}

/** Loaded when the deletion dialog opens, and kept for the page's life. */
export function useAvisoDeExclusao() {
  return useConsulta(chavesDosAjustes.avisoDeExclusao, api.lerAvisoDeExclusao, true, Infinity);
}
