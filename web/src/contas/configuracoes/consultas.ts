"use client";
// The settings page's queries. A failure stays in its block and is never
// retried on its own.
import { useQuery } from "@tanstack/react-query";
import { chavesDeConsulta } from "@/fundacao/api";
import { useSessao } from "@/fundacao/sessao";
import * as api from "./api";

export const chavesDasConfiguracoes = {
  telefone: ["telefone"] as const,
  passkeys: ["passkeys"] as const,
  mfa: chavesDeConsulta.mfa,
  dispositivos: chavesDeConsulta.dispositivos,
  idade: ["idade"] as const,
  meuPainel: ["painel"] as const,
  vinculos: ["vinculos"] as const,
  painelDoMenor: (conta: string) => ["painel-do-menor", conta] as const,
  pedidosDoMenor: (conta: string) => ["pedidos-de-contato", conta] as const,
  meusPedidos: ["meus-pedidos-de-contato"] as const,
};

/** The session's access token; the page mounts its sections only once signed in. */
export function useAcesso(): string {
  return useSessao().acesso ?? "";
}

function useConsulta<T>(chave: readonly unknown[], ler: (acesso: string) => Promise<T>, ligada = true) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chave,
    queryFn: () => ler(acesso!),
    enabled: acesso !== null && ligada,
    retry: false,
  });
}

export const useTelefone = () => useConsulta(chavesDasConfiguracoes.telefone, api.lerTelefone);
export const usePasskeys = () => useConsulta(chavesDasConfiguracoes.passkeys, api.lerPasskeys);
export const useMfa = () => useConsulta(chavesDasConfiguracoes.mfa, api.lerMfa);
export const useDispositivos = () => useConsulta(chavesDasConfiguracoes.dispositivos, api.lerDispositivos);
export const useIdade = () => useConsulta(chavesDasConfiguracoes.idade, api.lerIdade);
export const useMeuPainel = () => useConsulta(chavesDasConfiguracoes.meuPainel, api.lerMeuPainel);
export const useVinculos = () => useConsulta(chavesDasConfiguracoes.vinculos, api.lerVinculos);
export const usePainelDoMenor = (conta: string | null) =>
  useConsulta(chavesDasConfiguracoes.painelDoMenor(conta ?? ""), (a) => api.lerPainelDoMenor(a, conta!), conta !== null);
export const usePedidosDoMenor = (conta: string | null) =>
  useConsulta(chavesDasConfiguracoes.pedidosDoMenor(conta ?? ""), (a) => api.lerPedidosDoMenor(a, conta!), conta !== null);
export const useMeusPedidos = (ligada: boolean) => useConsulta(chavesDasConfiguracoes.meusPedidos, api.lerMeusPedidos, ligada);
