"use client";
// Pieces every conversation view shares: the drop zone for files, the
// selection of messages with its bar, and keeping the timeline at the bottom.
import "./composicao.css";
import { useCallback, useEffect, useRef, useState, type ReactNode, type RefObject } from "react";

const carregaArquivos = (dt: DataTransfer | null) => !!dt && Array.from(dt.types).includes("Files");

/**
 * A conversation area that takes dropped files. A drop the page leaves alone
 * would become a navigation to the file, so files are always held here, and
 * taken only while sending is possible.
 */
export function ZonaDeSoltar({
  alvo,
  ativa,
  aoSoltar,
  children,
  className,
}: {
  alvo: string;
  ativa: boolean;
  aoSoltar: (arquivos: File[]) => void;
  children: ReactNode;
  className?: string;
}) {
  // Entering a child fires enter before the parent's leave: count them.
  const dentro = useRef(0);
  const [pairando, setPairando] = useState(false);
  useEffect(() => {
    if (!ativa) {
      dentro.current = 0;
      setPairando(false);
    }
  }, [ativa]);
  return (
    <div
      className={["zona-de-soltar", className ?? ""].filter(Boolean).join(" ")}
      onDragEnter={(e) => {
        if (!carregaArquivos(e.dataTransfer)) return;
        e.preventDefault();
        if (!ativa) return;
        dentro.current += 1;
        setPairando(true);
      }}
      onDragOver={(e) => {
        if (!carregaArquivos(e.dataTransfer)) return;
        e.preventDefault();
        e.dataTransfer.dropEffect = ativa ? "copy" : "none";
      }}
      onDragLeave={(e) => {
        if (!carregaArquivos(e.dataTransfer) || !ativa) return;
        dentro.current = Math.max(0, dentro.current - 1);
        if (dentro.current === 0) setPairando(false);
      }}
      onDrop={(e) => {
        if (!carregaArquivos(e.dataTransfer)) return;
        e.preventDefault();
        dentro.current = 0;
        setPairando(false);
        if (ativa) aoSoltar(Array.from(e.dataTransfer.files));
      }}
    >
      {children}
      {pairando && (
        <div className="zona-de-soltar__aviso" role="status">
          <strong>Solte para anexar em {alvo}</strong>
          <span>Fotos, vídeos, áudios e documentos</span>
        </div>
      )}
    </div>
  );
}

/** One selection per page: the conversation it belongs to and the chosen ids. */
export interface Selecao {
  chave: string | null;
  ids: ReadonlySet<string>;
  iniciar: (chave: string, id: string) => void;
  alternar: (chave: string, id: string) => void;
  limpar: () => void;
}

export function useSelecao(): Selecao {
  const [estado, setEstado] = useState<{ chave: string | null; ids: ReadonlySet<string> }>({ chave: null, ids: new Set() });
  const iniciar = useCallback((chave: string, id: string) => setEstado({ chave, ids: new Set([id]) }), []);
  const alternar = useCallback(
    (chave: string, id: string) =>
      setEstado((s) => {
        if (s.chave !== chave) return { chave, ids: new Set([id]) };
        const ids = new Set(s.ids);
        if (ids.has(id)) ids.delete(id);
        else ids.add(id);
        // Toggling the last one off ends the selection.
        return ids.size === 0 ? { chave: null, ids } : { chave, ids };
      }),
    [],
  );
  const limpar = useCallback(() => setEstado({ chave: null, ids: new Set() }), []);
  return { ...estado, iniciar, alternar, limpar };
}

export interface AcaoDaSelecao {
  rotulo: string;
  aoClicar: () => void;
  /** Why it cannot run now; shown after " — ". */
  motivo?: string | null;
}

export const textoDaSelecao = (n: number) => (n === 1 ? "1 selecionada" : `${n} selecionadas`);

/** "Mensagens selecionadas": the count, the actions and "Cancelar (Esc)"; Escape also clears. */
export function BarraDeSelecao({ quantidade, acoes, aoCancelar }: { quantidade: number; acoes: AcaoDaSelecao[]; aoCancelar: () => void }) {
  useEffect(() => {
    if (quantidade === 0) return;
    const tecla = (e: globalThis.KeyboardEvent) => {
      if (e.key === "Escape") aoCancelar();
    };
    window.addEventListener("keydown", tecla);
    return () => window.removeEventListener("keydown", tecla);
  }, [quantidade, aoCancelar]);
  if (quantidade === 0) return null;
  return (
    <div className="barra-de-selecao" role="toolbar" aria-label="Mensagens selecionadas">
      <span>{textoDaSelecao(quantidade)}</span>
      {acoes.map((a) => (
        <button key={a.rotulo} type="button" disabled={!!a.motivo} onClick={a.aoClicar}>
          {a.motivo ? `${a.rotulo} — ${a.motivo}` : a.rotulo}
        </button>
      ))}
      <button type="button" aria-label="Cancelar a seleção" onClick={aoCancelar}>
        Cancelar (Esc)
      </button>
    </div>
  );
}

/** The check box of one selectable message, labelled with the message's label. */
export function CaixaDeSelecao({ rotulo, marcada, aoMudar }: { rotulo: string; marcada: boolean; aoMudar: () => void }) {
  return <input type="checkbox" className="caixa-de-selecao" aria-label={rotulo} checked={marcada} onChange={aoMudar} />;
}

export const FIM_DISTANCIA_PX = 24;

/**
 * Keeps a scrolling timeline at its end while it is there: any change below
 * it, and any image or media that finishes loading, scrolls to the end.
 * `fixar` forces the end (after sending).
 */
export function useFimDaFita<T extends HTMLElement>(): { ref: (el: T | null) => void; fixar: () => void; noFim: RefObject<boolean> } {
  const atual = useRef<T | null>(null);
  const noFim = useRef(true);
  // The element may appear after the first render (a loading line before it).
  const [elemento, setElemento] = useState<T | null>(null);
  const ref = useCallback((el: T | null) => {
    atual.current = el;
    setElemento(el);
  }, []);
  useEffect(() => {
    const f = elemento;
    if (!f) return;
    const descer = () => {
      if (noFim.current) f.scrollTop = f.scrollHeight;
    };
    const rolou = () => {
      noFim.current = f.scrollHeight - f.scrollTop - f.clientHeight < FIM_DISTANCIA_PX;
    };
    descer();
    const observador = new MutationObserver(descer);
    observador.observe(f, { childList: true, subtree: true, characterData: true });
    f.addEventListener("scroll", rolou, { passive: true });
    // load does not bubble: listen while it goes down.
    f.addEventListener("load", descer, true);
    f.addEventListener("loadedmetadata", descer, true);
    return () => {
      observador.disconnect();
      f.removeEventListener("scroll", rolou);
      f.removeEventListener("load", descer, true);
      f.removeEventListener("loadedmetadata", descer, true);
    };
  }, [elemento]);
  const fixar = useCallback(() => {
    noFim.current = true;
    const f = atual.current;
    if (f) f.scrollTop = f.scrollHeight;
  }, []);
  return { ref, fixar, noFim };
}
