"use client";
// One message of a server channel: author line or gutter time, reply
// reference, text, what it carries, reactions, thread link, delivery state
// and the action bar. The conversation view decides what each action does.
import "./linha-da-mensagem.css";
import { useQuery } from "@tanstack/react-query";
import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { chavesDeConsulta } from "@/fundacao/api";
import { Avatar, Botao, DialogoDeConfirmacao, Icone, tintaDoCargo, type NomeDoIcone } from "@/fundacao/kit";
import { useSessaoOpcional } from "@/fundacao/sessao";
import { useNucleo, type NoDeMarcacao } from "@/nucleo";
import { ConteudoMarcado, useContextoDeAutores } from "@/servidores";
import type { Reacao } from "./ao-vivo";
import { baixarAnexo, baixarMiniatura, quemReagiu } from "./cliente-do-canal";
import { AnexosDoCanal, type AnexoDoCanal, type BaixadorDoCanal } from "./componentes/Anexos";
import { EmbedDeApp, MensagemDeModelo, PreviaDeLinkDaMensagem } from "./componentes/Conteudos";
import { ListaDeMencoes, useMencoes, type Mencoes } from "./componentes/Mencoes";
import { SeletorDeEmoji } from "./componentes/SeletorDeEmoji";
import { lerEmbed, primeiroLink, type BotaoDeApp } from "./conteudos";
import {
  REACOES_RAPIDAS, contasQueReagiram, dicaDaReacao, horaDaMensagem, instanteDoId, linhasDaEdicao, mencaoNaEdicao,
  mencionaAConta, paraEdicao, paraEnvio, quandoFoi, rotuloDaReacao, textoDaSituacao, type SituacaoDaLinha, type Troca,
} from "./linha";
import { formaDaMencao, gatilhoDaMencao, type CandidatoDeMencao } from "./mencoes";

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
  anexos?: readonly AnexoDoCanal[];
  /** An app embed, or a template message (an object with `modelo`). */
  embed?: unknown;
  /** People, roles and channels the edit box suggests for mentions. */
  candidatos?: { pessoas: readonly CandidatoDeMencao[]; canais?: readonly CandidatoDeMencao[] };
  aoAbrirCartao?(conta: string): void;
  aoReagir?(emoji: string, sim: boolean): void;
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
  /** A template's answer button: sends its label as an answer to this message. */
  aoRespostaRapida?(texto: string): void;
  /** An app button of an embed or template. */
  aoComando?(botao: BotaoDeApp): void;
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

