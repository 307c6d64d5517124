"use client";
// "Avaliações por fonte", the product sheet's last section: buyers, experts,
// partners and the brand kept apart, the own review and the reports.
import Link from "next/link";
import { useRef, useState } from "react";
import { explicarFalha, FalhaDaApi } from "@/fundacao/api";
import { Botao } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { useAvaliar, useDenunciar, useMinhaAvaliacao } from "../api";
import {
  abasDasAvaliacoes, corpoDaAvaliacao, creditoDaMidia, daMarcaDe, erroDaAvaliacao, estrelas, MOTIVOS_DA_DENUNCIA, parceirosDe,
  partesDaAba, rotuloDaEstrela, seloDaMidia, type Aba, type FormularioDaAvaliacao, type MotivoDaDenuncia,
} from "../avaliacoes";
import { decimos } from "../regras";
import type { AvaliacaoDaComunidade, MidiaDoProduto, Produto } from "../tipos";
import { abrirFora, enderecoSeguro } from "./Cartoes";
import { PlayerDeVideo, useTocados, type Tocados } from "./PlayerDeVideo";

const FORA = "noopener nofollow";
const TEXTO_DENUNCIA_ENVIADA = "Denúncia enviada. Obrigado.";
const falhaDoEnvio = (e: unknown) => (e instanceof FalhaDaApi && e.mensagem ? e.mensagem : "Não consegui enviar agora. Tente de novo.");

function Estrelas({ decimos: d }: { decimos: number }) {
  const e = estrelas(d);
  return (
    <span className="vitrine-estrelas">
      <span aria-hidden="true">{"★".repeat(e.cheias) + "☆".repeat(5 - e.cheias)}</span> <span className="sr-only">{e.texto}</span>
    </span>
  );
}

function LinkFora({ url, children, rotulo }: { url: string; children: React.ReactNode; rotulo?: string }) {
  const endereco = enderecoSeguro(url);
  if (endereco === null) return <span>{children}</span>;
  return <a href={endereco} target="_blank" rel={FORA} aria-label={rotulo} onClick={(e) => abrirFora(e, endereco)}>{children}</a>;
}

function DenunciaDaAvaliacao({ id }: { id: string }) {
  const denunciar = useDenunciar();
  const [aberta, setAberta] = useState(false);
  const [motivo, setMotivo] = useState<MotivoDaDenuncia>("spam");
  const [resultado, setResultado] = useState<string | null>(null);
  if (resultado === TEXTO_DENUNCIA_ENVIADA) return <p role="status" className="vitrine-nota">{resultado}</p>;
  const enviar = () => denunciar.mutate({ tipo: "avaliacao", id, motivo }, {
    onSuccess: () => { setAberta(false); setResultado(TEXTO_DENUNCIA_ENVIADA); },
    onError: (e) => setResultado(falhaDoEnvio(e)),
  });
  return (
    <>
      {aberta ? (
        <fieldset className="vitrine-denuncia">
          <legend>Por que denunciar?</legend>
          {MOTIVOS_DA_DENUNCIA.map(([valor, rotulo]) => (
            <label key={valor}>
              <input type="radio" name={`denuncia-${id}`} checked={motivo === valor} onChange={() => setMotivo(valor)} /> {rotulo}
            </label>
          ))}
          <button type="button" className="botao botao--principal" disabled={denunciar.isPending} onClick={enviar}>Enviar denúncia</button>
          <button type="button" className="botao" onClick={() => setAberta(false)}>Cancelar</button>
        </fieldset>
      ) : <button type="button" className="botao vitrine-botao--discreto" onClick={() => { setResultado(null); setAberta(true); }}>Denunciar</button>}
      {resultado ? <p role="alert" className="vitrine-aviso">{resultado}</p> : null}
    </>
  );
}

function DenunciaDaMidia({ id }: { id: string }) {
  const denunciar = useDenunciar();
  const [resultado, setResultado] = useState<string | null>(null);
  if (resultado === TEXTO_DENUNCIA_ENVIADA) return <p role="status" className="vitrine-nota">{resultado}</p>;
  return (
    <>
      <button type="button" className="botao vitrine-botao--discreto" disabled={denunciar.isPending}
              onClick={() => denunciar.mutate({ tipo: "midia", id, motivo: "outro" }, {
                onSuccess: () => setResultado(TEXTO_DENUNCIA_ENVIADA), onError: (e) => setResultado(falhaDoEnvio(e)),
              })}>Denunciar</button>
      {resultado ? <p role="alert" className="vitrine-aviso">{resultado}</p> : null}
    </>
  );
}

