"use client";
// The home's filter bar: one dialog per group working on a draft, the
// phone's single sheet, the order switch and the active-filter chips.
import { useRef, useState } from "react";
import { Botao, Campo, Dialogo } from "@/fundacao/kit";
import { useBusca } from "../api";
import { useEstadoDaVitrine } from "../estado";
import {
  chipsDosFiltros, contarFiltros, FAIXAS_DE_PRECO, FILTROS_PADRAO, lerReais, montarBusca, OPCOES_DE_ENTREGA, ORDENS,
  reaisCurtos, rotuloDaOrdem, SCORES_MINIMOS,
} from "../regras";
import type { FiltrosDoCatalogo, PaginaDoCatalogo } from "../tipos";

export const produtos = (n: number) => `${n} produto(s)`;

type Grupo = "loja" | "preco" | "score" | "entrega";

const NOMES: Record<Grupo, string> = { loja: "Loja", preco: "Preço", score: "Pirela Score", entrega: "Entrega" };

function ligados(grupo: Grupo, f: FiltrosDoCatalogo): number {
  if (grupo === "loja") return f.lojas.length;
  if (grupo === "preco") return f.precoMin !== null || f.precoMax !== null ? 1 : 0;
  if (grupo === "score") return f.scoreMin !== null ? 1 : 0;
  return f.entrega !== null ? 1 : 0;
}

const LIMPOS: Record<Grupo, Partial<FiltrosDoCatalogo>> = {
  loja: { lojas: [] },
  preco: { precoMin: null, precoMax: null },
  score: { scoreMin: null },
  entrega: { entrega: null },
};

export type Lojas = PaginaDoCatalogo["lojas"];

function CampoDeReais({ rotulo, placeholder, valor, aoMudar }: {
  rotulo: string; placeholder: string; valor: number | null; aoMudar: (v: number | null) => void;
}) {
  const [texto, setTexto] = useState<string | null>(null);
  return (
    <Campo rotulo={rotulo} inputMode="decimal" placeholder={placeholder} value={texto ?? (valor === null ? "" : reaisCurtos(valor))}
           onChange={(e) => { setTexto(e.target.value); aoMudar(lerReais(e.target.value)); }}
           onBlur={() => setTexto(null)} />
  );
}

function GrupoDoFiltro({ grupo, rascunho, mudar, lojas }: {
  grupo: Grupo; rascunho: FiltrosDoCatalogo; mudar: (c: Partial<FiltrosDoCatalogo>) => void; lojas: Lojas;
}) {
  if (grupo === "loja") {
    return (
      <fieldset className="vitrine-grupo-do-filtro">
        <legend>Loja</legend>
        {lojas.length === 0 ? <p>Nenhuma loja nesta busca.</p> : lojas.map((l) => (
          <label key={l.valor} className="vitrine-opcao">
            <input type="checkbox" checked={rascunho.lojas.includes(l.valor)}
                   onChange={(e) => mudar({ lojas: e.target.checked ? [...rascunho.lojas, l.valor] : rascunho.lojas.filter((v) => v !== l.valor) })} />
            {l.nome ?? l.valor} <span className="vitrine-opcao__conta">{l.quantos}</span>
          </label>
        ))}
      </fieldset>
    );
  }
  if (grupo === "preco") {
    return (
      <fieldset className="vitrine-grupo-do-filtro">
        <legend>Faixa de preço</legend>
        <div className="vitrine-toggles">
          {FAIXAS_DE_PRECO.map((b) => {
            const ligada = rascunho.precoMin === b.min && rascunho.precoMax === b.max;
            return (
              <button key={b.rotulo} type="button" className="vitrine-toggle" aria-pressed={ligada}
                      onClick={() => mudar(ligada ? { precoMin: null, precoMax: null } : { precoMin: b.min, precoMax: b.max })}>
                {b.rotulo}
              </button>
            );
          })}
        </div>
        <div className="vitrine-campos">
          <CampoDeReais rotulo="Mínimo" placeholder="R$ 0" valor={rascunho.precoMin} aoMudar={(v) => mudar({ precoMin: v })} />
          <CampoDeReais rotulo="Máximo" placeholder="sem limite" valor={rascunho.precoMax} aoMudar={(v) => mudar({ precoMax: v })} />
        </div>
      </fieldset>
    );
  }
  if (grupo === "score") {
    return (
      <fieldset className="vitrine-grupo-do-filtro">
        <legend>Pirela Score mínimo</legend>
        {SCORES_MINIMOS.map((o) => (
          <label key={o.rotulo} className={`vitrine-opcao vitrine-tom--${o.tom}`}>
            <input type="radio" name="score-minimo" checked={rascunho.scoreMin === o.valor} onChange={() => mudar({ scoreMin: o.valor })} />
            {o.rotulo}
          </label>
        ))}
      </fieldset>
    );
  }
  return (
    <fieldset className="vitrine-grupo-do-filtro">
      <legend>Entrega</legend>
      <div className="vitrine-toggles">
        {OPCOES_DE_ENTREGA.map((o) => (
          <button key={o.valor} type="button" className="vitrine-toggle" aria-pressed={rascunho.entrega === o.valor}
                  onClick={() => mudar({ entrega: rascunho.entrega === o.valor ? null : o.valor })}>
            {o.rotulo}
          </button>
        ))}
      </div>
    </fieldset>
  );
}

/** The draft's count on the apply button; unknown reads "Ver produtos". */
function BotaoDeAplicar({ rascunho, termo, colecao, aplicar }: {
  rascunho: FiltrosDoCatalogo; termo: string; colecao: string | null; aplicar: () => void;
}) {
  const total = useBusca(["vitrine-total"], montarBusca(rascunho, { termo, colecao, limite: 1 }));
  return (
    <Botao variante="principal" onClick={aplicar}>
      {total.data ? `Ver ${produtos(total.data.total)}` : "Ver produtos"}
    </Botao>
  );
}

