"use client";
// "Caderno IA": the class's sources and the questions answered only from them.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Botao, Carregando, Dialogo, FalhaAoCarregar, Icone, type NomeDoIcone } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { Estudio } from "./Estudio";
import {
  abrirFonte, adicionarFonte, contagemDeAtivas, FONTES_MAXIMAS, lerCaderno, linkSeguro, nomeDoTipo, perguntar, PERGUNTA_MAXIMA, removerFonte,
  textoDaCitacao, TIPOS_DE_FONTE, usarFonte, validarFonte, type Caderno, type Fonte, type NovaFonte, type TipoDeFonte,
} from "./caderno";

const ICONES: Record<TipoDeFonte, NomeDoIcone> = { pdf: "file", video: "play", documento: "text", slides: "slides", link: "link", anotacao: "edit" };

export const chaveDoCaderno = (s: string, t: string) => ["guild", s, "turmas", t, "caderno"] as const;

export function CadernoDaTurma({ servidor, turma }: { servidor: string; turma: string }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const toast = useToast();
  const chave = chaveDoCaderno(servidor, turma);
  const caderno = useQuery({ queryKey: chave, queryFn: () => lerCaderno(acesso!, servidor, turma), enabled: Boolean(acesso) });
  const [destaque, setDestaque] = useState<number | null>(null);
  const [adicionar, setAdicionar] = useState(false);
  const c = caderno.data;
  const cabecalho = (
    <header className="turma__cabecalho">
      <h1>Caderno IA{c ? ` · ${c.fontes.length} ${c.fontes.length === 1 ? "fonte" : "fontes"}` : ""}</h1>
      <p>{c?.titulo ?? "Estude com as fontes da turma"}</p>
      <span className="caderno__selo">Respostas baseadas só nas fontes da turma</span>
    </header>
  );
  if (caderno.isPending) return <>{cabecalho}<Carregando oQue="o caderno" /></>;
  if (caderno.isError || !c) return <>{cabecalho}<FalhaAoCarregar oQue="o caderno" detalhe={explicarFalha(caderno.error, "abrir o caderno")} /></>;
  const alternar = (f: Fonte) => {
    // Applied at once; undone if the call fails; read again when it settles.
    dados.setQueryData<Caderno>(chave, (x) => (x ? { ...x, fontes: x.fontes.map((y) => (y.id === f.id ? { ...y, ativa: !f.ativa } : y)) } : x));
    void usarFonte(acesso!, servidor, turma, f.id, !f.ativa)
      .catch((e: unknown) => {
        dados.setQueryData<Caderno>(chave, (x) => (x ? { ...x, fontes: x.fontes.map((y) => (y.id === f.id ? { ...y, ativa: f.ativa } : y)) } : x));
        toast(explicarFalha(e, "mudar a fonte"));
      })
      .finally(() => void dados.invalidateQueries({ queryKey: chave }));
  };
  const remover = (f: Fonte) =>
    void removerFonte(acesso!, servidor, turma, f.id).catch((e: unknown) => toast(explicarFalha(e, "mudar a fonte")))
      .finally(() => void dados.invalidateQueries({ queryKey: chave }));
  const cheio = c.fontes.length >= FONTES_MAXIMAS;
  return (
    <>
      {cabecalho}
      <div className="caderno">
        <section className="caderno__fontes" aria-label="Fontes">
          <h2>Fontes <span className="campo__dica">{contagemDeAtivas(c.fontes)}</span></h2>
          <ul>
            {c.fontes.map((f) => {
              const url = linkSeguro(f.url);
              return (
                <li key={f.id} className={destaque === f.numero ? "caderno__fonte--citada" : undefined}>
                  <input type="checkbox" checked={f.ativa} aria-label={`Usar a fonte ${f.numero}, ${f.titulo}`} onChange={() => alternar(f)} />
                  <Icone nome={ICONES[f.tipo] ?? "file"} tamanho={16} />
                  <span>[{f.numero}] {url
                    ? <a href={url} onClick={(e) => { e.preventDefault(); abrirFonte(url); }}>{f.titulo}</a>
                    : f.titulo}</span>
                  <span className="campo__dica">{f.detalhe ?? nomeDoTipo(f.tipo)}</span>
                  {c.pode_editar ? (
                    <button type="button" className="caderno__remover" aria-label={`Remover a fonte ${f.numero}`} onClick={() => remover(f)}>
                      <Icone nome="trash" tamanho={14} />
                    </button>
                  ) : null}
                </li>
              );
            })}
          </ul>
          {c.pode_editar ? (
            <Botao onClick={() => setAdicionar(true)} indisponivel={cheio ? "O caderno já tem 50 fontes." : null}>Adicionar fonte</Botao>
          ) : null}
          <p className="campo__dica">Só quem dá aula adiciona fontes (até 50 por caderno: PDF, slides, vídeos, links e anotações).</p>
        </section>
        <Conversa servidor={servidor} turma={turma} caderno={c} aoCitar={setDestaque} />
      </div>
      <Estudio servidor={servidor} turma={turma} caderno={c} />
      {c.pode_editar ? <DialogoNovaFonte aberto={adicionar} aoMudar={setAdicionar} servidor={servidor} turma={turma} /> : null}
    </>
  );
}

