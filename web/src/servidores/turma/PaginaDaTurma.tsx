"use client";
// "/turma": one class of a server — its notice board, activities with
// deliveries and grades, people and channels.
import "./turma.css";
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { useRouter, useSearchParams } from "next/navigation";
import { Suspense, useState } from "react";
import { chamarApiEmFluxo, explicarFalha, FalhaDaApi } from "@/fundacao/api";
import { Avatar, Botao, Carregando, FalhaAoCarregar, Icone } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useBaixarArquivo } from "@/fundacao/ponte";
import { PortaoDaSessao, useSessao } from "@/fundacao/sessao";
import { usePode, useMembros } from "../ganchos";
import { nomeDoMembro } from "../tipos";
import { useCanais, useSalasDeVoz } from "../canais/ganchos";
import { chaveDasTurmas } from "../canais/turmas";
import { PainelDeVoz } from "../voz/PainelDeVoz";
import * as api from "./api";
import { CadernoDaTurma } from "./CadernoDaTurma";
import {
  AVISO_MAXIMO, chipDaAtividade, COMENTARIO_MAXIMO, dataCurta, enderecoDaTurma, ensina, gereATurma, lerSecaoDaTurma, linhaDaAtividade,
  notaValida, pendentes, pontosValidos, ROTULOS_DOS_PAPEIS, seloDaTurma, tamanhoDoArquivo, TIPOS_DE_ATIVIDADE, TITULO_MAXIMO,
  type SecaoDaTurma,
} from "./regras";

const chave = (s: string, t: string, ...resto: string[]) => ["guild", s, "turmas", t, ...resto] as const;

function useDaTurma<T>(s: string, t: string, nome: string, ler: (acesso: string) => Promise<T>, ativo = true) {
  const { acesso } = useSessao();
  return useQuery({ queryKey: chave(s, t, nome), queryFn: () => ler(acesso!), enabled: Boolean(acesso) && ativo });
}

interface Contexto {
  servidor: string;
  turma: api.Turma;
  escolar: boolean;
  instituicao: boolean;
  ensinando: boolean;
  gerindo: boolean;
}

const CABECALHOS: Partial<Record<SecaoDaTurma, [string, string]>> = {
  mural: ["Mural da turma", "Avisos e materiais"],
  atividades: ["Atividades", "Entregas da turma"],
  pessoas: ["Pessoas", "Quem está na turma"],
};

function Turma() {
  const q = useSearchParams();
  const servidor = q.get("servidor");
  const idDaTurma = q.get("turma");
  const secao = lerSecaoDaTurma(q.get("secao"));
  const { acesso } = useSessao();
  const turmas = useQuery({
    queryKey: chaveDasTurmas(servidor ?? ""),
    queryFn: () => api.turmas(acesso!, servidor!),
    enabled: Boolean(acesso && servidor),
    staleTime: 60_000,
  });
  const pessoas = useDaTurma(servidor ?? "", idDaTurma ?? "", "pessoas", (a) => api.pessoas(a, servidor!, idDaTurma!), Boolean(servidor && idDaTurma));
  const { pode } = usePode(servidor);
  if (!servidor || !idDaTurma) return <FalhaAoCarregar oQue="esta turma" detalhe="O endereço não aponta para uma turma." />;
  if (turmas.isPending || pessoas.isPending) return <Carregando oQue="a turma" />;
  if (turmas.isError || pessoas.isError) {
    return <FalhaAoCarregar oQue="a turma" detalhe={explicarFalha(turmas.error ?? pessoas.error, "abrir a turma")} />;
  }
  const turma = turmas.data.turmas.find((t) => t.id === idDaTurma);
  if (!turma) return <FalhaAoCarregar oQue="a turma" detalhe="A turma não existe mais." />;
  const gerente = pode("MANAGE_GUILD");
  const ctx: Contexto = { servidor, turma, escolar: turmas.data.escolar, instituicao: turmas.data.instituicao === true, ensinando: ensina(turma, gerente), gerindo: gereATurma(turma, gerente) };
  const cabecalho = CABECALHOS[secao];
  return (
    <div className="pagina-da-turma">
      <Navegacao ctx={ctx} pessoas={pessoas.data} secao={secao} canal={q.get("canal")} />
      <main className="turma__corpo">
        {cabecalho ? <header className="turma__cabecalho"><h1>{cabecalho[0]}</h1><p>{cabecalho[1]}</p></header> : null}
        {secao === "mural" ? <Mural ctx={ctx} /> : null}
        {secao === "atividades" ? <Atividades ctx={ctx} /> : null}
        {secao === "pessoas" ? <Pessoas ctx={ctx} pessoas={pessoas.data} /> : null}
        {secao === "caderno" ? <CadernoDaTurma servidor={servidor} turma={turma.id} /> : null}
        {secao === "canal" ? <CanalDaTurma ctx={ctx} canal={q.get("canal")} /> : null}
      </main>
    </div>
  );
}

