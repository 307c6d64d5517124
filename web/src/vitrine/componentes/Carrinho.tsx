"use client";
// Buying in the showcase: the buy button of business offers, one cart per
// business store and the shopping list of outside stores, on the page
// "/vitrine/carrinho". The carts themselves are the business-store layer's.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { Suspense, useId, useState } from "react";
import { useCarrinhoDaLoja, useMudarCarrinho, useMudarItemDoCarrinho, type Recebimento } from "@/e2ee";
import { explicarFalha, FalhaDaApi } from "@/fundacao/api";
import { Botao, Icone } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { caminhoDoProduto, lerProduto, useCarrinhos, useFavoritos } from "../api";
import {
  destinoDaCompra, ehRetirada, enderecoDaLista, enderecoDoPagamento, iniciaisDaLoja, linhaDaOfertaDaLista, modosDeReceber,
  ofertaDaLista, precoDaLinha, totalDoCarrinho,
} from "../carrinho";
import { formatarReais } from "../regras";
import type { Carrinho, Favorito } from "../tipos";
import { CabecalhoDaVitrineComSessao, VoltarAVitrine } from "./Cabecalho";
import { abrirFora } from "./Cartoes";
import { ImagemDoProduto } from "./Pecas";

const LOJA_FORA = "nofollow sponsored noopener";
const mensagemDe = (e: unknown, verbo: string) => (e instanceof FalhaDaApi && e.mensagem ? e.mensagem : explicarFalha(e, verbo));

/** Puts one unit of a business store's product into its cart, then leads to the cart. */
export function BotaoComprar({ conta, produto, loja, rotulo = "Comprar no Pirela", titulo, className }: {
  conta: string; produto: string; loja: string; rotulo?: string; titulo?: string | null; className?: string;
}) {
  const { situacao } = useSessao();
  const roteador = useRouter();
  const cliente = useQueryClient();
  const item = useMudarItemDoCarrinho(conta);
  const [falhou, setFalhou] = useState(false);
  if (situacao !== "dentro") return <Link className={className ?? "botao"} href="/entrar">{rotulo}</Link>;
  const comprar = () => {
    setFalhou(false);
    item.mutate({ produto, qtd: 1 }, {
      onSuccess: () => {
        void cliente.invalidateQueries({ queryKey: ["vitrine-carrinhos"] });
        roteador.push(destinoDaCompra(window.innerWidth, conta, titulo, loja));
      },
      onError: () => setFalhou(true),
    });
  };
  return (
    <>
      <Botao className={className} variante="principal" ocupado={item.isPending} onClick={comprar}
             aria-label={rotulo === "Carrinho" ? `Pôr no carrinho, da ${loja}` : `Comprar no Pirela, da ${loja}`}>
        {rotulo}
      </Botao>
      {falhou ? <span role="alert" className="vitrine-aviso">Não deu para pôr no carrinho agora.</span> : null}
    </>
  );
}

