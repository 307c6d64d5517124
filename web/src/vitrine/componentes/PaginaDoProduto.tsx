"use client";
// The product page "/vitrine/produto": the access gate, the structured data,
// the top bar with the canonical address, the breadcrumb, the sheet and the
// bottom bar with the best way to buy.
import { useQuery } from "@tanstack/react-query";
import Link from "next/link";
import { useRouter, useSearchParams } from "next/navigation";
import { Suspense, useState } from "react";
import { apiVitrine, FalhaDaApi } from "@/fundacao/api";
import { origemDaApi } from "@/fundacao/config";
import { Botao } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { lerJanela, useProduto, useStatusDaVitrine } from "../api";
import { abrirAssistente, useEstadoDaVitrine } from "../estado";
import { enderecoCanonico, enderecoDeCompra, escaparJsonLd, formaDeComprar, produtoEstruturado, trilhaEstruturada } from "../ficha";
import { TEXTO_ASSISTENTE_FORA } from "../regras";
import type { HistoricoDePrecos, Produto } from "../tipos";
import { CabecalhoDaVitrineComSessao, VoltarAVitrine } from "./Cabecalho";
import { BotaoComprar } from "./Carrinho";
import { abrirFora } from "./Cartoes";
import { FichaDoProduto } from "./FichaDoProduto";
import { PaginaMaiorDeIdade } from "./PaginaVitrine";

const Aviso = ({ children }: { children: React.ReactNode }) => <p className="vitrine-estado" role="status">{children}</p>;

/** The canonical origin: the web application's, else the page's own. */
export function origemCanonica(): string {
  return origemDaApi() ?? window.location.origin;
}

function DadosEstruturados({ produto, origem }: { produto: Produto; origem: string }) {
  return (
    <>
      <script type="application/ld+json" dangerouslySetInnerHTML={{ __html: escaparJsonLd(produtoEstruturado(produto, origem)) }} />
      <script type="application/ld+json" dangerouslySetInnerHTML={{ __html: escaparJsonLd(trilhaEstruturada(produto, origem)) }} />
    </>
  );
}

function usePerguntar(produto: Produto, novaConversa: boolean) {
  const { estado } = useStatusDaVitrine();
  const roteador = useRouter();
  const indisponivel = estado === "fora" ? TEXTO_ASSISTENTE_FORA : estado === "carregando" ? "Carregando…" : null;
  const perguntar = () => {
    const s = useEstadoDaVitrine.getState();
    s.definirRascunho(`Me fala mais sobre o ${produto.titulo}: vale a pena?`);
    if (novaConversa) s.abrirNovaConversa();
    abrirAssistente(roteador);
  };
  return { perguntar, indisponivel, fora: estado === "fora" };
}

