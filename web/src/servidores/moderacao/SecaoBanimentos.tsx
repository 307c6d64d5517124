"use client";
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Avatar, Botao, DialogoDeConfirmacao } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import * as api from "../configuracoes/api";
import { CabecalhoDaSecao, duasVezes, Leitura, recusada403 } from "../configuracoes/comum";
import { dataEHora } from "../configuracoes/regras";

export const chaveDosBanimentos = (servidor: string) => ["guild", servidor, "banimentos"] as const;

export function SecaoBanimentos({ servidor }: { servidor: string }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const clienteDeDados = useQueryClient();
  const chave = chaveDosBanimentos(servidor);
  const lista = useQuery({ queryKey: chave, queryFn: () => api.banimentos(acesso!, servidor), enabled: Boolean(acesso), retry: duasVezes });
  const [desfazendo, setDesfazendo] = useState<api.Banimento | null>(null);
  const desfazer = useMutation({
    mutationFn: (b: api.Banimento) => api.desbanir(acesso!, servidor, b.conta),
    onSuccess: async () => {
      setDesfazendo(null);
      toast("Banimento desfeito. A pessoa pode voltar com um convite.");
      await clienteDeDados.invalidateQueries({ queryKey: chave });
    },
    onError: (e) => toast(explicarFalha(e, "desfazer o banimento")),
  });
  return (
    <section className="servidor-secao">
      <CabecalhoDaSecao titulo="Banimentos" texto="Quem foi banido não volta por convite até alguém desfazer o banimento aqui." />
      <Leitura consultas={[lista]} oQue="os banimentos" verbo="carregar os banimentos" recusa={recusada403}>
        {() => (lista.data!.length === 0 ? <p className="servidor-nota">Ninguém banido.</p> : (
          <ul className="servidor-lista">
            {lista.data!.map((b) => (
              <li key={b.conta} className="servidor-item">
                <Avatar nome={b.nome} imagem={b.avatar ?? null} semente={b.conta} tamanho={32} />
                <span className="servidor-item__texto">
                  <span><strong>{b.nome}</strong> <span className="servidor-nota">@{b.username}</span></span>
                  <span className="servidor-nota">
                    {`${b.motivo?.trim() ? b.motivo : "Sem motivo registrado"} · ${b.banido_por ?? "alguém que saiu"} · ${dataEHora(b.em)}`}
                  </span>
                </span>
                <Botao onClick={() => setDesfazendo(b)}>Desfazer banimento</Botao>
              </li>
            ))}
          </ul>
        ))}
      </Leitura>
      <DialogoDeConfirmacao aberto={desfazendo !== null} aoMudar={(a) => !a && !desfazer.isPending && setDesfazendo(null)}
        titulo={`Desfazer o banimento de ${desfazendo?.nome ?? ""}?`} texto="A pessoa não volta sozinha: precisa de um convite novo."
        confirmar="Desfazer" ocupado={desfazer.isPending} aoConfirmar={() => desfazendo && desfazer.mutate(desfazendo)} />
    </section>
  );
}
