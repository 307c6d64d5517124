"use client";
import Link from "next/link";
import { Fragment, useState, type MouseEvent, type ReactNode } from "react";
import type { NoDeMarcacao } from "@/nucleo";
import { Botao, Dialogo, tintaDoCargo } from "@/fundacao/kit";
import { useContextoDeAutores } from "./ContextoDeAutores";
import { emojiDoServico, hostDoLink, imagemDoEmoji } from "./emojis";

/** Opens an outside address in a new tab, without opener and referrer. */
export function abrirFora(url: string): void {
  window.open(url, "_blank", "noopener,noreferrer");
}

const MAX_GRANDES = 6;

/** True when a list is drawn as large emoji: 1 to 6 emoji and nothing else but blank text. */
export function soEmojiGrande(nos: readonly NoDeMarcacao[]): boolean {
  let emojis = 0;
  for (const no of nos) {
    if (no.tipo === "emoji") emojis += 1;
    else if (!(no.tipo === "texto" && no.dados.trim() === "")) return false;
  }
  return emojis > 0 && emojis <= MAX_GRANDES;
}

/** One service emoji by shortcode: 22 px from the 64 image, or 48 px from the 128 one. */
export function EmojiDoServico({ nome, grande = false }: { nome: string; grande?: boolean }) {
  const emoji = emojiDoServico(nome);
  if (!emoji) return <>{`:${nome}:`}</>;
  const lado = grande ? 48 : 22;
  return (
    <img className={grande ? "marcado-emoji marcado-emoji--grande" : "marcado-emoji"} src={imagemDoEmoji(emoji, grande ? 128 : 64)}
      alt={emoji.nome} title={`${emoji.nome} :${emoji.shortcode}:`} width={lado} height={lado} draggable={false} />
  );
}

const SHORTCODE_SOZINHO = /^:qz_[a-z0-9_]+:$/;

/** A text that is exactly one known service shortcode is drawn as its image; anything else as text. */
export function EmojiEmTexto({ texto, tamanho = 18 }: { texto: string; tamanho?: number }) {
  const emoji = SHORTCODE_SOZINHO.test(texto) ? emojiDoServico(texto) : null;
  if (!emoji) return <>{texto}</>;
  return (
    <img className="marcado-emoji" src={imagemDoEmoji(emoji, 64)} alt={emoji.nome}
      title={`${emoji.nome} :${emoji.shortcode}:`} width={tamanho} height={tamanho} draggable={false} />
  );
}

function LinkMarcado({ texto, url, aoSair }: { texto: string; url: string; aoSair: (url: string) => void }) {
  const { confiaveis } = useContextoDeAutores();
  const host = hostDoLink(url);
  function aoClicar(e: MouseEvent<HTMLAnchorElement>) {
    e.preventDefault();
    if (confiaveis.has(host)) abrirFora(url);
    else aoSair(url);
  }
  return (
    <a className="marcado-link" href={url} title={host} target="_blank" rel="noopener noreferrer" onClick={aoClicar}>
      {texto}
    </a>
  );
}

function Spoiler({ children }: { children: ReactNode }) {
  const [revelado, setRevelado] = useState(false);
  if (revelado) {
    return (
      <span className="marcado-spoiler marcado-spoiler--revelado">
        <span className="sr-only">Spoiler revelado: </span>
        {children}
      </span>
    );
  }
  return (
    <button type="button" className="marcado-spoiler" aria-label="Revelar spoiler" onClick={() => setRevelado(true)}>
      <span aria-hidden="true">{children}</span>
    </button>
  );
}

function MencaoDePapel({ papel }: { papel: string }) {
  const cargo = useContextoDeAutores().cargoDe(papel);
  if (!cargo) return <span className="marcado-mencao marcado-mencao--papel">@cargo removido</span>;
  return <span className="marcado-mencao marcado-mencao--papel" style={{ color: tintaDoCargo(cargo.cor) }}>{`@${cargo.nome}`}</span>;
}

function MencaoDeCanal({ canal }: { canal: string }) {
  const { canalDe, servidor } = useContextoDeAutores();
  const achado = canalDe(canal);
  if (!achado || !servidor) return <span className="marcado-apagado">#canal indisponível</span>;
  const q = new URLSearchParams({ servidor, canal });
  return <Link className="marcado-mencao" href={`/canais?${q.toString()}`}>{`#${achado.nome}`}</Link>;
}