function Navegacao({ ctx, pessoas, secao, canal }: { ctx: Contexto; pessoas: api.PessoaDaTurma[]; secao: SecaoDaTurma; canal: string | null }) {
  const { servidor, turma } = ctx;
  const atividades = useDaTurma(servidor, turma.id, "atividades", (a) => api.atividades(a, servidor, turma.id), turma.meu_papel === "aluno");
  const n = turma.meu_papel === "aluno" ? pendentes(atividades.data ?? []) : 0;
  const professor = pessoas.find((p) => p.papel === "professor");
  const secoes: [SecaoDaTurma, string][] = [["mural", "Mural"], ["atividades", "Atividades"], ["caderno", "Caderno IA"], ["pessoas", "Pessoas"]];
  return (
    <nav className="turma__nav" aria-label="Sala de estudos">
      <Link href={`/canais?${new URLSearchParams({ servidor }).toString()}`}>Voltar ao servidor</Link>
      <div className="turma__identidade">
        <span className="turma__selo" aria-hidden="true">{seloDaTurma(turma.nome)}</span>
        <div>
          <strong>{turma.disciplina ? `${turma.disciplina} — ${turma.nome}` : turma.nome}</strong>
          <p>{[professor?.nome, turma.periodo].filter(Boolean).join(" · ")}</p>
        </div>
      </div>
      <ul className="turma__secoes">
        {secoes.map(([s, rotulo]) => (
          <li key={s}>
            <Link href={enderecoDaTurma(servidor, turma.id, s)} aria-current={secao === s ? "page" : undefined}>
              {rotulo}
              {s === "atividades" && n > 0 ? <span className="turma__contador" aria-label={`${n} ${n === 1 ? "pendente" : "pendentes"}`}>{n}</span> : null}
            </Link>
          </li>
        ))}
      </ul>
      <CanaisDaTurma ctx={ctx} aberto={secao === "canal" ? canal : null} />
      {ctx.escolar ? (
        <aside className="turma__menores">
          <strong>Turma com menores</strong>
          <p>A IA usa só as fontes de quem dá aula. Conversas de alunos não treinam modelos e são apagadas ao fim do período. Alunos aparecem com o primeiro nome e a inicial.</p>
        </aside>
      ) : null}
    </nav>
  );
}

