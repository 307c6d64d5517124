"use client";
// The mention list under a composer: the hook follows the text and the caret,
// the list draws the suggestions; arrows wrap, Enter or Tab insert, Escape
// closes until the trigger changes.
import "./composicao.css";
import { useMemo, useState, type KeyboardEvent } from "react";
import { gatilhoDaMencao, inserirMencao, ordenarCandidatos, type CandidatoDeMencao, type Gatilho } from "../mencoes";

export interface Mencoes {
  gatilho: Gatilho | null;
  itens: CandidatoDeMencao[];
  ativo: number;
  /** True when the key was the list's. */
  tecla: (e: KeyboardEvent) => boolean;
  escolher: (c: CandidatoDeMencao) => void;
}

export function useMencoes(o: {
  texto: string;
  cursor: number;
  pessoas: readonly CandidatoDeMencao[];
  canais?: readonly CandidatoDeMencao[];
  aoInserir: (texto: string, cursor: number) => void;
}): Mencoes {
  const gatilho = gatilhoDaMencao(o.texto, o.cursor);
  const chave = gatilho ? `${gatilho.inicio}:${gatilho.sinal}${gatilho.termo}` : "";
  const [fechadaEm, setFechadaEm] = useState<string | null>(null);
  const [ativo, setAtivo] = useState(0);
  const [chaveDoAtivo, setChaveDoAtivo] = useState("");
  const fonte = gatilho?.sinal === "#" ? (o.canais ?? []) : o.pessoas;
  const itens = useMemo(
    () => (gatilho && fechadaEm !== chave ? ordenarCandidatos(fonte, gatilho.termo) : []),
    [gatilho?.termo, gatilho?.sinal, fechadaEm, chave, fonte], // eslint-disable-line react-hooks/exhaustive-deps
  );
  // A new term starts at the first suggestion again.
  const atual = chaveDoAtivo === chave ? Math.min(ativo, Math.max(0, itens.length - 1)) : 0;
  const escolher = (c: CandidatoDeMencao) => {
    if (!gatilho) return;
    const r = inserirMencao(o.texto, gatilho, o.cursor, c);
    o.aoInserir(r.texto, r.cursor);
  };
  const tecla = (e: KeyboardEvent) => {
    if (itens.length === 0) return false;
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      const passo = e.key === "ArrowDown" ? 1 : -1;
      setAtivo((atual + passo + itens.length) % itens.length);
      setChaveDoAtivo(chave);
      return true;
    }
    if (e.key === "Enter" || e.key === "Tab") {
      if (e.nativeEvent instanceof globalThis.KeyboardEvent && e.nativeEvent.isComposing) return false;
      e.preventDefault();
      escolher(itens[atual]!);
      return true;
    }
    if (e.key === "Escape") {
      e.preventDefault();
      setFechadaEm(chave);
      return true;
    }
    return false;
  };
  return { gatilho, itens, ativo: atual, tecla, escolher };
}

export function ListaDeMencoes({ mencoes, id = "lista-de-mencoes" }: { mencoes: Mencoes; id?: string }) {
  if (mencoes.itens.length === 0 || !mencoes.gatilho) return null;
  const titulo = mencoes.gatilho.sinal === "#" ? "Canais" : "Membros e cargos";
  return (
    <div className="mencoes">
      <small id={`${id}-titulo`}>{titulo}</small>
      <ul role="listbox" id={id} aria-labelledby={`${id}-titulo`}>
        {mencoes.itens.map((c, i) => (
          <li
            key={`${c.tipo}-${c.id}`}
            id={`${id}-${i}`}
            role="option"
            aria-selected={i === mencoes.ativo}
            // The box keeps the focus: a press must not blur it first.
            onMouseDown={(e) => e.preventDefault()}
            onClick={() => mencoes.escolher(c)}
          >
            {c.tipo === "canal" ? "#" : "@"}
            {c.nome}
            {c.usuario && c.usuario !== c.nome && <small> @{c.usuario}</small>}
          </li>
        ))}
      </ul>
    </div>
  );
}
