"use client";
// One message of a server channel: author line or gutter time, reply
// reference, text, what it carries, reactions, thread link, delivery state
// and the action bar. The conversation view decides what each action does.
import "./linha-da-mensagem.css";
import { useQuery } from "@tanstack/react-query";
import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { chavesDeConsulta } from "@/fundacao/api";
import { Avatar, Botao, DialogoDeConfirmacao, Icone, tintaDoCargo, type NomeDoIcone } from "@/fundacao/kit";
import { useSessaoOpcional } from "@/fundacao/sessao";
import { useNucleo, type NoDeMarcacao } from "@/nucleo";
import { ConteudoMarcado, useContextoDeAutores } from "@/servidores";
import type { Reacao } from "./ao-vivo";
import { quemReagiu } from "./cliente-do-canal";
import {
  REACOES_RAPIDAS, contasQueReagiram, dicaDaReacao, horaDaMensagem, instanteDoId, linhasDaEdicao, mencionaAConta,
  paraEdicao, paraEnvio, quandoFoi, rotuloDaReacao, textoDaSituacao, type SituacaoDaLinha, type Troca,
} from "./linha";

export interface AutorDaLinha {
  conta: string;
  nome: string;
  /** The member's top role colour, when it has one. */
  cor?: number | null;
  avatar?: string | null;
  bot?: boolean;
}

export interface CitacaoDaLinha {
  id: string;
  autor: AutorDaLinha | string;
  conteudo: string;
}

export interface PropsDaLinha {
  id?: string;
  canal: string;
  /** The server, when known: the avatar then opens the member card. */
  servidor?: string | null;
  autor?: AutorDaLinha;
  conteudo: string;
  /** The markup of `conteudo`; read through the client core when not given. */
  marcado?: readonly NoDeMarcacao[] | null;
  agrupada?: boolean;
  situacao?: SituacaoDaLinha | null;
  editada?: boolean;
  reacoes?: readonly Reacao[];
  /** The replied message, "apagada", or null when it is not loaded. */
  citacao?: CitacaoDaLinha | "apagada" | null;
  /** The id this message answers; with no `citacao`, the reply is not loaded. */
  respondeA?: string | null;
  fixada?: boolean;
  topico?: string | null;
  encaminhada?: boolean;
  /** Attachments, embed or template and link preview, drawn by the caller. */
  conteudoExtra?: ReactNode;
  aoAbrirCartao?(conta: string): void;
  aoReagir?(emoji: string, sim: boolean): void;
  /** "Mais emojis": the caller's picker answers with the chosen emoji. */
  maisEmojis?(escolher: (emoji: string) => void): ReactNode;
  aoResponder?(): void;
  aoSelecionar?(): void;
  aoEncaminhar?(): void;
  aoAbrirTopico?(): void;
  aoCriarTopico?(): void;
  aoFixar?(fixar: boolean): void;
  /** Saves the new stored text; a rejection keeps the box open. */
  aoEditar?(conteudo: string): Promise<unknown>;
  /** Deletes; the dialog closes when it settles. */
  aoApagar?(): Promise<unknown>;
  aoDenunciar?(): void;
  aoReenviar?(): void;
  aoDescartar?(): void;
  /** Draws the edit box's text field, for the mention suggestions. */
  campoDeEdicao?(props: PropsDoCampoDeEdicao): ReactNode;
}

export interface PropsDoCampoDeEdicao {
  valor: string;
  aoMudar(valor: string): void;
  linhas: number;
  aoTeclar(e: KeyboardEvent<HTMLTextAreaElement>): void;
  rotulo: string;
}

function useMarcado(texto: string, dado: readonly NoDeMarcacao[] | null | undefined): readonly NoDeMarcacao[] | null {
  const nucleo = useNucleoOpcional();
  if (dado !== undefined) return dado;
  return nucleo?.marcar(texto) ?? null;
}

// A row drawn outside the client core's provider keeps its raw text.
function useNucleoOpcional() {
  try {
    return useNucleo();
  } catch {
    return null;
  }
}

function irPara(id: string) {
  const alvo = document.getElementById(`mensagem-${id}`);
  if (!alvo) return;
  alvo.scrollIntoView({ block: "center", behavior: "smooth" });
  alvo.focus({ preventScroll: true });
}