function Conversa({ servidor, turma, caderno: c, aoCitar }: { servidor: string; turma: string; caderno: Caderno; aoCitar(n: number): void }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const [pergunta, setPergunta] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const fim = useRef<HTMLDivElement>(null);
  const ativas = c.fontes.filter((f) => f.ativa);
  const perguntando = useMutation({
    mutationFn: (p: string) => perguntar(acesso!, servidor, turma, p),
    onSuccess: (r) => {
      setPergunta("");
      setErro(null);
      dados.setQueryData<Caderno>(chaveDoCaderno(servidor, turma), (x) => (x ? { ...x, perguntas: [...x.perguntas, r] } : x));
    },
    onError: (e) => setErro(explicarFalha(e, "perguntar ao caderno")),
  });
  useEffect(() => {
    fim.current?.scrollIntoView?.({ block: "end" });
  }, [c.perguntas.length]);
  const enviar = (p: string) => {
    const t = p.trim();
    if (t && !perguntando.isPending && c.disponivel) perguntando.mutate(t);
  };
  return (
    <section className="caderno__conversa" aria-label="Conversa com o caderno">
      <div className="caderno__cartao">
        <strong>{c.titulo ?? "Caderno da turma"}</strong>
        <p>{c.resumo ?? "Pergunte o que quiser sobre as fontes da turma — cada resposta cita de onde veio."}</p>
      </div>
      <ol className="caderno__perguntas">
        {c.perguntas.map((p) => (
          <li key={p.id}>
            <p className="caderno__pergunta">{p.pergunta}</p>
            <p>{p.resposta}</p>
            {p.recusada ? <p className="campo__dica">Sem fonte correspondente — a IA não inventa resposta fora do material da turma.</p> : (
              <div className="caderno__citacoes">
                {p.citacoes.map((x, i) => <button key={i} type="button" onClick={() => aoCitar(x.fonte)}>{textoDaCitacao(x)}</button>)}
              </div>
            )}
          </li>
        ))}
      </ol>
      <div ref={fim} />
      {perguntando.isPending ? <p role="status">Procurando nas fontes…</p> : null}
      {!c.disponivel ? (
        <p className="campo__dica">O Caderno IA ainda não tem um modelo de IA configurado nesta plataforma. As fontes já ficam guardadas; as perguntas abrem quando o modelo for configurado.</p>
      ) : null}
      <div className="caderno__sugestoes">
        {ativas.slice(0, 3).map((f) => (
          <Botao key={f.id} indisponivel={!c.disponivel ? "O caderno ainda não tem um modelo de IA." : null} ocupado={perguntando.isPending}
            onClick={() => enviar(`Resuma “${f.titulo}”`)}>{`Resuma “${f.titulo}”`}</Botao>
        ))}
      </div>
      <form onSubmit={(e) => { e.preventDefault(); enviar(pergunta); }} className="caderno__perguntar">
        <input className="campo__entrada" aria-label="Sua pergunta" maxLength={PERGUNTA_MAXIMA} value={pergunta} disabled={!c.disponivel}
          placeholder={ativas.length === 0 ? "Ative ao menos uma fonte para perguntar" : "Pergunte sobre as fontes selecionadas…"}
          onChange={(e) => setPergunta(e.target.value)} />
        <Botao type="submit" variante="principal" ocupado={perguntando.isPending}
          indisponivel={!c.disponivel ? "O caderno ainda não tem um modelo de IA." : pergunta.trim() ? null : "Escreva a pergunta."}>Perguntar</Botao>
      </form>
      {erro ? <p className="campo__erro" role="alert">{erro}</p> : null}
    </section>
  );
}

