"use client";
// One assistant answer: its steps, its text as blocks, the recommended
// products with their reasons, the sponsored box, the explanation, the
// suggestions and the feedback.
import Link from "next/link";
import { useState } from "react";
import { Botao } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { useFavoritos, useProduto } from "../api";
import { assistenteApi, etapasDaResposta, linhasDaExplicacao } from "../assistente";
import { useEstadoDaVitrine } from "../estado";
import { faixaDoScore } from "../regras";
import type { Bloco, MensagemDaVitrine, Patrocinado, Peca, ProdutoResumo } from "../tipos";
import { enderecoDaComparacao } from "./BarraDeComparacao";
import { abrirFora, ATRIBUTO_DE_ABERTURA, enderecoSeguro } from "./Cartoes";
import { DialogoDeAlerta } from "./Favoritos";
import { ChipDoScore, ImagemDoProduto } from "./Pecas";
import { PlayerDeVideo } from "./PlayerDeVideo";

type Referencias = ReadonlyMap<string, ProdutoResumo>;

const objeto = (v: unknown): Record<string, unknown> => (typeof v === "object" && v !== null ? (v as Record<string, unknown>) : {});
const texto = (v: unknown): string => (typeof v === "string" ? v : "");
const lista = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const pecas = (v: unknown): Peca[] => lista(v).filter((p): p is Peca => typeof objeto(p).tipo === "string");

const aPartirDe = (p: ProdutoResumo) => (p.ofertas > 1 ? "a partir de " : "");

function LinkDoProduto({ id, children, rotulo }: { id: string; children: React.ReactNode; rotulo?: string }) {
  return <a href={`/p/${encodeURIComponent(id)}`} aria-label={rotulo} {...{ [ATRIBUTO_DE_ABERTURA]: id }}>{children}</a>;
}

function Pecas({ itens, refs }: { itens: Peca[]; refs: Referencias }) {
  return <>{itens.map((p, i) => <UmaPeca key={i} peca={p} refs={refs} />)}</>;
}

function UmaPeca({ peca, refs }: { peca: Peca; refs: Referencias }) {
  const d = peca.dados;
  switch (peca.tipo) {
    case "texto": return <>{texto(d)}</>;
    case "negrito": return <strong><Pecas itens={pecas(d)} refs={refs} /></strong>;
    case "italico": return <em><Pecas itens={pecas(d)} refs={refs} /></em>;
    case "codigo": return <code>{texto(d)}</code>;
    case "produto":
    case "ofertas": {
      const o = objeto(d);
      return texto(o.id) ? <LinkDoProduto id={texto(o.id)}>{texto(o.texto)}</LinkDoProduto> : <>{texto(o.texto)}</>;
    }
    case "preco": {
      const p = refs.get(texto(d));
      if (!p) return null;
      return <>{p.menor_preco_texto === null ? "sem oferta agora" : `${aPartirDe(p)}${p.menor_preco_texto}`}</>;
    }
    case "score": {
      const p = refs.get(texto(d));
      return p ? <ChipDoScore nota={p.score} /> : null;
    }
    case "lojas": {
      const p = refs.get(texto(d));
      return p ? <>{p.ofertas === 1 ? "1 loja" : `${p.ofertas} lojas`}</> : null;
    }
    case "quebra_de_linha": return <br />;
    default: return null;
  }
}

interface Especialista { fonte?: unknown; video_id?: unknown }

function VideoDoProduto({ id, legenda, refs }: { id: string; legenda: string; refs: Referencias }) {
  const { produto } = useProduto({ id });
  const p = produto.data;
  if (!p) return null;
  const daFicha = p.ficha?.videos?.find((v) => typeof v === "string" && v) ?? null;
  const especialista = lista(p.especialistas).map(objeto).find((e: Especialista) => typeof e.video_id === "string" && e.video_id);
  const video = daFicha ?? (especialista ? texto(especialista.video_id) : null);
  if (!video) return null;
  const titulo = refs.get(id)?.titulo ?? p.titulo;
  const legendaFinal = legenda || `Vídeo de ${titulo}`;
  return (
    <figure className="vitrine-resposta__video">
      <PlayerDeVideo id={video} titulo={legendaFinal} fonte={daFicha ? p.marca : texto(especialista?.fonte)} />
      <figcaption>{legendaFinal}</figcaption>
    </figure>
  );
}

