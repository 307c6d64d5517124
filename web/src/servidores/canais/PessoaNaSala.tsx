"use client";
// A person under a voice room in the channel list: a click opens the member
// card, the context menu the person's room menu.
import type { MouseEvent } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Avatar, Icone } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { restDaSala, usarSala } from "@/e2ee";
import { usePode } from "../ganchos";
import { MenuDeContexto } from "../menu/MenuDeContexto";
import type { ItemDoMenu } from "../menu/itens";
import { nomeDoMembro, type Membro, type OcupanteDaSala } from "../tipos";
import { useItensDoMembro, useItensDoOuvinte, useMinhaSala } from "../membros/MenuDoMembro";
import { ehVoz, type Canal } from "./modelo";

function estadoDoMicrofone(o: OcupanteDaSala): string {
  return o.silenciada ? "Silenciado pelo servidor" : o.mudo ? "Microfone desligado" : "Microfone ligado";
}
function estadoDoSom(o: OcupanteDaSala): string {
  return o.ensurdecida ? "Som desligado pelo servidor" : o.surdo ? "Som desligado" : "Som ligado";
}

/** The room menu's items on a person, and the dialogs they open. */
export function useMenuDaPessoaNaSala(servidor: string, canal: Canal, ocupante: OcupanteDaSala, membro: Membro | undefined, canais: readonly Canal[]) {
  const { acesso, conta: eu } = useSessao();
  const toast = useToast();
  const minhaSala = useMinhaSala();
  const { pode } = usePode(servidor, { canal: canal.id });
  const calado = usarSala((s) => s.calado || s.surdo);
  const surdo = usarSala((s) => s.surdo);
  const alvo: Membro = membro ?? { conta: ocupante.conta, username: "", nome_de_exibicao: "Alguém", apelido: null, avatar: null, papeis: [] };
  const doMembro = useItensDoMembro(servidor, alvo);
  const ouvinte = useItensDoOuvinte(ocupante.conta, Boolean(ocupante.camera), minhaSala === canal.id);
  const nome = membro ? nomeDoMembro(membro) : "Alguém";

  if (ocupante.conta === eu) {
    const itens: ItemDoMenu[] = [
      { rotulo: "Perfil", icone: "user", fazer: doMembro.acoes.perfil },
      { rotulo: "Silenciar microfone", icone: "micoff", marcada: calado, fazer: () => usarSala.getState().alternarMudo() },
      { rotulo: "Desativar áudio", icone: "headphones", marcada: surdo, fazer: () => usarSala.getState().alternarSurdo() },
    ];
    return { itens, cabecalho: doMembro.cabecalho, dialogos: doMembro.dialogos };
  }

  const moderar = (fazer: () => Promise<unknown>, verbo: string) => () =>
    void fazer().catch((e: unknown) => toast(explicarFalha(e, verbo)));
  const itens: ItemDoMenu[] = [
    { rotulo: "Perfil", icone: "user", fazer: doMembro.acoes.perfil },
    ...ouvinte,
    { rotulo: "Mencionar", icone: "at", fazer: doMembro.acoes.mencionar },
    { rotulo: "Enviar mensagem", icone: "text", fazer: () => doMembro.acoes.conversar(false) },
  ];
  if (doMembro.cargos) itens.push(doMembro.cargos);
  const modera = pode("MODERATE_MEMBERS");
  const move = pode("MOVE_MEMBERS");
  if (modera || move) itens.push({ tipo: "separador" });
  if (modera) {
    itens.push(
      {
        rotulo: "Silenciar no servidor", icone: "micoff", marcada: Boolean(ocupante.silenciada),
        fazer: moderar(() => restDaSala.moderar(acesso!, canal.id, ocupante.conta, { silenciado: !ocupante.silenciada }), `silenciar ${nome}`),
      },
      {
        rotulo: "Desativar áudio no servidor", icone: "headphones", marcada: Boolean(ocupante.ensurdecida),
        fazer: moderar(() => restDaSala.moderar(acesso!, canal.id, ocupante.conta, { ensurdecido: !ocupante.ensurdecida }), `desativar o áudio de ${nome}`),
      },
    );
  }
  if (move) {
    const outras = canais.filter((c) => ehVoz(c) && c.id !== canal.id);
    itens.push(outras.length === 0
      ? { rotulo: "Nenhum outro canal de voz", icone: "volume", fazer: () => {}, indisponivel: "Crie outro canal de voz ou de palco para mover alguém para ele." }
      : {
        tipo: "submenu", rotulo: "Mover para", icone: "volume",
        itens: outras.map((c) => ({
          rotulo: c.nome, icone: c.tipo === "palco" ? "stage" as const : "volume" as const,
          fazer: moderar(() => restDaSala.mover(acesso!, canal.id, ocupante.conta, c.id), `mover ${nome}`),
        })),
      });
  }
  if (modera) {
    itens.push({
      rotulo: "Desconectar", icone: "hangup", perigosa: true,
      fazer: moderar(() => restDaSala.desconectar(acesso!, canal.id, ocupante.conta), `desconectar ${nome}`),
    });
  }
  return { itens, cabecalho: doMembro.cabecalho, dialogos: doMembro.dialogos };
}

export function PessoaNaSala({ servidor, canal, ocupante, membro, canais, aoAbrirCartao }: {
  servidor: string; canal: Canal; ocupante: OcupanteDaSala; membro: Membro | undefined; canais: readonly Canal[];
  aoAbrirCartao(conta: string, e: MouseEvent<HTMLElement>): void;
}) {
  const menu = useMenuDaPessoaNaSala(servidor, canal, ocupante, membro, canais);
  const nome = membro ? nomeDoMembro(membro) : "Alguém";
  return (
    <li>
      <MenuDeContexto rotulo={`Opções de ${nome} na sala`} itens={menu.itens} cabecalho={menu.cabecalho}>
        <button type="button" className="ocupante" onClick={(e) => aoAbrirCartao(ocupante.conta, e)}>
          <Avatar nome={nome} tamanho={24} imagem={membro?.avatar ?? null} semente={ocupante.conta} falando={Boolean(ocupante.falando)} />
          <span>{nome}</span>
          {ocupante.transmitindo ? <span className="selo-ao-vivo">AO VIVO</span> : null}
          <Icone nome={ocupante.mudo || ocupante.silenciada ? "micoff" : "mic"} tamanho={14} rotulo={estadoDoMicrofone(ocupante)} />
          <Icone nome="headphones" tamanho={14} rotulo={estadoDoSom(ocupante)} />
        </button>
      </MenuDeContexto>
      {menu.dialogos}
    </li>
  );
}
