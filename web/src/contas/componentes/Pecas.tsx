"use client";
// Small shared pieces of the account pages: button, field, alert line, card.
import { useId, type ButtonHTMLAttributes, type InputHTMLAttributes, type ReactNode } from "react";
import { Logo } from "@/fundacao/kit";

type PropsDoBotao = ButtonHTMLAttributes<HTMLButtonElement> & {
  variante?: "principal" | "secundario" | "link";
  ocupado?: boolean;
  textoOcupado?: string;
  /** Why the button is disabled; a disabled button always says it. */
  motivo?: string;
};

export function Botao({ variante = "principal", ocupado = false, textoOcupado, motivo, children, className, onClick, ...resto }: PropsDoBotao) {
  const desabilitado = resto.disabled === true;
  return (
    <button
      type="button"
      {...resto}
      className={`contas-botao contas-botao--${variante}${className ? ` ${className}` : ""}`}
      aria-busy={ocupado || undefined}
      aria-disabled={ocupado || undefined}
      title={desabilitado && motivo ? motivo : resto.title}
      onClick={(e) => {
        // A busy button ignores further presses.
        if (ocupado) {
          e.preventDefault();
          return;
        }
        onClick?.(e);
      }}
    >
      {ocupado ? (textoOcupado ?? "Em andamento…") : children}
      {desabilitado && motivo ? <span className="sr-only">{`Indisponível: ${motivo}`}</span> : null}
    </button>
  );
}

type PropsDoCampo = InputHTMLAttributes<HTMLInputElement> & {
  rotulo: string;
  dica?: ReactNode;
  erro?: string | null;
};

export function Campo({ rotulo, dica, erro, id, ...resto }: PropsDoCampo) {
  const gerado = useId();
  const idDoCampo = id ?? gerado;
  const idDaDica = `${idDoCampo}-dica`;
  const idDoErro = `${idDoCampo}-erro`;
  const descrito = [dica ? idDaDica : null, erro ? idDoErro : null].filter(Boolean).join(" ") || undefined;
  return (
    <div className="contas-campo">
      <label htmlFor={idDoCampo}>{rotulo}</label>
      <input id={idDoCampo} aria-invalid={erro ? true : undefined} aria-describedby={descrito} {...resto} />
      {dica ? <p id={idDaDica} className="contas-campo__dica">{dica}</p> : null}
      {erro ? <p id={idDoErro} className="contas-campo__erro">{erro}</p> : null}
    </div>
  );
}

export function LinhaDeAlerta({ children }: { children: ReactNode }) {
  return <p role="alert" className="contas-alerta">{children}</p>;
}

export function Aviso({ children, tipo = "info" }: { children: ReactNode; tipo?: "info" | "atencao" }) {
  return <div className={`contas-aviso contas-aviso--${tipo}`}>{children}</div>;
}

/** Centred card with the logo and the page's title as its heading. */
export function CartaoCentral({ titulo, children }: { titulo: string; children: ReactNode }) {
  return (
    <main className="contas-centro">
      <section className="contas-cartao" aria-labelledby="contas-titulo">
        <Logo altura={32} className="contas-cartao__logo" />
        <h1 id="contas-titulo" className="contas-cartao__titulo">{titulo}</h1>
        {children}
      </section>
    </main>
  );
}

/** Digits only, at most `maximo`. */
export function soDigitos(texto: string, maximo: number): string {
  return texto.replace(/\D/g, "").slice(0, maximo);
}