function UmBloco({ bloco, refs }: { bloco: Bloco; refs: Referencias }) {
  const d = objeto(bloco.dados);
  switch (bloco.tipo) {
    case "paragrafo": return <p><Pecas itens={pecas(bloco.dados)} refs={refs} /></p>;
    case "titulo": {
      const nivel = typeof d.nivel === "number" ? d.nivel : 3;
      const conteudo = <Pecas itens={pecas(d.trechos)} refs={refs} />;
      return nivel <= 2 ? <h3>{conteudo}</h3> : <h4>{conteudo}</h4>;
    }
    case "lista": {
      const itens = lista(d.itens).map((item, i) => <li key={i}><Pecas itens={pecas(item)} refs={refs} /></li>);
      return d.ordenada === true ? <ol>{itens}</ol> : <ul>{itens}</ul>;
    }
    case "tabela":
      return (
        <table>
          <thead><tr>{lista(d.cabecalho).map((c, i) => <th key={i} scope="col"><Pecas itens={pecas(c)} refs={refs} /></th>)}</tr></thead>
          <tbody>
            {lista(d.linhas).map((linha, i) => (
              <tr key={i}>{lista(linha).map((c, j) => <td key={j}><Pecas itens={pecas(c)} refs={refs} /></td>)}</tr>
            ))}
          </tbody>
        </table>
      );
    case "citacao": return <blockquote><Pecas itens={pecas(bloco.dados)} refs={refs} /></blockquote>;
    case "imagem": {
      const p = refs.get(texto(d.id));
      if (!p) return null;
      return (
        <figure className="vitrine-resposta__figura">
          <ImagemDoProduto url={p.imagem} versoes={p.imagem_versoes} uso="cartao" categoria={p.categoria} />
          <figcaption>{texto(d.legenda) || p.titulo}</figcaption>
        </figure>
      );
    }
    case "video": return texto(d.id) ? <VideoDoProduto id={texto(d.id)} legenda={texto(d.legenda)} refs={refs} /> : null;
    case "separador": return <hr />;
    default: return null;
  }
}

function BotaoDoAlerta({ produto }: { produto: ProdutoResumo }) {
  const favoritos = useFavoritos();
  const [aberto, setAberto] = useState(false);
  const alerta = favoritos.data?.find((f) => f.produto.id === produto.id)?.alerta ?? null;
  if (alerta) return <Botao indisponivel="O alerta de preço deste produto já está ligado." aria-label={`Alerta de preço criado: ${produto.titulo}`}>Aviso ligado ✓</Botao>;
  return (
    <>
      <Botao aria-label={`Avisar se baixar: ${produto.titulo}`} onClick={() => setAberto(true)}>Avisar se baixar</Botao>
      {aberto ? (
        <DialogoDeAlerta aberto aoFechar={() => setAberto(false)} id={produto.id} titulo={produto.titulo}
                         precoTexto={produto.menor_preco_texto} preco={produto.menor_preco} alerta={null} />
      ) : null}
    </>
  );
}

function Recomendados({ itens }: { itens: NonNullable<MensagemDaVitrine["produtos"]> }) {
  const { situacao } = useSessao();
  return (
    <section className="vitrine-resposta__recomendados" aria-label="Produtos recomendados">
      <h4>Produtos recomendados</h4>
      <ol>
        {itens.map(({ produto: p, motivos }) => (
          <li key={p.id} className="vitrine-recomendado">
            <ImagemDoProduto url={p.imagem} versoes={p.imagem_versoes} uso="miniatura" categoria={p.categoria} />
            <div>
              <p className="vitrine-recomendado__titulo"><LinkDoProduto id={p.id}>{p.titulo}</LinkDoProduto></p>
              <p>
                <ChipDoScore nota={p.score} /> <span>{faixaDoScore(p.score).nome}</span>
                {p.menor_preco_texto ? <> · {aPartirDe(p)}<strong>{p.menor_preco_texto}</strong></> : null}
              </p>
              {motivos.length > 0 ? (
                <p>
                  <span className="vitrine-selo">{motivos[0]!.criterio}</span> {motivos.map((m) => m.texto).join(" ")}
                </p>
              ) : null}
              <p className="vitrine-recomendado__acoes">
                <LinkDoProduto id={p.id} rotulo={`Ver produto e ofertas: ${p.titulo}`}>Ver produto e ofertas</LinkDoProduto>
                {situacao === "dentro" ? <BotaoDoAlerta produto={p} /> : null}
              </p>
            </div>
          </li>
        ))}
      </ol>
    </section>
  );
}