function CanaisDaTurma({ ctx, aberto }: { ctx: Contexto; aberto: string | null }) {
  const { servidor, turma } = ctx;
  const canais = useCanais(servidor);
  const salas = useSalasDeVoz(servidor);
  const membros = useMembros(servidor);
  const roteador = useRouter();
  const toast = useToast();
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const [criando, setCriando] = useState(false);
  const [nome, setNome] = useState("");
  const [tipo, setTipo] = useState<"texto" | "voz">("texto");
  const [erro, setErro] = useState<string | null>(null);
  const daTurma = (canais.data ?? []).filter((c) => turma.canais.map(String).includes(c.id));
  const ordem = (c: { id: string; tipo: string }) => (c.tipo !== "voz" && c.tipo !== "palco" ? 0 : c.id === turma.canal_de_aula ? 1 : 2);
  const ordenados = [...daTurma].sort((a, b) => ordem(a) - ordem(b));
  const criar = async () => {
    const n = nome.trim();
    if (!n) return setErro("Dê um nome ao canal.");
    if ([...n].length > 100) return setErro("Até 100 caracteres.");
    try {
      const r = await api.criarCanalDaTurma(acesso!, servidor, turma.id, n, tipo);
      await Promise.all([dados.invalidateQueries({ queryKey: chaveDasTurmas(servidor) }), dados.invalidateQueries({ queryKey: ["guild", servidor, "canais"] })]);
      setCriando(false);
      setNome("");
      if (r?.id) roteador.push(enderecoDaTurma(servidor, turma.id, "canal", r.id));
    } catch (e) {
      toast(explicarFalha(e, "criar o canal"));
    }
  };
  return (
    <section className="turma__canais" aria-label="Canais da turma">
      <h2>Canais da turma</h2>
      <ul>
        {ordenados.map((c) => {
          const voz = c.tipo === "voz" || c.tipo === "palco";
          const aula = c.id === turma.canal_de_aula;
          const ocupantes = voz ? (salas.data?.find((s) => s.canal === c.id)?.participantes ?? []) : [];
          return (
            <li key={c.id}>
              <Link href={enderecoDaTurma(servidor, turma.id, "canal", c.id)} aria-current={aberto === c.id ? "page" : undefined}>
                <Icone nome={aula ? "mic" : voz ? "volume" : "hash"} tamanho={16} />
                {aula ? "Aula ao vivo" : c.nome}
                {aula && ocupantes.length > 0 ? <span className="selo-ao-vivo">AO VIVO</span> : null}
              </Link>
              {ocupantes.length > 0 ? (
                <ul className="turma__ocupantes">
                  {ocupantes.map((o) => {
                    const m = membros.data?.find((x) => x.conta === o.conta);
                    return <li key={o.conta}>{m ? nomeDoMembro(m) : "Alguém"}{o.mudo ? " · mudo" : ""}</li>;
                  })}
                </ul>
              ) : null}
            </li>
          );
        })}
      </ul>
      {ctx.ensinando ? (criando ? (
        <div className="turma__novo-canal">
          <p>O canal é só de quem está na turma, como os outros canais da sala.</p>
          <fieldset>
            <legend>Tipo</legend>
            <label><input type="radio" checked={tipo === "texto"} onChange={() => setTipo("texto")} /> Texto <span className="campo__dica">Mensagens, arquivos e dúvidas por escrito.</span></label>
            <label><input type="radio" checked={tipo === "voz"} onChange={() => setTipo("voz")} /> Voz <span className="campo__dica">Grupo de estudo por áudio.</span></label>
          </fieldset>
          <label className="campo"><span className="campo__rotulo">Nome do canal</span>
            <input className="campo__entrada" placeholder="dúvidas" value={nome} onChange={(e) => { setNome(e.target.value); setErro(null); }} /></label>
          {erro ? <p className="campo__erro" role="alert">{erro}</p> : null}
          <Botao variante="principal" onClick={() => void criar()}>Criar canal</Botao>
        </div>
      ) : <Botao onClick={() => setCriando(true)}>Criar canal da turma</Botao>) : null}
    </section>
  );
}

function CanalDaTurma({ ctx, canal }: { ctx: Contexto; canal: string | null }) {
  const canais = useCanais(ctx.servidor);
  const c = canal && ctx.turma.canais.map(String).includes(canal) ? canais.data?.find((x) => x.id === canal) : undefined;
  if (canais.isPending) return <Carregando oQue="o canal" />;
  if (!c) return <FalhaAoCarregar oQue="o canal" detalhe="Este canal não é desta turma, ou não existe mais." />;
  const voz = c.tipo === "voz" || c.tipo === "palco";
  return (
    <>
      <header className="turma__cabecalho">
        <p>{c.id === ctx.turma.canal_de_aula ? "Aula ao vivo" : voz ? "Canal de voz da turma" : "Canal de texto da turma"}</p>
        <h1>{c.nome}</h1>
      </header>
      {voz ? <PainelDeVoz servidor={ctx.servidor} nomeDoServidor="" canal={c} /> : <div className="conversa" data-canal={c.id} />}
    </>
  );
}