function Citacao({ citacao, respondeA }: { citacao: CitacaoDaLinha | "apagada" | null | undefined; respondeA?: string | null }) {
  const ctx = useContextoDeAutores();
  if (citacao === "apagada") return <p className="linha__citacao linha__citacao--vazia">Em resposta a uma mensagem apagada</p>;
  if (!citacao) {
    if (!respondeA) return null;
    return <p className="linha__citacao linha__citacao--vazia">Em resposta a uma mensagem que não está carregada</p>;
  }
  const autor = typeof citacao.autor === "string" ? { conta: citacao.autor, nome: ctx.nomeDe(citacao.autor) } : citacao.autor;
  return (
    <button type="button" className="linha__citacao" onClick={() => irPara(citacao.id)}>
      <span>Em resposta a</span>{" "}
      <strong style={{ color: tintaDoCargo(autor.cor) }}>{autor.nome}</strong>{" "}
      <span className="linha__citacao-texto">{paraEdicao(citacao.conteudo, ctx).texto}</span>
    </button>
  );
}

function BotaoDeReacao({ canal, id, reacao, aoReagir }: {
  canal: string; id?: string; reacao: Reacao; aoReagir?: (emoji: string, sim: boolean) => void;
}) {
  const [aberta, setAberta] = useState(false);
  const dicaId = useId();
  const acesso = useSessaoOpcional()?.acesso ?? null;
  const { nomeDe } = useContextoDeAutores();
  const quem = useQuery({
    queryKey: chavesDeConsulta.canal.reacoes(canal, id ?? "", reacao.emoji),
    queryFn: async () => contasQueReagiram(await quemReagiu(acesso!, canal, id!, reacao.emoji)),
    enabled: aberta && !!acesso && !!id,
    staleTime: 30_000,
    gcTime: 30_000,
    retry: false,
  });
  const dica = quem.data && quem.data.length > 0 ? dicaDaReacao(quem.data.map(nomeDe), reacao.total) : null;
  return (
    <li className="linha__reacao" onMouseEnter={() => setAberta(true)} onMouseLeave={() => setAberta(false)}>
      <button type="button" aria-pressed={reacao.eu_reagi} aria-label={rotuloDaReacao(reacao)}
        aria-describedby={aberta && dica ? dicaId : undefined} disabled={!aoReagir}
        onFocus={() => setAberta(true)} onBlur={() => setAberta(false)}
        onClick={() => aoReagir?.(reacao.emoji, !reacao.eu_reagi)}>
        <span aria-hidden="true">{reacao.emoji}</span> <span aria-hidden="true">{reacao.total}</span>
      </button>
      {aberta && dica ? <span role="tooltip" id={dicaId} className="linha__dica">{dica}</span> : null}
    </li>
  );
}

function ReacoesRapidas({ reacoes, aoReagir, maisEmojis, aoFechar }: {
  reacoes: readonly Reacao[];
  aoReagir: (emoji: string, sim: boolean) => void;
  maisEmojis?: PropsDaLinha["maisEmojis"];
  aoFechar: () => void;
}) {
  const primeiro = useRef<HTMLButtonElement>(null);
  const [seletor, setSeletor] = useState(false);
  useEffect(() => primeiro.current?.focus(), []);
  const escolher = (emoji: string) => {
    aoReagir(emoji, !(reacoes.find((r) => r.emoji === emoji)?.eu_reagi ?? false));
    aoFechar();
  };
  return (
    <div className="linha__rapidas" role="group" aria-label="Reações rápidas"
      onKeyDown={(e) => {
        if (e.key !== "Escape") return;
        e.stopPropagation();
        aoFechar();
      }}>
      {REACOES_RAPIDAS.map((r, i) => (
        <button key={r.emoji} ref={i === 0 ? primeiro : undefined} type="button" title={r.nome} aria-label={r.nome}
          onClick={() => escolher(r.emoji)}>
          {r.emoji}
        </button>
      ))}
      {maisEmojis ? (
        <button type="button" className="linha__mais" aria-expanded={seletor} onClick={() => setSeletor((s) => !s)}>Mais emojis</button>
      ) : null}
      {seletor && maisEmojis ? maisEmojis(escolher) : null}
    </div>
  );
}

function Acao({ rotulo, icone, aoClicar, expandida }: { rotulo: string; icone: NomeDoIcone; aoClicar: () => void; expandida?: boolean }) {
  return (
    <button type="button" className="linha__acao" aria-label={rotulo} title={rotulo} aria-expanded={expandida} onClick={aoClicar}>
      <Icone nome={icone} tamanho={18} />
    </button>
  );
}

