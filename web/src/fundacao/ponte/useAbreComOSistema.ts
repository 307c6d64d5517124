"use client";
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { apiNativa, noDesktop } from "./ponte";

const CHAVE = ["abrir-com-o-sistema"] as const;

/** Start-with-the-system state (desktop only); on only when the answer is exactly true. */
export function useAbreComOSistema() {
  const cliente = useQueryClient();
  const leitura = useQuery({
    queryKey: CHAVE,
    queryFn: () => apiNativa.abreComOSistema(),
    enabled: noDesktop(),
  });
  const mudar = useMutation({
    mutationFn: (ligar: boolean) => apiNativa.definirAbreComOSistema(ligar),
    // Whatever the outcome, the switch shows what the system now says.
    onSettled: () => cliente.invalidateQueries({ queryKey: CHAVE }),
  });
  return {
    ligado: leitura.data === true,
    carregando: leitura.isPending,
    definir: (ligar: boolean) => mudar.mutate(ligar),
  };
}
