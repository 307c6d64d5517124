"use client";
// The cart of one company: items, how to receive, note, coupon and totals.
import Link from "next/link";
import { useEffect, useState } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Botao, Icone } from "@/fundacao/kit";
import { useCarrinhoDaLoja, useMudarCarrinho, useMudarItemDoCarrinho } from "./ganchos";
import type { Carrinho } from "./loja";
import { reais, rotaDaEmpresa } from "./regras";

export const LIMITE_DA_OBSERVACAO = 300;
export const LIMITE_DO_CUPOM = 40;

export function CarrinhoDaLoja({ empresa }: { empresa: string }) {
  const carrinho = useCarrinhoDaLoja(empresa);
  const topo = (
    <header className="loja__topo">
      <Link href={rotaDaEmpresa(empresa, "catalogo")} aria-label="Voltar ao catálogo"><Icone nome="chevron" tamanho={20} /></Link>
      <h2>Seu carrinho</h2>
    </header>
  );
  if (carrinho.isPending) return <section className="loja">{topo}<p role="status">Carregando o carrinho…</p></section>;
  if (carrinho.isError) return <section className="loja">{topo}<p role="alert">{explicarFalha(carrinho.error, "abrir o carrinho")}</p></section>;
  const c = carrinho.data;
  return (
    <section className="loja" aria-label="Seu carrinho">
      {topo}
      {c.itens.length === 0 ? (
        <div className="loja__vazio">
          <p>Seu carrinho está vazio.</p>
          <Link className="botao" href={rotaDaEmpresa(empresa, "catalogo")}>Ver o catálogo</Link>
        </div>
      ) : <Conteudo empresa={empresa} c={c} />}
    </section>
  );
}

function Conteudo({ empresa, c }: { empresa: string; c: Carrinho }) {
  const item = useMudarItemDoCarrinho(empresa);
  const mudar = useMudarCarrinho(empresa);
  const [observacao, setObservacao] = useState(c.observacao ?? "");
  const [cupom, setCupom] = useState(c.cupom ?? "");
  useEffect(() => setObservacao(c.observacao ?? ""), [c.observacao]);
  useEffect(() => setCupom(c.cupom ?? ""), [c.cupom]);
  const falha = item.error ?? mudar.error;
  const salvarObservacao = () => {
    const valor = observacao.trim() === "" ? null : observacao;
    if (valor !== (c.observacao ?? null)) mudar.mutate({ observacao: valor });
  };
  return (
    <>
      <ul className="loja__itens">
        {c.itens.map((i) => (
          <li key={i.produto_id} className="loja__produto">
            {i.foto ? <img src={i.foto} alt="" width={56} height={56} /> : <span className="loja__sem-foto"><Icone nome="sacola" tamanho={24} /></span>}
            <span className="loja__dados">
              <strong>{i.nome}</strong>
              <small>{i.disponivel ? `${reais(i.preco_unit)} cada` : "Não está mais disponível"}</small>
            </span>
            <span className="loja__quantidade">
              <button type="button" aria-label={`Tirar um ${i.nome}`} disabled={item.isPending} onClick={() => item.mutate({ produto: i.produto_id, qtd: i.qtd - 1 })}>−</button>
              <span aria-live="polite">{i.qtd}<span className="sr-only">{` ${i.nome}: ${i.qtd} no carrinho`}</span></span>
              <button type="button" aria-label={`Mais um ${i.nome}`} disabled={item.isPending || !i.disponivel} onClick={() => item.mutate({ produto: i.produto_id, qtd: i.qtd + 1 })}>+</button>
            </span>
          </li>
        ))}
      </ul>
      {c.entrega.retirada || c.entrega.entrega ? (
        <fieldset className="loja__receber">
          <legend>Como receber</legend>
          {c.entrega.retirada ? (
            <label>
              <input type="radio" name="recebimento" checked={c.recebimento === "retirar"} disabled={mudar.isPending}
                onChange={() => mudar.mutate({ recebimento: "retirar" })} />
              <span>Retirar</span> <small>Balcão, sem taxa</small>
            </label>
          ) : null}
          {c.entrega.entrega ? (
            <label>
              <input type="radio" name="recebimento" checked={c.recebimento === "entrega"} disabled={mudar.isPending}
                onChange={() => mudar.mutate({ recebimento: "entrega" })} />
              <span>Entrega</span>{" "}
              <small>{`${c.entrega.raio_km > 0 ? `Até ${c.entrega.raio_km} km · ` : ""}${reais(c.entrega.taxa)}`}</small>
            </label>
          ) : null}
          {c.recebimento === "entrega" ? <p>O endereço de entrega vai com os dados da nota fiscal, no pagamento.</p> : null}
        </fieldset>
      ) : null}
      <label className="campo">
        <span className="campo__rotulo">Observação</span>
        <textarea className="campo__entrada" placeholder="Ex.: sem açúcar" maxLength={LIMITE_DA_OBSERVACAO} value={observacao}
          onChange={(e) => setObservacao(e.target.value)} onBlur={salvarObservacao} />
      </label>
      {c.aceita_cupom ? (
        <form className="loja__cupom" onSubmit={(e) => { e.preventDefault(); mudar.mutate({ cupom: cupom.trim() === "" ? null : cupom.trim() }); }}>
          <label className="campo">
            <span className="campo__rotulo">Cupom</span>
            <input className="campo__entrada" placeholder="CÓDIGO" maxLength={LIMITE_DO_CUPOM} value={cupom}
              onChange={(e) => setCupom(e.target.value.toLocaleUpperCase("pt-BR"))} />
          </label>
          <Botao type="submit" ocupado={mudar.isPending}>Aplicar</Botao>
        </form>
      ) : null}
      {falha ? <p role="alert" className="linha-de-alerta">{explicarFalha(falha, "mudar o carrinho")}</p> : null}
      {c.totais ? (
        <>
          <dl className="loja__totais">
            <dt>Subtotal</dt><dd>{reais(c.totais.subtotal)}</dd>
            {c.totais.taxa_entrega > 0 ? <><dt>Taxa de entrega</dt><dd>{reais(c.totais.taxa_entrega)}</dd></> : null}
            {c.totais.desconto > 0 ? <><dt>Desconto</dt><dd>{`− ${reais(c.totais.desconto)}`}</dd></> : null}
            <dt>Total</dt><dd><strong>{reais(c.totais.total)}</strong></dd>
          </dl>
          <Link className="botao botao--principal" href={rotaDaEmpresa(empresa, "pagamento")}>{`Ir para pagamento · ${reais(c.totais.total)}`}</Link>
        </>
      ) : <p role="status">{c.problema || "Ainda não dá para fechar o pedido."}</p>}
    </>
  );
}
