"use client";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useRouter } from "next/navigation";
import { useMemo, useState } from "react";
import { chavesDeConsulta, explicarFalha } from "@/fundacao/api";
import { Dialogo, Selecao, tintaDoCargo } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import * as api from "../api";
import { useExplicacao, useMembros, usePapeis, usePode } from "../ganchos";
import type { ItemDoMenu } from "../menu/itens";
import {
  GRUPOS_DO_SERVIDOR, gruposDoCanal, lerMascara, passoQueDecidiu, PERMISSOES, textoDaDecisao,
} from "../permissoes";
import { EVERYONE, nomeDoMembro, type Membro, type Papel } from "../tipos";

/** A member's name, tinted by the colour of their highest coloured role. */
export function NomeTingido({ membro, papeis }: { membro: Membro; papeis: readonly Papel[] | undefined }) {
  const cor = useMemo(() => {
    const deles = (papeis ?? []).filter((p) => membro.papeis.includes(p.id) && p.cor !== null && p.cor > 0);
    deles.sort((a, b) => b.posicao - a.posicao);
    return deles[0]?.cor ?? null;
  }, [membro.papeis, papeis]);
  return <span className="nome-tingido" style={{ color: tintaDoCargo(cor) }}>{nomeDoMembro(membro)}</span>;
}

/**
 * The "Cargos" submenu of a member: every role but @everyone, highest first,
 * checked when the member has it; only for role managers once loaded.
 */
export function useItensDeCargos(servidor: string, conta: string): ItemDoMenu | null {
  const { acesso } = useSessao();
  const { pode } = usePode(servidor);
  const papeis = usePapeis(servidor);
  const membros = useMembros(servidor);
  const toast = useToast();
  const roteador = useRouter();
  const clienteDeDados = useQueryClient();
  const mudar = useMutation({
    mutationFn: ({ papel, tem }: { papel: string; tem: boolean }) =>
      tem ? api.tirarPapel(acesso!, servidor, conta, papel) : api.darPapel(acesso!, servidor, conta, papel),
    onSuccess: () => clienteDeDados.invalidateQueries({ queryKey: chavesDeConsulta.guild.membros(servidor) }),
    onError: (e, { tem }) => toast(explicarFalha(e, tem ? "tirar o cargo" : "dar o cargo")),
  });
  const membro = membros.data?.find((m) => m.conta === conta);
  if (!pode("MANAGE_ROLES") || !papeis.data || !membro) return null;
  const ordenados = papeis.data.filter((p) => p.nome !== EVERYONE).sort((a, b) => b.posicao - a.posicao);
  return {
    tipo: "submenu",
    rotulo: "Cargos",
    icone: "roles",
    itens: [
      ...ordenados.map((p): ItemDoMenu => {
        const tem = membro.papeis.includes(p.id);
        return { rotulo: p.nome, marcada: tem, fazer: () => mudar.mutate({ papel: p.id, tem }) };
      }),
      { tipo: "separador" },
      {
        rotulo: "Gerenciar cargos e permissões…",
        fazer: () => roteador.push(`/servidor?${new URLSearchParams({ id: servidor, secao: "cargos" }).toString()}`),
      },
    ],
  };
}

export interface CanalParaExplicar {
  id: string;
  nome: string;
  /** "texto", "voz", "palco", "categoria", "anuncio", "forum"… */
  tipo: string;
}

/** "Permissões de {nome}": what the member can, and which step decided each bit. */
export function DialogoDePermissoes({ aberto, aoMudar, servidor, conta, nome, canais }: {
  aberto: boolean; aoMudar: (aberto: boolean) => void; servidor: string; conta: string; nome: string;
  canais: readonly CanalParaExplicar[];
}) {
  const [onde, setOnde] = useState("servidor");
  const canal = canais.find((c) => c.id === onde) ?? null;
  const explicacao = useExplicacao(servidor, conta, canal?.id ?? null, aberto);
  const papeis = usePapeis(aberto ? servidor : null);
  const opcoes = [
    { valor: "servidor", rotulo: "No servidor (sem canal)" },
    ...canais.filter((c) => c.tipo !== "categoria").map((c) => ({
      valor: c.id, rotulo: c.tipo === "voz" || c.tipo === "palco" ? `voz: ${c.nome}` : `#${c.nome}`,
    })),
  ];
  const grupos = canal ? gruposDoCanal(canal.tipo === "voz" || canal.tipo === "palco" ? "voz" : "texto") : GRUPOS_DO_SERVIDOR;
  const efetiva = lerMascara(explicacao.data?.efetiva);
  const nomeDoPapel = (id: string) => papeis.data?.find((p) => p.id === id)?.nome ?? null;
  return (
    <Dialogo aberto={aberto} aoMudar={aoMudar} titulo={`Permissões de ${nome}`} className="dialogo--largo"
      descricao="O que esta pessoa pode, e o que decidiu cada permissão. Quem decide é o servidor; aqui só se explica.">
      <Selecao rotulo="Onde" valor={onde} opcoes={opcoes} aoMudar={setOnde} />
      {explicacao.isPending ? <p role="status" aria-live="polite">Carregando as permissões…</p> : null}
      {explicacao.isError ? (
        <p className="linha-de-alerta" role="alert">{explicarFalha(explicacao.error, "carregar as permissões")}</p>
      ) : null}
      {explicacao.data ? grupos.map((g) => (
        <section key={g.titulo} className="permissoes-grupo">
          <h3>{g.titulo}</h3>
          <ul>
            {g.itens.map((item) => {
              const bits = PERMISSOES[item.permissao];
              const pode = (efetiva & bits) === bits;
              return (
                <li key={item.permissao} className="permissoes-item">
                  <span className="permissoes-item__rotulo">{item.rotulo}</span>
                  <span className={pode ? "permissoes-item__pode" : "permissoes-item__nao"}>{pode ? "Pode" : "Não"}</span>
                  <span className="permissoes-item__motivo">
                    {textoDaDecisao(passoQueDecidiu(explicacao.data.passos, item.permissao), nomeDoPapel)}
                  </span>
                </li>
              );
            })}
          </ul>
        </section>
      )) : null}
    </Dialogo>
  );
}