function ReacoesRapidas({ reacoes, aoReagir, aoFechar }: {
  reacoes: readonly Reacao[];
  aoReagir: (emoji: string, sim: boolean) => void;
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
      <button type="button" className="linha__mais" aria-expanded={seletor} onClick={() => setSeletor((s) => !s)}>Mais emojis</button>
      {seletor ? <SeletorDeEmoji aoEscolher={escolher} aoFechar={() => setSeletor(false)} /> : null}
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

const exibicaoDe = (c: CandidatoDeMencao) => `${c.tipo === "canal" ? "#" : "@"}${c.nome}`;

function Edicao({ conteudo, aoEditar, aoFechar, candidatos }: {
  conteudo: string;
  aoEditar: (conteudo: string) => Promise<unknown>;
  aoFechar: () => void;
  candidatos?: PropsDaLinha["candidatos"];
}) {
  const ctx = useContextoDeAutores();
  const [inicio] = useState(() => paraEdicao(conteudo, ctx));
  const [texto, setTexto] = useState(inicio.texto);
  const [cursor, setCursor] = useState(inicio.texto.length);
  const [salvando, setSalvando] = useState(false);
  const trocas = useRef<Troca[]>(inicio.trocas);
  const escolhida = useRef<CandidatoDeMencao | null>(null);
  const caixa = useRef<HTMLTextAreaElement>(null);
  const listaId = useId();
  const mencoes = useMencoes({
    texto,
    cursor,
    pessoas: candidatos?.pessoas ?? [],
    canais: candidatos?.canais ?? [],
    aoInserir: (novo, fim) => {
      const c = escolhida.current;
      const g = gatilhoDaMencao(texto, cursor);
      escolhida.current = null;
      if (c && g) {
        const sem = texto.slice(0, g.inicio) + texto.slice(cursor);
        const r = mencaoNaEdicao(sem, trocas.current, inicio.presos, { exibido: exibicaoDe(c), guardado: formaDaMencao(c) });
        trocas.current = r.trocas;
        if (r.escrever !== exibicaoDe(c)) {
          const escrito = `${r.escrever} `;
          novo = texto.slice(0, g.inicio) + escrito + texto.slice(cursor);
          fim = g.inicio + escrito.length;
        }
      }
      setTexto(novo);
      setCursor(fim);
      requestAnimationFrame(() => {
        caixa.current?.focus();
        caixa.current?.setSelectionRange(fim, fim);
      });
    },
  });
  const lista: Mencoes = {
    ...mencoes,
    escolher: (c) => {
      escolhida.current = c;
      mencoes.escolher(c);
    },
  };
  const salvar = () => {
    const novo = paraEnvio(texto, trocas.current);
    if (novo.trim() === "" || novo === conteudo) return aoFechar();
    setSalvando(true);
    aoEditar(novo).then(aoFechar, () => setSalvando(false));
  };
  const aoTeclar = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if ((e.key === "Enter" || e.key === "Tab") && mencoes.itens.length > 0) escolhida.current = mencoes.itens[mencoes.ativo] ?? null;
    if (mencoes.tecla(e)) return;
    if (e.key === "Escape") {
      e.preventDefault();
      aoFechar();
    } else if (e.key === "Enter" && !e.shiftKey && !e.nativeEvent.isComposing) {
      e.preventDefault();
      if (!salvando) salvar();
    }
  };
  const lerCursor = () => setCursor(caixa.current?.selectionStart ?? texto.length);
  // The caret starts after the text.
  useEffect(() => {
    const fim = caixa.current?.value.length ?? 0;
    caixa.current?.setSelectionRange(fim, fim);
  }, []);
  return (
    <div className="linha__edicao">
      <ListaDeMencoes mencoes={lista} id={listaId} />
      <textarea ref={caixa} aria-label="Editar mensagem" value={texto} rows={linhasDaEdicao(texto)} autoFocus readOnly={salvando}
        onChange={(e) => {
          setTexto(e.target.value);
          setCursor(e.target.selectionStart);
        }}
        onSelect={lerCursor} onKeyDown={aoTeclar} />
      <small aria-live="polite">{salvando ? "Salvando…" : "Enter salva · Esc cancela"}</small>
    </div>
  );
}

function Conteudos({ p, marcado }: { p: PropsDaLinha; marcado: readonly NoDeMarcacao[] | null }) {
  const acesso = useSessaoOpcional()?.acesso ?? null;
  const nucleo = useNucleoOpcional();
  const baixador = useMemo<BaixadorDoCanal>(() => ({
    baixar: (id) => baixarAnexo(acesso ?? "", id),
    baixarMiniatura: (id) => baixarMiniatura(acesso ?? "", id),
  }), [acesso]);
  const lido = p.embed === undefined || p.embed === null ? null : lerEmbed(p.embed);
  let corpoDoModelo: ReactNode;
  if (lido?.tipo === "modelo") {
    const nos = nucleo?.marcar(lido.modelo.corpo) ?? null;
    corpoDoModelo = nos ? <ConteudoMarcado nos={nos} /> : undefined;
  }
  const link = p.id ? primeiroLink(marcado) : null;
  return (
    <>
      {lido?.tipo === "embed" ? <EmbedDeApp embed={lido.embed} aoComando={p.aoComando} /> : null}
      {lido?.tipo === "modelo" ? (
        <MensagemDeModelo modelo={lido.modelo} corpo={corpoDoModelo} aoResponder={p.aoRespostaRapida}
          respostasOferecidas={!!p.aoRespostaRapida} aoComando={p.aoComando} />
      ) : null}
      {p.anexos && p.anexos.length > 0 ? <AnexosDoCanal anexos={p.anexos} baixador={baixador} /> : null}
      {link ? <PreviaDeLinkDaMensagem url={link} /> : null}
    </>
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
          <Edicao conteudo={p.conteudo} aoEditar={p.aoEditar} aoFechar={() => setEditando(false)} candidatos={p.candidatos} />
        ) : p.conteudo !== "" ? (
          <div className="linha__texto">
            {marcado ? <ConteudoMarcado nos={marcado} /> : p.conteudo}
            {p.editada ? <span className="linha__editada"> (editado)</span> : null}
          </div>
        ) : null}
        <Conteudos p={p} marcado={marcado} />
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
          {rapidas && p.aoReagir ? <ReacoesRapidas reacoes={reacoes} aoReagir={p.aoReagir} aoFechar={fecharRapidas} /> : null}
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