function Mural({ ctx }: { ctx: Contexto }) {
  const { servidor, turma } = ctx;
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const avisos = useDaTurma(servidor, turma.id, "mural", (a) => api.mural(a, servidor, turma.id));
  const atividades = useDaTurma(servidor, turma.id, "atividades", (a) => api.atividades(a, servidor, turma.id));
  const [texto, setTexto] = useState("");
  const [email, setEmail] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const publicar = useMutation({
    mutationFn: () => api.publicar(acesso!, servidor, turma.id, texto.trim(), ctx.escolar && email),
    onSuccess: () => {
      setTexto("");
      setErro(null);
      void dados.invalidateQueries({ queryKey: chave(servidor, turma.id, "mural") });
    },
    onError: (e) => setErro(email && e instanceof FalhaDaApi && e.codigo === "INVALID_PAYLOAD"
      ? "Para enviar por e-mail, a conta educacional precisa configurar o e-mail da instituição (Configurações › Conta educacional)."
      : explicarFalha(e, "publicar o aviso")),
  });
  const agora = Date.now();
  const proximas = (atividades.data ?? []).filter((a) => a.prazo && Date.parse(a.prazo) > agora && a.situacao !== "entregue").slice(0, 3);
  return (
    <div className="mural">
      <div className="mural__faixa">
        <strong>{turma.disciplina ? `${turma.disciplina} · ${turma.nome}` : turma.nome}</strong>
        <span>{turma.unidade ?? turma.nome}</span>
        {turma.codigo ? <span>Código da turma: {turma.codigo}</span> : null}
      </div>
      {ctx.ensinando ? (
        <form className="mural__novo" onSubmit={(e) => { e.preventDefault(); publicar.mutate(); }}>
          <textarea className="campo__entrada" aria-label="Escreva um aviso para a turma" placeholder="Escreva um aviso para a turma"
            maxLength={AVISO_MAXIMO} value={texto} onChange={(e) => setTexto(e.target.value)} />
          {ctx.escolar ? <label><input type="checkbox" checked={email} onChange={(e) => setEmail(e.target.checked)} /> Enviar também por e-mail aos alunos</label> : null}
          <Botao type="submit" variante="principal" ocupado={publicar.isPending} indisponivel={texto.trim() ? null : "Escreva o aviso."}>Publicar</Botao>
          {erro ? <p className="campo__erro" role="alert">{erro}</p> : null}
        </form>
      ) : null}
      {avisos.isPending ? <Carregando oQue="os avisos" /> : avisos.isError ? <FalhaAoCarregar oQue="os avisos" detalhe={explicarFalha(avisos.error, "abrir o mural")} /> : (
        avisos.data.length === 0 ? <p>Nenhum aviso ainda.</p> : (
          <ul className="mural__avisos">
            {avisos.data.map((a) => (
              <li key={a.id}>
                <Avatar nome={a.autor_nome} tamanho={32} semente={a.autor} />
                <div><strong>{a.autor_nome}</strong> <span className="campo__dica">{dataCurta(a.em)}</span><p>{a.texto}</p></div>
              </li>
            ))}
          </ul>
        )
      )}
      <section aria-label="Próximas entregas">
        <h2>Próximas entregas</h2>
        {proximas.length === 0 ? <p>Nada para entregar.</p> : (
          <ul>{proximas.map((a) => <li key={a.id}>{a.titulo} · {dataCurta(a.prazo!)}</li>)}</ul>
        )}
      </section>
    </div>
  );
}