function MencaoDePessoa({ conta }: { conta: string }) {
  return <span className="marcado-mencao">{`@${useContextoDeAutores().nomeDe(conta)}`}</span>;
}

function Titulo({ nivel, children }: { nivel: number; children: ReactNode }) {
  if (nivel === 1) return <h3 className="marcado-titulo marcado-titulo--1">{children}</h3>;
  if (nivel === 2) return <h4 className="marcado-titulo marcado-titulo--2">{children}</h4>;
  return <h5 className="marcado-titulo marcado-titulo--3">{children}</h5>;
}

function Lista({ nos, aoSair }: { nos: readonly NoDeMarcacao[]; aoSair: (url: string) => void }) {
  if (soEmojiGrande(nos)) {
    return (
      <span className="marcado-grandes">
        {nos.map((no, i) => (no.tipo === "emoji" ? <EmojiDoServico key={i} nome={no.dados} grande /> : null))}
      </span>
    );
  }
  return <>{nos.map((no, i) => <Fragment key={i}>{desenhar(no, aoSair)}</Fragment>)}</>;
}

function desenhar(no: NoDeMarcacao, aoSair: (url: string) => void): ReactNode {
  const filhos = (nos: readonly NoDeMarcacao[]) => <Lista nos={nos} aoSair={aoSair} />;
  switch (no.tipo) {
    case "texto": return no.dados;
    case "negrito": return <strong>{filhos(no.dados)}</strong>;
    case "italico": return <em>{filhos(no.dados)}</em>;
    case "sublinhado": return <u>{filhos(no.dados)}</u>;
    case "riscado": return <s className="marcado-riscado">{filhos(no.dados)}</s>;
    case "codigo": return <code className="marcado-codigo">{no.dados}</code>;
    case "bloco":
      return (
        <div className="marcado-bloco">
          <div className="marcado-bloco__topo"><span>{no.dados.lingua || "texto"}</span><span>código</span></div>
          <pre><code>{no.dados.codigo}</code></pre>
        </div>
      );
    case "titulo": return <Titulo nivel={no.dados.nivel}>{filhos(no.dados.filhos)}</Titulo>;
    case "subtexto": return <small className="marcado-subtexto">{filhos(no.dados)}</small>;
    case "citacao": return <blockquote className="marcado-citacao">{filhos(no.dados)}</blockquote>;
    case "lista": {
      const itens = no.dados.itens.map((item, i) => <li key={i}>{filhos(item)}</li>);
      return no.dados.ordenada ? <ol className="marcado-lista">{itens}</ol> : <ul className="marcado-lista">{itens}</ul>;
    }
    case "link": return <LinkMarcado texto={no.dados.texto} url={no.dados.url} aoSair={aoSair} />;
    case "mencao": return <MencaoDePessoa conta={no.dados} />;
    case "mencao_papel": return <MencaoDePapel papel={no.dados} />;
    case "mencao_canal": return <MencaoDeCanal canal={no.dados} />;
    case "spoiler": return <Spoiler>{filhos(no.dados)}</Spoiler>;
    case "emoji": return <EmojiDoServico nome={no.dados} />;
    case "quebra_de_linha": return <br />;
    default: return null;
  }
}

/** "Você está saindo do Pirela": the whole address, "Voltar" and "Abrir {host}". */
export function DialogoDeSaida({ url, aoFechar }: { url: string | null; aoFechar: () => void }) {
  const host = url ? hostDoLink(url) : "";
  return (
    <Dialogo aberto={url !== null} aoMudar={(a) => !a && aoFechar()} titulo="Você está saindo do Pirela"
      descricao="Este link leva a um site de fora. Confira o endereço antes de continuar."
      rodape={
        <>
          <Botao onClick={aoFechar}>Voltar</Botao>
          <Botao variante="principal" onClick={() => { if (url) abrirFora(url); aoFechar(); }}>{`Abrir ${host}`}</Botao>
        </>
      }>
      <p className="marcado-endereco">{url}</p>
    </Dialogo>
  );
}

/** Draws a list of markup nodes; links outside the trusted hosts ask first. */
export function ConteudoMarcado({ nos }: { nos: readonly NoDeMarcacao[] }) {
  const [saindoPara, setSaindoPara] = useState<string | null>(null);
  return (
    <>
      <Lista nos={nos} aoSair={setSaindoPara} />
      <DialogoDeSaida url={saindoPara} aoFechar={() => setSaindoPara(null)} />
    </>
  );
}
