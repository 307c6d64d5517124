"use client";
import { useQueryClient } from "@tanstack/react-query";
import { explicarFalha } from "@/fundacao/api";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import * as api from "../api";
import { chaveDaPreferencia, usePreferencia } from "../canais/ganchos";
import type { ItemDoMenu } from "../menu/itens";
import type { NivelDeNotificacao, PreferenciaDeNotificacao } from "../tipos";

const NIVEIS: { nivel: NivelDeNotificacao; rotulo: string }[] = [
  { nivel: "tudo", rotulo: "Todas as mensagens" }, { nivel: "so_mencoes", rotulo: "Só menções" }, { nivel: "nada", rotulo: "Nada" },
];

/** While `silenciado_ate` lies in the future, the instant; else null. */
export function silenciadoAte(p: PreferenciaDeNotificacao | undefined, agora = Date.now()): number | null {
  const t = p?.silenciado_ate ? Date.parse(p.silenciado_ate) : NaN;
  return Number.isFinite(t) && t > agora ? t : null;
}

export const dataDoSilencio = (t: number) =>
  new Date(t).toLocaleString("pt-BR", { day: "2-digit", month: "2-digit", hour: "2-digit", minute: "2-digit" });

/** The levels and silencing of a server (canal null) or of a channel, as menu items. */
export function useItensDeNotificacao(servidor: string, canal: string | null, ativo: boolean) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const toast = useToast();
  const lida = usePreferencia(servidor, canal, ativo);
  const nivel: NivelDeNotificacao = lida.data?.preferencia ?? "so_mencoes";
  const ate = silenciadoAte(lida.data);
  const mudar = (novo: NivelDeNotificacao, silencio: string | null) => {
    api.mudarPreferencia(acesso!, servidor, canal, novo, silencio).then((resposta) => {
      dados.setQueryData(chaveDaPreferencia(servidor, canal), resposta ?? { preferencia: novo, silenciado_ate: silencio });
      if (canal === null) void dados.invalidateQueries({ queryKey: ["notificacao", servidor], predicate: (q) => q.queryKey[2] !== null });
    }).catch((e: unknown) => toast(explicarFalha(e, "mudar as notificações")));
  };
  const silenciar: ItemDoMenu[] = ate !== null
    ? [{ rotulo: `Reativar (silenciado até ${dataDoSilencio(ate)})`, fazer: () => mudar(nivel, null) }]
    : [1, 8, 24].map((h) => ({
      rotulo: `Silenciar por ${h} ${h === 1 ? "hora" : "horas"}`,
      fazer: () => mudar(nivel, new Date(Date.now() + h * 3_600_000).toISOString()),
    }));
  const niveis: ItemDoMenu[] = NIVEIS.map((n) => ({ rotulo: n.rotulo, marcada: n.nivel === nivel, fazer: () => mudar(n.nivel, null) }));
  return { silenciar, niveis, ate };
}