function BarraDoTopo({ produto, canonico }: { produto: Produto; canonico: string }) {
  const [copiado, setCopiado] = useState<boolean | null>(null);
  const { perguntar, indisponivel, fora } = usePerguntar(produto, false);
  const copiar = async () => {
    try {
      await navigator.clipboard.writeText(canonico);
      setCopiado(true);
    } catch {
      setCopiado(false);
    }
  };
  return (
    <div className="vitrine-topo-produto">
      <VoltarAVitrine />
      <span className="vitrine-topo-produto__endereco">{canonico.replace(/^https?:\/\//, "")}</span>
      <button type="button" className="botao" onClick={() => void copiar()}>{copiado ? "Link copiado ✓" : "Copiar link"}</button>
      <span role="status" className="sr-only">{copiado === null ? "" : copiado ? "Link copiado." : "Não deu para copiar."}</span>
      <Botao indisponivel={indisponivel} onClick={perguntar}>Perguntar sobre este produto</Botao>
      {fora ? <span className="vitrine-nota">{TEXTO_ASSISTENTE_FORA}</span> : null}
    </div>
  );
}

function Trilha({ produto }: { produto: Produto }) {
  const pai = produto.ficha?.categoria_pai?.nome;
  const categoria = produto.ficha?.categoria?.nome;
  if (!pai && !categoria) return null;
  return (
    <nav aria-label="Você está em" className="vitrine-trilha">
      <ol>
        <li><Link href="/vitrine">Vitrine</Link></li>
        {pai ? <li>{pai}</li> : null}
        {categoria ? <li>{categoria}</li> : null}
        <li aria-current="page">{produto.titulo}</li>
      </ol>
    </nav>
  );
}

function BarraDeBaixo({ produto }: { produto: Produto }) {
  const { perguntar, indisponivel } = usePerguntar(produto, true);
  const oferta = formaDeComprar(produto.ofertas);
  const endereco = oferta && oferta.business === null ? enderecoDeCompra(oferta.comprar) : null;
  return (
    <div className="vitrine-barra-de-baixo">
      <Botao indisponivel={indisponivel} onClick={perguntar}>Perguntar</Botao>
      {oferta?.business ? (
        <>
          <p>{`${produto.titulo} · vendido por ${oferta.loja.nome}, com pagamento por Pix ou cartão na conversa com a loja`}</p>
          <BotaoComprar conta={oferta.business.conta} produto={oferta.business.produto} loja={oferta.loja.nome}
                        rotulo={`Comprar no Pirela · ${oferta.preco_texto}`} titulo={produto.titulo} />
        </>
      ) : null}
      {endereco ? (
        <a className="botao botao--principal" href={endereco} target="_blank" rel="nofollow sponsored noopener"
           onClick={(e) => abrirFora(e, endereco)}>{`Ver na loja · ${oferta!.preco_texto}`}</a>
      ) : null}
    </div>
  );
}

export function PaginaDoProdutoLido({ produto, historico, origem, janela }: {
  produto: Produto; historico: HistoricoDePrecos | null; origem: string; janela: string;
}) {
  const { situacao, acesso } = useSessao();
  const temSessao = situacao === "dentro";
  const faixa = useQuery({
    queryKey: ["vitrine-faixa", produto.id, temSessao],
    queryFn: () => apiVitrine.produto(acesso ?? "", produto.id),
    enabled: situacao !== "verificando",
    retry: false,
    staleTime: 300_000,
  });
  if (situacao === "verificando" || faixa.isPending) return <Aviso>Carregando…</Aviso>;
  if (faixa.error instanceof FalhaDaApi && faixa.error.codigo === "UNKNOWN_PRODUCT") return <PaginaMaiorDeIdade />;
  const canonico = enderecoCanonico(origem, produto.id);
  return (
    <div className="vitrine-pagina">
      <CabecalhoDaVitrineComSessao />
      <DadosEstruturados produto={produto} origem={origem} />
      <main className="vitrine-principal">
        <BarraDoTopo produto={produto} canonico={canonico} />
        <Trilha produto={produto} />
        <FichaDoProduto produto={produto} historico={historico} janela={janela} />
      </main>
      <BarraDeBaixo produto={produto} />
    </div>
  );
}

function Pagina() {
  const q = useSearchParams();
  const janela = lerJanela(q.get("janela"));
  const id = q.get("id");
  const slug = q.get("slug");
  const { produto, precos, caminho } = useProduto({ id, slug }, janela);
  if (caminho === null || produto.data === null) {
    return (
      <main className="vitrine-principal">
        <h1>Produto não encontrado</h1>
        <p>Este produto saiu da Vitrine ou o endereço está errado.</p>
      </main>
    );
  }
  if (produto.isError) {
    return (
      <main className="vitrine-principal">
        <h1>Produto</h1>
        <p role="alert">Não consegui carregar o produto agora. Tente de novo em instantes.</p>
      </main>
    );
  }
  if (produto.isPending || precos.isPending) return <main className="vitrine-principal"><Aviso>Carregando o produto…</Aviso></main>;
  return <PaginaDoProdutoLido produto={produto.data} historico={precos.data ?? null} origem={origemCanonica()} janela={janela} />;
}

export function PaginaDoProduto() {
  return (
    <Suspense fallback={<main className="vitrine-principal"><Aviso>Carregando o produto…</Aviso></main>}>
      <Pagina />
    </Suspense>
  );
}
