"use client";
import { useMutation } from "@tanstack/react-query";
import { useState } from "react";
import { useSessao } from "@/fundacao/sessao";
import { validarEntrada, type ErrosDaEntrada } from "../formularios";
import { DialogoEsqueciSenha } from "./DialogoEsqueciSenha";
import { Botao, Campo, LinhaDeAlerta, soDigitos } from "./Pecas";

export function AbaEmail({ lembrar }: { lembrar: boolean }) {
  const { entrar } = useSessao();
  const [email, setEmail] = useState("");
  const [senha, setSenha] = useState("");
  const [codigo, setCodigo] = useState("");
  const [pedeCodigo, setPedeCodigo] = useState(false);
  const [erros, setErros] = useState<ErrosDaEntrada>({});
  const [esqueci, setEsqueci] = useState(false);

  const envio = useMutation({
    mutationFn: async (dados: { email: string; senha: string; codigo: string }) => {
      const falha = await entrar(dados.email, dados.senha, pedeCodigo ? dados.codigo : undefined, lembrar);
      if (falha?.pedeCodigo) setPedeCodigo(true);
      return falha;
    },
  });
  const falha = envio.data ?? null;

  return (
    <>
    <form
      className="contas-formulario"
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        if (envio.isPending) return;
        const validado = validarEntrada({ email, senha, codigo });
        setErros(validado.erros);
        if (validado.dados) envio.mutate(validado.dados);
      }}
    >
      {falha ? <LinhaDeAlerta>{falha.texto}</LinhaDeAlerta> : null}
      <Campo rotulo="E-mail" type="email" autoComplete="email" value={email} erro={erros.email}
        onChange={(e) => setEmail(e.target.value)} />
      <Campo rotulo="Senha" type="password" autoComplete="current-password" value={senha} erro={erros.senha}
        onChange={(e) => setSenha(e.target.value)} />
      {pedeCodigo ? (
        <Campo rotulo="Código do autenticador" inputMode="numeric" autoComplete="one-time-code" value={codigo}
          erro={erros.codigo} onChange={(e) => setCodigo(soDigitos(e.target.value, 6))} />
      ) : null}
      <div className="contas-formulario__linha">
        <Botao variante="link" onClick={() => setEsqueci(true)}>Esqueci minha senha</Botao>
      </div>
      <Botao type="submit" ocupado={envio.isPending} textoOcupado="Entrando…">Entrar</Botao>
    </form>
    {esqueci ? <DialogoEsqueciSenha aoFechar={() => setEsqueci(false)} /> : null}
    </>
  );
}
