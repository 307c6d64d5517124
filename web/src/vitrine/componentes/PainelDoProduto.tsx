"use client";
// The product panel: a product's sheet in a dialog, without leaving the page.
import { useEffect } from "react";
import { Carregando, Dialogo } from "@/fundacao/kit";
import { useProduto } from "../api";
import { useEstadoDaVitrine } from "../estado";
import { enderecoDoProduto } from "../regras";
import type { Produto } from "../tipos";
import { AnelDoScore, ImagemDoProduto } from "./Pecas";

function ResumoDoProduto({ produto }: { produto: Produto }) {
  const nOfertas = produto.ofertas.length;
  return (
    <div className="vitrine-ficha">
      <ImagemDoProduto url={produto.imagem} versoes={produto.imagem_versoes} uso="detalhe" categoria={produto.categoria} />
      <div className="vitrine-ficha__dados">
        <p className="vitrine-cartao__linha">{produto.marca} · {produto.categoria}</p>
        <AnelDoScore nota={produto.score?.nota ?? null} />
        <p className="vitrine-cartao__preco">
          {produto.menor_preco_texto === null ? "Nenhuma loja tem este produto agora." : (
            <>{nOfertas > 1 ? "a partir de " : ""}<strong>{produto.menor_preco_texto}</strong> em {nOfertas} loja(s)</>
          )}
        </p>
      </div>
    </div>
  );
}

function Conteudo({ id }: { id: string }) {
  const { produto } = useProduto({ id });
  if (produto.isPending) return <Carregando oQue="o produto" />;
  if (produto.isError) return <p role="alert">Não consegui carregar o produto agora. Tente de novo em instantes.</p>;
  if (produto.data === null) return <p role="status">Este produto saiu da Vitrine.</p>;
  return <ResumoDoProduto produto={produto.data} />;
}

export function PainelDoProduto() {
  const id = useEstadoDaVitrine((s) => s.produtoAberto);
  const abrirProduto = useEstadoDaVitrine((s) => s.abrirProduto);
  const { produto } = useProduto({ id });
  const fechar = () => abrirProduto(null);
  // Leaving the page (the desktop follows product links itself) closes it too.
  useEffect(() => () => abrirProduto(null), [abrirProduto]);
  if (id === null) return null;
  const lido = produto.data ?? null;
  return (
    <Dialogo titulo={lido?.titulo ?? "Produto"} aberto aoMudar={(a) => { if (!a) fechar(); }} className="vitrine-dialogo--grande"
             rodape={<a href={enderecoDoProduto(lido ?? { id })} onClick={fechar}>Abrir a página do produto</a>}>
      {/* A link followed inside the sheet leaves the panel. */}
      <div onClick={(e) => { if (e.target instanceof Element && e.target.closest("a[href]")) fechar(); }}>
        <Conteudo id={id} />
      </div>
    </Dialogo>
  );
}