function Atividades({ ctx }: { ctx: Contexto }) {
  const { servidor, turma } = ctx;
  const lista = useDaTurma(servidor, turma.id, "atividades", (a) => api.atividades(a, servidor, turma.id));
  return (
    <div className="atividades">
      {ctx.ensinando ? <NovaAtividade ctx={ctx} /> : null}
      {lista.isPending ? <Carregando oQue="as atividades" /> : lista.isError
        ? <FalhaAoCarregar oQue="as atividades" detalhe={explicarFalha(lista.error, "abrir as atividades")} />
        : <ul className="atividades__lista">{lista.data.map((a) => <ItemDaAtividade key={a.id} ctx={ctx} a={a} />)}</ul>}
    </div>
  );
}

function NovaAtividade({ ctx }: { ctx: Contexto }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const [tipo, setTipo] = useState<api.TipoDeAtividade>("lista");
  const [titulo, setTitulo] = useState("");
  const [prazo, setPrazo] = useState("");
  const [pontos, setPontos] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const p = pontosValidos(pontos);
  const criar = useMutation({
    mutationFn: () => api.criarAtividade(acesso!, ctx.servidor, ctx.turma.id, {
      titulo: titulo.trim(), descricao: null, prazo: prazo ? new Date(prazo).toISOString() : null,
      pontos: p === "invalido" ? null : p, tipo, presencial: tipo === "prova",
    }),
    onSuccess: () => {
      setTitulo(""); setPrazo(""); setPontos(""); setErro(null);
      void dados.invalidateQueries({ queryKey: chave(ctx.servidor, ctx.turma.id, "atividades") });
    },
    onError: (e) => setErro(explicarFalha(e, "criar a atividade")),
  });
  const falta = [...titulo.trim()].length < 2 ? "O título precisa de ao menos 2 caracteres." : p === "invalido" ? "Os pontos vão de 0 a 1000." : null;
  return (
    <form className="atividades__nova" aria-label="Nova atividade" onSubmit={(e) => { e.preventDefault(); if (!falta) criar.mutate(); }}>
      <h2>Nova atividade</h2>
      <label className="campo"><span className="campo__rotulo">Tipo</span>
        <select className="campo__entrada" value={tipo} onChange={(e) => setTipo(e.target.value as api.TipoDeAtividade)}>
          {TIPOS_DE_ATIVIDADE.map(([v, r]) => <option key={v} value={v}>{r}</option>)}
        </select></label>
      <label className="campo"><span className="campo__rotulo">Título</span>
        <input className="campo__entrada" maxLength={TITULO_MAXIMO} value={titulo} onChange={(e) => setTitulo(e.target.value)} /></label>
      <label className="campo"><span className="campo__rotulo">Prazo</span>
        <input className="campo__entrada" type="datetime-local" value={prazo} onChange={(e) => setPrazo(e.target.value)} /></label>
      <label className="campo"><span className="campo__rotulo">Pontos</span>
        <input className="campo__entrada" inputMode="numeric" value={pontos} onChange={(e) => setPontos(e.target.value)} /></label>
      <Botao type="submit" variante="principal" ocupado={criar.isPending} indisponivel={falta}>Criar</Botao>
      {erro ? <p className="campo__erro" role="alert">{erro}</p> : null}
    </form>
  );
}

