"use client";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Botao } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import * as api from "../configuracoes/api";

const CHAVE = ["protecao-contra-assedio"] as const;
const DOIS_MINUTOS = 120_000;

/** The end of the protection: the time alone today, "amanhã às hh:mm" tomorrow, else the short date and time. */
export function dataDaProtecao(ate: Date, agora: Date = new Date()): string {
  const hora = ate.toLocaleTimeString("pt-BR", { hour: "2-digit", minute: "2-digit" });
  const dia = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
  const dias = Math.round((dia(ate) - dia(agora)) / 86_400_000);
  if (dias === 0) return hora;
  if (dias === 1) return `amanhã às ${hora}`;
  return `${ate.toLocaleDateString("pt-BR", { day: "2-digit", month: "2-digit" })} ${hora}`;
}

/** The harassment protection's banner above the conversation, while it lasts. */
export function ProtecaoContraAssedio() {
  const { acesso } = useSessao();
  const clienteDeDados = useQueryClient();
  const [erro, setErro] = useState<string | null>(null);
  const [desligando, setDesligando] = useState(false);
  const estado = useQuery({
    queryKey: CHAVE,
    queryFn: () => api.protecao(acesso!),
    enabled: Boolean(acesso),
    refetchInterval: DOIS_MINUTOS,
    refetchOnWindowFocus: "always",
  });
  const ate = estado.data?.ate ? new Date(estado.data.ate) : null;
  if (!ate || !Number.isFinite(ate.getTime()) || ate.getTime() <= Date.now()) return null;
  return (
    <div className="protecao-faixa" role="status">
      <p>
        {`Muitas contas novas mencionaram você em poucos minutos. Até ${dataDaProtecao(ate)}, menções de contas criadas nesta semana não chegam até você — as mensagens continuam nos canais, e quem você já conhecia alcança você normalmente.`}
      </p>
      <Botao ocupado={desligando} onClick={() => {
        setDesligando(true);
        setErro(null);
        api.desligarProtecao(acesso!).then(() => {
          clienteDeDados.setQueryData(CHAVE, { ate: null });
        }, () => setErro("Não consegui desligar agora. Tente de novo em instantes.")).finally(() => setDesligando(false));
      }}>Desligar a proteção</Botao>
      {erro ? <p className="linha-de-alerta" role="alert">{erro}</p> : null}
    </div>
  );
}
