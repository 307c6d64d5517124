"use client";
// A modal dialog on the platform's own element: Escape and a click on the
// backdrop close it, and focus returns to what opened it.
import { useEffect, useId, useRef } from "react";

export function Dialogo({ titulo, aberto, aoFechar, children, rodape, classe }: {
  titulo: string;
  aberto: boolean;
  aoFechar: () => void;
  children: React.ReactNode;
  rodape?: React.ReactNode;
  classe?: string;
}) {
  const ref = useRef<HTMLDialogElement>(null);
  const id = useId();
  useEffect(() => {
    const d = ref.current;
    if (!aberto || !d) return;
    const antes = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    if (!d.open) d.showModal();
    return () => {
      if (d.open) d.close();
      antes?.focus();
    };
  }, [aberto]);
  if (!aberto) return null;
  return (
    <dialog ref={ref} className={`vitrine-dialogo ${classe ?? ""}`} aria-labelledby={id}
            onCancel={(e) => { e.preventDefault(); aoFechar(); }}
            onClick={(e) => { if (e.target === e.currentTarget) aoFechar(); }}>
      <div className="vitrine-dialogo__caixa">
        <header className="vitrine-dialogo__topo">
          <h2 id={id}>{titulo}</h2>
          <button type="button" className="vitrine-dialogo__fechar" aria-label="Fechar" onClick={aoFechar}>×</button>
        </header>
        <div className="vitrine-dialogo__corpo">{children}</div>
        {rodape ? <footer className="vitrine-dialogo__rodape">{rodape}</footer> : null}
      </div>
    </dialog>
  );
}
