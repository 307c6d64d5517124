"use client";
// The products the assistant's last answer brought: reordered, filtered by
// taking off the answer's own filters, compared; on a phone in a sliding panel.
import { useEffect, useMemo, useRef, useState } from "react";
import { useConsultaDeMidia } from "@/fundacao/layout";
import { useBusca } from "../api";
import { semCentavosZerados } from "../assistente";
import { useEstadoDaVitrine } from "../estado";
import { inserirPatrocinado, proximoEstadoDoPainel } from "../regras";
import type { FiltrosDaResposta, ProdutoResumo } from "../tipos";
import { BarraDeComparacao } from "./BarraDeComparacao";
import { CaixaDoPatrocinado, CartaoDaLista } from "./Cartoes";

export type OrdemDaConversa = "assistente" | "preco" | "score";
type Tirado = "consulta" | "categoria" | "preco";

const TELA_DE_CELULAR = "(max-width: 767.98px)";

/** Whether the screen is a phone's; false before the page runs. */
export function useTelaDeCelular(): boolean {
  return useConsultaDeMidia(TELA_DE_CELULAR);
}

/** Sorted copy; ties keep their order, products without the key go last. */
export function ordenarDaConversa(produtos: readonly ProdutoResumo[], ordem: OrdemDaConversa, recomendados: readonly string[]): ProdutoResumo[] {
  const chave = (p: ProdutoResumo): number | null => {
    if (ordem === "assistente") { const i = recomendados.indexOf(p.id); return i < 0 ? null : i; }
    if (ordem === "preco") return p.menor_preco;
    return p.score === null ? null : -p.score;
  };
  return produtos
    .map((p, i) => ({ p, i, k: chave(p) }))
    .sort((a, b) => (a.k === null ? (b.k === null ? a.i - b.i : 1) : b.k === null ? -1 : a.k - b.k || a.i - b.i))
    .map((x) => x.p);
}

/** The refined search once a filter is taken off: q always goes, empty when the query was taken off. */
export function buscaRefinada(f: FiltrosDaResposta | null, tirados: ReadonlySet<Tirado>, ordem: OrdemDaConversa): string {
  const q = new URLSearchParams({ limite: "24", q: tirados.has("consulta") ? "" : (f?.consulta ?? "").trim() });
  if (f?.categoria && !tirados.has("categoria")) q.set("categoria", f.categoria);
  if (f?.preco_max != null && !tirados.has("preco")) q.set("preco_max", String(f.preco_max));
  if (ordem !== "assistente") q.set("ordem", ordem);
  return q.toString();
}

function filtrosDaResposta(v: unknown): FiltrosDaResposta | null {
  if (typeof v !== "object" || v === null) return null;
  const o = v as Record<string, unknown>;
  return {
    consulta: typeof o.consulta === "string" ? o.consulta : "",
    categoria: typeof o.categoria === "string" && o.categoria ? o.categoria : null,
    preco_max: typeof o.preco_max === "number" ? o.preco_max : null,
    preco_max_texto: typeof o.preco_max_texto === "string" ? o.preco_max_texto : null,
  };
}

const ORDENS_LARGAS: readonly [OrdemDaConversa, string][] = [["assistente", "Ordem do assistente"], ["preco", "Menor preço"], ["score", "Pirela Score"]];
const ORDENS_DO_CELULAR: readonly [OrdemDaConversa, string][] = [["assistente", "Do assistente"], ["preco", "Menor preço"]];

