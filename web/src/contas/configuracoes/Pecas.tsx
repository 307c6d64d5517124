"use client";
// Pieces every settings section uses, over the shared kit: the switch row,
// a section's own failure sentence, and the dialog that a running request
// keeps open.
import type { ReactNode } from "react";
import { Dialogo as DialogoDoKit, Interruptor } from "@/fundacao/kit";
import { Botao } from "../componentes/Pecas";

/** A failure worded in full by the section, with "Tentar de novo". */
export function FalhaDaSecao({ texto, aoTentar }: { texto: string; aoTentar?: () => void }) {
  return (
    <div role="alert" className="estado estado--falha">
      <p className="estado__titulo">{texto}</p>
      {aoTentar ? <Botao variante="secundario" onClick={aoTentar}>Tentar de novo</Botao> : null}
    </div>
  );
}

interface PropsDaChave {
  titulo: string;
  descricao?: ReactNode;
  ligada: boolean;
  aoMudar?: (ligada: boolean) => void;
  /** Why the switch cannot change: shown in bold under the description and as its tooltip. */
  bloqueio?: string | null;
  /** While a change is on its way, further flips are ignored. */
  ocupada?: boolean;
}

/** Title, description, the lock reason in bold when locked, and the switch. */
export function LinhaDeChave({ titulo, descricao, ligada, aoMudar, bloqueio, ocupada }: PropsDaChave) {
  return (
    <Interruptor
      className="config-chave"
      rotulo={titulo}
      marcado={ligada}
      indisponivel={bloqueio || null}
      dica={descricao || bloqueio ? (
        <>
          {descricao}
          {bloqueio ? <strong className="config-chave__motivo">{bloqueio}</strong> : null}
        </>
      ) : undefined}
      aoMudar={(v) => {
        if (!bloqueio && !ocupada) aoMudar?.(v);
      }}
    />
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

/** The kit's dialog, mounted open; closing unmounts it, which forgets what was typed. */
export function Dialogo({ titulo, descricao, aoFechar, podeFechar = true, telaCheiaNoCelular, children }: PropsDoDialogo) {
  return (
    <DialogoDoKit aberto titulo={titulo} descricao={descricao} className={`config-dialogo${telaCheiaNoCelular ? " config-dialogo--cheio" : ""}`}
      aoMudar={(aberto) => {
        if (!aberto && podeFechar) aoFechar();
      }}>
      <div className="config-dialogo__corpo">{children}</div>
    </DialogoDoKit>
  );
}
