"use client";
import type { ReactNode } from "react";
import { Botao } from "./Botao";

// The status views every page shares: loading, failure, no access, empty.

/** "Carregando {oQue}…", announced politely. */
export function Carregando({ oQue }: { oQue: string }) {
  return (
    <p className="estado estado--carregando" role="status" aria-live="polite">
      {`Carregando ${oQue}…`}
    </p>
  );
}

export interface PropsDaFalhaAoCarregar {
  oQue: string;
  detalhe?: ReactNode;
  /** When given, a "Tentar de novo" button calls it. */
  aoTentarDeNovo?: () => void;
}

/** "Não consegui carregar {oQue}." with an optional detail and retry. */
export function FalhaAoCarregar({ oQue, detalhe, aoTentarDeNovo }: PropsDaFalhaAoCarregar) {
  return (
    <div className="estado estado--falha" role="alert">
      <p className="estado__titulo">{`Não consegui carregar ${oQue}.`}</p>
      {detalhe ? <p className="estado__linha">{detalhe}</p> : null}
      {aoTentarDeNovo ? <Botao onClick={aoTentarDeNovo}>Tentar de novo</Botao> : null}
    </div>
  );
}

/** "Você não tem acesso a {oQue}." */
export function SemAcesso({ oQue }: { oQue: string }) {
  return (
    <div className="estado estado--sem-acesso">
      <p className="estado__titulo">{`Você não tem acesso a ${oQue}.`}</p>
      <p className="estado__linha">Peça a quem administra este servidor.</p>
    </div>
  );
}

/** A title and a line that says how to leave the empty state. */
export function Vazio({ titulo, linha, children }: { titulo: string; linha: ReactNode; children?: ReactNode }) {
  return (
    <div className="estado estado--vazio">
      <p className="estado__titulo">{titulo}</p>
      <p className="estado__linha">{linha}</p>
      {children}
    </div>
  );
}