function ItemDaAtividade({ ctx, a }: { ctx: Contexto; a: api.Atividade }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const toast = useToast();
  const [arquivos, setArquivos] = useState(false);
  const [notas, setNotas] = useState(false);
  const icone = TIPOS_DE_ATIVIDADE.find(([v]) => v === a.tipo)?.[2] ?? "book";
  const chip = chipDaAtividade(a, Date.now());
  const recarregar = () => dados.invalidateQueries({ queryKey: chave(ctx.servidor, ctx.turma.id, "atividades") });
  const entregar = (desfazer: boolean) =>
    void api.entregar(acesso!, ctx.servidor, ctx.turma.id, a.id, desfazer).then(recarregar)
      .catch((e: unknown) => toast(explicarFalha(e, desfazer ? "desfazer a entrega" : "marcar como entregue")));
  const podeEntregar = a.situacao !== null && a.nota === null && (a.tipo !== "prova" || a.situacao === "entregue");
  return (
    <li className="atividade" aria-label={a.titulo}>
      <div className="atividade__topo">
        <Icone nome={icone} tamanho={18} />
        <strong>{a.titulo}</strong>
        {chip ? <span className="atividade__chip">{chip}</span> : null}
      </div>
      <p className="campo__dica">{linhaDaAtividade(a, ctx.ensinando)}</p>
      {a.descricao ? <p>{a.descricao}</p> : null}
      {a.nota !== null ? <p>Nota {a.nota}{a.pontos !== null ? ` de ${a.pontos}` : ""}{a.comentario ? ` · ${a.comentario}` : ""}</p> : null}
      <div className="atividade__acoes">
        {podeEntregar && a.situacao !== "entregue" ? <Botao onClick={() => entregar(false)}>Marcar como entregue</Botao> : null}
        {a.situacao === "entregue" && a.nota === null ? <Botao onClick={() => entregar(true)}>Desfazer entrega</Botao> : null}
        <Botao aria-expanded={arquivos} onClick={() => setArquivos(!arquivos)}>{arquivos ? "Fechar arquivos" : "Arquivos"}</Botao>
        {ctx.ensinando && a.pontos !== null
          ? <Botao aria-expanded={notas} onClick={() => setNotas(!notas)}>{notas ? "Fechar entregas" : "Ver entregas e notas"}</Botao> : null}
      </div>
      {arquivos ? <ArquivosDaAtividade ctx={ctx} a={a} /> : null}
      {notas && a.pontos !== null ? <Entregas ctx={ctx} a={a} pontos={a.pontos} /> : null}
    </li>
  );
}

function ArquivosDaAtividade({ ctx, a }: { ctx: Contexto; a: api.Atividade }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const baixar = useBaixarArquivo();
  const toast = useToast();
  const [erro, setErro] = useState<string | null>(null);
  const lista = useDaTurma(ctx.servidor, ctx.turma.id, `arquivos:${a.id}`, (x) => api.arquivos(x, ctx.servidor, ctx.turma.id, a.id));
  const abrir = async (f: api.ArquivoDaAtividade) => {
    try {
      const fluxo = await chamarApiEmFluxo(api.caminhoDoArquivo(ctx.servidor, ctx.turma.id, a.id, f.id), acesso);
      await baixar(f.nome ?? "Arquivo", await new Response(fluxo).blob());
    } catch {
      toast("Não consegui baixar o arquivo.");
    }
  };
  const enviar = async (arquivo: File | undefined) => {
    if (!arquivo) return;
    try {
      await api.enviarArquivo(acesso!, ctx.servidor, ctx.turma.id, a.id, arquivo);
      setErro(null);
      void dados.invalidateQueries({ queryKey: chave(ctx.servidor, ctx.turma.id, `arquivos:${a.id}`) });
    } catch (e) {
      setErro(e instanceof FalhaDaApi && e.status === 413 ? "O arquivo pode ter até 25 MB."
        : e instanceof FalhaDaApi && e.codigo === "INVALID_PAYLOAD" ? "O arquivo precisa ser PDF, imagem, vídeo ou áudio, até 25 MB."
          : explicarFalha(e, "enviar o arquivo"));
    }
  };
  const material = (lista.data ?? []).filter((f) => f.aluno === null);
  const deEntregas = (lista.data ?? []).filter((f) => f.aluno !== null);
  const item = (f: api.ArquivoDaAtividade) => (
    <li key={f.id}><button type="button" className="atividade__arquivo" onClick={() => void abrir(f)}>{f.nome ?? "Arquivo"} ({tamanhoDoArquivo(f.tamanho)})</button></li>
  );
  const enviavel = ctx.ensinando ? "Anexar material" : a.situacao !== null && a.nota === null ? "Enviar arquivo da entrega" : null;
  return (
    <div className="atividade__arquivos">
      {lista.isPending ? <Carregando oQue="os arquivos" /> : (
        <>
          {material.length === 0 ? <p>Sem material.</p> : <ul>{material.map(item)}</ul>}
          {deEntregas.length > 0 ? <ul>{deEntregas.map(item)}</ul> : null}
        </>
      )}
      {enviavel ? (
        <label className="botao">{enviavel}
          <input type="file" className="sr-only" onChange={(e) => { void enviar(e.target.files?.[0]); e.target.value = ""; }} /></label>
      ) : null}
      {erro ? <p className="campo__erro" role="alert">{erro}</p> : null}
    </div>
  );
}

