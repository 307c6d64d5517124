"use client";
// The product sheet: gallery, title block, rating breakdown, offers, the
// service's review, technical sheet, price history and "Para quem é".
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useEffect, useState } from "react";
import { Dialogo } from "@/fundacao/kit";
import {
  dataLonga, destaquesDasOfertas, enderecoDeCompra, fichaVazia, gruposDaFicha, itensDaGaleria, lojasDistintas, menorOferta,
  rotuloDaJanela, verificacaoMaisAntiga, type ItemDaGaleria,
} from "../ficha";
import {
  diaDaData, enderecoDoProduto, faixaDoScore, formatarReais, geometriaDoGrafico, ordenarOfertas, precoAntigo,
  resumoDoHistorico, tempoAtras, textoDaReputacao, textoDoPrazo, TEXTO_COMISSAO,
} from "../regras";
import type { HistoricoDePrecos, Oferta, Produto } from "../tipos";
import { BotaoComprar } from "./Carrinho";
import { abrirFora, enderecoSeguro } from "./Cartoes";
import { CaixaDeFavorito } from "./Favoritos";
import { AvaliacoesPorFonte } from "./Avaliacoes";
import { AnelDoScore, ImagemDoProduto } from "./Pecas";
import { PlayerDeVideo, useTocados } from "./PlayerDeVideo";

const LOJA_FORA = "nofollow sponsored noopener";

type Foco = { x: number; y: number } | null;

/** The pointer's place over an element, in percent, for zooming around it. */
function focoDe(e: React.PointerEvent<HTMLElement> | React.MouseEvent<HTMLElement>): { x: number; y: number } {
  const r = e.currentTarget.getBoundingClientRect();
  return { x: ((e.clientX - r.left) / Math.max(1, r.width)) * 100, y: ((e.clientY - r.top) / Math.max(1, r.height)) * 100 };
}

const ampliada = (foco: Foco, escala: number): React.CSSProperties | undefined =>
  foco ? { transform: `scale(${escala})`, transformOrigin: `${foco.x}% ${foco.y}%` } : undefined;

