"use client";
// The engine's page-wide part, mounted once by the page shell while the user
// is signed in: the account-history sync, the preview reader of pushes, and
// the reaction to "dm.message".
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { definirLeitorDePrevia } from "@/fundacao/layout/previas";
import { mostrarNotificacao } from "@/fundacao/ponte";
import { useSessaoOpcional } from "@/fundacao/sessao";
import { useNucleo } from "@/nucleo";
import { chaveDaDm, reagirAMensagemDireta } from "./avisos";
import { canal_da_conta, importar_do_canal, previa_para_notificacao } from "./motor";

export const INTERVALO_DO_HISTORICO_MS = 300_000;

export function HistoricoDaConta() {
  const sessao = useSessaoOpcional();
  const dentro = sessao?.situacao === "dentro" && !!sessao.acesso && !!sessao.conta;
  const acesso = dentro ? sessao.acesso! : null;
  const conta = dentro ? sessao.conta! : null;
  const dados = useQueryClient();
  const { aoEvento } = useNucleo();
  const acessoAtual = useRef(acesso);
  acessoAtual.current = acesso;

  // The push bridge reads the preview of a conversation through the engine.
  useEffect(() => {
    if (!conta) return;
    definirLeitorDePrevia((dm, token) => previa_para_notificacao(token, conta, dm, null));
    return () => definirLeitorDePrevia(null);
  }, [conta]);

  useEffect(() => {
    if (!conta) return;
    return aoEvento("dm.message", (d) => {
      void reagirAMensagemDireta(d, {
        dados,
        conta,
        acesso: acessoAtual.current,
        notificar: (n) => void mostrarNotificacao(n),
        previa: (dm, autor) =>
          acessoAtual.current ? previa_para_notificacao(acessoAtual.current, conta, dm, autor) : Promise.resolve(null),
      }).catch(() => {});
    });
  }, [aoEvento, conta, dados]);

  const canal = useQuery({
    queryKey: ["canal-da-conta"],
    queryFn: () => canal_da_conta(acessoAtual.current!, conta!),
    enabled: dentro,
    staleTime: Infinity,
  });
  const dm = canal.data ?? null;
  const historico = useQuery({
    queryKey: chaveDaDm(dm ?? ""),
    queryFn: () => importar_do_canal(acessoAtual.current!, conta!, dm!),
    enabled: dentro && dm !== null,
    refetchInterval: INTERVALO_DO_HISTORICO_MS,
    refetchIntervalInBackground: true,
  });

  // History that came in changes what every other conversation shows.
  const trazidas = historico.data ?? 0;
  const vez = historico.dataUpdatedAt;
  useEffect(() => {
    if (!dm || trazidas === 0) return;
    void dados.invalidateQueries({
      predicate: (q) => q.queryKey[0] === "dm" && q.queryKey[1] !== dm,
    });
  }, [dados, dm, trazidas, vez]);

  return null;
}
