"use client";
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { chavesDeConsulta, explicarFalha } from "@/fundacao/api";
import { Botao, DialogoDeConfirmacao } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { DialogoConvite } from "../componentes/DialogosDoServidor";
import type { Convite, Servidor } from "../tipos";
import * as api from "./api";
import { CabecalhoDaSecao, duasVezes, Leitura, recusada403 } from "./comum";
import { dataEHora } from "./regras";

export function linhaDoConvite(c: Convite): string {
  const usos = c.max_usos !== null && c.max_usos !== undefined ? `${c.usos} de ${c.max_usos} usos` : `${c.usos} usos`;
  return `${c.criado_por ?? "Alguém que saiu"} · ${usos} · ${c.expira_em ? `até ${dataEHora(c.expira_em)}` : "não expira"}`;
}

export function SecaoConvites({ servidor, dados }: { servidor: string; dados: Servidor | undefined }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const clienteDeDados = useQueryClient();
  const chave = chavesDeConsulta.guild.convites(servidor);
  const convites = useQuery({ queryKey: chave, queryFn: () => api.convites(acesso!, servidor), enabled: Boolean(acesso), retry: duasVezes });
  const [criando, setCriando] = useState(false);
  const [revogando, setRevogando] = useState<Convite | null>(null);
  const revogar = useMutation({
    mutationFn: (c: Convite) => api.revogarConvite(acesso!, c.codigo),
    onSuccess: async () => {
      setRevogando(null);
      toast("Convite revogado.");
      await clienteDeDados.invalidateQueries({ queryKey: chave });
    },
    onError: (e) => toast(explicarFalha(e, "revogar o convite")),
  });
  return (
    <section className="servidor-secao">
      <CabecalhoDaSecao titulo="Convites" texto="Os que ainda valem. Revogar desliga o link na hora — quem já entrou continua.">
        <Botao variante="principal" onClick={() => setCriando(true)}>Criar convite</Botao>
      </CabecalhoDaSecao>
      <DialogoConvite aberto={criando} aoMudar={(a) => {
        setCriando(a);
        if (!a) void clienteDeDados.invalidateQueries({ queryKey: chave });
      }} servidor={servidor} nomeDoServidor={dados?.nome ?? ""} />
      <Leitura consultas={[convites]} oQue="os convites" verbo="carregar os convites" recusa={recusada403}>
        {() => (convites.data!.length === 0 ? <p className="servidor-nota">Nenhum convite ativo.</p> : (
          <ul className="servidor-lista">
            {convites.data!.map((c) => (
              <li key={c.codigo} className="servidor-item">
                <span className="servidor-item__texto">
                  <code>{c.codigo}</code>
                  <span className="servidor-nota">{linhaDoConvite(c)}</span>
                </span>
                <Botao onClick={() => setRevogando(c)}>Revogar</Botao>
              </li>
            ))}
          </ul>
        ))}
      </Leitura>
      <DialogoDeConfirmacao aberto={revogando !== null} aoMudar={(a) => !a && !revogar.isPending && setRevogando(null)}
        titulo="Revogar o convite?" texto="O link deixa de funcionar. Quem já entrou por ele continua no servidor."
        confirmar="Revogar" perigosa ocupado={revogar.isPending} aoConfirmar={() => revogando && revogar.mutate(revogando)} />
    </section>
  );
}