function ItemDaMidia({ m, tocados }: { m: MidiaDoProduto; tocados?: Tocados }) {
  const credito = creditoDaMidia(m);
  if (m.tipo === "video" && m.video_id) {
    const id = m.video_id;
    return <PlayerDeVideo id={id} titulo={m.titulo} fonte={credito} tocando={tocados?.tocando(id)} aoTocar={() => tocados?.tocar(id)} />;
  }
  const endereco = enderecoSeguro(m.url);
  return (
    <LinkFora url={m.url}>
      {endereco ? <img src={endereco} alt="" className="vitrine-midia__imagem" loading="lazy" /> : null}
      <span>{m.titulo}</span> <span className="vitrine-nota">{credito}</span>
    </LinkFora>
  );
}

// The lists' players keep their own state: the same video playing twice at
// once, in the strip above and in a list, would only be noise.
function Midia({ m, comSessao }: { m: MidiaDoProduto; comSessao: boolean }) {
  return (
    <li className="vitrine-midia">
      <span className="vitrine-selo">{seloDaMidia(m)}</span>
      <ItemDaMidia m={m} />
      {comSessao ? <DenunciaDaMidia id={m.id} /> : null}
    </li>
  );
}

function AvaliacaoDaPessoa({ a, comSessao }: { a: AvaliacaoDaComunidade; comSessao: boolean }) {
  return (
    <li className="vitrine-avaliacao">
      <span className="vitrine-selo">Comunidade Pirela</span>
      {a.compra_verificada ? <span className="vitrine-selo">Compra verificada</span> : null}
      <Estrelas decimos={a.nota * 10} />
      <span>{` ${a.recomenda ? "recomenda" : "não recomenda"} · ${new Date(a.em).toLocaleDateString("pt-BR")}`}</span>
      <p>{a.texto}</p>
      {comSessao ? <DenunciaDaAvaliacao id={a.id} /> : null}
    </li>
  );
}

function FormularioDaAvaliacao({ id, aoPublicar }: { id: string; aoPublicar: (aviso: string) => void }) {
  const avaliar = useAvaliar(id);
  const [f, setF] = useState<FormularioDaAvaliacao>({ nota: null, recomenda: null, texto: "" });
  const [erro, setErro] = useState<string | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  const publicar = (e: React.FormEvent) => {
    e.preventDefault();
    setFalha(null);
    const problema = erroDaAvaliacao(f);
    setErro(problema);
    if (problema) return;
    avaliar.mutate(corpoDaAvaliacao(f), {
      onSuccess: (r) => aoPublicar(r?.aviso || "Obrigado! Sua avaliação foi publicada."),
      onError: (e) => setFalha(e instanceof FalhaDaApi && e.mensagem ? e.mensagem : explicarFalha(e, "publicar")),
    });
  };
  return (
    <form className="vitrine-form-avaliacao" onSubmit={publicar} noValidate>
      <fieldset>
        <legend>Sua avaliação</legend>
        {[1, 2, 3, 4, 5].map((n) => (
          <label key={n} className="vitrine-estrela">
            <input type="radio" name={`nota-${id}`} checked={f.nota === n} onChange={() => setF({ ...f, nota: n })} />
            <span aria-hidden="true">★</span><span className="sr-only">{rotuloDaEstrela(n)}</span>
          </label>
        ))}
      </fieldset>
      <fieldset>
        <legend>Recomenda?</legend>
        <label><input type="radio" name={`recomenda-${id}`} checked={f.recomenda === "sim"} onChange={() => setF({ ...f, recomenda: "sim" })} /> Recomendo</label>
        <label><input type="radio" name={`recomenda-${id}`} checked={f.recomenda === "nao"} onChange={() => setF({ ...f, recomenda: "nao" })} /> Não recomendo</label>
      </fieldset>
      <label className="campo">
        <span className="campo__rotulo">Conte como foi (opcional)</span>
        <textarea className="campo__entrada" value={f.texto} onChange={(e) => setF({ ...f, texto: e.target.value })} />
      </label>
      {erro ? <p role="alert" className="vitrine-aviso">{erro}</p> : null}
      {falha ? <p role="alert" className="vitrine-aviso">{falha}</p> : null}
      <Botao type="submit" variante="principal" ocupado={avaliar.isPending}>Publicar avaliação</Botao>
    </form>
  );
}