function Galeria({ produto }: { produto: Produto }) {
  const itens = itensDaGaleria(produto);
  const [i, setI] = useState(0);
  const [cheia, setCheia] = useState(false);
  const [lupa, setLupa] = useState<Foco>(null);
  const [zoom, setZoom] = useState<Foco>(null);
  const atual = itens[Math.min(i, itens.length - 1)];
  const mover = (d: number) => { setZoom(null); setI((x) => (x + d + itens.length) % itens.length); };
  const setas = (e: React.KeyboardEvent) => {
    if (e.key === "ArrowRight") { e.preventDefault(); mover(1); } else if (e.key === "ArrowLeft") { e.preventDefault(); mover(-1); }
  };
  const tocados = useTocados();
  const vista = (item: ItemDaGaleria | undefined, estilo?: React.CSSProperties, escondido = false) => {
    if (!item) return <ImagemDoProduto url={null} uso="detalhe" categoria={produto.categoria} />;
    // Behind the viewer the main view keeps a still cover: one video plays at a time.
    if (item.tipo === "video" && escondido) return <span className="vitrine-galeria__video" role="img" aria-label={item.rotulo}>▶</span>;
    if (item.tipo === "video") {
      return (
        <PlayerDeVideo id={item.id} titulo={`${produto.titulo} · ${item.rotulo}`} fonte={produto.marca || "a marca"}
                       tocando={tocados.tocando(item.id)} aoTocar={() => tocados.tocar(item.id)} />
      );
    }
    return (
      <span className="vitrine-galeria__foto" style={estilo}>
        <ImagemDoProduto url={item.url} versoes={produto.imagens_versoes?.[item.url] ?? (item.url === produto.imagem ? produto.imagem_versoes : null)} uso="detalhe" categoria={produto.categoria} />
      </span>
    );
  };
  const abrir = () => { setLupa(null); setZoom(null); setCheia(true); };
  const tira = (rotulo: string) => (
    <div className="vitrine-galeria__tira" role="group" aria-label={rotulo} onKeyDown={setas}>
      {itens.map((item, k) => (
        <button key={item.rotulo} type="button" aria-label={item.rotulo} aria-pressed={k === i} onClick={() => { setZoom(null); setI(k); }}>
          {item.tipo === "video" ? "▶" : <ImagemDoProduto url={item.url} versoes={produto.imagens_versoes?.[item.url]} uso="miniatura" categoria={produto.categoria} />}
        </button>
      ))}
    </div>
  );
  return (
    <section className="vitrine-galeria" aria-label={`Fotos e vídeos de ${produto.titulo}`}>
      {atual?.tipo === "foto" ? (
        // With a mouse, hovering zooms the photo 2.4 times around the pointer.
        <button type="button" className="vitrine-galeria__principal" aria-label={`Ampliar ${atual.rotulo.toLowerCase()} de ${produto.titulo}`}
                onClick={abrir} onDoubleClick={abrir}
                onPointerMove={(e) => { if (e.pointerType === "mouse") setLupa(focoDe(e)); }} onPointerLeave={() => setLupa(null)}>
          {vista(atual, ampliada(lupa, 2.4))}
        </button>
      ) : <div className="vitrine-galeria__principal">{vista(atual, undefined, cheia)}</div>}
      {itens.length > 1 ? (
        <>
          <p className="vitrine-galeria__posicao">{`${i + 1} de ${itens.length}`}</p>
          {tira("Miniaturas")}
        </>
      ) : null}
      {atual?.tipo === "foto" ? <button type="button" className="botao" onClick={abrir}>Ampliar</button> : null}
      {cheia ? (
        <Dialogo aberto aoMudar={setCheia} titulo={`Fotos e vídeos de ${produto.titulo}, em tela cheia`} className="vitrine-dialogo--grande vitrine-visor">
          <p>{`${i + 1} de ${itens.length}`}</p>
          <div onKeyDown={setas}>
            {atual?.tipo === "foto" ? (
              <button type="button" className="vitrine-galeria__principal" aria-label={zoom ? "Diminuir a foto" : "Aproximar a foto"}
                      onClick={(e) => setZoom(zoom ? null : focoDe(e))}>
                {vista(atual, ampliada(zoom, 2))}
              </button>
            ) : vista(atual)}
            {itens.length > 1 ? (
              <p>
                <button type="button" className="botao" aria-label="Anterior" onClick={() => mover(-1)}>‹</button>
                <button type="button" className="botao" aria-label="Próxima" onClick={() => mover(1)}>›</button>
              </p>
            ) : null}
          </div>
          {itens.length > 1 ? tira("Escolher foto ou vídeo") : null}
        </Dialogo>
      ) : null}
    </section>
  );
}

function Cabeca({ produto }: { produto: Produto }) {
  const menor = menorOferta(produto.ofertas);
  const linha = [produto.marca, produto.categoria].filter(Boolean).join(" · ");
  const modelo = [produto.modelo, produto.capacidade_gb !== null ? `${produto.capacidade_gb} GB` : null].filter(Boolean).join(" · ");
  return (
    <div className="vitrine-ficha__dados">
      {linha ? <p className="vitrine-cartao__linha">{linha}</p> : null}
      <h1>{produto.titulo}</h1>
      <AnelDoScore nota={produto.score?.nota ?? null} tamanho={64} />
      {modelo ? <p>{modelo}</p> : null}
      <p className="vitrine-cartao__preco">
        {menor ? <>A partir de <strong>{menor.preco_texto}</strong> na {menor.loja.nome} (atualizado {tempoAtras(menor.atualizado_em)})</>
          : "Nenhuma loja tem este produto disponível agora."}
      </p>
      <CaixaDeFavorito id={produto.id} titulo={produto.titulo} precoTexto={menor?.preco_texto ?? null} preco={menor?.preco ?? null} />
    </div>
  );
}

