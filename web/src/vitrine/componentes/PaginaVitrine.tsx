"use client";
// The showcase home: the catalogue by category or as a grid, with search,
// filters, orders, the curated collections and the comparison bar.
import { useQueries } from "@tanstack/react-query";
import Link from "next/link";
import { useSearchParams } from "next/navigation";
import { Suspense, useEffect, useMemo, useRef, useState } from "react";
import { RostoDoPirela } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { useBusca, useColecao, usePaginasDoCatalogo, useStatusDaVitrine, vitrineApi } from "../api";
import { enviarPergunta } from "../assistente";
import { useEstadoDaVitrine } from "../estado";
import { atalhosDeCategoria, FILTROS_PADRAO, montarBusca, ORDENS, rotuloDaOrdem, semRepetidos } from "../regras";
import type { FiltrosDoCatalogo, PaginaDoCatalogo } from "../tipos";
import { BarraDeComparacao } from "./BarraDeComparacao";
import { BuscaDaVitrine, CabecalhoDaVitrine } from "./Cabecalho";
import { CartaoDaGrade, useCliqueAbreOPainel } from "./Cartoes";
import { CatalogoCompleto } from "./CatalogoCompleto";
import { CatalogoDaConversa, useTelaDeCelular } from "./CatalogoDaConversa";
import { FaixaDeColecoes } from "./Colecoes";
import { BarraDeFiltros, produtos } from "./Filtros";
import { PainelDoProduto } from "./PainelDoProduto";
import { SecoesDoApp } from "./SecoesDoApp";
import { VistaDoAssistente } from "./VistaDoAssistente";

const Carregando = ({ texto = "Carregando…" }: { texto?: string }) => <p className="vitrine-estado" role="status">{texto}</p>;

/** The page shown to accounts that may not use the showcase. */
export function PaginaMaiorDeIdade() {
  return (
    <main className="vitrine-maior">
      <RostoDoPirela tamanho={64} />
      <h1>A Vitrine não está disponível</h1>
      <p>A Vitrine do Pirela é para maiores de 18 anos com a idade confirmada.</p>
      <Link className="botao botao--principal" href="/">Voltar para o Pirela</Link>
    </main>
  );
}

const FALHA_DOS_RESULTADOS = "A vitrine está indisponível agora. Tente de novo em instantes.";

function Grade({ filtros, termo, colecao, tituloDaColecao }: {
  filtros: FiltrosDoCatalogo; termo: string; colecao: string | null; tituloDaColecao: string | null;
}) {
  const leitura = usePaginasDoCatalogo("vitrine-grade", filtros, { termo, colecao });
  const titulo = tituloDaColecao ?? filtros.categoria ?? "Todos os produtos";
  if (leitura.isPending) return <Carregando />;
  if (leitura.isError) return <p className="vitrine-estado" role="alert">{FALHA_DOS_RESULTADOS}</p>;
  const lista = semRepetidos(leitura.data.pages.map((p) => p.produtos)).flat();
  return (
    <section className="vitrine-resultado" aria-labelledby="vitrine-grade-titulo">
      <header className="vitrine-grupo__topo">
        <h2 id="vitrine-grade-titulo">{titulo}</h2>
        <span>{produtos(leitura.data.pages[0]?.total ?? lista.length)}</span>
      </header>
      <div className="vitrine-grade">{lista.map((p) => <CartaoDaGrade key={p.id} produto={p} />)}</div>
      {leitura.hasNextPage ? (
        <button type="button" className="botao vitrine-mais" disabled={leitura.isFetchingNextPage} onClick={() => void leitura.fetchNextPage()}>
          {leitura.isFetchingNextPage ? "Carregando…" : "Ver mais produtos"}
        </button>
      ) : null}
    </section>
  );
}

function Agrupada({ resumo, filtros, termo }: { resumo: PaginaDoCatalogo; filtros: FiltrosDoCatalogo; termo: string }) {
  const { acesso, situacao } = useSessao();
  const filtrar = useEstadoDaVitrine((s) => s.filtrarCatalogo);
  const atalhos = atalhosDeCategoria(resumo.categorias, filtros);
  const grupos = useQueries({
    queries: atalhos.map((a) => {
      const consulta = montarBusca(a.filtros, { termo, limite: 5 });
      return {
        queryKey: ["vitrine-grupo", a.valor, consulta],
        queryFn: () => vitrineApi.buscar(acesso, consulta),
        enabled: situacao !== "verificando",
        staleTime: 60_000,
      };
    }),
  });
  const listas = semRepetidos(grupos.map((g) => g.data?.produtos ?? []));
  return (
    <div className="vitrine-grupos">
      {atalhos.map((a, i) => {
        const g = grupos[i]!;
        if (g.isSuccess && listas[i]!.length === 0) return null;
        const n = a.quantos;
        return (
          <section key={a.valor} className="vitrine-grupo" aria-label={a.valor}>
            <header className="vitrine-grupo__topo">
              <h2>{a.valor}</h2>
              <span>{produtos(n)}</span>
              <button type="button" className="vitrine-grupo__todos" aria-label={`Ver todos os ${n} em ${a.valor}`}
                      onClick={() => filtrar({ categoria: a.valor })}>
                Ver todos ({n})
              </button>
            </header>
            {g.isPending ? <Carregando /> : g.isError ? <p className="vitrine-estado" role="alert">Este grupo está indisponível agora.</p> : (
              <div className="vitrine-grade vitrine-grade--grupo">{listas[i]!.map((p) => <CartaoDaGrade key={p.id} produto={p} />)}</div>
            )}
          </section>
        );
      })}
    </div>
  );
}

