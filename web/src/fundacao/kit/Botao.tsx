"use client";
import { useId, type ButtonHTMLAttributes } from "react";

export interface PropsDoBotao extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, "disabled"> {
  variante?: "principal" | "comum";
  /** Why the button cannot be used now; a disabled button always says why. */
  indisponivel?: string | null;
  /** While true the button is busy: it says "Em andamento…" and cannot be pressed. */
  ocupado?: boolean;
}

export function Botao({ variante = "comum", indisponivel, ocupado, className, children, type = "button", ...resto }: PropsDoBotao) {
  const id = useId();
  const motivo = indisponivel && !ocupado ? indisponivel : null;
  const classes = ["botao", variante === "principal" ? "botao--principal" : "", className ?? ""].filter(Boolean).join(" ");
  return (
    <>
      <button
        {...resto}
        type={type}
        className={classes}
        disabled={Boolean(motivo) || ocupado}
        aria-busy={ocupado || undefined}
        title={motivo ?? resto.title}
        aria-describedby={motivo ? id : resto["aria-describedby"]}
      >
        {ocupado ? "Em andamento…" : children}
      </button>
      {motivo ? <span id={id} className="sr-only">{`Indisponível: ${motivo}`}</span> : null}
    </>
  );
}