function DialogoDeFiltro({ titulo, grupos, aoFechar, lojas, termo, colecao, limparTudo }: {
  titulo: string; grupos: Grupo[]; aoFechar: () => void; lojas: Lojas; termo: string; colecao: string | null; limparTudo?: boolean;
}) {
  const catalogo = useEstadoDaVitrine((s) => s.catalogo);
  const filtrar = useEstadoDaVitrine((s) => s.filtrarCatalogo);
  const [rascunho, setRascunho] = useState<FiltrosDoCatalogo>(catalogo);
  const mudar = (c: Partial<FiltrosDoCatalogo>) => setRascunho((r) => ({ ...r, ...c }));
  const limpar = () => {
    if (limparTudo) setRascunho((r) => ({ ...FILTROS_PADRAO, lojas: [], ordem: r.ordem, categoria: r.categoria }));
    else mudar(Object.assign({}, ...grupos.map((g) => LIMPOS[g])));
  };
  return (
    <Dialogo titulo={titulo} aberto aoMudar={(a) => { if (!a) aoFechar(); }} className={limparTudo ? "vitrine-dialogo--folha" : undefined}
             rodape={<>
               <Botao onClick={limpar}>Limpar</Botao>
               <BotaoDeAplicar rascunho={rascunho} termo={termo} colecao={colecao} aplicar={() => { filtrar(rascunho); aoFechar(); }} />
             </>}>
      {grupos.map((g) => <GrupoDoFiltro key={g} grupo={g} rascunho={rascunho} mudar={mudar} lojas={lojas} />)}
      {limparTudo ? (
        <label className="vitrine-opcao">
          <input type="checkbox" checked={rascunho.noPirela} onChange={(e) => mudar({ noPirela: e.target.checked })} />
          Só “Comprar no Pirela”
        </label>
      ) : null}
    </Dialogo>
  );
}

export function BarraDeFiltros({ lojas, termo, colecao, total }: {
  lojas: Lojas; termo: string; colecao: string | null; total: number | null;
}) {
  const catalogo = useEstadoDaVitrine((s) => s.catalogo);
  const filtrar = useEstadoDaVitrine((s) => s.filtrarCatalogo);
  const limparCatalogo = useEstadoDaVitrine((s) => s.limparCatalogo);
  const [aberto, setAberto] = useState<Grupo | "tudo" | null>(null);
  const abridor = useRef<HTMLElement | null>(null);
  const abrir = (qual: Grupo | "tudo") => (e: React.MouseEvent<HTMLButtonElement>) => {
    abridor.current = e.currentTarget;
    setAberto(qual);
  };
  // The dialog has no trigger of its own to return to: focus its button again.
  const fechar = () => {
    setAberto(null);
    requestAnimationFrame(() => abridor.current?.focus());
  };
  const nomeDaLoja = (v: string) => lojas.find((l) => l.valor === v)?.nome ?? v;
  const chips = chipsDosFiltros(catalogo, nomeDaLoja);
  const outraOrdem = ORDENS.find((o) => o.valor !== catalogo.ordem)!.valor;
  const n = contarFiltros(catalogo);
  return (
    <div className="vitrine-filtros">
      <div className="vitrine-filtros__largo">
        {(Object.keys(NOMES) as Grupo[]).map((g) => {
          const k = ligados(g, catalogo);
          return (
            <button key={g} type="button" className="vitrine-filtro" aria-haspopup="dialog" onClick={abrir(g)}
                    aria-label={k > 0 ? `${NOMES[g]}, ligados: ${k}` : undefined}>
              {NOMES[g]}
              {k > 0 ? <span className="vitrine-filtro__conta" aria-hidden="true">{k}</span> : null}
            </button>
          );
        })}
        <label className="vitrine-opcao">
          <input type="checkbox" checked={catalogo.noPirela} onChange={(e) => filtrar({ noPirela: e.target.checked })} />
          Comprar no Pirela
        </label>
      </div>
      <div className="vitrine-filtros__estreito">
        <button type="button" className="vitrine-filtro" aria-haspopup="dialog" onClick={abrir("tudo")}>
          Filtros{n > 0 ? ` (${n})` : ""}
        </button>
        <button type="button" className="vitrine-filtro" onClick={() => filtrar({ ordem: outraOrdem })}>
          {`Ordem: ${rotuloDaOrdem(catalogo.ordem)}. Tocar troca`}
        </button>
        {total !== null ? <span>{produtos(total)}</span> : null}
      </div>
      {chips.length > 0 ? (
        <ul className="vitrine-chips" aria-label="Filtros ligados">
          {chips.map((c) => (
            <li key={c.chave}>
              <span>{c.rotulo}</span>
              <button type="button" aria-label={`Tirar o filtro ${c.rotulo}`} onClick={() => filtrar(c.limpar)}>×</button>
            </li>
          ))}
          <li><button type="button" className="vitrine-chips__tudo" onClick={() => { limparCatalogo(); }}>Limpar tudo</button></li>
        </ul>
      ) : null}
      {aberto === "tudo" ? (
        <DialogoDeFiltro titulo="Filtros" grupos={["loja", "preco", "score", "entrega"]} aoFechar={fechar}
                         lojas={lojas} termo={termo} colecao={colecao} limparTudo />
      ) : aberto ? (
        <DialogoDeFiltro titulo={`Filtro: ${NOMES[aberto]}`} grupos={[aberto]} aoFechar={fechar}
                         lojas={lojas} termo={termo} colecao={colecao} />
      ) : null}
    </div>
  );
}
