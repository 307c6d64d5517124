"use client";
// The product panel: the product's whole sheet in a dialog, without leaving the page.
import { useEffect } from "react";
import { Carregando, Dialogo } from "@/fundacao/kit";
import { useProduto } from "../api";
import { useEstadoDaVitrine } from "../estado";
import { enderecoDoProduto } from "../regras";
import { FichaDoProduto } from "./FichaDoProduto";

function Conteudo({ id }: { id: string }) {
  const { produto, precos } = useProduto({ id });
  if (produto.isPending) return <Carregando oQue="o produto" />;
  if (produto.isError) return <p role="alert">Não consegui carregar o produto agora. Tente de novo em instantes.</p>;
  if (produto.data === null) return <p role="status">Este produto saiu da Vitrine.</p>;
  if (precos.isPending) return <Carregando oQue="o produto" />;
  return <FichaDoProduto produto={produto.data} historico={precos.data ?? null} />;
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