function Score({ produto }: { produto: Produto }) {
  const s = produto.score;
  const nome = s.nota === null ? "Sem Score" : (s.faixa_nome ?? faixaDoScore(s.nota).nome);
  return (
    <section className="vitrine-secao" aria-labelledby="ficha-score">
      <h2 id="ficha-score">Pirela Score</h2>
      <AnelDoScore nota={s.nota} semFaixa />
      <p><strong>{nome}</strong></p>
      <p>{s.nota === null ? "Ainda sem dados suficientes: são precisos 3 critérios." : `Confiança ${s.confianca}%${s.versao ? ` · algoritmo v${s.versao}` : ""}`}</p>
      {s.criterios.length > 0 ? (
        <>
          <h3>Critérios do Score</h3>
          <ul className="vitrine-barras">
            {s.criterios.map((c) => (
              <li key={c.criterio}>
                <span>{`${c.nome} · peso ${Math.round(c.peso_milesimos / 10)}%`}</span> <strong>{c.valor}</strong>
                <span className="vitrine-barra" aria-hidden="true"><span style={{ width: `${c.valor}%` }} /></span>
              </li>
            ))}
          </ul>
        </>
      ) : null}
      {s.ausentes.length > 0 ? <p>{`Sem dado ainda: ${s.ausentes.map((a) => a.nome).join(", ")}.`}</p> : null}
      <p className="vitrine-nota">
        Faixas: 90+ Excelente Compra · 75–89 Ótima · 60–74 Boa · abaixo de 60 Com ressalvas. Critério sem dado sai da conta e o peso vai para os outros. Comissão e patrocínio nunca entram.
      </p>
      <Link href="/vitrine/score">Como o Pirela Score é calculado</Link>
    </section>
  );
}

const entrega = (o: Oferta) =>
  [o.frete_gratis ? "Frete grátis" : o.frete_texto ? `Frete ${o.frete_texto}` : null, o.prazo_dias !== null ? textoDoPrazo(o.prazo_dias) : null]
    .filter(Boolean).join(" · ");

function Preco({ o, tabela }: { o: Oferta; tabela: boolean }) {
  const antigo = precoAntigo(o.atualizado_em);
  return (
    <>
      <strong>{o.preco_texto}</strong>
      {o.preco_de_texto ? <> de <s>{o.preco_de_texto}</s></> : null}
      {antigo ? <span className="vitrine-aviso"> {antigo}</span> : tabela ? <span className="vitrine-nota"> atualizado {tempoAtras(o.atualizado_em)}</span> : null}
    </>
  );
}

function Acao({ o, lista, titulo }: { o: Oferta; lista: boolean; titulo: string }) {
  if (o.disponivel && o.business !== null) {
    return <BotaoComprar conta={o.business.conta} produto={o.business.produto} loja={o.loja.nome} rotulo={lista ? "Carrinho" : undefined} titulo={titulo} />;
  }
  const endereco = o.disponivel ? enderecoDeCompra(o.comprar) : null;
  if (endereco === null) return <span>Indisponível</span>;
  return (
    <a href={endereco} target="_blank" rel={LOJA_FORA} aria-label={`Ver na loja ${o.loja.nome} (abre a loja de origem)`}
       onClick={(e) => abrirFora(e, endereco)}>{lista ? "Loja ↗" : "Ver na loja ↗"}</a>
  );
}