function Entregas({ ctx, a, pontos }: { ctx: Contexto; a: api.Atividade; pontos: number }) {
  const lista = useDaTurma(ctx.servidor, ctx.turma.id, `entregas:${a.id}`, (x) => api.entregas(x, ctx.servidor, ctx.turma.id, a.id));
  if (lista.isPending) return <Carregando oQue="as entregas" />;
  if (lista.isError) return <FalhaAoCarregar oQue="as entregas" detalhe={explicarFalha(lista.error, "abrir as entregas")} />;
  if (lista.data.length === 0) return <p>A turma ainda não tem alunos.</p>;
  return <ul className="atividade__entregas">{lista.data.map((e) => <NotaDoAluno key={e.aluno} ctx={ctx} a={a} e={e} pontos={pontos} />)}</ul>;
}

function NotaDoAluno({ ctx, a, e, pontos }: { ctx: Contexto; a: api.Atividade; e: api.Entrega; pontos: number }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const [nota, setNota] = useState(e.nota === null ? "" : String(e.nota));
  const [comentario, setComentario] = useState(e.comentario ?? "");
  const [aviso, setAviso] = useState<string | null>(null);
  const valor = notaValida(nota, pontos);
  const salvar = useMutation({
    mutationFn: () => api.darNota(acesso!, ctx.servidor, ctx.turma.id, a.id, e.aluno, valor!, comentario.trim() || null),
    onSuccess: () => {
      setAviso("Nota salva.");
      void dados.invalidateQueries({ queryKey: chave(ctx.servidor, ctx.turma.id, `entregas:${a.id}`) });
      void dados.invalidateQueries({ queryKey: chave(ctx.servidor, ctx.turma.id, "atividades") });
    },
    onError: () => setAviso(`Não consegui salvar a nota. Confira se ela vai de 0 a ${pontos}.`),
  });
  return (
    <li aria-label={e.nome}>
      <span>{e.nome} · {e.entregue_em ? `entregou ${dataCurta(e.entregue_em)}` : "não entregou"}</span>
      <input className="campo__entrada" aria-label={`Nota de ${e.nome}`} inputMode="numeric" value={nota} onChange={(x) => { setNota(x.target.value); setAviso(null); }} />
      <input className="campo__entrada" aria-label="Comentário (opcional)" placeholder="Comentário (opcional)" maxLength={COMENTARIO_MAXIMO}
        value={comentario} onChange={(x) => setComentario(x.target.value)} />
      <Botao ocupado={salvar.isPending} indisponivel={valor === null ? `A nota é um número inteiro de 0 a ${pontos}.` : null}
        onClick={() => salvar.mutate()}>Salvar nota</Botao>
      {aviso ? <span role="status">{aviso}</span> : null}
    </li>
  );
}