/** One business store's cart on the cart page. */
function CarrinhoDaLoja({ loja }: { loja: Carrinho }) {
  const carrinho = useCarrinhoDaLoja(loja.conta);
  const item = useMudarItemDoCarrinho(loja.conta);
  const mudar = useMudarCarrinho(loja.conta);
  const cliente = useQueryClient();
  const [falha, setFalha] = useState<string | null>(null);
  const nome = useId();
  const feito = {
    onSuccess: () => { setFalha(null); void cliente.invalidateQueries({ queryKey: ["vitrine-carrinhos"] }); },
    onError: (e: unknown) => setFalha(mensagemDe(e, "mudar o carrinho")),
  };
  const titulo = `carrinho-${loja.conta}`;
  return (
    <section className="vitrine-carrinho" aria-labelledby={titulo}>
      <header className="vitrine-carrinho__loja">
        <span className="vitrine-carrinho__iniciais" aria-hidden="true">{iniciaisDaLoja(loja.nome_fantasia)}</span>
        <h3 id={titulo}>
          {loja.nome_fantasia}
          {loja.verificada ? <> <span aria-hidden="true">✓</span><span className="vitrine-nota"> (verificada)</span></> : null}
        </h3>
        {loja.verificada ? <span className="vitrine-nota">Conta Business verificada · compra dentro do Pirela</span> : null}
        <span className="vitrine-selo">Comprar no Pirela</span>
      </header>
      {carrinho.isPending ? <p role="status">Carregando o carrinho…</p>
        : carrinho.isError ? <p role="alert">Não consegui abrir este carrinho agora.</p> : (() => {
          const c = carrinho.data;
          return (
            <>
              <ul className="vitrine-carrinho__itens" aria-label={`Itens de ${loja.nome_fantasia}`}>
                {c.itens.map((i) => (
                  <li key={i.produto_id}>
                    <span className="vitrine-imagem vitrine-imagem--miniatura" aria-hidden="true"><Icone nome="sacola" tamanho={20} /></span>
                    <span>
                      <strong>{i.nome}</strong>
                      <span className="vitrine-nota">{`Vendido e entregue por ${loja.nome_fantasia}`}{i.disponivel ? "" : " · indisponível agora"}</span>
                    </span>
                    <span className="vitrine-carrinho__qtd" role="group" aria-label={`Quantidade de ${i.nome}`}>
                      <button type="button" className="botao" aria-label={`Tirar um ${i.nome}`} disabled={item.isPending}
                              onClick={() => item.mutate({ produto: i.produto_id, qtd: i.qtd - 1 }, feito)}>−</button>
                      <span>{i.qtd}</span>
                      <button type="button" className="botao" aria-label={`Pôr mais um ${i.nome}`} disabled={item.isPending}
                              onClick={() => item.mutate({ produto: i.produto_id, qtd: i.qtd + 1 }, feito)}>+</button>
                    </span>
                    <strong>{formatarReais(precoDaLinha(i))}</strong>
                  </li>
                ))}
              </ul>
              {c.entrega.retirada || c.entrega.entrega ? (
                <fieldset className="vitrine-carrinho__receber">
                  <legend>Como receber</legend>
                  {modosDeReceber(c.entrega).map((m) => (
                    <label key={m.valor}>
                      <input type="radio" name={nome} disabled={mudar.isPending}
                             checked={m.valor === "entrega" ? c.recebimento === "entrega" : ehRetirada(c.recebimento)}
                             onChange={() => mudar.mutate({ recebimento: m.valor as Recebimento }, feito)} />
                      {` ${m.nome} `}<span className="vitrine-nota">{m.preco === 0 ? "grátis" : formatarReais(m.preco)}</span>
                    </label>
                  ))}
                </fieldset>
              ) : null}
              <p className="vitrine-nota">O pedido abre uma conversa com a loja: você paga por Pix ou cartão ali mesmo e acompanha preparo e entrega.</p>
              <p className="vitrine-carrinho__total"><span>Total</span> <strong>{formatarReais(totalDoCarrinho(c))}</strong></p>
              <Link className="botao botao--principal" href={enderecoDoPagamento(loja.conta)}>Ir para o pagamento na conversa</Link>
              {falha ?? c.problema ? <p role="status" className="vitrine-aviso">{falha ?? c.problema}</p> : null}
            </>
          );
        })()}
    </section>
  );
}

