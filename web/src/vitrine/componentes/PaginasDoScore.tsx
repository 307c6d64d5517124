"use client";
// The rating explanation, and the page where a creator confirms or denies a
// store's claimed partnership content.
import Link from "next/link";
import { useState } from "react";
import { FalhaDaApi } from "@/fundacao/api";
import { Botao } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { useResponderVinculo, useVinculos } from "../api";
import type { Vinculo } from "../tipos";
import { abrirFora, enderecoSeguro } from "./Cartoes";
import { CabecalhoDaVitrineComSessao } from "./Cabecalho";

export const CRITERIOS_DO_SCORE: readonly [string, string, string][] = [
  ["Avaliações", "25%", "A média das notas dos compradores nas lojas, só com 30 notas ou mais no total."],
  ["Especialistas", "20%", "As notas de reviews de especialistas, só quando a própria fonte deu a nota."],
  ["Preço", "20%", "A posição do menor preço entre os produtos da mesma categoria (100 é o mais barato)."],
  ["Pós-venda", "15%", "A reputação média dos vendedores que têm o produto disponível."],
  ["Durabilidade", "10%", "Garantia e relatos de defeito, quando houver dado."],
  ["Popularidade", "10%", "Quantas avaliações o produto soma nas lojas, em degraus."],
];

const FAIXAS: readonly [string, string][] = [
  ["90 a 100", "Excelente Compra"],
  ["75 a 89", "Ótima"],
  ["60 a 74", "Boa"],
  ["abaixo de 60", "Com ressalvas"],
];

export function PaginaDoScore() {
  return (
    <div className="vitrine-pagina">
      <CabecalhoDaVitrineComSessao />
      <main className="vitrine-principal vitrine-texto">
        <nav aria-label="Trilha" className="vitrine-trilha"><Link href="/vitrine">Vitrine</Link> › Pirela Score</nav>
        <h1>Como o Pirela Score é calculado</h1>
        <p>
          O Pirela Score é uma nota de 0 a 100 que resume o que se sabe de um produto. Ela se explica — cada página mostra o
          valor de cada critério — e se reproduz: a mesma regra, com os mesmos dados, dá a mesma nota. Versão 1.
        </p>
        <h2>Critérios e pesos</h2>
        <table className="vitrine-tabela">
          <thead><tr><th scope="col">Critério</th><th scope="col">Peso</th><th scope="col">O que mede</th></tr></thead>
          <tbody>
            {CRITERIOS_DO_SCORE.map(([c, p, o]) => <tr key={c}><th scope="row">{c}</th><td>{p}</td><td>{o}</td></tr>)}
          </tbody>
        </table>
        <h2>Quando falta dado</h2>
        <p>
          Critério sem dado sai da conta, e o peso dele se divide entre os que têm — nunca conta como zero. A <em>confiança</em> ao
          lado da nota é a soma dos pesos dos critérios que tinham dado. Com menos de 3 critérios, o produto fica sem Score.
        </p>
        <h2>Faixas</h2>
        <ul className="vitrine-faixas">
          {FAIXAS.map(([f, n]) => <li key={f}><strong>{f}</strong> — {n}</li>)}
        </ul>
        <h2>O que não entra</h2>
        <p>
          Comissão e patrocínio. O Pirela pode receber comissão quando você compra por um link da Vitrine, e empresas podem pagar
          por destaque — mas nada disso entra na nota nem na ordem das lojas. Anúncio pago aparece separado e com o rótulo
          “Patrocinado”.
        </p>
      </main>
    </div>
  );
}

/** The partnership badge of a medium. */
export function seloDaParceria(m: { origem: string; parceria: string; marca: string }): string {
  if (m.origem === "marca") return "Do anunciante";
  if (m.parceria === "cedido") return "Produto cedido";
  return `#publi · parceria com ${m.marca}`;
}

function ItemDoVinculo({ vinculo }: { vinculo: Vinculo }) {
  const responder = useResponderVinculo();
  const [falha, setFalha] = useState<string | null>(null);
  const link = enderecoSeguro(vinculo.url);
  const enviar = (confirmar: boolean) => {
    setFalha(null);
    responder.mutate({ id: vinculo.id, confirmar }, {
      onError: (e) => setFalha(e instanceof FalhaDaApi && e.mensagem ? e.mensagem : "Não consegui registrar agora. Tente de novo."),
    });
  };
  return (
    <li className="vitrine-vinculo">
      <h2>{vinculo.titulo}</h2>
      <p>{vinculo.marca} · {vinculo.produto_titulo} · {seloDaParceria(vinculo)}</p>
      {link ? <a href={link} target="_blank" rel="noopener nofollow" onClick={(e) => abrirFora(e, link)}>Ver o conteúdo ↗</a> : null}
      <div className="vitrine-vinculo__acoes">
        <Botao variante="principal" ocupado={responder.isPending && responder.variables?.confirmar === true}
               indisponivel={responder.isPending ? "Registrando a resposta." : null} onClick={() => enviar(true)}>
          Confirmar a parceria
        </Botao>
        <Botao ocupado={responder.isPending && responder.variables?.confirmar === false}
               indisponivel={responder.isPending ? "Registrando a resposta." : null} onClick={() => enviar(false)}>
          Não é meu
        </Botao>
      </div>
      {falha ? <p className="vitrine-alerta" role="alert">{falha}</p> : null}
    </li>
  );
}

function ListaDeVinculos() {
  const vinculos = useVinculos();
  if (vinculos.isPending) return <p role="status">Carregando…</p>;
  if (vinculos.isError) return <p role="alert">Não consegui abrir as parcerias agora. Tente de novo em instantes.</p>;
  if (vinculos.data.length === 0) return <p role="status">Nenhuma parceria esperando você.</p>;
  return (
    <ul className="vitrine-vinculos" aria-label="Parcerias para confirmar">
      {vinculos.data.map((v) => <ItemDoVinculo key={v.id} vinculo={v} />)}
    </ul>
  );
}

export function PaginaDosVinculos() {
  const { situacao } = useSessao();
  return (
    <div className="vitrine-pagina">
      <CabecalhoDaVitrineComSessao />
      <main className="vitrine-principal vitrine-texto">
        <h1>Parcerias para confirmar</h1>
        <p>
          Uma loja disse que este conteúdo é seu e foi feito em parceria com ela. Confirme só o que for verdade: com a sua
          confirmação, a equipe do Pirela revisa e o conteúdo aparece na ficha do produto com o selo da parceria. Não entra no
          Pirela Score.
        </p>
        {situacao === "verificando" ? <p role="status">Carregando…</p>
          : situacao === "fora" ? <p><Link href="/entrar">Entre</Link> para ver as parcerias.</p>
          : <ListaDeVinculos />}
      </main>
    </div>
  );
}