function MinhaAvaliacao({ id }: { id: string }) {
  const { situacao } = useSessao();
  const minha = useMinhaAvaliacao(id);
  const [publicada, setPublicada] = useState<string | null>(null);
  if (situacao === "verificando") return null;
  if (situacao !== "dentro") return <p><Link href="/entrar">Entre</Link> para avaliar este produto.</p>;
  if (publicada) return <p role="status">{publicada}</p>;
  if (minha.isPending) return null;
  if (minha.data) {
    return <p>{`Você avaliou com ${minha.data.nota} de 5`}{minha.data.estado === "em_revisao" ? " — em revisão antes de aparecer" : ""}.</p>;
  }
  return <FormularioDaAvaliacao id={id} aoPublicar={setPublicada} />;
}

function Compradores({ produto, comSessao }: { produto: Produto; comSessao: boolean }) {
  const a = produto.avaliacoes;
  const tem = a && (a.total > 0 || (a.fontes ?? []).length > 0 || (a.recentes ?? []).length > 0);
  return (
    <section aria-labelledby="avaliacoes-compradores">
      <h3 id="avaliacoes-compradores">O que os compradores dizem</h3>
      {!a || !tem ? <p>Ainda não há avaliações de compradores deste produto.</p> : (
        <>
          <p>
            {a.media_decimos !== null ? <><Estrelas decimos={a.media_decimos} /> </> : null}
            {a.frase ?? ""}
            {a.recomendam_percentual != null ? ` · ${a.recomendam_percentual}% de ${a.comunidade ?? 0} pessoas da comunidade recomendam` : ""}
          </p>
          {(a.fontes ?? []).length > 0 ? (
            <>
              <h4>Por fonte</h4>
              <ul className="vitrine-fontes">
                {a.fontes!.map((f) => (
                  <li key={f.fonte}>
                    <span className="vitrine-selo">{`Avaliações da loja · ${f.fonte}`}</span>{" "}
                    {f.nota_decimos === null ? "sem nota publicada" : <><Estrelas decimos={f.nota_decimos} />{` ${decimos(f.nota_decimos)} de 5 na ${f.fonte}`}</>}
                    {` · ${f.avaliacoes.toLocaleString("pt-BR")} avaliações`}
                  </li>
                ))}
              </ul>
            </>
          ) : null}
          {(a.recentes ?? []).length > 0 ? (
            <>
              <h4>Avaliações da comunidade</h4>
              <ul className="vitrine-avaliacoes">{a.recentes!.map((r) => <AvaliacaoDaPessoa key={r.id} a={r} comSessao={comSessao} />)}</ul>
            </>
          ) : null}
        </>
      )}
      <MinhaAvaliacao id={produto.id} />
    </section>
  );
}

function Especialistas({ produto }: { produto: Produto }) {
  const lista = produto.especialistas ?? [];
  return (
    <section aria-labelledby="avaliacoes-especialistas">
      <h3 id="avaliacoes-especialistas">Reviews de especialistas</h3>
      {lista.length === 0 ? <p>Nenhum especialista independente avaliou este produto ainda.</p> : (
        <>
          <ul className="vitrine-especialistas">
            {lista.map((e, k) => (
              <li key={`${e.fonte}-${k}`}>
                <span className="vitrine-selo">{`Independente · ${e.fonte}`}</span>{" "}
                <span className="vitrine-nota">{e.video_id ? "vídeo (toca na galeria acima)" : "artigo"}</span>{" "}
                <LinkFora url={e.url}>{e.titulo}</LinkFora>
                {e.nota_decimos !== null ? <span>{` ${decimos(e.nota_decimos)} de 5 no ${e.fonte}`}</span> : null}
              </li>
            ))}
          </ul>
          <p className="vitrine-nota">Vídeos tocam no player da própria plataforma, com o crédito do canal. Conteúdo dos próprios veículos, apontado pelo Pirela. Nenhum deles é parceiro do Pirela.</p>
        </>
      )}
    </section>
  );
}