/** A favourite of the shopping list with today's best offer. */
function ItemDaLista({ entrada }: { entrada: Favorito }) {
  const p = entrada.produto;
  const lido = useQuery({
    queryKey: ["vitrine-produto", p.id],
    queryFn: () => lerProduto(caminhoDoProduto({ id: p.id })!),
    staleTime: 60_000,
  });
  const oferta = lido.data ? ofertaDaLista(lido.data) : null;
  const linha = lido.isPending ? "conferindo a melhor oferta…" : oferta ? linhaDaOfertaDaLista(oferta) : "nenhuma loja tem este produto agora";
  const endereco = enderecoDaLista(oferta);
  return (
    <li className="vitrine-favorito">
      {p.imagem ? <ImagemDoProduto url={p.imagem} uso="miniatura" categoria={p.categoria} /> : <span className="vitrine-imagem vitrine-imagem--miniatura" />}
      <span>
        <Link href={`/p/${encodeURIComponent(p.id)}`}>{p.titulo}</Link>
        <span className="vitrine-nota">{linha}</span>
      </span>
      <strong>{oferta?.preco_texto ?? p.menor_preco_texto ?? "—"}</strong>
      {endereco ? (
        <a href={endereco} target="_blank" rel={LOJA_FORA} aria-label={`Ver na loja ${oferta!.loja.nome}: ${p.titulo} (abre a loja de origem)`}
           onClick={(e) => abrirFora(e, endereco)}>Ver na loja ↗</a>
      ) : null}
    </li>
  );
}

function Carrinhos() {
  const carrinhos = useCarrinhos(true);
  if (carrinhos.isPending) return <p role="status">Carregando…</p>;
  if (carrinhos.isError) return <p role="alert">{mensagemDe(carrinhos.error, "abrir os carrinhos")}</p>;
  const lojas = carrinhos.data ?? [];
  if (lojas.length === 0) {
    return <p>Nada no carrinho. Nos produtos vendidos por loja Business, use “Comprar no Pirela”: o pedido e o pagamento acontecem aqui, na conversa com a loja.</p>;
  }
  return <>{lojas.map((l) => <CarrinhoDaLoja key={l.conta} loja={l} />)}</>;
}

function Conteudo() {
  const { situacao } = useSessao();
  const favoritos = useFavoritos();
  if (situacao === "verificando" || (situacao === "dentro" && favoritos.isPending)) return <p className="vitrine-estado" role="status">Carregando…</p>;
  if (situacao !== "dentro") return <p><Link href="/entrar">Entre</Link> para ver a sua lista de compras.</p>;
  if (favoritos.error instanceof FalhaDaApi && favoritos.error.status === 404) {
    return <p role="alert">A Vitrine do Pirela é para maiores de 18 anos com a idade confirmada.</p>;
  }
  const marcados = (favoritos.data ?? []).filter((f) => f.favorito);
  return (
    <>
      <section className="vitrine-secao" aria-labelledby="carrinho-carrinhos">
        <h2 id="carrinho-carrinhos">Carrinho</h2>
        <p className="vitrine-nota">compras no Pirela: viram conversa com a loja, com Pix ou cartão</p>
        <Carrinhos />
      </section>
      <section className="vitrine-secao" aria-labelledby="carrinho-lista">
        <h2 id="carrinho-lista">Lista de compras</h2>
        <p className="vitrine-nota">lojas de fora: a compra acontece na loja de origem</p>
        {favoritos.isError ? <p role="alert">Não consegui carregar agora. Tente de novo em instantes.</p>
          : marcados.length === 0 ? <p>Nada na lista ainda. Favorite um produto na conversa ou na página dele e ele aparece aqui com a melhor oferta de hoje.</p> : (
            <ul className="vitrine-lista-de-favoritos vitrine-lista-de-compras">{marcados.map((f) => <ItemDaLista key={f.produto.id} entrada={f} />)}</ul>
          )}
        <p className="vitrine-nota">O Pirela pode receber comissão por compras feitas pelos links “Ver na loja”. Isso não muda o Score nem a ordem.</p>
      </section>
    </>
  );
}

export function PaginaDoCarrinho() {
  return (
    <div className="vitrine-pagina">
      <CabecalhoDaVitrineComSessao />
      <main className="vitrine-principal">
        <VoltarAVitrine />
        <h1>Carrinho e lista de compras</h1>
        <Suspense fallback={<p className="vitrine-estado" role="status">Carregando…</p>}><Conteudo /></Suspense>
      </main>
    </div>
  );
}
