"use client";
import { useMutation } from "@tanstack/react-query";
import { useState } from "react";
import { useSessao } from "@/fundacao/sessao";
import { pedirCodigoSms } from "../api";
import { Botao, Campo, LinhaDeAlerta, soDigitos } from "./Pecas";

/** Mobile-number sign-in in two steps: the SMS code, then the sign-in. */
export function AbaCelular({ lembrar }: { lembrar: boolean }) {
  const { entrarPeloCelular } = useSessao();
  const [numero, setNumero] = useState("");
  const [passo, setPasso] = useState<1 | 2>(1);
  const [codigo, setCodigo] = useState("");
  const [mfa, setMfa] = useState("");
  const [pedeCodigo, setPedeCodigo] = useState(false);

  const pedido = useMutation({ mutationFn: pedirCodigoSms, onSuccess: () => setPasso(2) });
  const envio = useMutation({
    mutationFn: async () => {
      const falha = await entrarPeloCelular(numero, codigo, lembrar, pedeCodigo ? mfa : undefined);
      if (falha?.pedeCodigo) setPedeCodigo(true);
      return falha;
    },
  });

  if (passo === 1) {
    return (
      <form className="contas-formulario" noValidate onSubmit={(e) => {
        e.preventDefault();
        if (!pedido.isPending) pedido.mutate(numero);
      }}>
        <Campo rotulo="Celular com DDD" type="tel" inputMode="tel" autoComplete="tel-national"
          placeholder="(11) 91234-5678" value={numero} erro={pedido.error?.message}
          dica="Vale para o número que você vinculou à conta em Seu perfil."
          onChange={(e) => setNumero(e.target.value)} />
        <Botao type="submit" ocupado={pedido.isPending}>Receber código por SMS</Botao>
      </form>
    );
  }

  const falha = envio.data ?? null;
  return (
    <form className="contas-formulario" noValidate onSubmit={(e) => {
      e.preventDefault();
      if (!envio.isPending) envio.mutate();
    }}>
      <p>Se este número estiver vinculado a uma conta, o código chega por SMS em instantes.</p>
      <Campo rotulo="Código do SMS" inputMode="numeric" autoComplete="one-time-code" value={codigo}
        onChange={(e) => setCodigo(soDigitos(e.target.value, 10))} />
      {pedeCodigo ? (
        <Campo rotulo="Código do autenticador" inputMode="numeric" autoComplete="one-time-code" value={mfa}
          onChange={(e) => setMfa(soDigitos(e.target.value, 6))} />
      ) : null}
      {falha ? <LinhaDeAlerta>{falha.texto}</LinhaDeAlerta> : null}
      <Botao type="submit" ocupado={envio.isPending} textoOcupado="Entrando…">Entrar</Botao>
      <Botao variante="secundario" onClick={() => {
        setPasso(1);
        setCodigo("");
        setPedeCodigo(false);
        setMfa("");
        envio.reset();
        pedido.reset();
      }}>Outro número</Botao>
    </form>
  );
}
