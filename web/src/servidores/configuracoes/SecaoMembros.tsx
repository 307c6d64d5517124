"use client";
import { useDeferredValue, useState } from "react";
import { Avatar, Botao, Campo, Selecao } from "@/fundacao/kit";
import { useMembrosPaginados, usePapeis } from "../ganchos";
import { MenuDeContexto } from "../menu/MenuDeContexto";
import { useMenuDoMembroComModeracao } from "../moderacao/useModeracaoDoMembro";
import { EVERYONE, nomeDoMembro, type Membro, type Papel, type Servidor } from "../tipos";
import { CabecalhoDaSecao, Leitura, useTelaEstreita } from "./comum";
import { papeisOrdenados, textoDosMembros } from "./regras";

const TODOS = "todos";

/** The member menu of a row: the common items, then moderation and the report. */
function LinhaDoMembro({ servidor, membro, papeis, estreita }: {
  servidor: string; membro: Membro; papeis: readonly Papel[]; estreita: boolean;
}) {
  const menu = useMenuDoMembroComModeracao(servidor, membro);
  const nome = nomeDoMembro(membro);
  const desde = membro.entrou_em && Number.isFinite(Date.parse(membro.entrou_em))
    ? ` · desde ${new Date(membro.entrou_em).toLocaleDateString("pt-BR")}` : "";
  const cargos = papeisOrdenados(papeis).filter((p) => p.nome !== EVERYONE && membro.papeis.includes(p.id)).map((p) => p.nome);
  return (
    <li>
      <MenuDeContexto rotulo={`Menu de ${nome}`} itens={menu.itens} cabecalho={menu.cabecalho} abrirNoClique>
        <button type="button" className="servidor-membro">
          <Avatar nome={nome} imagem={membro.avatar} semente={membro.conta} tamanho={32} />
          <span className="servidor-membro__nome">
            <strong>{nome}</strong>
            <span className="servidor-nota">{`@${membro.username}${desde}`}</span>
          </span>
          {!estreita && cargos.length ? <span className="servidor-membro__cargos">{cargos.join(", ")}</span> : null}
        </button>
      </MenuDeContexto>
      {menu.dialogos}
    </li>
  );
}

export function SecaoMembros({ servidor }: { servidor: string; dados: Servidor | undefined }) {
  const estreita = useTelaEstreita();
  const [texto, setTexto] = useState("");
  const busca = useDeferredValue(texto.trim());
  const [papel, setPapel] = useState(TODOS);
  const membros = useMembrosPaginados(servidor, busca, { manterAnteriores: true });
  const papeis = usePapeis(servidor);
  const carregados = membros.data?.pages.flat() ?? [];
  const haMais = Boolean(membros.hasNextPage);
  const visiveis = papel === TODOS ? carregados : carregados.filter((m) => m.papeis.includes(papel));
  const vazio = papel !== TODOS
    ? haMais ? "Ninguém com esse cargo entre os carregados. Carregue mais para procurar no resto." : "Ninguém com esse cargo."
    : busca ? "Ninguém com esse nome." : "Ninguém com esse cargo.";
  const opcoes = [{ valor: TODOS, rotulo: "Todos os cargos" },
    ...papeisOrdenados(papeis.data ?? []).filter((p) => p.nome !== EVERYONE).map((p) => ({ valor: p.id, rotulo: p.nome }))];
  return (
    <section className="servidor-secao">
      <CabecalhoDaSecao titulo="Membros" texto={membros.data ? textoDosMembros(carregados.length, haMais, busca !== "") : ""} />
      <div className="servidor-filtros">
        <Campo rotulo="Buscar pelo começo do nome ou do @usuário" type="search" value={texto} onChange={(e) => setTexto(e.target.value)} />
        <Selecao rotulo="Cargo" valor={papel} aoMudar={setPapel} opcoes={opcoes} />
      </div>
      <Leitura consultas={[membros]} oQue="os membros" verbo="carregar os membros">
        {() => (
          <>
            {visiveis.length === 0 ? <p className="servidor-nota">{vazio}</p> : (
              <ul className="servidor-lista">
                {visiveis.map((m) => <LinhaDoMembro key={m.conta} servidor={servidor} membro={m} papeis={papeis.data ?? []} estreita={estreita} />)}
              </ul>
            )}
            {haMais ? <Botao ocupado={membros.isFetchingNextPage} onClick={() => void membros.fetchNextPage()}>Carregar mais</Botao> : null}
          </>
        )}
      </Leitura>
    </section>
  );
}
