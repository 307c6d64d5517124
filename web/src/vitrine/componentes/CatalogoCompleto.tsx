"use client";
// The whole catalogue shown beside the assistant: its own search, category
// chips, three selects and the order, over the page-wide filters.
import { useState } from "react";
import { Botao, Campo, Dialogo } from "@/fundacao/kit";
import { useBusca, usePaginasDoCatalogo, useStatusDaVitrine } from "../api";
import { useEstadoDaVitrine } from "../estado";
import {
  chipsVisiveis, contarFiltros, FAIXAS_DE_PRECO, ORDENS, pareceQuestao, PLACEHOLDER_DA_BUSCA,
  PLACEHOLDER_DA_BUSCA_COM_ASSISTENTE, SCORES_MINIMOS,
} from "../regras";
import type { PaginaDoCatalogo } from "../tipos";
import { BarraDeComparacao } from "./BarraDeComparacao";
import { CartaoDaLista } from "./Cartoes";
import { produtos } from "./Filtros";

const LIMITE_DA_BUSCA = 200;
const CHIPS_A_MOSTRAR = 5;

function TodasAsCategorias({ categorias, aoEscolher, aoFechar }: {
  categorias: PaginaDoCatalogo["categorias"]; aoEscolher: (c: string) => void; aoFechar: () => void;
}) {
  const [filtro, setFiltro] = useState("");
  const f = filtro.trim().toLocaleLowerCase("pt-BR");
  const achadas = categorias.filter((c) => c.valor.toLocaleLowerCase("pt-BR").includes(f));
  return (
    <Dialogo titulo="Todas as categorias" aberto aoMudar={(a) => { if (!a) aoFechar(); }} rodape={<Botao onClick={aoFechar}>Fechar</Botao>}>
      <Campo rotulo="Buscar categoria" type="search" value={filtro} onChange={(e) => setFiltro(e.target.value)} />
      {achadas.length === 0 ? <p>Nenhuma categoria com esse nome.</p> : (
        <ul className="vitrine-lista-de-categorias">
          {achadas.map((c) => (
            <li key={c.valor}>
              <button type="button" onClick={() => { aoEscolher(c.valor); aoFechar(); }}>
                {c.valor} <span className="vitrine-opcao__conta">{c.quantos}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </Dialogo>
  );
}

/**
 * `mandar` hands a question to the assistant and says whether it was taken;
 * without it, every search goes to the catalogue.
 */
export function CatalogoCompleto({ mandar }: { mandar?: (texto: string) => boolean }) {
  const { estado } = useStatusDaVitrine();
  const filtros = useEstadoDaVitrine((s) => s.catalogo);
  const termo = useEstadoDaVitrine((s) => s.termoDoCatalogo);
  const filtrar = useEstadoDaVitrine((s) => s.filtrarCatalogo);
  const definirTermo = useEstadoDaVitrine((s) => s.definirTermoDoCatalogo);
  const [texto, setTexto] = useState(termo);
  const [erro, setErro] = useState<string | null>(null);
  const [todas, setTodas] = useState(false);

  const leitura = usePaginasDoCatalogo("vitrine-catalogo", filtros, { termo });
  const q = new URLSearchParams({ limite: "1" });
  if (termo) q.set("q", termo);
  const facetas = useBusca(["vitrine-catalogo-categorias"], q.toString(), 300_000);
  const categorias = facetas.data?.categorias ?? [];
  const lojas = facetas.data?.lojas ?? [];
  const ligado = estado === "ligado";

  const enviar = (e: React.FormEvent) => {
    e.preventDefault();
    const t = texto.trim();
    if (t.length > LIMITE_DA_BUSCA) return setErro("A busca tem até 200 caracteres.");
    setErro(null);
    if (ligado && mandar && pareceQuestao(t)) {
      if (mandar(t)) setTexto("");
      return;
    }
    definirTermo(t);
    filtrar({ categoria: null });
  };
  const limparBusca = () => {
    setTexto("");
    setErro(null);
    definirTermo("");
    filtrar({ categoria: null });
  };

  const valores = categorias.map((c) => c.valor);
  const { visiveis, ocultas } = chipsVisiveis(valores, filtros.categoria, CHIPS_A_MOSTRAR);
  const faixa = FAIXAS_DE_PRECO.findIndex((b) => b.min === filtros.precoMin && b.max === filtros.precoMax);
  const n = contarFiltros(filtros);
  const lista = leitura.data?.pages.flatMap((p) => p.produtos) ?? [];

  return (
    <section className="vitrine-catalogo" aria-labelledby="vitrine-catalogo-titulo">
      <header>
        <h2 id="vitrine-catalogo-titulo">{termo ? `Resultados para “${termo}”` : "Catálogo desta conversa"}</h2>
        {leitura.data ? <p>{produtos(leitura.data.pages[0]?.total ?? 0)}</p> : null}
      </header>
      <form role="search" aria-label="Buscar no catálogo" className="vitrine-catalogo__busca" onSubmit={enviar}>
        <input type="search" aria-label="Buscar no catálogo" value={texto} onChange={(e) => setTexto(e.target.value)}
               placeholder={ligado ? PLACEHOLDER_DA_BUSCA_COM_ASSISTENTE : PLACEHOLDER_DA_BUSCA} aria-invalid={erro ? true : undefined} />
        {texto || termo ? <button type="button" className="vitrine-busca__limpar" aria-label="Limpar a busca" onClick={limparBusca}>×</button> : null}
        <Botao type="submit">Buscar</Botao>
        {erro ? <p className="vitrine-alerta" role="alert">{erro}</p> : null}
      </form>
      {categorias.length > 1 ? (
        <div className="vitrine-abas" role="group" aria-label="Categorias">
          {visiveis.map((c) => (
            <button key={c} type="button" aria-pressed={filtros.categoria === c}
                    onClick={() => filtrar({ categoria: filtros.categoria === c ? null : c })}>{c}</button>
          ))}
          {ocultas > 0 ? <button type="button" onClick={() => setTodas(true)}>+{ocultas} categorias</button> : null}
        </div>
      ) : null}
      {todas ? <TodasAsCategorias categorias={categorias} aoEscolher={(c) => filtrar({ categoria: c })} aoFechar={() => setTodas(false)} /> : null}
      <div className="vitrine-selects">
        <label className="vitrine-campo">
          <span>Loja</span>
          <select value={filtros.lojas[0] ?? ""} onChange={(e) => filtrar({ lojas: e.target.value ? [e.target.value] : [] })}>
            <option value="">Todas</option>
            {lojas.map((l) => <option key={l.valor} value={l.valor}>{l.nome ?? l.valor}</option>)}
          </select>
        </label>
        <label className="vitrine-campo">
          <span>Pirela Score</span>
          <select value={filtros.scoreMin ?? ""} onChange={(e) => filtrar({ scoreMin: e.target.value ? Number(e.target.value) : null })}>
            {SCORES_MINIMOS.map((o) => <option key={o.rotulo} value={o.valor ?? ""}>{o.rotulo}</option>)}
          </select>
        </label>
        <label className="vitrine-campo">
          <span>Preço</span>
          <select value={faixa < 0 ? "" : String(faixa)} onChange={(e) => {
            const b = e.target.value === "" ? null : FAIXAS_DE_PRECO[Number(e.target.value)]!;
            filtrar({ precoMin: b?.min ?? null, precoMax: b?.max ?? null });
          }}>
            <option value="">Qualquer</option>
            {FAIXAS_DE_PRECO.map((b, i) => <option key={b.rotulo} value={i}>{b.rotulo}</option>)}
          </select>
        </label>
        {n > 0 ? (
          <Botao onClick={() => filtrar({ lojas: [], precoMin: null, precoMax: null, scoreMin: null, entrega: null, noPirela: false })}>
            Limpar filtros ({n})
          </Botao>
        ) : null}
        <fieldset className="vitrine-ordem">
          <legend className="sr-only">Ordem</legend>
          {ORDENS.map((o) => (
            <label key={o.valor} className="vitrine-opcao">
              <input type="radio" name="ordem-do-catalogo" checked={filtros.ordem === o.valor} onChange={() => filtrar({ ordem: o.valor })} />
              {o.rotulo}
            </label>
          ))}
        </fieldset>
      </div>
      {leitura.isPending ? <p className="vitrine-estado" role="status">Carregando…</p>
        : leitura.isError ? <p className="vitrine-estado" role="alert">O catálogo está indisponível agora. Tente de novo em instantes.</p>
        : lista.length === 0 ? <p className="vitrine-estado" role="status">Nada encontrado no catálogo.</p>
        : (
          <div className="vitrine-lista">
            {lista.map((p) => <CartaoDaLista key={p.id} produto={p} linha={`${p.marca} · ${p.categoria}`} />)}
          </div>
        )}
      {leitura.hasNextPage ? (
        <button type="button" className="botao vitrine-mais" disabled={leitura.isFetchingNextPage} onClick={() => void leitura.fetchNextPage()}>
          {leitura.isFetchingNextPage ? "Carregando…" : "Ver mais produtos"}
        </button>
      ) : null}
      <BarraDeComparacao />
    </section>
  );
}
