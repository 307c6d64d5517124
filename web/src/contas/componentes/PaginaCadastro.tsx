"use client";
import { useMutation } from "@tanstack/react-query";
import Link from "next/link";
import { useSearchParams } from "next/navigation";
import { useState } from "react";
import { mensagemDoCampo, type CampoValidado } from "@/nucleo";
import { conferirUsuario, criarConta, type NovaConta } from "../api";
import { ENDERECO_DA_PRIVACIDADE, ENDERECO_DOS_TERMOS } from "../enderecos";
import { Aviso, Botao, Campo, LinhaDeAlerta } from "./Pecas";

const CAMPOS: Record<keyof NovaConta, CampoValidado> = {
  email: "email",
  username: "username",
  display_name: "nome_de_exibicao",
  senha: "senha",
};

type Erros = Partial<Record<keyof NovaConta, string>>;

async function validarCampo(campo: keyof NovaConta, valor: string): Promise<string | undefined> {
  return mensagemDoCampo(CAMPOS[campo], valor);
}

export function PaginaCadastro() {
  const consulta = useSearchParams();
  const reserva = consulta?.get("reserva") ?? null;
  const [valores, setValores] = useState<NovaConta>(() => ({
    email: "",
    username: (consulta?.get("usuario") ?? "").slice(0, 20),
    display_name: "",
    senha: "",
  }));
  const [erros, setErros] = useState<Erros>({});
  const conferencia = useMutation({ mutationFn: conferirUsuario });
  const cadastro = useMutation({ mutationFn: (conta: NovaConta) => criarConta(conta, reserva) });

  const mudar = (campo: keyof NovaConta, valor: string) => {
    setValores((v) => ({ ...v, [campo]: valor }));
    if (campo === "username") conferencia.reset();
  };

  const validarUm = async (campo: keyof NovaConta, valor: string): Promise<string | undefined> => {
    const erro = await validarCampo(campo, valor);
    setErros((e) => ({ ...e, [campo]: erro }));
    return erro;
  };

  const conferirNome = async (nome: string) => {
    const erro = await validarUm("username", nome);
    if (nome.trim().length >= 3) conferencia.mutate(nome.trim());
    return erro;
  };

  if (cadastro.isSuccess) {
    return (
      <main className="contas-centro">
        <section className="contas-cartao" aria-labelledby="confira-titulo">
          <h1 id="confira-titulo" className="contas-cartao__titulo">Confira seu e-mail</h1>
          <p>Se <strong>{cadastro.variables.email}</strong> puder criar conta, um link de confirmação chega em alguns minutos. Abra o link para terminar e depois entre.</p>
          <Aviso>Não chegou? Confira o spam. Ao tentar entrar sem confirmar, um novo link sai a cada 10 minutos.</Aviso>
          <Link href="/entrar">Ir para entrar</Link>
        </section>
      </main>
    );
  }

  const resposta = conferencia.data;
  const mostrarConferencia = !erros.username;

  return (
    <main className="contas-centro">
      <section className="contas-cartao" aria-labelledby="cadastro-titulo">
        <h1 id="cadastro-titulo" className="contas-cartao__titulo">Criar conta</h1>
        <form
          className="contas-formulario"
          noValidate
          onSubmit={async (e) => {
            e.preventDefault();
            if (cadastro.isPending) return;
            const achados = await Promise.all(
              (Object.keys(CAMPOS) as (keyof NovaConta)[]).map(async (c) => [c, await validarCampo(c, valores[c])] as const),
            );
            const novos: Erros = Object.fromEntries(achados);
            setErros(novos);
            if (achados.every(([, m]) => m === undefined)) cadastro.mutate(valores);
          }}
        >
          {cadastro.error ? <LinhaDeAlerta>{cadastro.error.message}</LinhaDeAlerta> : null}
          <Campo rotulo="E-mail" type="email" autoComplete="email" value={valores.email} erro={erros.email}
            onChange={(e) => mudar("email", e.target.value)} />
          <Campo rotulo="Nome de usuário" autoComplete="username" autoCapitalize="none" spellCheck={false}
            maxLength={20} value={valores.username} erro={erros.username}
            dica="Seu @ no Pirela: de 3 a 20 letras, números, ponto ou sublinhado. Não muda depois."
            onChange={(e) => mudar("username", e.target.value.toLowerCase().slice(0, 20))}
            onBlur={(e) => void conferirNome(e.target.value)} />
          {mostrarConferencia && conferencia.isError ? <p className="contas-conferencia">{conferencia.error.message}</p> : null}
          {mostrarConferencia && resposta ? (
            <div className="contas-conferencia" aria-live="polite">
              {resposta.disponivel ? (
                <p className="contas-conferencia--livre">Esse @ está livre.</p>
              ) : (
                <>
                  <p>{resposta.motivo ?? "Esse @ não está disponível."}</p>
                  {resposta.sugestoes.length > 0 ? (
                    <p className="contas-sugestoes">
                      Que tal:{" "}
                      {resposta.sugestoes.map((s) => (
                        <Botao key={s} variante="link" onClick={() => {
                          mudar("username", s);
                          void conferirNome(s);
                        }}>{`@${s}`}</Botao>
                      ))}
                    </p>
                  ) : null}
                </>
              )}
            </div>
          ) : null}
          <Campo rotulo="Nome de exibição" autoComplete="nickname" value={valores.display_name} erro={erros.display_name}
            dica="Como as pessoas veem você nas conversas." onChange={(e) => mudar("display_name", e.target.value)} />
          <Campo rotulo="Senha" type="password" autoComplete="new-password" value={valores.senha} erro={erros.senha}
            dica="Pelo menos 12 caracteres. Uma frase é mais fácil de lembrar." onChange={(e) => mudar("senha", e.target.value)} />
          <p className="contas-termos">
            Ao criar a conta, você aceita os <a href={ENDERECO_DOS_TERMOS}>Termos de Uso</a> e a{" "}
            <a href={ENDERECO_DA_PRIVACIDADE}>Política de Privacidade</a>.
          </p>
          <Botao type="submit" ocupado={cadastro.isPending} textoOcupado="Criando…">Criar conta</Botao>
        </form>
        <p className="contas-rodape">Já tem conta? <Link href="/entrar">Entrar</Link></p>
      </section>
    </main>
  );
}