function Edicao({ conteudo, aoEditar, aoFechar, campo }: {
  conteudo: string;
  aoEditar: (conteudo: string) => Promise<unknown>;
  aoFechar: () => void;
  campo?: PropsDaLinha["campoDeEdicao"];
}) {
  const ctx = useContextoDeAutores();
  const [{ inicial, trocas }] = useState<{ inicial: string; trocas: Troca[] }>(() => {
    const r = paraEdicao(conteudo, ctx);
    return { inicial: r.texto, trocas: r.trocas };
  });
  const [texto, setTexto] = useState(inicial);
  const [salvando, setSalvando] = useState(false);
  const salvar = () => {
    const novo = paraEnvio(texto, trocas);
    if (novo.trim() === "" || novo === conteudo) return aoFechar();
    setSalvando(true);
    aoEditar(novo).then(aoFechar, () => setSalvando(false));
  };
  const aoTeclar = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (e.key === "Escape") {
      e.preventDefault();
      aoFechar();
    } else if (e.key === "Enter" && !e.shiftKey && !e.nativeEvent.isComposing) {
      e.preventDefault();
      if (!salvando) salvar();
    }
  };
  const props: PropsDoCampoDeEdicao = { valor: texto, aoMudar: setTexto, linhas: linhasDaEdicao(texto), aoTeclar, rotulo: "Editar mensagem" };
  return (
    <div className="linha__edicao">
      {campo ? campo(props) : (
        <textarea aria-label={props.rotulo} value={texto} rows={props.linhas} autoFocus readOnly={salvando}
          onChange={(e) => setTexto(e.target.value)} onKeyDown={aoTeclar} />
      )}
      <small aria-live="polite">{salvando ? "Salvando…" : "Enter salva · Esc cancela"}</small>
    </div>
  );
}

