"use client";
// The two pages opened from an e-mail link, which carry their token in the fragment.
import { useMutation } from "@tanstack/react-query";
import Link from "next/link";
import { useState } from "react";
import { mensagemDoCampo } from "@/nucleo";
import { confirmarEmail, trocarSenha } from "../api";
import { useTokenDoFragmento } from "../ganchos";
import { Aviso, Botao, CartaoCentral, Campo, LinhaDeAlerta } from "./Pecas";

export function PaginaConfirmar() {
  const leitura = useTokenDoFragmento();
  const confirmacao = useMutation({ mutationFn: confirmarEmail });
  const token = leitura.lido ? leitura.token : null;

  let corpo;
  if (confirmacao.isSuccess) {
    corpo = (
      <>
        <h2 className="contas-cartao__subtitulo">E-mail confirmado</h2>
        <p>Tudo certo. Agora é só entrar.</p>
        <Link href="/entrar" className="contas-botao contas-botao--principal">Entrar no Pirela</Link>
      </>
    );
  } else if (leitura.lido && token === null) {
    corpo = (
      <Aviso tipo="atencao">
        Este endereço não tem o link completo. Abra de novo o link do e-mail, ou entre com seu e-mail e senha para receber um novo.
      </Aviso>
    );
  } else {
    corpo = (
      <>
        <p>Falta um passo: confirme que este e-mail é seu.</p>
        {confirmacao.error ? <LinhaDeAlerta>{confirmacao.error.message}</LinhaDeAlerta> : null}
        <Botao ocupado={!leitura.lido || confirmacao.isPending}
          onClick={() => token !== null && confirmacao.mutate(token)}>Confirmar meu e-mail</Botao>
      </>
    );
  }
  return (
    <CartaoCentral titulo="Confirmar e-mail">
      {corpo}
      <p className="contas-rodape"><Link href="/entrar">Voltar para entrar</Link></p>
    </CartaoCentral>
  );
}

export function PaginaRedefinirSenha() {
  const leitura = useTokenDoFragmento();
  const troca = useMutation({ mutationFn: ({ token, senha }: { token: string; senha: string }) => trocarSenha(token, senha) });
  const [senha, setSenha] = useState("");
  const [repetir, setRepetir] = useState("");
  const [erros, setErros] = useState<{ senha?: string; repetir?: string }>({});
  const token = leitura.lido ? leitura.token : null;

  if (troca.isSuccess) {
    return (
      <CartaoCentral titulo="Redefinir senha">
        <h2 className="contas-cartao__subtitulo">Senha trocada</h2>
        <p>Pronto. Todos os aparelhos que estavam conectados à sua conta saíram — entre de novo com a senha nova.</p>
        <Link href="/entrar" className="contas-botao contas-botao--principal">Entrar no Pirela</Link>
      </CartaoCentral>
    );
  }
  if (leitura.lido && token === null) {
    return (
      <CartaoCentral titulo="Redefinir senha">
        <Aviso tipo="atencao">
          Este endereço não tem o link completo. Abra de novo o link do e-mail, ou peça outro em &quot;Esqueci minha senha&quot;, na tela de entrar.
        </Aviso>
      </CartaoCentral>
    );
  }
  return (
    <CartaoCentral titulo="Redefinir senha">
      <form
        className="contas-formulario"
        noValidate
        onSubmit={async (e) => {
          e.preventDefault();
          if (token === null || troca.isPending) return;
          const novos = {
            senha: await mensagemDoCampo("senha", senha),
            repetir: senha !== repetir ? "As duas senhas não são iguais." : undefined,
          };
          setErros(novos);
          if (novos.senha === undefined && novos.repetir === undefined) troca.mutate({ token, senha });
        }}
      >
        <p>Use pelo menos 12 caracteres. Uma frase que só você conhece funciona bem.</p>
        {troca.error ? <LinhaDeAlerta>{troca.error.message}</LinhaDeAlerta> : null}
        <Campo rotulo="Senha nova" type="password" autoComplete="new-password" value={senha} erro={erros.senha}
          onChange={(e) => setSenha(e.target.value)} />
        <Campo rotulo="Repita a senha nova" type="password" autoComplete="new-password" value={repetir} erro={erros.repetir}
          onChange={(e) => setRepetir(e.target.value)} />
        <Botao type="submit" ocupado={!leitura.lido || troca.isPending}>Trocar a senha</Botao>
      </form>
    </CartaoCentral>
  );
}
