"use client";
import { useMutation } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { Icone } from "@/fundacao/kit";
import { mensagemDoCampo } from "@/nucleo";
import { pedirLinkDeSenha } from "../api";
import { Botao, Campo, LinhaDeAlerta } from "./Pecas";

/** "Esqueci minha senha": asks for a reset link. Closing forgets the form and the request. */
export function DialogoEsqueciSenha({ aoFechar }: { aoFechar: () => void }) {
  const [email, setEmail] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const pedido = useMutation({ mutationFn: pedirLinkDeSenha });
  const caixa = useRef<HTMLDivElement>(null);

  useEffect(() => {
    caixa.current?.querySelector<HTMLElement>("input, button")?.focus();
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.key === "Escape") aoFechar();
    };
    window.addEventListener("keydown", aoTeclar);
    return () => window.removeEventListener("keydown", aoTeclar);
  }, [aoFechar]);

  return (
    <div className="contas-sobreposicao" onMouseDown={(e) => e.target === e.currentTarget && aoFechar()}>
      <div ref={caixa} role="dialog" aria-modal="true" aria-labelledby="esqueci-titulo" className="contas-dialogo">
        <header className="contas-dialogo__topo">
          <Icone nome="key" tamanho={22} />
          <h2 id="esqueci-titulo">Esqueci minha senha</h2>
          <button type="button" className="contas-dialogo__fechar" aria-label="Fechar" onClick={aoFechar}>×</button>
        </header>
        {pedido.isSuccess ? (
          <>
            <p>Se o e-mail tiver conta, mandamos um link. Ele vale por 30 minutos — confira também o spam.</p>
            <Botao onClick={aoFechar}>Entendi</Botao>
          </>
        ) : (
          <form
            className="contas-formulario"
            noValidate
            onSubmit={async (e) => {
              e.preventDefault();
              if (pedido.isPending) return;
              const mensagem = (await mensagemDoCampo("email", email)) ?? null;
              setErro(mensagem);
              if (mensagem === null) pedido.mutate(email);
            }}
          >
            <p>Informe o e-mail da sua conta. Mandamos um link para você escolher uma senha nova.</p>
            <Campo rotulo="E-mail" type="email" autoComplete="email" value={email} erro={erro}
              onChange={(e) => setEmail(e.target.value)} />
            {pedido.error ? <LinhaDeAlerta>{pedido.error.message}</LinhaDeAlerta> : null}
            <Botao type="submit" ocupado={pedido.isPending}>Mandar o link</Botao>
          </form>
        )}
      </div>
    </div>
  );
}