export function CatalogoDaConversa({ variante = "larga" }: { acesso?: string | null; variante?: "larga" | "celular" }) {
  const contexto = useEstadoDaVitrine((s) => s.contexto);
  const recomendados = useEstadoDaVitrine((s) => s.recomendadosEmOrdem);
  const filtrosBrutos = useEstadoDaVitrine((s) => s.filtros);
  const resposta = useEstadoDaVitrine((s) => s.respostaDoContexto);
  const patrocinado = useEstadoDaVitrine((s) => s.patrocinadoDoContexto);
  const filtros = useMemo(() => filtrosDaResposta(filtrosBrutos), [filtrosBrutos]);
  const [ordem, setOrdem] = useState<OrdemDaConversa>("assistente");
  const [tirados, setTirados] = useState<ReadonlySet<Tirado>>(new Set());
  // A new answer brings its own filters back.
  useEffect(() => setTirados(new Set()), [resposta]);

  const refinada = tirados.size > 0;
  const busca = useBusca(["vitrine-conversa-busca"], refinada ? buscaRefinada(filtros, tirados, ordem) : null);
  const base = refinada ? busca.data?.produtos ?? [] : contexto;
  const produtos = ordenarDaConversa(base, ordem, recomendados);
  const ofertas = produtos.reduce((t, p) => t + (p.ofertas || 0), 0);

  const chips: { chave: Tirado; texto: string }[] = [];
  if (filtros?.consulta.trim() && !tirados.has("consulta")) chips.push({ chave: "consulta", texto: filtros.consulta.trim() });
  if (filtros?.categoria && !tirados.has("categoria")) chips.push({ chave: "categoria", texto: filtros.categoria });
  if (filtros?.preco_max_texto && !tirados.has("preco")) chips.push({ chave: "preco", texto: semCentavosZerados(filtros.preco_max_texto) });
  const ordens = variante === "celular" ? ORDENS_DO_CELULAR : ORDENS_LARGAS;

  let corpo: React.ReactNode;
  if (refinada && busca.isPending) corpo = <p role="status" className="vitrine-estado">Buscando…</p>;
  else if (refinada && busca.isError) corpo = <p role="alert" className="vitrine-estado">A busca está indisponível agora. Tente de novo em instantes.</p>;
  else if (produtos.length === 0) corpo = <p role="status" className="vitrine-estado">Nenhum produto com estes filtros. Tire outro filtro ou pergunte ao assistente.</p>;
  else {
    corpo = (
      <div className="vitrine-lista">
        {inserirPatrocinado(produtos, patrocinado).map((e) => e.tipo === "patrocinado" ? (
          <CaixaDoPatrocinado key={`patrocinado-${e.item.produto.id}`} item={e.item} />
        ) : (
          <CartaoDaLista key={e.produto.id} produto={e.produto}
                         posicao={recomendados.includes(e.produto.id) ? recomendados.indexOf(e.produto.id) + 1 : null} />
        ))}
      </div>
    );
  }
  return (
    <section className={`vitrine-catalogo-da-conversa vitrine-catalogo-da-conversa--${variante}`} aria-label="Catálogo desta conversa">
      {variante === "larga" ? (
        <header className="vitrine-grupo__topo">
          <h2>Catálogo desta conversa</h2>
          <span>{`${produtos.length} produto(s) · ${ofertas} oferta(s)`}</span>
        </header>
      ) : null}
      <div role="group" aria-label="Ordem" className="vitrine-segmento">
        {ordens.map(([valor, rotulo]) => (
          <button key={valor} type="button" aria-pressed={ordem === valor} onClick={() => setOrdem(valor)}>{rotulo}</button>
        ))}
      </div>
      {chips.length > 0 ? (
        <ul className="vitrine-chips" aria-label="Filtros da resposta">
          {chips.map((c) => (
            <li key={c.chave} className="vitrine-chip">
              {c.texto}
              <button type="button" aria-label={`Tirar o filtro ${c.texto}`} onClick={() => setTirados(new Set([...tirados, c.chave]))}>×</button>
            </li>
          ))}
        </ul>
      ) : null}
      {corpo}
      <BarraDeComparacao />
    </section>
  );
}

/** The phone's panel of the conversation's products: collapsed, half or full. */
export function PainelDeProdutos({ acesso }: { acesso: string | null }) {
  const estado = useEstadoDaVitrine((s) => s.painel);
  const definirPainel = useEstadoDaVitrine((s) => s.definirPainel);
  const n = useEstadoDaVitrine((s) => s.contexto.length);
  const painel = useRef<HTMLElement>(null);
  const inicio = useRef<number | null>(null);
  const rotulo = `Produtos encontrados (${n})`;
  const aberto = estado === "meio" || estado === "cheio";

  useEffect(() => {
    if (!aberto) return;
    const tecla = (e: KeyboardEvent) => { if (e.key === "Escape") definirPainel("recolhido"); };
    const fora = (e: PointerEvent) => {
      if (estado === "cheio" && painel.current && e.target instanceof Node && !painel.current.contains(e.target)) definirPainel("meio");
    };
    window.addEventListener("keydown", tecla);
    window.addEventListener("pointerdown", fora);
    return () => {
      window.removeEventListener("keydown", tecla);
      window.removeEventListener("pointerdown", fora);
    };
  }, [aberto, estado, definirPainel]);

  if (!aberto) {
    return (
      <button type="button" className="botao vitrine-painel-de-produtos__recolhido" onClick={() => definirPainel("meio")}>
        {rotulo} <span aria-hidden="true">▲</span>
      </button>
    );
  }
  return (
    <section ref={painel} className={`vitrine-painel-de-produtos vitrine-painel-de-produtos--${estado}`} aria-label={rotulo}>
      <div className="vitrine-painel-de-produtos__alca" aria-hidden="true"
           onPointerDown={(e) => { inicio.current = e.clientY; }}
           onPointerUp={(e) => {
             if (inicio.current === null) return;
             definirPainel(proximoEstadoDoPainel(estado, e.clientY - inicio.current));
             inicio.current = null;
           }} />
      <header>
        <h2>{rotulo}</h2>
        <button type="button" className="botao" onClick={() => definirPainel(estado === "cheio" ? "meio" : "cheio")}>
          {estado === "cheio" ? "Reduzir" : "Expandir"}
        </button>
        <button type="button" className="botao" onClick={() => definirPainel("recolhido")}>Recolher</button>
      </header>
      <CatalogoDaConversa acesso={acesso} variante="celular" />
    </section>
  );
}
