"use client";
// The DM composer: text with mentions of the conversation's members and
// emoji, files from a pick (or a drop on the conversation), voice messages,
// the reply bar and the preview of the service's own emoji.
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { IconeDoCelular } from "@/fundacao/kit";
import type { ArquivoParaSubir } from "./anexos";
import { ListaDeMencoes, useMencoes } from "./componentes/Mencoes";
import { GravadorDeVoz } from "./componentes/GravadorDeVoz";
import { PreviaDeEmojis, SeletorDeEmoji } from "./componentes/SeletorDeEmoji";
import type { CandidatoDeMencao } from "./mencoes";

export interface RespostaEmCurso {
  id: string;
  autor: string;
  nomeDoAutor: string;
  trecho: string;
}

export function Compositor({
  nome,
  pronto,
  texto,
  mudarTexto,
  resposta,
  cancelarResposta,
  membros,
  enviando,
  falha,
  enviarTexto,
  escolherArquivos,
  enviarVoz,
  falhar,
  foco,
}: {
  nome: string;
  pronto: boolean;
  texto: string;
  mudarTexto: (t: string) => void;
  resposta: RespostaEmCurso | null;
  cancelarResposta: () => void;
  membros: readonly CandidatoDeMencao[];
  enviando: "texto" | "arquivos" | null;
  falha: string | null;
  enviarTexto: () => void;
  escolherArquivos: (arquivos: File[]) => void;
  enviarVoz: (voz: ArquivoParaSubir) => void;
  falhar: (texto: string | null) => void;
  /** Changes when another screen asks the box to take the focus (a reply). */
  foco: number;
}) {
  const [largo, setLargo] = useState(() => typeof window === "undefined" || window.innerWidth >= 760);
  const [emojis, setEmojis] = useState(false);
  const [cursor, setCursor] = useState(0);
  const caixa = useRef<HTMLTextAreaElement>(null);
  const seletorDeArquivos = useRef<HTMLInputElement>(null);
  useEffect(() => {
    const medir = () => setLargo(window.innerWidth >= 760);
    window.addEventListener("resize", medir);
    return () => window.removeEventListener("resize", medir);
  }, []);
  useEffect(() => {
    if (foco > 0) caixa.current?.focus();
  }, [foco]);

  const mencoes = useMencoes({
    texto,
    cursor,
    pessoas: membros,
    aoInserir: (novo, c) => {
      mudarTexto(novo);
      setCursor(c);
      requestAnimationFrame(() => {
        caixa.current?.focus();
        caixa.current?.setSelectionRange(c, c);
      });
    },
  });

  const tecla = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (mencoes.tecla(e)) return;
    if (e.key === "Enter" && (e.ctrlKey || e.metaKey) && !e.nativeEvent.isComposing) {
      e.preventDefault();
      enviarTexto();
    }
  };
  const lerCursor = () => setCursor(caixa.current?.selectionStart ?? texto.length);
  const podeEnviar = pronto && enviando === null;
  const rotulo = largo ? `Conversar em @${nome}` : "Mensagem";

  return (
    <form
      className="compositor"
      onSubmit={(e) => {
        e.preventDefault();
        enviarTexto();
      }}
    >
      {falha && <p role="alert">{falha}</p>}
      {enviando === "arquivos" && (
        <p role="status" className="compositor__dica">
          Cifrando e enviando…
        </p>
      )}
      {resposta && (
        <div className="compositor__resposta">
          <span>
            Respondendo a <strong>{resposta.nomeDoAutor}</strong>
          </span>
          <q>{resposta.trecho}</q>
          <button type="button" onClick={cancelarResposta}>
            Cancelar resposta
          </button>
        </div>
      )}
      <PreviaDeEmojis texto={texto} />
      <div className="compositor__campo">
        <ListaDeMencoes mencoes={mencoes} />
        {emojis && (
          <SeletorDeEmoji
            aoFechar={() => {
              setEmojis(false);
              caixa.current?.focus();
            }}
            aoEscolher={(valor) => {
              // The picker inserts at the end.
              mudarTexto(texto + valor);
              setEmojis(false);
              caixa.current?.focus();
            }}
          />
        )}
        <button
          type="button"
          className="compositor__botao"
          aria-label="Anexar arquivos"
          disabled={!podeEnviar}
          onClick={() => seletorDeArquivos.current?.click()}
        >
          <IconeDoCelular nome="anexo" />
        </button>
        <input
          ref={seletorDeArquivos}
          type="file"
          multiple
          hidden
          aria-hidden
          tabIndex={-1}
          onChange={(e) => {
            const lista = Array.from(e.target.files ?? []);
            e.target.value = "";
            if (lista.length > 0) escolherArquivos(lista);
          }}
        />
        <textarea
          ref={caixa}
          aria-label={rotulo}
          placeholder={rotulo}
          value={texto}
          rows={1}
          aria-autocomplete="list"
          aria-controls={mencoes.itens.length > 0 ? "lista-de-mencoes" : undefined}
          aria-activedescendant={mencoes.itens.length > 0 ? `lista-de-mencoes-${mencoes.ativo}` : undefined}
          onChange={(e) => {
            mudarTexto(e.target.value);
            setCursor(e.target.selectionStart ?? e.target.value.length);
          }}
          onSelect={lerCursor}
          onKeyUp={lerCursor}
          onClick={lerCursor}
          onKeyDown={tecla}
        />
        <button
          type="button"
          className="compositor__botao"
          aria-label="Emojis"
          aria-expanded={emojis}
          onClick={() => setEmojis((a) => !a)}
        >
          <IconeDoCelular nome="emoji" />
        </button>
        {texto.trim() === "" ? (
          <GravadorDeVoz desabilitado={!podeEnviar} aoEnviar={enviarVoz} aoFalhar={falhar} />
        ) : (
          <button type="submit" className="compositor__enviar" disabled={!podeEnviar}>
            Enviar
          </button>
        )}
      </div>
      <p className="compositor__dica">
        <span>Enter quebra linha · Ctrl+Enter envia</span> · <span>**negrito**, *itálico*, `código`, ||spoiler||</span>
      </p>
    </form>
  );
}