export function LinhaDaMensagem(p: PropsDaLinha) {
  const eu = useSessaoOpcional()?.conta ?? null;
  const marcado = useMarcado(p.conteudo, p.marcado);
  const [editando, setEditando] = useState(false);
  const [apagando, setApagando] = useState<"pergunta" | "apagando" | null>(null);
  const [rapidas, setRapidas] = useState(false);
  const botaoReagir = useRef<HTMLDivElement>(null);
  const instante = p.id ? instanteDoId(p.id) : null;
  const enviada = !!p.id && !p.situacao;
  const minha = !p.autor || p.autor.conta === eu;
  const reacoes = p.reacoes ?? [];
  const fecharRapidas = () => {
    setRapidas(false);
    botaoReagir.current?.querySelector<HTMLButtonElement>("[data-reagir]")?.focus();
  };

  const acoes: ReactNode[] = [];
  if (enviada) {
    if (p.aoReagir) {
      acoes.push(
        <button key="reagir" type="button" data-reagir className="linha__acao" aria-label="Reagir" title="Reagir" aria-expanded={rapidas}
          onClick={() => setRapidas((r) => !r)}>
          <Icone nome="smile" tamanho={18} />
        </button>,
      );
    }
    if (p.aoResponder) acoes.push(<Acao key="responder" rotulo="Responder" icone="undo" aoClicar={p.aoResponder} />);
    if (p.aoSelecionar) acoes.push(<Acao key="selecionar" rotulo="Selecionar" icone="check" aoClicar={p.aoSelecionar} />);
    if (p.aoEncaminhar) acoes.push(<Acao key="encaminhar" rotulo="Encaminhar" icone="send" aoClicar={p.aoEncaminhar} />);
    if (p.aoCriarTopico && !p.topico) acoes.push(<Acao key="topico" rotulo="Criar tópico" icone="threads" aoClicar={p.aoCriarTopico} />);
    if (p.aoFixar) {
      const fixar = p.aoFixar;
      acoes.push(<Acao key="fixar" rotulo={p.fixada ? "Desafixar mensagem" : "Fixar mensagem"} icone="pin" aoClicar={() => fixar(!p.fixada)} />);
    }
    if (p.aoEditar) acoes.push(<Acao key="editar" rotulo="Editar mensagem" icone="edit" aoClicar={() => setEditando(true)} />);
    if (p.aoApagar) acoes.push(<Acao key="apagar" rotulo="Apagar mensagem" icone="trash" aoClicar={() => setApagando("pergunta")} />);
    if (p.aoDenunciar) acoes.push(<Acao key="denunciar" rotulo="Denunciar mensagem" icone="flag" aoClicar={p.aoDenunciar} />);
  }

  const classes = ["linha", p.agrupada || !p.autor ? "linha--agrupada" : "", mencionaAConta(marcado, eu) ? "linha--mencao" : "",
    p.situacao ? "linha--em-voo" : ""].filter(Boolean).join(" ");
  const autor = p.autor;
  const cartao = autor && p.servidor && p.aoAbrirCartao ? p.aoAbrirCartao : null;

  return (
    <article id={p.id ? `mensagem-${p.id}` : undefined} tabIndex={p.id ? -1 : undefined} className={classes}
      aria-label={autor ? `Mensagem de ${autor.nome}` : "Mensagem"}>
      <div className="linha__lado">
        {autor && !p.agrupada ? (
          cartao ? (
            <button type="button" className="linha__avatar" aria-label={`Cartão de ${autor.nome}`} onClick={() => cartao(autor.conta)}>
              <Avatar nome={autor.nome} semente={autor.conta} imagem={autor.avatar ?? null} tamanho={40} />
            </button>
          ) : (
            <span className="linha__avatar"><Avatar nome={autor.nome} semente={autor.conta} imagem={autor.avatar ?? null} tamanho={40} /></span>
          )
        ) : instante !== null ? (
          <time className="linha__hora-lateral" dateTime={new Date(instante).toISOString()}>{horaDaMensagem(instante)}</time>
        ) : null}
      </div>
      <div className="linha__corpo">
        <Citacao citacao={p.citacao} respondeA={p.respondeA} />
        {autor && !p.agrupada ? (
          <header className="linha__topo">
            <span className="linha__nome" style={{ color: tintaDoCargo(autor.cor) }}>{autor.nome}</span>
            {autor.bot ? <span className="linha__bot">BOT</span> : null}
            {instante !== null ? <time className="linha__hora" dateTime={new Date(instante).toISOString()}>{quandoFoi(instante)}</time> : null}
          </header>
        ) : null}
        {p.encaminhada ? <p className="linha__encaminhada"><Icone nome="send" tamanho={14} /> Encaminhada</p> : null}
        {editando && p.aoEditar ? (
          <Edicao conteudo={p.conteudo} aoEditar={p.aoEditar} aoFechar={() => setEditando(false)} campo={p.campoDeEdicao} />
        ) : p.conteudo !== "" ? (
          <div className="linha__texto">
            {marcado ? <ConteudoMarcado nos={marcado} /> : p.conteudo}
            {p.editada ? <span className="linha__editada"> (editado)</span> : null}
          </div>
        ) : null}
        {p.conteudoExtra}
        {p.topico ? (
          <button type="button" className="linha__topico" onClick={p.aoAbrirTopico} disabled={!p.aoAbrirTopico}>
            <Icone nome="threads" tamanho={16} /> Abrir o tópico <strong>{p.topico}</strong>
          </button>
        ) : null}
        {reacoes.length > 0 ? (
          <ul className="linha__reacoes" aria-label="Reações">
            {reacoes.map((r) => <BotaoDeReacao key={r.emoji} canal={p.canal} id={p.id} reacao={r} aoReagir={enviada ? p.aoReagir : undefined} />)}
          </ul>
        ) : null}
        {p.situacao ? (
          <div className={`linha__situacao linha__situacao--${p.situacao.tipo}`}>
            <span role={p.situacao.tipo === "falhou" ? "alert" : "status"}>{textoDaSituacao(p.situacao)}</span>
            {p.situacao.tipo === "falhou" ? (
              <>
                {p.aoReenviar ? <Botao onClick={p.aoReenviar}>Reenviar</Botao> : null}
                {p.aoDescartar ? <Botao onClick={p.aoDescartar}>Descartar</Botao> : null}
              </>
            ) : null}
          </div>
        ) : null}
      </div>
      {acoes.length > 0 ? (
        <div ref={botaoReagir} className={rapidas ? "linha__barra linha__barra--aberta" : "linha__barra"} role="toolbar" aria-label="Ações da mensagem">
          {acoes}
          {rapidas && p.aoReagir ? <ReacoesRapidas reacoes={reacoes} aoReagir={p.aoReagir} maisEmojis={p.maisEmojis} aoFechar={fecharRapidas} /> : null}
        </div>
      ) : null}
      {p.aoApagar ? (
        <DialogoDeConfirmacao aberto={apagando !== null} aoMudar={(a) => !a && apagando !== "apagando" && setApagando(null)}
          titulo="Apagar mensagem?" confirmar="Apagar" perigosa ocupado={apagando === "apagando"}
          texto={minha
            ? "A mensagem some do canal para todo mundo. Não dá para desfazer."
            : `A mensagem de ${autor?.nome ?? ""} some do canal para todo mundo, e o apagamento fica no registro de auditoria. Não dá para desfazer.`}
          aoConfirmar={() => {
            setApagando("apagando");
            p.aoApagar!().then(() => setApagando(null), () => setApagando(null));
          }} />
      ) : null}
    </article>
  );
}