function Ofertas({ produto }: { produto: Produto }) {
  const ofertas = ordenarOfertas(produto.ofertas);
  const destaques = destaquesDasOfertas(produto);
  const antiga = verificacaoMaisAntiga(ofertas);
  return (
    <section className="vitrine-secao" aria-labelledby="ficha-ofertas">
      <h2 id="ficha-ofertas">{`Ofertas em ${lojasDistintas(ofertas)} loja(s)`}</h2>
      {antiga ? <p className="vitrine-nota">preços conferidos {tempoAtras(antiga)}</p> : null}
      {destaques.length > 0 ? (
        <ul className="vitrine-destaques" aria-label="Destaques das ofertas">
          {destaques.map((d) => <li key={d.tipo}><strong>{d.nome}</strong> {d.loja}{d.valor ? ` · ${d.valor}` : ""}</li>)}
        </ul>
      ) : null}
      {ofertas.length === 0 ? <p>Nenhuma loja tem este produto agora.</p> : (
        <>
          <ul className="vitrine-ofertas__lista">
            {ofertas.map((o) => {
              const rep = textoDaReputacao(o.reputacao, o.avaliacao_decimos);
              const e = entrega(o);
              return (
                <li key={o.id}>
                  <strong>{o.loja.nome}</strong> <span>{o.business ? "Business · compra no Pirela" : "Marketplace"}</span>
                  <p><Preco o={o} tabela={false} /></p>
                  <p>{[e || null, o.reputacao !== null || o.avaliacao_decimos !== null ? `reputação ${rep.texto}` : null].filter(Boolean).join(" · ") || `atualizado ${tempoAtras(o.atualizado_em)}`}</p>
                  <Acao o={o} lista titulo={produto.titulo} />
                </li>
              );
            })}
          </ul>
          <table className="vitrine-tabela vitrine-ofertas__tabela">
            <caption className="sr-only">{`Ofertas de ${produto.titulo}`}</caption>
            <thead><tr>{["Loja", "Preço", "Entrega", "Reputação", "Ação"].map((c) => <th key={c} scope="col">{c}</th>)}</tr></thead>
            <tbody>
              {ofertas.map((o) => {
                const rep = textoDaReputacao(o.reputacao, o.avaliacao_decimos);
                return (
                  <tr key={o.id}>
                    <th scope="row">{o.loja.nome}<br /><span className="vitrine-nota">{o.business ? "Conta Business no Pirela" : "Marketplace"}</span></th>
                    <td><Preco o={o} tabela /></td>
                    <td>{entrega(o) || "—"}</td>
                    <td>
                      <span aria-hidden="true">{rep.texto}</span><span className="sr-only">{rep.falado}</span>
                      {o.avaliacoes !== null ? <><br /><span className="vitrine-nota">{`${o.avaliacoes} avaliações na origem`}</span></> : null}
                    </td>
                    <td><Acao o={o} lista={false} titulo={produto.titulo} /></td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </>
      )}
      <p className="vitrine-nota">
        “Ver na loja” abre a loja de origem. {TEXTO_COMISSAO} O preço final é o da loja, no momento da compra. “Comprar no Pirela” é de uma conta Business verificada: pagamento por Pix ou cartão e o pedido segue na conversa com a loja.
      </p>
    </section>
  );
}

function ReviewDoPirela({ produto }: { produto: Produto }) {
  const r = produto.review;
  if (!r) return null;
  return (
    <section className="vitrine-secao" aria-labelledby="ficha-review">
      <p className="vitrine-nota">Review do Pirela</p>
      <p>{`Por ${r.autor}, da Equipe do Pirela`}{r.publicado_em ? ` · ${dataLonga(r.publicado_em)}` : ""}</p>
      <h2 id="ficha-review">{r.titulo}</h2>
      <p>{r.resumo}</p>
      {r.notas.length > 0 ? (
        <>
          <h3>Notas por aspecto</h3>
          <ul className="vitrine-barras">
            {r.notas.map((n) => (
              <li key={n.criterio}>
                <span>{n.nome}</span> <strong>{`nota ${n.nota_texto} de 10`}</strong>
                <span className="vitrine-barra" aria-hidden="true"><span style={{ width: `${n.nota_decimos}%` }} /></span>
              </li>
            ))}
          </ul>
        </>
      ) : null}
      {r.pros.length > 0 ? <><h3>Prós</h3><ul>{r.pros.map((p) => <li key={p}><span aria-hidden="true">+ </span>{p}</li>)}</ul></> : null}
      {r.contras.length > 0 ? <><h3>Contras</h3><ul>{r.contras.map((p) => <li key={p}><span aria-hidden="true">− </span>{p}</li>)}</ul></> : null}
      {r.revisado_em ? <p className="vitrine-nota">{`Revisada em ${dataLonga(r.revisado_em)}`}</p> : null}
      <p className="vitrine-nota">Review escrita pela equipe do Pirela. O Pirela pode receber comissão das lojas; isso não muda a review, o Pirela Score nem a ordem das ofertas.</p>
      {r.texto && produto.slug ? <Link href={`/reviews/${encodeURIComponent(produto.slug)}`}>Ler a review completa</Link> : null}
    </section>
  );
}

function FichaTecnicaDoProduto({ produto }: { produto: Produto }) {
  const f = produto.ficha;
  if (!f || fichaVazia(f)) return null;
  const grupos = gruposDaFicha(f);
  const manual = enderecoSeguro(f.manual_url);
  return (
    <section className="vitrine-secao" aria-labelledby="ficha-tecnica">
      <h2 id="ficha-tecnica">Ficha técnica</h2>
      {f.descricao ? <p>{f.descricao}</p> : null}
      {grupos.length > 0 ? (
        <table className="vitrine-tabela">
          <caption className="sr-only">{`Especificações de ${produto.titulo}`}</caption>
          {grupos.map(([grupo, linhas]) => (
            <tbody key={grupo}>
              <tr><th colSpan={2} scope="rowgroup">{grupo}</th></tr>
              {linhas.map((l, k) => <tr key={`${l.nome}-${k}`}><th scope="row">{l.nome}</th><td>{l.valor}</td></tr>)}
            </tbody>
          ))}
        </table>
      ) : null}
      {manual ? <a href={manual} target="_blank" rel="noopener" onClick={(e) => abrirFora(e, manual)}>Manual do fabricante ↗</a> : null}
    </section>
  );
}

/**
 * The window links keep the product's web address; a plain click changes the
 * window in place, without scrolling. This runs on the window's capture
 * phase, ahead of the desktop's own link mapping (which would scroll).
 */
function useJanelaSemRolar(produto: Produto) {
  const roteador = useRouter();
  useEffect(() => {
    const aoClicar = (e: MouseEvent) => {
      if (e.defaultPrevented || e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
      const link = e.target instanceof Element ? e.target.closest("a[data-janela]") : null;
      const j = link?.getAttribute("data-janela");
      if (!j) return;
      e.preventDefault();
      e.stopPropagation();
      const q = new URLSearchParams(produto.slug ? { slug: produto.slug } : { id: produto.id });
      q.set("janela", j);
      roteador.replace(`/vitrine/produto?${q}`, { scroll: false });
    };
    window.addEventListener("click", aoClicar, true);
    return () => window.removeEventListener("click", aoClicar, true);
  }, [produto.id, produto.slug, roteador]);
}

function Historico({ produto, historico, janela }: { produto: Produto; historico: HistoricoDePrecos | null; janela: string }) {
  useJanelaSemRolar(produto);
  const rotulo = rotuloDaJanela(janela);
  const resumo = resumoDoHistorico(historico);
  const g = resumo ? geometriaDoGrafico(resumo.pontos.map((p) => p.preco)) : null;
  const base = enderecoDoProduto(produto);
  return (
    <section className="vitrine-secao" aria-labelledby="ficha-historico">
      <h2 id="ficha-historico">{`Histórico de preço · ${rotulo}`}</h2>
      <p className="vitrine-nota">menor oferta do dia</p>
      {!resumo || !g ? <p>Ainda não há histórico. O preço passa a ser registrado uma vez por dia.</p> : (
        <>
          <svg width="340" height="120" viewBox="0 0 340 120" role="img" className="vitrine-grafico"
               aria-label={`Menor preço do dia de ${diaDaData(resumo.pontos[0]!.dia)} a ${diaDaData(resumo.pontos[resumo.pontos.length - 1]!.dia)}: de ${formatarReais(resumo.pontos[0]!.preco)} a ${formatarReais(resumo.hoje)}`}>
            <path d={g.area} className="vitrine-grafico__area" />
            <path d={g.linha} fill="none" className="vitrine-grafico__linha" />
            <circle cx={g.ponto.x} cy={g.ponto.y} r="4" className="vitrine-grafico__ponto" />
          </svg>
          <p>
            <span>{`Hoje ${formatarReais(resumo.hoje)}`}</span> · <span>{`Menor em ${rotulo} ${formatarReais(resumo.menor)}`}</span> · <span>{`Média ${formatarReais(resumo.media)}`}</span>
          </p>
          {resumo.hojeEhOMenor && resumo.pontos.length > 1 ? <p>{`É o menor preço dos últimos ${rotulo}.`}</p> : null}
        </>
      )}
      <nav aria-label="Período do histórico" className="vitrine-janelas">
        {(["30", "90", "365"] as const).map((j) => (
          <a key={j} href={`${base}?janela=${j}`} data-janela={j} aria-current={j === janela ? "page" : undefined}>{rotuloDaJanela(j)}</a>
        ))}
      </nav>
    </section>
  );
}

function ParaQuemE({ produto }: { produto: Produto }) {
  const p = produto.perfil;
  if (!p) return null;
  const c = p.conteudo;
  const linhas: [string, string, string[]][] = [
    ["+", "Vantagem", c.vantagens ?? []], ["−", "Desvantagem", c.desvantagens ?? []],
    ["✓", "Indicado", c.publico_indicado ?? []], ["✗", "Não indicado", c.publico_nao_indicado ?? []],
  ];
  return (
    <section className="vitrine-secao" aria-labelledby="ficha-perfil">
      <h2 id="ficha-perfil">Para quem é</h2>
      <span className="vitrine-selo">GERADO POR IA</span>
      <p>{c.resumo}</p>
      <ul className="vitrine-perfil">
        {linhas.flatMap(([sinal, rotulo, lista]) => lista.map((t, k) => (
          <li key={`${rotulo}-${k}`}><span aria-hidden="true">{sinal} </span><span className="sr-only">{`${rotulo}: `}</span>{t}</li>
        )))}
      </ul>
      <p className="vitrine-nota">{`Gerado a partir da ficha, das notas das lojas e do Pirela Score (${p.modelo}, ${dataLonga(p.gerado_em)}). Pode conter erro; confira as ofertas.`}</p>
    </section>
  );
}

export function FichaDoProduto({ produto, historico, janela = "90" }: { produto: Produto; historico: HistoricoDePrecos | null; janela?: string }) {
  const aprovados = produto.aprovado_em_analises ?? 0;
  return (
    <div className="vitrine-ficha-completa">
      <div className="vitrine-ficha">
        <Galeria produto={produto} />
        <Cabeca produto={produto} />
      </div>
      <Score produto={produto} />
      {aprovados > 0 ? (
        <p>{"👍 "}{aprovados === 1 ? "1 pessoa aprovou" : `${aprovados} pessoas aprovaram`} uma análise do assistente que recomendou este produto. Não entra no Pirela Score.</p>
      ) : null}
      {(produto.colecoes ?? []).length > 0 ? (
        <p>Aparece em:{" "}
          {produto.colecoes!.map((c, k) => (
            <span key={c.slug}>{k > 0 ? " · " : ""}<Link href={`/${c.tipo === "guia" ? "guias" : "vitrines"}/${encodeURIComponent(c.slug)}`}>{c.titulo}</Link></span>
          ))}
        </p>
      ) : null}
      <Ofertas produto={produto} />
      <ReviewDoPirela produto={produto} />
      <FichaTecnicaDoProduto produto={produto} />
      {historico ? <Historico produto={produto} historico={historico} janela={janela} /> : null}
      <ParaQuemE produto={produto} />
      <AvaliacoesPorFonte produto={produto} />
    </div>
  );
}