const VAZIA: NovaFonte = { titulo: "", tipo: "pdf", detalhe: "", url: "", conteudo: "" };

function DialogoNovaFonte({ aberto, aoMudar, servidor, turma }: { aberto: boolean; aoMudar(a: boolean): void; servidor: string; turma: string }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const [f, setF] = useState<NovaFonte>(VAZIA);
  const [erro, setErro] = useState<{ campo: keyof NovaFonte | null; erro: string } | null>(null);
  const [ocupado, setOcupado] = useState(false);
  const mudar = (campo: keyof NovaFonte) => (e: { target: { value: string } }) => { setF({ ...f, [campo]: e.target.value }); setErro(null); };
  const enviar = async () => {
    const v = validarFonte(f);
    if ("erro" in v) return setErro(v);
    setOcupado(true);
    try {
      await adicionarFonte(acesso!, servidor, turma, v.corpo);
      await dados.invalidateQueries({ queryKey: chaveDoCaderno(servidor, turma) });
      setF(VAZIA);
      aoMudar(false);
    } catch (e) {
      setErro({ campo: null, erro: explicarFalha(e, "adicionar a fonte") });
    } finally {
      setOcupado(false);
    }
  };
  const erroDe = (campo: keyof NovaFonte) => (erro?.campo === campo ? <p className="campo__erro" role="alert">{erro.erro}</p> : null);
  return (
    <Dialogo aberto={aberto} aoMudar={aoMudar} titulo="Adicionar fonte"
      rodape={<Botao variante="principal" ocupado={ocupado} onClick={() => void enviar()}>Adicionar fonte</Botao>}>
      <label className="campo"><span className="campo__rotulo">Título</span>
        <input className="campo__entrada" value={f.titulo} onChange={mudar("titulo")} /></label>
      {erroDe("titulo")}
      <label className="campo"><span className="campo__rotulo">Tipo</span>
        <select className="campo__entrada" value={f.tipo} onChange={mudar("tipo")}>
          {TIPOS_DE_FONTE.map(([v, r]) => <option key={v} value={v}>{r}</option>)}
        </select></label>
      <label className="campo"><span className="campo__rotulo">Detalhe</span>
        <input className="campo__entrada" value={f.detalhe} onChange={mudar("detalhe")} /><span className="campo__dica">Ex.: PDF · 32 páginas</span></label>
      {erroDe("detalhe")}
      <label className="campo"><span className="campo__rotulo">Link (opcional)</span>
        <input className="campo__entrada" placeholder="https://" value={f.url} onChange={mudar("url")} /></label>
      {erroDe("url")}
      <label className="campo"><span className="campo__rotulo">Texto da fonte</span>
        <textarea className="campo__entrada" value={f.conteudo} onChange={mudar("conteudo")} />
        <span className="campo__dica">Cole o texto do material. Marque o lugar no começo da linha — [p. 87], [06:40] ou [slide 3] — para a resposta citar de onde veio.</span></label>
      {erroDe("conteudo")}
      {erro && erro.campo === null ? <p className="campo__erro" role="alert">{erro.erro}</p> : null}
    </Dialogo>
  );
}
