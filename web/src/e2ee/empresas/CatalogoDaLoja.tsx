"use client";
// The company's catalogue: categories, products and the cart's counts.
import Link from "next/link";
import { useState } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Botao, Dialogo, Icone } from "@/fundacao/kit";
import { useCarrinhoDaLoja, useCatalogoDaLoja, useMudarItemDoCarrinho } from "./ganchos";
import type { ProdutoDaLoja } from "./loja";
import { itensPorExtenso, reais, rotaDaEmpresa } from "./regras";

export function CatalogoDaLoja({ empresa }: { empresa: string }) {
  const catalogo = useCatalogoDaLoja(empresa);
  const carrinho = useCarrinhoDaLoja(empresa);
  const mudar = useMudarItemDoCarrinho(empresa);
  const [categoria, setCategoria] = useState<string | null>(null);
  const [aberto, setAberto] = useState<ProdutoDaLoja | null>(null);

  const topo = (loja?: { nome_fantasia: string; retirada: boolean; entrega: boolean }) => (
    <header className="loja__topo">
      <Link href={rotaDaEmpresa(empresa)} aria-label="Voltar à conversa"><Icone nome="chevron" tamanho={20} /></Link>
      <h2>Catálogo</h2>
      {loja ? <p>{`${loja.nome_fantasia} · ${[loja.retirada ? "retirada" : "", loja.entrega ? "entrega" : ""].filter(Boolean).join(" ou ")}`}</p> : null}
    </header>
  );

  if (catalogo.isPending) return <section className="loja">{topo()}<p role="status">Carregando o catálogo…</p></section>;
  if (catalogo.isError) return <section className="loja">{topo()}<p role="alert">{explicarFalha(catalogo.error, "abrir o catálogo")}</p></section>;

  const { loja, categorias, produtos } = catalogo.data;
  const visiveis = categoria === null ? produtos : produtos.filter((p) => p.categoria === categoria);
  const itens = carrinho.data?.itens ?? [];
  const noCarrinho = (id: string) => itens.find((i) => i.produto_id === id)?.qtd ?? 0;
  const total = itens.reduce((n, i) => n + i.qtd, 0);
  const definir = (p: ProdutoDaLoja, qtd: number) => mudar.mutate({ produto: p.id, qtd });

  return (
    <section className="loja" aria-label="Catálogo">
      {topo(loja)}
      <div role="group" aria-label="Categorias" className="loja__categorias">
        {[null, ...categorias].map((c) => (
          <button key={c ?? ""} type="button" aria-pressed={categoria === c} onClick={() => setCategoria(c)}>{c ?? "Todos"}</button>
        ))}
      </div>
      {mudar.isError ? <p role="alert" className="linha-de-alerta">{explicarFalha(mudar.error, "mudar o carrinho")}</p> : null}
      {visiveis.length === 0 ? <p>Nenhum produto aqui.</p> : (
        <ul className="loja__produtos">
          {visiveis.map((p) => {
            const qtd = noCarrinho(p.id);
            return (
              <li key={p.id} className="loja__produto">
                <button type="button" className="loja__abrir" onClick={() => setAberto(p)} aria-label={p.nome}>
                  {p.fotos[0] ? <img src={p.fotos[0]} alt="" width={72} height={72} /> : <span className="loja__sem-foto"><Icone nome="sacola" tamanho={28} /></span>}
                </button>
                <span className="loja__dados">
                  <strong>{p.nome}</strong>
                  {p.descricao ? <small>{p.descricao}</small> : null}
                  <span>{reais(p.preco_centavos)}</span>
                </span>
                {p.esgotado ? <span className="loja__esgotado">Esgotado</span> : qtd > 0 ? (
                  <span className="loja__quantidade">
                    <button type="button" aria-label={`Tirar um ${p.nome}`} disabled={mudar.isPending} onClick={() => definir(p, qtd - 1)}>−</button>
                    <span aria-live="polite">{qtd}<span className="sr-only">{` ${p.nome}: ${qtd} no carrinho`}</span></span>
                    <button type="button" aria-label={`Mais um ${p.nome}`} disabled={mudar.isPending} onClick={() => definir(p, qtd + 1)}>+</button>
                  </span>
                ) : (
                  <button type="button" className="botao" aria-label={`Adicionar ${p.nome}`} disabled={mudar.isPending} onClick={() => definir(p, 1)}>+</button>
                )}
              </li>
            );
          })}
        </ul>
      )}
      {total > 0 && carrinho.data ? (
        <Link className="loja__ver-carrinho botao botao--principal" href={rotaDaEmpresa(empresa, "carrinho")}>
          {`Ver carrinho · ${itensPorExtenso(total)} · ${reais(carrinho.data.subtotal)}`}
        </Link>
      ) : null}
      {aberto ? (
        <Dialogo aberto aoMudar={(a) => { if (!a) setAberto(null); }} titulo={aberto.nome}>
          {aberto.fotos[0] ? <img className="loja__foto" src={aberto.fotos[0]} alt="" /> : null}
          <p><strong>{reais(aberto.preco_centavos)}</strong></p>
          {aberto.descricao ? <p>{aberto.descricao}</p> : null}
          {aberto.esgotado ? <p>Esgotado no momento.</p> : (
            <Botao variante="principal" ocupado={mudar.isPending}
              onClick={() => mudar.mutate({ produto: aberto.id, qtd: noCarrinho(aberto.id) + 1 }, { onSuccess: () => setAberto(null) })}>
              Adicionar ao carrinho
            </Botao>
          )}
        </Dialogo>
      ) : null}
    </section>
  );
}