function ListaDeMidias({ titulo, vazio, nota, midias, comSessao, id }: {
  titulo: string; vazio: string; nota: string; midias: MidiaDoProduto[]; comSessao: boolean; id: string;
}) {
  return (
    <section aria-labelledby={id}>
      <h3 id={id}>{titulo}</h3>
      {midias.length === 0 ? <p>{vazio}</p> : (
        <>
          <ul className="vitrine-midias">{midias.map((m) => <Midia key={m.id} m={m} comSessao={comSessao} />)}</ul>
          <p className="vitrine-nota">{nota}</p>
        </>
      )}
    </section>
  );
}

export function AvaliacoesPorFonte({ produto }: { produto: Produto }) {
  const { situacao } = useSessao();
  const comSessao = situacao === "dentro";
  const tocados = useTocados();
  const [aba, setAba] = useState<Aba>("tudo");
  const abas = abasDasAvaliacoes(produto);
  const botoes = useRef<(HTMLButtonElement | null)[]>([]);
  const partes = partesDaAba(aba, produto);
  const videosDeEspecialistas = (produto.especialistas ?? []).filter((e) => e.video_id);
  const midias = produto.midias ?? [];
  const setas = (e: React.KeyboardEvent, k: number) => {
    const d = e.key === "ArrowRight" ? 1 : e.key === "ArrowLeft" ? -1 : 0;
    if (d === 0) return;
    e.preventDefault();
    const proxima = (k + d + abas.length) % abas.length;
    setAba(abas[proxima]!.aba);
    botoes.current[proxima]?.focus();
  };
  return (
    <section className="vitrine-secao vitrine-avaliacoes-por-fonte" aria-labelledby="ficha-avaliacoes">
      <h2 id="ficha-avaliacoes">Avaliações por fonte</h2>
      {videosDeEspecialistas.length > 0 || midias.length > 0 ? (
        <section aria-labelledby="avaliacoes-midia">
          <h3 id="avaliacoes-midia">Mídia da ficha</h3>
          <ul className="vitrine-midias">
            {videosDeEspecialistas.map((e, k) => (
              <li key={`e-${e.video_id}-${k}`} className="vitrine-midia">
                <span className="vitrine-selo">{`Independente · ${e.fonte}`}</span>
                <PlayerDeVideo id={e.video_id!} titulo={e.titulo} fonte={e.fonte} tocando={tocados.tocando(e.video_id!)} aoTocar={() => tocados.tocar(e.video_id!)} />
              </li>
            ))}
            {midias.map((m) => (
              <li key={`m-${m.id}`} className="vitrine-midia">
                <span className="vitrine-selo">{seloDaMidia(m)}</span>
                <ItemDaMidia m={m} tocados={tocados} />
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      <div role="tablist" aria-label="Fontes das avaliações" className="vitrine-abas">
        {abas.map((a, k) => (
          <button key={a.aba} ref={(b) => { botoes.current[k] = b; }} type="button" role="tab" id={`aba-${a.aba}`}
                  aria-selected={aba === a.aba} aria-controls="avaliacoes-painel" tabIndex={aba === a.aba ? 0 : -1}
                  onClick={() => setAba(a.aba)} onKeyDown={(e) => setas(e, k)}>{a.rotulo}</button>
        ))}
      </div>
      <div role="tabpanel" id="avaliacoes-painel" aria-labelledby={`aba-${aba}`}>
        {partes.has("compradores") ? <Compradores produto={produto} comSessao={comSessao} /> : null}
        {partes.has("especialistas") ? <Especialistas produto={produto} /> : null}
        {partes.has("parceiros") ? (
          <ListaDeMidias id="avaliacoes-parceiros" titulo="Conteúdo de parceiros" midias={parceirosDe(produto)} comSessao={comSessao}
                         vazio="Nenhum conteúdo de parceiro neste produto. Quando houver, vem com “#publi” ou “Produto cedido”, e não entra no Pirela Score."
                         nota="Publicidade: o criador recebeu pela parceria ou ganhou o produto. Não entra no Pirela Score." />
        ) : null}
        {partes.has("marca") ? (
          <ListaDeMidias id="avaliacoes-marca" titulo="Conteúdo da marca" midias={daMarcaDe(produto)} comSessao={comSessao}
                         vazio="Nenhum conteúdo do anunciante neste produto. Quando houver, vem com “Do anunciante”, e não entra no Pirela Score."
                         nota="Fotos e vídeos do próprio anunciante, aprovados pela equipe. Não entram no Pirela Score." />
        ) : null}
      </div>
    </section>
  );
}
