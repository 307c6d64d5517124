"use client";
import { useQuery } from "@tanstack/react-query";
import { useSyncExternalStore } from "react";
import { chamarApi } from "../api/cliente";
import { apiNativa, noDesktop } from "../ponte/ponte";
import { useSessao } from "../sessao/ProvedorDeSessao";

export interface Jogo {
  id: string;
  nome?: string | null;
  executaveis: string[];
}

/** The first game, in catalogue order, that lists the running executable. */
export function jogoDoExecutavel(jogos: readonly Jogo[], executavel: string | null): string | null {
  if (executavel === null) return null;
  const alvo = executavel.toLowerCase();
  return jogos.find((j) => j.executaveis.some((e) => e.toLowerCase() === alvo))?.id ?? null;
}

/** "Jogando <nome>", or null when there is no name to show. */
export function linhaDeAtividade(nome: string | null | undefined): string | null {
  return nome ? `Jogando ${nome}` : null;
}

const semAssinatura = () => () => {};

export function AtividadeDeJogo() {
  const desktop = useSyncExternalStore(semAssinatura, noDesktop, () => false);
  const { acesso } = useSessao();
  const ativo = desktop && acesso !== null;

  const privacidade = useQuery({
    queryKey: ["privacidade-das-conversas"],
    queryFn: () => chamarApi<{ compartilhar_atividade?: unknown }>("/users/@me/chat-privacy", acesso),
    enabled: ativo,
  });
  const compartilha = ativo && privacidade.data?.compartilhar_atividade === true;

  const jogos = useQuery({
    queryKey: ["jogos"],
    queryFn: () => chamarApi<Jogo[]>("/games", acesso),
    enabled: compartilha,
    staleTime: Infinity,
  });

  useQuery({
    queryKey: ["atividade-de-jogo", acesso],
    queryFn: async () => {
      const lista = jogos.data ?? [];
      const executavel = await apiNativa.jogoAberto(lista.flatMap((j) => j.executaveis));
      const jogo = jogoDoExecutavel(lista, executavel);
      await chamarApi("/users/@me/activity", acesso, {
        method: "PUT",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({ jogo }),
      });
      return jogo ?? "nenhum";
    },
    enabled: compartilha && jogos.data !== undefined,
    refetchInterval: 30_000,
    refetchIntervalInBackground: true,
    staleTime: 0,
  });

  return null;
}
