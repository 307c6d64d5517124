"use client";
// "/convite": a server invite's preview, kept as the pending invite through
// sign-in or sign-up, and accepted once signed in.
import { useMutation, useQuery } from "@tanstack/react-query";
import Link from "next/link";
import { useRouter, useSearchParams } from "next/navigation";
import { Suspense } from "react";
import { explicarFalha, FalhaDaApi } from "@/fundacao/api";
import { Avatar, Botao, Carregando, FalhaAoCarregar, tocarSom } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { Aviso, CartaoCentral, LinhaDeAlerta } from "../componentes/Pecas";
import { gravarConvitePendente, removerConvitePendente } from "../regras";
import { aceitarConvite, lerPreviaDoConvite, type PreviaDoConvite } from "./api";
import "./paginas.css";

function LinhaDoServidor({ previa }: { previa: PreviaDoConvite }) {
  return (
    <div className="paginas-servidor">
      <Avatar nome={previa.nome} imagem={previa.icone} tamanho={48} />
      <strong>{previa.nome}</strong>
    </div>
  );
}

function Convite({ codigo }: { codigo: string }) {
  const { situacao, acesso } = useSessao();
  const roteador = useRouter();
  const conhecida = situacao !== "verificando";
  const previa = useQuery({
    queryKey: ["convite", codigo, acesso !== null],
    queryFn: () => lerPreviaDoConvite(acesso, codigo),
    enabled: conhecida,
    retry: false,
    staleTime: 60_000,
  });
  const aceite = useMutation({
    mutationFn: () => aceitarConvite(acesso!, codigo),
    onSuccess: (servidor) => {
      tocarSom("entrouNoServidor");
      removerConvitePendente();
      roteador.replace(`/canais?servidor=${encodeURIComponent(servidor)}`);
    },
  });

  if (!conhecida || previa.isPending) {
    return <CartaoCentral titulo="Você recebeu um convite"><Carregando oQue="o convite" /></CartaoCentral>;
  }
  if (previa.isError) {
    if (previa.error instanceof FalhaDaApi && previa.error.status === 404) {
      return (
        <CartaoCentral titulo="Convite inválido">
          <p>Este convite expirou ou não existe. Peça um link novo a quem convidou você.</p>
          <Link href="/" className="contas-botao contas-botao--principal" onClick={() => removerConvitePendente()}>Ir para o Pirela</Link>
        </CartaoCentral>
      );
    }
    return (
      <CartaoCentral titulo="Você recebeu um convite">
        <FalhaAoCarregar oQue="o convite" detalhe={explicarFalha(previa.error, "abrir o convite")} aoTentarDeNovo={() => void previa.refetch()} />
      </CartaoCentral>
    );
  }
  if (situacao !== "dentro") {
    const guardar = () => gravarConvitePendente(codigo);
    return (
      <CartaoCentral titulo="Você recebeu um convite">
        <LinhaDoServidor previa={previa.data} />
        <p>Entre na sua conta para aceitar. Se ainda não tem, crie uma: o convite fica guardado neste navegador enquanto você confirma o e-mail.</p>
        <Link href="/entrar" className="contas-botao contas-botao--principal" onClick={guardar}>Entrar para aceitar</Link>
        <Link href="/cadastro" className="contas-botao contas-botao--secundario" onClick={guardar}>Criar conta</Link>
      </CartaoCentral>
    );
  }
  return (
    <CartaoCentral titulo="Você recebeu um convite">
      <LinhaDoServidor previa={previa.data} />
      <p>Ao aceitar, você entra no servidor e as pessoas dele passam a ver seu nome de exibição.</p>
      {aceite.error ? <LinhaDeAlerta>{explicarFalha(aceite.error, "aceitar o convite")}</LinhaDeAlerta> : null}
      <Botao variante="principal" ocupado={aceite.isPending || aceite.isSuccess} onClick={() => aceite.mutate()}>Aceitar convite</Botao>
      <Link href="/" className="contas-botao contas-botao--link" onClick={() => removerConvitePendente()}>Agora não</Link>
    </CartaoCentral>
  );
}

function ConviteDoEndereco() {
  const codigo = useSearchParams()?.get("codigo") ?? "";
  if (codigo === "") {
    return (
      <CartaoCentral titulo="Convite">
        <Aviso tipo="atencao">Este endereço não tem o código do convite. Abra de novo o link que você recebeu.</Aviso>
      </CartaoCentral>
    );
  }
  return <Convite codigo={codigo} />;
}

export function PaginaConvite() {
  return (
    <Suspense fallback={<CartaoCentral titulo="Convite"><Carregando oQue="o convite" /></CartaoCentral>}>
      <ConviteDoEndereco />
    </Suspense>
  );
}
