"use client";
import { useId, type InputHTMLAttributes, type ReactNode, type Ref, type TextareaHTMLAttributes } from "react";

interface Comum {
  rotulo: ReactNode;
  /** A grey line under the field. */
  dica?: ReactNode;
  /** The field's failure, read with it and announced. */
  erro?: string | null;
}

export type PropsDoCampo = Comum & InputHTMLAttributes<HTMLInputElement> & { ref?: Ref<HTMLInputElement> };
export type PropsDaAreaDeTexto = Comum & TextareaHTMLAttributes<HTMLTextAreaElement> & { ref?: Ref<HTMLTextAreaElement> };

function useAcessivel(idDado: string | undefined, dica: ReactNode, erro: string | null | undefined) {
  const gerado = useId();
  const id = idDado ?? gerado;
  const descritoPor = [dica ? `${id}-dica` : "", erro ? `${id}-erro` : ""].filter(Boolean).join(" ") || undefined;
  return { id, atributos: { id, "aria-invalid": erro ? true : undefined, "aria-describedby": descritoPor } };
}

function Moldura({ id, rotulo, dica, erro, className, children }: Comum & { id: string; className?: string; children: ReactNode }) {
  return (
    <div className={["campo", erro ? "campo--erro" : "", className ?? ""].filter(Boolean).join(" ")}>
      <label className="campo__rotulo" htmlFor={id}>{rotulo}</label>
      {children}
      {dica ? <p id={`${id}-dica`} className="campo__dica">{dica}</p> : null}
      {erro ? <p id={`${id}-erro`} className="campo__erro" role="alert">{erro}</p> : null}
    </div>
  );
}

/** A labelled form field with its hint and its failure. */
export function Campo({ rotulo, dica, erro, className, id: idDado, ...resto }: PropsDoCampo) {
  const { id, atributos } = useAcessivel(idDado, dica, erro);
  return (
    <Moldura id={id} rotulo={rotulo} dica={dica} erro={erro} className={className}>
      <input {...resto} {...atributos} className="campo__entrada" />
    </Moldura>
  );
}

/** The same, for text of several lines. */
export function AreaDeTexto({ rotulo, dica, erro, className, id: idDado, ...resto }: PropsDaAreaDeTexto) {
  const { id, atributos } = useAcessivel(idDado, dica, erro);
  return (
    <Moldura id={id} rotulo={rotulo} dica={dica} erro={erro} className={className}>
      <textarea {...resto} {...atributos} className="campo__entrada" />
    </Moldura>
  );
}