function CaixaPatrocinada({ item }: { item: Patrocinado }) {
  const link = enderecoSeguro(item.link);
  const p = item.produto;
  return (
    <section className="vitrine-patrocinado" aria-label="Patrocinado">
      <p>
        <span className="vitrine-selo">Patrocinado</span> {`${item.chamada} · ${p.titulo}`}
        {p.menor_preco_texto ? ` · a partir de ${p.menor_preco_texto}` : ""}
        {link ? <> <a href={link} rel="sponsored noopener" aria-label={`Ver ${p.titulo} (patrocinado)`} onClick={(e) => abrirFora(e, link)}>Ver</a></> : null}
      </p>
      <p>O anúncio fica fora da lista acima: o assistente não sabe quem paga nem quanto.</p>
    </section>
  );
}

function Explicacao({ mensagem }: { mensagem: MensagemDaVitrine }) {
  const [aberta, setAberta] = useState(false);
  const linhas = linhasDaExplicacao(mensagem);
  return (
    <div className="vitrine-resposta__porque">
      <button type="button" className="botao" aria-expanded={aberta} onClick={() => setAberta(!aberta)}>
        {aberta ? "Esconder por que estes" : "Por que estes?"}
      </button>
      {aberta ? (
        <section aria-label="Como cheguei a esta lista">
          <h4>Como cheguei a esta lista</h4>
          <ol>{linhas.slice(0, -1).map((l) => <li key={l}>{l}</li>)}</ol>
          <p>{linhas.at(-1)}</p>
        </section>
      ) : null}
    </div>
  );
}

function Retorno({ mensagem, conversa }: { mensagem: MensagemDaVitrine; conversa: string }) {
  const { acesso } = useSessao();
  const [escolha, setEscolha] = useState<boolean | null>(mensagem.aprovacao ?? null);
  const escolher = (valor: boolean) => {
    const antes = escolha;
    const nova = antes === valor ? null : valor;
    setEscolha(nova);
    assistenteApi.aprovar(acesso, conversa, mensagem.id, nova).catch(() => setEscolha(antes));
  };
  return (
    <div className="vitrine-resposta__retorno" role="group" aria-label="Esta análise ajudou?">
      <span>Esta análise ajudou?</span>
      <button type="button" className="botao" aria-pressed={escolha === true} onClick={() => escolher(true)}>👍 Ajudou</button>
      <button type="button" className="botao" aria-pressed={escolha === false} onClick={() => escolher(false)}>👎 Não ajudou</button>
      {escolha === true ? <p role="status">Obrigado! Isso ajuda outras pessoas a escolher.</p>
        : escolha === false ? <p role="status">Obrigado pelo retorno.</p> : null}
    </div>
  );
}

export function RespostaDoAssistente({ mensagem, conversa, mandar }: {
  mensagem: MensagemDaVitrine; conversa: string | null; mandar: (texto: string) => boolean;
}) {
  const patrocinado = useEstadoDaVitrine((s) => s.patrocinados.get(mensagem.id) ?? null);
  const refs: Referencias = new Map((mensagem.referencias ?? []).map((p) => [p.id, p]));
  const produtos = mensagem.produtos ?? [];
  const corpo = mensagem.corpo ?? [];
  const ids = produtos.map((p) => p.produto.id);
  return (
    <article className="vitrine-resposta">
      <section aria-label="Etapas" className="vitrine-resposta__etapas">
        <ul>{etapasDaResposta(mensagem).map((e) => <li key={e}><span aria-label="feito">✓</span> {e}</li>)}</ul>
      </section>
      <div className="vitrine-resposta__texto">
        <strong className="vitrine-resposta__autor">Assistente: </strong>
        {corpo.length > 0 ? corpo.map((b, i) => <UmBloco key={i} bloco={b} refs={refs} />) : <p>{mensagem.texto}</p>}
      </div>
      {produtos.length > 0 ? <Recomendados itens={produtos} /> : null}
      {patrocinado ? <CaixaPatrocinada item={patrocinado} /> : null}
      {produtos.length > 0 ? <Explicacao mensagem={mensagem} /> : null}
      {produtos.length >= 2 || (mensagem.perguntas ?? []).length > 0 ? (
        <section aria-label="Sugestões" className="vitrine-resposta__sugestoes">
          {produtos.length >= 2 ? (
            <Link href={enderecoDaComparacao(ids.slice(0, 4))}>{`Comparar os ${Math.min(ids.length, 4)}`}</Link>
          ) : null}
          {(mensagem.perguntas ?? []).map((q) => <button key={q} type="button" className="botao" onClick={() => mandar(q)}>{q}</button>)}
        </section>
      ) : null}
      {conversa ? <Retorno mensagem={mensagem} conversa={conversa} /> : null}
    </article>
  );
}
