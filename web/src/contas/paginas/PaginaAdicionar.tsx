"use client";
// "/adicionar": add in person someone whose friend code was read, from the
// fragment or from a pasted link, and open the encrypted conversation.
import { useMutation } from "@tanstack/react-query";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useState } from "react";
import { explicarFalha, FalhaDaApi } from "@/fundacao/api";
import { useSessao } from "@/fundacao/sessao";
import { criar_dm } from "@/e2ee";
import { Botao } from "@/fundacao/kit";
import { CartaoCentral, Campo, LinhaDeAlerta } from "../componentes/Pecas";
import { useFragmento } from "../ganchos";
import { adicionarPeloCodigo, type ResultadoDoCodigo } from "./api";
import { codigoDeAmigoDoTexto, codigoDoFragmento } from "./regras";
import "./paginas.css";

function Resultado({ resultado }: { resultado: ResultadoDoCodigo }) {
  const { acesso, conta } = useSessao();
  const roteador = useRouter();
  const conversa = useMutation({
    mutationFn: () => criar_dm(acesso!, conta!, resultado.conta),
    onSuccess: ({ dm }) => roteador.push(`/mensagens?dm=${encodeURIComponent(dm)}`),
  });
  if (resultado.resultado !== "amigos") {
    return <p role="status">{`Pedido enviado ao responsável. Quando ele aprovar, a conversa com ${resultado.nome} abre.`}</p>;
  }
  return (
    <>
      <p role="status">{`Você e ${resultado.nome} agora são amigos.`}</p>
      {conversa.error ? <LinhaDeAlerta>{explicarFalha(conversa.error, "abrir a conversa")}</LinhaDeAlerta> : null}
      <Botao variante="principal" ocupado={conversa.isPending || conversa.isSuccess} onClick={() => conversa.mutate()}>Abrir conversa</Botao>
    </>
  );
}

function Adicionar() {
  const { acesso } = useSessao();
  const doFragmento = codigoDoFragmento(useFragmento());
  const [texto, setTexto] = useState("");
  const codigo = doFragmento ?? codigoDeAmigoDoTexto(texto);
  const adicao = useMutation({ mutationFn: (c: string) => adicionarPeloCodigo(acesso!, c) });

  if (adicao.isSuccess) return <Resultado resultado={adicao.data} />;
  const falha = adicao.error
    ? (adicao.error instanceof FalhaDaApi && adicao.error.mensagem) || "Não consegui adicionar agora. Tente de novo."
    : null;
  return (
    <form className="contas-formulario" noValidate onSubmit={(e) => {
      e.preventDefault();
      if (codigo !== null && !adicao.isPending) adicao.mutate(codigo);
    }}>
      {doFragmento !== null ? <p>Você leu o código de alguém que está com você. Adicionar?</p> : (
        <Campo rotulo="Link ou código que a outra pessoa mostrou" value={texto} autoComplete="off" spellCheck={false}
          onChange={(e) => setTexto(e.target.value)} />
      )}
      {falha ? <LinhaDeAlerta>{falha}</LinhaDeAlerta> : null}
      <Botao variante="principal" type="submit" indisponivel={codigo === null ? "Falta o código" : null} ocupado={adicao.isPending}>Adicionar</Botao>
    </form>
  );
}

export function PaginaAdicionar() {
  const { situacao } = useSessao();
  return (
    <CartaoCentral titulo="Adicionar pessoalmente">
      {situacao === "verificando" ? <p role="status">Carregando…</p>
        : situacao !== "dentro" ? (
          <>
            <p>Para adicionar alguém, entre na sua conta aqui primeiro.</p>
            <Link href="/entrar" className="contas-botao contas-botao--principal">Entrar</Link>
          </>
        ) : <Adicionar />}
      <p className="contas-rodape">
        <Link href={situacao === "fora" ? "/entrar" : "/"}>Voltar ao Pirela</Link>
      </p>
    </CartaoCentral>
  );
}
