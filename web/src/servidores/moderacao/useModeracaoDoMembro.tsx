"use client";
import { useState } from "react";
import { useSessao } from "@/fundacao/sessao";
import { useMembrosPorConta, useMeusServidores, usePapeis, usePode } from "../ganchos";
import type { ItemDoMenu } from "../menu/itens";
import { maiorPosicao, PERMISSOES } from "../permissoes";
import { emCastigo, nomeDoMembro, type Membro } from "../tipos";
import { DialogoDeApelido, DialogoDeCastigo, DialogoDeSaida } from "./DialogosDeModeracao";
import { useItensDoMembro } from "../membros/MenuDoMembro";
import { comModeracao, itensDeModeracao, type DuracaoDoCastigo } from "./itens";

const NOMEADAS = Object.values(PERMISSOES).reduce((m, b) => m | b, 0n);

type Aberto =
  | { tipo: "apelido" } | { tipo: "castigo"; duracao: DuracaoDoCastigo | null }
  | { tipo: "expulsar" } | { tipo: "banir" };

/**
 * The member menu's moderation items, with their dialogs. The target's real
 * ownership counts, so an owner is never offered as moderable.
 */
export function useModeracaoDoMembro(servidor: string, membro: Membro): { itens: ItemDoMenu[]; dialogos: React.ReactNode } {
  const { conta: eu } = useSessao();
  const { efetiva } = usePode(servidor);
  const papeis = usePapeis(servidor);
  const servidores = useMeusServidores();
  const meu = useMembrosPorConta(servidor, eu ? [eu] : []);
  const [aberto, setAberto] = useState<Aberto | null>(null);
  const dados = servidores.data?.find((s) => s.id === servidor);
  const todos = papeis.data ?? [];
  const nome = nomeDoMembro(membro);
  const fechar = () => setAberto(null);

  const itens = !eu ? [] : itensDeModeracao({
    mascara: efetiva & NOMEADAS,
    ator: { conta: eu, dono: dados?.sou_dono === true, posicao: maiorPosicao(meu.data?.find((m) => m.conta === eu)?.papeis ?? [], todos) },
    alvo: {
      conta: membro.conta, dono: membro.dono === true, posicao: maiorPosicao(membro.papeis, todos),
      bot: membro.bot === true, emCastigo: emCastigo(membro),
    },
    nome,
    servidor: dados?.nome ?? null,
  }, {
    apelido: () => setAberto({ tipo: "apelido" }),
    castigo: (duracao) => setAberto({ tipo: "castigo", duracao }),
    tirarCastigo: () => setAberto({ tipo: "castigo", duracao: null }),
    expulsar: () => setAberto({ tipo: "expulsar" }),
    banir: () => setAberto({ tipo: "banir" }),
  });

  const dialogos = aberto === null ? null
    : aberto.tipo === "apelido" ? <DialogoDeApelido servidor={servidor} membro={membro} aoFechar={fechar} />
    : aberto.tipo === "castigo" ? <DialogoDeCastigo servidor={servidor} membro={membro} duracao={aberto.duracao} aoFechar={fechar} />
    : <DialogoDeSaida servidor={servidor} membro={membro} banir={aberto.tipo === "banir"} aoFechar={fechar} />;
  return { itens, dialogos };
}

/** The whole member menu: its common items, then moderation before the report. */
export function useMenuDoMembroComModeracao(servidor: string, membro: Membro) {
  const menu = useItensDoMembro(servidor, membro);
  const moderacao = useModeracaoDoMembro(servidor, membro);
  return {
    itens: comModeracao(menu.itens, moderacao.itens),
    cabecalho: menu.cabecalho,
    dialogos: <>{menu.dialogos}{moderacao.dialogos}</>,
  };
}
