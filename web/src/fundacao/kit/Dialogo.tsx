"use client";
import { AlertDialog, Dialog } from "radix-ui";
import { useState, type ReactNode } from "react";
import { Botao } from "./Botao";
import { Campo } from "./Campo";

export interface PropsDoDialogo {
  aberto: boolean;
  aoMudar: (aberto: boolean) => void;
  titulo: ReactNode;
  /** The line under the title that assistive technology reads with it. */
  descricao?: ReactNode;
  children?: ReactNode;
  /** Buttons at the foot, at the right. */
  rodape?: ReactNode;
  className?: string;
}

/** A modal dialog: focus kept inside, Escape and "Fechar" close it, focus goes back on closing. */
export function Dialogo({ aberto, aoMudar, titulo, descricao, children, rodape, className }: PropsDoDialogo) {
  return (
    <Dialog.Root open={aberto} onOpenChange={aoMudar}>
      <Dialog.Portal>
        <Dialog.Overlay className="dialogo__fundo" />
        <Dialog.Content
          className={["dialogo", className ?? ""].filter(Boolean).join(" ")}
          {...(descricao ? {} : { "aria-describedby": undefined })}
        >
          <header className="dialogo__topo">
            <Dialog.Title className="dialogo__titulo">{titulo}</Dialog.Title>
            <Dialog.Close className="dialogo__fechar" aria-label="Fechar">
              ×
            </Dialog.Close>
          </header>
          {descricao ? <Dialog.Description className="dialogo__descricao">{descricao}</Dialog.Description> : null}
          {children}
          {rodape ? <footer className="dialogo__rodape">{rodape}</footer> : null}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

export interface PropsDaConfirmacao {
  aberto: boolean;
  aoMudar: (aberto: boolean) => void;
  titulo: ReactNode;
  texto: ReactNode;
  /** The confirming button's label. */
  confirmar: string;
  aoConfirmar: () => void;
  cancelar?: string;
  perigosa?: boolean;
  ocupado?: boolean;
  /** A failure shown in place of nothing under the text. */
  erro?: string | null;
  /** When given, the user types this word before the button works. */
  palavra?: string;
}

/**
 * A confirmation. Confirming does not close it: the caller closes it on
 * success, so a failure can be shown where the question was.
 */
export function DialogoDeConfirmacao({
  aberto, aoMudar, titulo, texto, confirmar, aoConfirmar, cancelar = "Cancelar", perigosa, ocupado, erro, palavra,
}: PropsDaConfirmacao) {
  const [digitado, setDigitado] = useState("");
  const falta = palavra !== undefined && digitado.trim() !== palavra ? `Digite ${palavra} para confirmar` : null;
  return (
    <AlertDialog.Root
      open={aberto}
      onOpenChange={(a) => {
        if (!a) setDigitado("");
        aoMudar(a);
      }}
    >
      <AlertDialog.Portal>
        <AlertDialog.Overlay className="dialogo__fundo" />
        <AlertDialog.Content className="dialogo dialogo--confirmacao">
          <AlertDialog.Title className="dialogo__titulo">{titulo}</AlertDialog.Title>
          <AlertDialog.Description asChild>
            <div className="dialogo__descricao">{texto}</div>
          </AlertDialog.Description>
          {palavra !== undefined ? (
            <Campo rotulo={`Digite ${palavra} para confirmar`} value={digitado} autoComplete="off"
              onChange={(e) => setDigitado(e.target.value)} />
          ) : null}
          {erro ? <p className="linha-de-alerta" role="alert">{erro}</p> : null}
          <footer className="dialogo__rodape">
            <AlertDialog.Cancel asChild>
              <Botao>{cancelar}</Botao>
            </AlertDialog.Cancel>
            <Botao variante="principal" className={perigosa ? "botao--perigosa" : undefined}
              indisponivel={falta} ocupado={ocupado} onClick={aoConfirmar}>
              {confirmar}
            </Botao>
          </footer>
        </AlertDialog.Content>
      </AlertDialog.Portal>
    </AlertDialog.Root>
  );
}
