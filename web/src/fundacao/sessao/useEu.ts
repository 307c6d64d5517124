"use client";
import { useQuery } from "@tanstack/react-query";
import { chamarApi } from "../api/cliente";
import { chavesDeConsulta } from "../api/chaves";
import { useSessao } from "./ProvedorDeSessao";

export interface Eu {
  conta: string;
  username: string;
  nome_de_exibicao?: string | null;
  avatar?: string | null;
  email?: string | null;
  email_verificado?: boolean;
  faixa_etaria?: string | null;
}

/** The account's own record, fresh for 5 minutes. */
export function useEu() {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chavesDeConsulta.eu,
    queryFn: () => chamarApi<Eu>("/users/@me", acesso),
    enabled: acesso !== null,
    staleTime: 300_000,
  });
}
