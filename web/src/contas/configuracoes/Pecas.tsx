"use client";
// Pieces every settings section uses: the switch row, the loading line, the
// failure block and the dialog frame.
import { useEffect, useId, useRef, type ReactNode } from "react";
import { Botao } from "../componentes/Pecas";

/** "Carregando {o que}…" */
export function Carregando({ oQue }: { oQue?: string }) {
  return <p role="status" aria-live="polite" className="config-carregando">{oQue ? `Carregando ${oQue}…` : "Carregando…"}</p>;
}

/** "Não consegui carregar {o que}." with an optional detail and "Tentar de novo". */
export function FalhaAoCarregar({ oQue, detalhe, aoTentar }: { oQue: string; detalhe?: string | null; aoTentar?: () => void }) {
  return (
    <div role="alert" className="config-falha">
      <p className="config-falha__titulo">{`Não consegui carregar ${oQue}.`}</p>
      {detalhe ? <p>{detalhe}</p> : null}
      {aoTentar ? <Botao variante="secundario" onClick={aoTentar}>Tentar de novo</Botao> : null}
    </div>
  );
}

/** A failure worded in full by the section, with "Tentar de novo". */
export function FalhaDaSecao({ texto, aoTentar }: { texto: string; aoTentar?: () => void }) {
  return (
    <div role="alert" className="config-falha">
      <p>{texto}</p>
      {aoTentar ? <Botao variante="secundario" onClick={aoTentar}>Tentar de novo</Botao> : null}
    </div>
  );
}

interface PropsDaChave {
  titulo: string;
  descricao?: ReactNode;
  ligada: boolean;
  aoMudar?: (ligada: boolean) => void;
  /** Why the switch cannot change; a locked switch ignores clicks and says why. */
  bloqueio?: string | null;
  ocupada?: boolean;
}

/** Title, description, the lock reason in bold when locked, and the switch. */
export function LinhaDeChave({ titulo, descricao, ligada, aoMudar, bloqueio, ocupada }: PropsDaChave) {
  const id = useId();
  const travada = Boolean(bloqueio);
  return (
    <div className="config-chave">
      <div className="config-chave__textos">
        <span id={`${id}-titulo`} className="config-chave__titulo">{titulo}</span>
        {descricao ? <span className="config-chave__descricao">{descricao}</span> : null}
        {travada ? <strong className="config-chave__motivo">{bloqueio}</strong> : null}
      </div>
      <button
        type="button"
        role="switch"
        aria-checked={ligada}
        aria-labelledby={`${id}-titulo`}
        aria-disabled={travada || ocupada || undefined}
        aria-busy={ocupada || undefined}
        title={bloqueio ?? undefined}
        className="config-chave__botao"
        onClick={() => {
          if (travada || ocupada) return;
          aoMudar?.(!ligada);
        }}
      >
        <span className="config-chave__pino" aria-hidden="true" />
      </button>
    </div>
  );
}

interface PropsDoDialogo {
  titulo: string;
  descricao?: ReactNode;
  aoFechar: () => void;
  /** While false (a request runs) the dialog stays open. */
  podeFechar?: boolean;
  telaCheiaNoCelular?: boolean;
  children: ReactNode;
}

export function Dialogo({ titulo, descricao, aoFechar, podeFechar = true, telaCheiaNoCelular, children }: PropsDoDialogo) {
  const id = useId();
  const caixa = useRef<HTMLDivElement>(null);
  const fechar = useRef(() => {});
  fechar.current = () => {
    if (podeFechar) aoFechar();
  };
  useEffect(() => {
    caixa.current?.querySelector<HTMLElement>("input, button:not(.contas-dialogo__fechar)")?.focus();
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.key === "Escape") fechar.current();
    };
    window.addEventListener("keydown", aoTeclar);
    return () => window.removeEventListener("keydown", aoTeclar);
  }, []);
  return (
    <div className="contas-sobreposicao" onMouseDown={(e) => e.target === e.currentTarget && fechar.current()}>
      <div ref={caixa} role="dialog" aria-modal="true" aria-labelledby={`${id}-t`} aria-describedby={descricao ? `${id}-d` : undefined}
        className={`contas-dialogo${telaCheiaNoCelular ? " config-dialogo--cheio" : ""}`}>
        <header className="contas-dialogo__topo">
          <h2 id={`${id}-t`}>{titulo}</h2>
          <button type="button" className="contas-dialogo__fechar" aria-label="Fechar" disabled={!podeFechar}
            onClick={() => fechar.current()}>
            ×
          </button>
        </header>
        {descricao ? <p id={`${id}-d`}>{descricao}</p> : null}
        {children}
      </div>
    </div>
  );
}