function Abas() {
  const categoria = useEstadoDaVitrine((s) => s.catalogo.categoria);
  const filtrar = useEstadoDaVitrine((s) => s.filtrarCatalogo);
  const abas = useBusca(["vitrine-busca", "abas"], montarBusca({ ...FILTROS_PADRAO, lojas: [] }, { limite: 1 }));
  if (!abas.data) return null;
  return (
    <div className="vitrine-abas" role="group" aria-label="Categorias">
      <button type="button" aria-pressed={categoria === null} onClick={() => filtrar({ categoria: null })}>
        Todos <span className="vitrine-abas__conta">{abas.data.total}</span>
      </button>
      {abas.data.categorias.map((c) => (
        <button key={c.valor} type="button" aria-pressed={categoria === c.valor} onClick={() => filtrar({ categoria: c.valor })}>
          {c.valor} <span className="vitrine-abas__conta">{c.quantos}</span>
        </button>
      ))}
    </div>
  );
}

function CatalogoDaHome({ colecao }: { colecao: string | null }) {
  const { situacao } = useSessao();
  const filtros = useEstadoDaVitrine((s) => s.catalogo);
  const termo = useEstadoDaVitrine((s) => s.termoDoCatalogo);
  const modo = useEstadoDaVitrine((s) => s.modo);
  const definirModo = useEstadoDaVitrine((s) => s.definirModo);
  const filtrar = useEstadoDaVitrine((s) => s.filtrarCatalogo);

  const resumo = useBusca(["vitrine-busca", "resumo"], montarBusca(filtros, { termo, colecao, limite: 1 }));
  const semLojas = useMemo(() => ({ ...filtros, lojas: [] }), [filtros]);
  const lojas = useBusca(["vitrine-busca", "lojas"], montarBusca(semLojas, { termo, colecao, limite: 1 }));
  const daColecao = useColecao(colecao);
  const total = resumo.data?.total ?? null;

  // The results' scroll position: saved on every scroll, restored once drawn.
  const restaurado = useRef(false);
  useEffect(() => {
    if (restaurado.current || !resumo.data) return;
    restaurado.current = true;
    const y = useEstadoDaVitrine.getState().rolagem;
    if (y <= 0) return;
    // The results below the summary still load: wait, a little, for the room.
    const ate = Date.now() + 3_000;
    let pedido = 0;
    const tentar = () => {
      if (document.documentElement.scrollHeight - window.innerHeight >= y || Date.now() > ate) window.scrollTo(0, y);
      else pedido = requestAnimationFrame(tentar);
    };
    pedido = requestAnimationFrame(tentar);
    return () => cancelAnimationFrame(pedido);
  }, [resumo.data]);
  useEffect(() => {
    let pedido = 0;
    const aoRolar = () => {
      cancelAnimationFrame(pedido);
      pedido = requestAnimationFrame(() => useEstadoDaVitrine.getState().guardarRolagem(Math.round(window.scrollY)));
    };
    window.addEventListener("scroll", aoRolar, { passive: true });
    return () => {
      cancelAnimationFrame(pedido);
      window.removeEventListener("scroll", aoRolar);
    };
  }, []);

  const emGrade = modo === "grade" || filtros.categoria !== null || colecao !== null;
  const nCategorias = resumo.data?.categorias.length ?? 0;
  return (
    <>
      <div className="vitrine-topo-estreito">
        <RostoDoPirela tamanho={28} />
        <h1>Vitrine</h1>
        <Link href="/vitrine/favoritos">Favoritos</Link>
        <Link href="/vitrine/carrinho">Carrinho e lista de compras</Link>
        <BuscaDaVitrine compacta />
      </div>
      {situacao === "fora" ? (
        <p className="vitrine-aviso"><Link href="/entrar">Entre</Link> para conversar com o assistente de compras e guardar favoritos.</p>
      ) : null}
      <Abas />
      <div className="vitrine-titulo">
        {termo ? (
          <>
            <h2>{total === null ? "…" : `${total} resultado(s)`} para “{termo}”</h2>
            <p>em {filtros.categoria ?? "todas as categorias"} · ordenados por {rotuloDaOrdem(filtros.ordem)}</p>
          </>
        ) : (
          <>
            <h2>Vitrine</h2>
            {total !== null ? <p>{produtos(total)} em {nCategorias} categoria(s)</p> : null}
          </>
        )}
      </div>
      <div className="vitrine-controles">
        <div role="group" aria-label="Como mostrar" className="vitrine-segmento">
          <span aria-hidden="true">Como mostrar</span>
          <button type="button" aria-pressed={modo === "categoria"} onClick={() => { definirModo("categoria"); filtrar({ categoria: null }); }}>Por categoria</button>
          <button type="button" aria-pressed={modo === "grade"} onClick={() => definirModo("grade")}>Tudo em grade</button>
        </div>
        <div role="group" aria-label="Ordenar:" className="vitrine-segmento vitrine-segmento--ordem">
          <span aria-hidden="true">Ordenar:</span>
          {ORDENS.map((o) => (
            <button key={o.valor} type="button" aria-pressed={filtros.ordem === o.valor} onClick={() => filtrar({ ordem: o.valor })}>{o.rotulo}</button>
          ))}
        </div>
      </div>
      <BarraDeFiltros lojas={lojas.data?.lojas ?? []} termo={termo} colecao={colecao} total={total} />
      {!termo && filtros.categoria === null ? <FaixaDeColecoes aberta={colecao} /> : null}
      {resumo.isPending ? <Carregando /> : resumo.isError ? <p className="vitrine-estado" role="alert">{FALHA_DOS_RESULTADOS}</p>
        : resumo.data.total === 0 ? (
          <p className="vitrine-estado" role="status">Nada encontrado com essa busca e esses filtros. Tire um filtro ou busque outra palavra.</p>
        ) : emGrade ? (
          <Grade filtros={filtros} termo={termo} colecao={colecao} tituloDaColecao={colecao ? daColecao.data?.titulo ?? null : null} />
        ) : (
          <Agrupada resumo={resumo.data} filtros={filtros} termo={termo} />
        )}
      <BarraDeComparacao flutuante />
    </>
  );
}