function Pessoas({ ctx, pessoas }: { ctx: Contexto; pessoas: api.PessoaDaTurma[] }) {
  const { acesso, conta: eu } = useSessao();
  const dados = useQueryClient();
  const toast = useToast();
  const membros = useMembros(ctx.servidor);
  const [busca, setBusca] = useState("");
  const [papel, setPapel] = useState<api.Papel>("aluno");
  const recarregar = () => dados.invalidateQueries({ queryKey: chave(ctx.servidor, ctx.turma.id, "pessoas") });
  const tirar = (p: api.PessoaDaTurma) =>
    void api.tirarDaTurma(acesso!, ctx.servidor, ctx.turma.id, p.conta).then(recarregar).catch((e: unknown) => toast(explicarFalha(e, "tirar da turma")));
  const por = (conta: string) =>
    void api.porNaTurma(acesso!, ctx.servidor, ctx.turma.id, conta, papel).then(() => { setBusca(""); return recarregar(); })
      .catch((e: unknown) => toast(explicarFalha(e, "pôr na turma")));
  const atestados = useQuery({
    queryKey: ["guild", ctx.servidor, "atestados"] as const,
    queryFn: () => api.atestados(acesso!, ctx.servidor),
    enabled: Boolean(acesso) && ctx.instituicao,
  });
  const atestadas = new Set((atestados.data ?? []).map(String));
  const alternarAtestado = (conta: string) =>
    void api.atestar(acesso!, ctx.servidor, conta, !atestadas.has(conta))
      .catch((e: unknown) => toast(explicarFalha(e, "mudar o atestado")))
      .finally(() => void dados.invalidateQueries({ queryKey: ["guild", ctx.servidor, "atestados"] }));
  const grupos: [string, api.Papel][] = [["Professor(a)", "professor"], ["Monitoria", "monitoria"], ["Turma", "aluno"]];
  const termo = busca.trim().toLocaleLowerCase("pt-BR");
  const achados = termo ? (membros.data ?? []).filter((m) => nomeDoMembro(m).toLocaleLowerCase("pt-BR").startsWith(termo)).slice(0, 6) : [];
  return (
    <div className="pessoas-da-turma">
      {grupos.map(([titulo, p]) => {
        const deles = pessoas.filter((x) => x.papel === p);
        return (
          <section key={p} aria-label={titulo}>
            <h2>{titulo}{p === "aluno" ? ` · ${deles.length}` : ""}</h2>
            {deles.length === 0 ? <p>Ninguém ainda.</p> : (
              <ul>
                {deles.map((x) => (
                  <li key={x.conta}>
                    <Avatar nome={x.nome} tamanho={32} semente={x.conta} />
                    <span>{x.nome}</span>
                    {atestadas.has(x.conta) ? <span className="campo__dica">Adulto(a) atestado(a) pela escola</span>
                      : x.protegida ? <span className="campo__dica">Conta protegida</span> : null}
                    {ctx.instituicao && ctx.gerindo && x.papel !== "aluno" ? (
                      <Botao onClick={() => alternarAtestado(x.conta)}>{atestadas.has(x.conta) ? "Revogar atestado" : "Atestar adulto(a)"}</Botao>
                    ) : null}
                    {ctx.gerindo && x.conta !== eu ? <Botao onClick={() => tirar(x)}>Tirar da turma</Botao> : null}
                  </li>
                ))}
              </ul>
            )}
          </section>
        );
      })}
      {ctx.gerindo ? (
        <section aria-label="Pôr na turma">
          <h2>Pôr na turma</h2>
          <input className="campo__entrada" aria-label="Buscar pelo começo do nome" placeholder="Buscar pelo começo do nome" value={busca} onChange={(e) => setBusca(e.target.value)} />
          <select className="campo__entrada" aria-label="Papel" value={papel} onChange={(e) => setPapel(e.target.value as api.Papel)}>
            {(["aluno", "monitoria", "professor"] as const).map((v) => <option key={v} value={v}>{ROTULOS_DOS_PAPEIS[v]}</option>)}
          </select>
          <ul>{achados.map((m) => <li key={m.conta}><button type="button" onClick={() => por(m.conta)}>{nomeDoMembro(m)}</button></li>)}</ul>
        </section>
      ) : null}
    </div>
  );
}

/** "/turma": one class of a server. */
export function PaginaDaTurma() {
  return (
    <PortaoDaSessao>
      <Suspense>
        <Turma />
      </Suspense>
    </PortaoDaSessao>
  );
}
