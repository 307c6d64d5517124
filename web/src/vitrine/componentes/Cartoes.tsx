"use client";
// Product cards: the list card of answers and catalogues, the grid card of
// the home, and the sponsored box.
import { useEffect } from "react";
import { useEstadoDaVitrine } from "../estado";
import { encurtarTitulo } from "../regras";
import type { Patrocinado, ProdutoResumo } from "../tipos";
import { ChipDoScore, Coracao, ImagemDoProduto, MarcarParaComparar } from "./Pecas";

export const ATRIBUTO_DE_ABERTURA = "data-abrir-produto";

/**
 * Plain clicks on a card's product link open the product panel. This runs on
 * the window's capture phase, ahead of the desktop's link handling, which
 * leaves a click alone once it is cancelled.
 */
export function useCliqueAbreOPainel(): void {
  useEffect(() => {
    const aoClicar = (e: MouseEvent) => {
      if (e.defaultPrevented || e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
      const link = e.target instanceof Element ? e.target.closest(`a[${ATRIBUTO_DE_ABERTURA}]`) : null;
      const id = link?.getAttribute(ATRIBUTO_DE_ABERTURA);
      if (!id) return;
      e.preventDefault();
      useEstadoDaVitrine.getState().abrirProduto(id);
    };
    window.addEventListener("click", aoClicar, true);
    return () => window.removeEventListener("click", aoClicar, true);
  }, []);
}

/** An address from the API becomes a link only when it is http(s). */
export function enderecoSeguro(endereco: string | null | undefined): string | null {
  if (!endereco) return null;
  try {
    const url = new URL(endereco);
    return url.protocol === "https:" || url.protocol === "http:" ? url.href : null;
  } catch {
    return null;
  }
}

/**
 * Opens an outside address from the page's own click: the desktop window
 * hands it to the system browser, while a new-window link would be dropped.
 */
export function abrirFora(e: React.MouseEvent<HTMLAnchorElement>, endereco: string): void {
  if (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
  e.preventDefault();
  window.open(endereco, "_blank", "noopener");
}

function LinhaDoPreco({ produto, loja }: { produto: ProdutoResumo; loja?: string | null }) {
  if (produto.menor_preco_texto === null) return <p className="vitrine-cartao__preco vitrine-cartao__preco--sem">indisponível agora</p>;
  return (
    <p className="vitrine-cartao__preco">
      {produto.ofertas > 1 ? <span className="vitrine-cartao__de">a partir de </span> : null}
      <strong>{produto.menor_preco_texto}</strong>{" "}
      <span className="vitrine-cartao__lojas">{loja ?? `em ${produto.ofertas} loja(s)`}</span>
    </p>
  );
}

export function CartaoDaLista({ produto, posicao, linha, etiqueta, loja, patrocinado }: {
  produto: ProdutoResumo;
  posicao?: number | null;
  linha?: React.ReactNode;
  etiqueta?: React.ReactNode;
  loja?: string | null;
  /** The advertiser's address, for a sponsored card. */
  patrocinado?: string | null;
}) {
  const link = patrocinado !== undefined ? enderecoSeguro(patrocinado) : null;
  const titulo = encurtarTitulo(produto.titulo);
  return (
    <article className="vitrine-cartao vitrine-cartao--lista">
      <ImagemDoProduto url={produto.imagem} versoes={produto.imagem_versoes} uso="miniatura" categoria={produto.categoria} />
      <div className="vitrine-cartao__corpo">
        {posicao ? <span className="vitrine-selo">Recomendação {posicao}</span> : null}
        <h3 className="vitrine-cartao__titulo">
          {patrocinado !== undefined ? (
            link ? <a href={link} rel="sponsored noopener" title={produto.titulo} onClick={(e) => abrirFora(e, link)}>{titulo}</a>
              : <span title={produto.titulo}>{titulo}</span>
          ) : (
            <a href={`/p/${encodeURIComponent(produto.id)}`} title={produto.titulo} {...{ [ATRIBUTO_DE_ABERTURA]: produto.id }}>{titulo}</a>
          )}
        </h3>
        <ChipDoScore nota={produto.score} />
        {linha ? <p className="vitrine-cartao__linha">{linha}</p> : null}
        <LinhaDoPreco produto={produto} loja={loja} />
        {etiqueta ?? null}
        <div className="vitrine-cartao__acoes">
          <MarcarParaComparar id={produto.id} categoria={produto.categoria} titulo={produto.titulo} />
          <Coracao id={produto.id} titulo={produto.titulo} />
        </div>
      </div>
    </article>
  );
}

export function CartaoDaGrade({ produto }: { produto: ProdutoResumo }) {
  const definirVindoDaVitrine = useEstadoDaVitrine((s) => s.definirVindoDaVitrine);
  const lojas = `${produto.ofertas} loja(s)`;
  return (
    <article className="vitrine-cartao vitrine-cartao--grade">
      <div className="vitrine-cartao__topo">
        <ImagemDoProduto url={produto.imagem} versoes={produto.imagem_versoes} uso="cartao" categoria={produto.categoria} />
        <ChipDoScore nota={produto.score} />
        {produto.no_pirela ? <span className="vitrine-selo vitrine-selo--pirela">Comprar no Pirela</span> : null}
        <span className="vitrine-cartao__coracao"><Coracao id={produto.id} titulo={produto.titulo} comTitulo /></span>
      </div>
      <h3 className="vitrine-cartao__titulo">
        <a href={`/p/${encodeURIComponent(produto.id)}`} title={produto.titulo} onClick={() => definirVindoDaVitrine(true)}>
          {encurtarTitulo(produto.titulo)}
        </a>
      </h3>
      <p className="vitrine-cartao__linha">{produto.marca} · {lojas}</p>
      {produto.menor_preco_texto === null ? (
        <p className="vitrine-cartao__preco vitrine-cartao__preco--sem">indisponível agora</p>
      ) : (
        <p className="vitrine-cartao__preco">
          <span className="vitrine-cartao__de">{produto.ofertas > 1 ? "a partir de" : "à vista"} </span>
          <strong>{produto.menor_preco_texto}</strong>
        </p>
      )}
      <div className="vitrine-cartao__acoes">
        <MarcarParaComparar id={produto.id} categoria={produto.categoria} titulo={produto.titulo} />
        <Coracao id={produto.id} titulo={produto.titulo} />
      </div>
    </article>
  );
}

/** The sponsored slot: apart from the list, never counted in its order or rating. */
export function CaixaDoPatrocinado({ item }: { item: Patrocinado }) {
  return (
    <section className="vitrine-patrocinado" aria-label="Patrocinado">
      <p className="vitrine-patrocinado__legenda"><span className="vitrine-selo">Patrocinado</span> vaga separada · não entra na ordem nem no Score</p>
      <CartaoDaLista produto={item.produto} patrocinado={item.link} linha={item.chamada} />
    </section>
  );
}