/** Beside the assistant: the answer's catalogue, or the whole one when the user switched to it for this answer. */
function AoLadoDoAssistente({ acesso }: { acesso: string }) {
  const contexto = useEstadoDaVitrine((s) => s.contexto);
  const resposta = useEstadoDaVitrine((s) => s.respostaDoContexto);
  const [inteiroPara, setInteiroPara] = useState<string | null | undefined>(undefined);
  const { mandar } = enviarPergunta(acesso);
  const temContexto = contexto.length > 0;
  if (temContexto && inteiroPara !== resposta) {
    return (
      <aside className="vitrine-ao-lado">
        <CatalogoDaConversa acesso={acesso} />
        <button type="button" className="botao" onClick={() => setInteiroPara(resposta)}>Buscar no catálogo inteiro</button>
      </aside>
    );
  }
  return (
    <aside className="vitrine-ao-lado">
      {temContexto ? <button type="button" className="botao" onClick={() => setInteiroPara(undefined)}>Voltar à conversa</button> : null}
      <CatalogoCompleto mandar={mandar} />
    </aside>
  );
}

function Home() {
  const { situacao, acesso } = useSessao();
  const { leitura, bloqueada } = useStatusDaVitrine();
  const consulta = useSearchParams();
  const colecao = consulta?.get("colecao") || null;
  const noAssistente = consulta?.has("assistente") ?? false;
  const conversa = useEstadoDaVitrine((s) => s.conversa);
  const chatNovo = useEstadoDaVitrine((s) => s.chatNovo);
  const rascunho = useEstadoDaVitrine((s) => s.rascunho);
  const celular = useTelaDeCelular();
  useCliqueAbreOPainel();
  if (situacao === "verificando" || (situacao === "dentro" && leitura.isPending)) return <main><Carregando /></main>;
  if (bloqueada) return <PaginaMaiorDeIdade />;
  const assistente = situacao === "dentro" && acesso !== null && leitura.data?.disponivel !== false && noAssistente
    && (conversa !== null || chatNovo || rascunho !== null);
  if (assistente) {
    return (
      <div className="vitrine-pagina">
        <CabecalhoDaVitrine acesso={acesso} />
        <main className="vitrine-principal vitrine-principal--assistente">
          {celular ? null : <AoLadoDoAssistente acesso={acesso} />}
          <VistaDoAssistente acesso={acesso} cota={leitura.data?.cota} estreita={celular} />
        </main>
        <PainelDoProduto />
      </div>
    );
  }
  return (
    <div className="vitrine-pagina">
      <CabecalhoDaVitrine acesso={acesso} comoTitulo />
      <main className="vitrine-principal">
        <CatalogoDaHome colecao={colecao} />
      </main>
      <PainelDoProduto />
      {situacao === "dentro" ? <SecoesDoApp atual="comprar" /> : null}
    </div>
  );
}

export function PaginaVitrine() {
  return (
    <Suspense fallback={<main><Carregando /></main>}>
      <Home />
    </Suspense>
  );
}
