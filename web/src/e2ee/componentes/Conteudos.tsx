"use client";
// Link previews, app embeds and template messages, and the warning before an
// app's button leads outside.
import "./composicao.css";
import { useQuery } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { Botao, Dialogo } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { buscarPreviaDeLink, linkAbrivel, type BotaoDeApp, type EmbedDoApp, type ModeloDeMensagem } from "../conteudos";

function hostDe(url: string): string {
  try {
    return new URL(url).host;
  } catch {
    return url;
  }
}

/** "Você está saindo do Pirela" for an app's link button. */
export function AvisoDeLinkDoApp({ url, aoFechar }: { url: string | null; aoFechar: () => void }) {
  const host = url ? hostDe(url) : "";
  return (
    <Dialogo
      aberto={url !== null}
      aoMudar={(a) => !a && aoFechar()}
      titulo="Você está saindo do Pirela"
      descricao="Este botão é de um app e leva a um site de fora. Confira o endereço antes de continuar."
      rodape={
        <>
          <Botao onClick={aoFechar}>Voltar</Botao>
          <Botao
            variante="principal"
            onClick={() => {
              if (url) window.open(url, "_blank", "noopener,noreferrer");
              aoFechar();
            }}
          >
            {`Abrir ${host}`}
          </Botao>
        </>
      }
    >
      <p className="conteudo__endereco">{url}</p>
    </Dialogo>
  );
}

function BotoesDoApp({
  botoes,
  aoComando,
  aoResponder,
  respostasOferecidas,
}: {
  botoes: BotaoDeApp[];
  aoComando?: (b: BotaoDeApp) => void;
  aoResponder?: (rotulo: string) => void;
  respostasOferecidas?: boolean;
}) {
  const [saindo, setSaindo] = useState<string | null>(null);
  if (botoes.length === 0) return null;
  return (
    <div className="conteudo__botoes">
      {botoes.map((b, i) => {
        if (b.tipo === "link" || b.tipo === "url") {
          const url = linkAbrivel(b.url);
          return (
            <button key={i} type="button" disabled={!url} onClick={() => url && setSaindo(url)}>
              {b.rotulo}
            </button>
          );
        }
        if (b.tipo === "resposta") {
          return (
            <button key={i} type="button" disabled={!respostasOferecidas || !aoResponder} onClick={() => aoResponder?.(b.rotulo)}>
              {b.rotulo}
            </button>
          );
        }
        return (
          <button key={i} type="button" disabled={!aoComando} onClick={() => aoComando?.(b)}>
            {b.rotulo}
          </button>
        );
      })}
      <AvisoDeLinkDoApp url={saindo} aoFechar={() => setSaindo(null)} />
    </div>
  );
}

export function EmbedDeApp({ embed, aoComando }: { embed: EmbedDoApp; aoComando?: (b: BotaoDeApp) => void }) {
  return (
    <article className="conteudo__embed">
      {embed.titulo && <strong>{embed.titulo}</strong>}
      {embed.texto && <p>{embed.texto}</p>}
      <BotoesDoApp botoes={embed.botoes} aoComando={aoComando} />
    </article>
  );
}

/** "Mensagem de modelo": header, the body drawn with the message markup, footer and buttons. */
export function MensagemDeModelo({
  modelo,
  corpo,
  aoResponder,
  respostasOferecidas = false,
  aoComando,
}: {
  modelo: ModeloDeMensagem;
  /** The body as the page draws markup; the raw text when absent. */
  corpo?: ReactNode;
  aoResponder?: (rotulo: string) => void;
  respostasOferecidas?: boolean;
  aoComando?: (b: BotaoDeApp) => void;
}) {
  return (
    <article className="conteudo__modelo" aria-label="Mensagem de modelo">
      {modelo.cabecalho && <strong>{modelo.cabecalho}</strong>}
      <div>{corpo ?? modelo.corpo}</div>
      {modelo.rodape && <small>{modelo.rodape}</small>}
      <BotoesDoApp botoes={modelo.botoes} aoResponder={aoResponder} respostasOferecidas={respostasOferecidas} aoComando={aoComando} />
    </article>
  );
}

/** The preview of a channel message's first link: fetched once per URL, shown only with a title or description. */
export function PreviaDeLinkDaMensagem({ url }: { url: string | null }) {
  const { acesso } = useSessao();
  const previa = useQuery({
    queryKey: ["previa-de-link", url],
    queryFn: () => buscarPreviaDeLink(acesso!, url!),
    enabled: !!acesso && !!url,
    staleTime: Infinity,
    retry: false,
  });
  const p = previa.data;
  if (!p || (!p.titulo && !p.descricao)) return null;
  return (
    <aside className="conteudo__previa-de-link">
      {p.site && <small>{p.site}</small>}
      {p.titulo && <strong>{p.titulo}</strong>}
      {p.descricao && <p>{p.descricao}</p>}
    </aside>
  );
}
