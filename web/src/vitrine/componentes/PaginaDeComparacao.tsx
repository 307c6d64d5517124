"use client";
// The comparison page "/vitrine/comparar": two to four products side by
// side, one criterion per row, the service's winners marked within one category.
import Link from "next/link";
import { useRouter, useSearchParams } from "next/navigation";
import { Suspense } from "react";
import { FalhaDaApi } from "@/fundacao/api";
import { Botao } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { useComparacao, useStatusDaVitrine } from "../api";
import { explicarMelhores, legendaDaComparacao, linhasDaComparacao, ofertaDoProduto } from "../comparacao";
import { abrirAssistente, useEstadoDaVitrine } from "../estado";
import type { Produto } from "../tipos";
import { CabecalhoDaVitrineComSessao, VoltarAVitrine } from "./Cabecalho";
import { ChipDoScore, ImagemDoProduto } from "./Pecas";

const FALHA = "Não consegui comparar agora. Tente de novo em instantes.";

function CaixaDoAssistente({ produtos }: { produtos: Produto[] }) {
  const roteador = useRouter();
  return (
    <div className="vitrine-caixa">
      <p>Não sabe qual escolher? O assistente compara pelo seu uso, com o que estes têm.</p>
      <Botao variante="principal" onClick={() => {
        useEstadoDaVitrine.getState().definirRascunho(`Compare para o meu uso: ${produtos.map((p) => p.titulo).join(", ")}.`);
        abrirAssistente(roteador);
      }}>Pergunte ao assistente qual escolher</Botao>
    </div>
  );
}

/** The table of a comparison, with or without the assistant box. */
export function TabelaDeComparacao({ ids, comAssistente = true, ligada = true }: { ids: string; comAssistente?: boolean; ligada?: boolean }) {
  const { situacao } = useSessao();
  const { estado } = useStatusDaVitrine();
  const leitura = useComparacao(ids, ligada);
  if (leitura.isPending) return <p className="vitrine-estado" role="status">Carregando…</p>;
  if (leitura.isError) {
    const e = leitura.error;
    return <p className="vitrine-estado" role="alert">{e instanceof FalhaDaApi && e.mensagem ? e.mensagem : FALHA}</p>;
  }
  const { produtos, melhores } = leitura.data;
  const legenda = legendaDaComparacao(produtos);
  const linhas = linhasDaComparacao(produtos, melhores);
  const explicacao = explicarMelhores(produtos, linhas, melhores);
  return (
    <>
      {comAssistente && situacao === "dentro" && estado === "ligado" ? <CaixaDoAssistente produtos={produtos} /> : null}
      <div className="vitrine-comparacao-tabela">
        <table className="vitrine-tabela">
          <caption>{`${legenda}: um critério por linha`}</caption>
          <thead>
            <tr>
              <th scope="col">Critério</th>
              {produtos.map((p) => {
                const o = ofertaDoProduto(p);
                return (
                  <th key={p.id} scope="col">
                    <ImagemDoProduto url={p.imagem} versoes={p.imagem_versoes} uso="miniatura" categoria={p.categoria} />
                    <Link href={`/p/${encodeURIComponent(p.id)}`}>{p.titulo}</Link>
                    <ChipDoScore nota={p.score?.nota ?? null} />
                    {o ? <span className="vitrine-nota">{`a partir de ${o.preco_texto}`}</span> : null}
                  </th>
                );
              })}
            </tr>
          </thead>
          <tbody>
            {linhas.map((l) => (
              <tr key={l.criterio}>
                <th scope="row">{l.criterio}</th>
                {produtos.map((p, i) => (
                  <td key={p.id} className={l.vencedor === p.id ? "vitrine-vence" : undefined}>
                    {l.valores[i]}
                    {l.vencedor === p.id ? <span className="vitrine-vence__marca">{l.rotulo}</span> : null}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <section className="vitrine-secao" aria-labelledby="comparar-melhores">
        <h2 id="comparar-melhores">De onde vem cada “melhor”</h2>
        {explicacao.tipo === "lista" ? (
          <>
            <p>Melhor em</p>
            <ul>{explicacao.itens.map((t) => <li key={t}>{t}</li>)}</ul>
          </>
        ) : <p>{explicacao.texto}</p>}
        <p className="vitrine-nota">Verde = melhor no critério. Empate não tem vencedor. Comissão e patrocínio não entram na comparação.</p>
      </section>
    </>
  );
}

function Pagina() {
  const ids = useSearchParams().get("ids") ?? "";
  const leitura = useComparacao(ids);
  const produtos = leitura.data?.produtos;
  return (
    <div className="vitrine-pagina">
      <CabecalhoDaVitrineComSessao />
      <main className="vitrine-principal">
        <VoltarAVitrine />
        <h1>{produtos ? `Comparar ${produtos.length}` : "Comparar"}</h1>
        {produtos ? <p className="vitrine-nota">{legendaDaComparacao(produtos)}</p> : null}
        <TabelaDeComparacao ids={ids} />
      </main>
    </div>
  );
}

export function PaginaDeComparacao() {
  return (
    <Suspense fallback={<main className="vitrine-principal"><p className="vitrine-estado" role="status">Carregando…</p></main>}>
      <Pagina />
    </Suspense>
  );
}
