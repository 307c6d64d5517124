"use client";
// The header of every showcase page, with its search box and shortcuts.
import Link from "next/link";
import { usePathname, useRouter } from "next/navigation";
import { useState } from "react";
import { Avatar, Botao, Icone, Logo, type NomeDoIcone } from "@/fundacao/kit";
import { rotaDoCaminho } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { useEu } from "@/fundacao/sessao/useEu";
import { useFavoritos, useStatusDaVitrine, useVinculos } from "../api";
import { enviarPergunta } from "../assistente";
import { abrirAssistente, fecharAssistente, useEstadoDaVitrine } from "../estado";
import { TEXTO_ASSISTENTE_FORA } from "../regras";

const LIMITE_DA_BUSCA = 200;

export function BuscaDaVitrine({ compacta = false }: { acesso?: string | null; compacta?: boolean }) {
  const { estado } = useStatusDaVitrine();
  const { acesso } = useSessao();
  const { mandar } = enviarPergunta(acesso);
  const termo = useEstadoDaVitrine((s) => s.termoDoCatalogo);
  const definirTermo = useEstadoDaVitrine((s) => s.definirTermoDoCatalogo);
  const roteador = useRouter();
  const caminho = rotaDoCaminho(usePathname() ?? "");
  const [texto, setTexto] = useState(termo);
  const [erro, setErro] = useState<string | null>(null);

  const irParaAVitrine = () => {
    if (caminho.replace(/\.html$/, "") !== "/vitrine") roteador.push("/vitrine");
  };
  const enviar = (e: React.FormEvent) => {
    e.preventDefault();
    const t = texto.trim();
    if (t.length > LIMITE_DA_BUSCA) return setErro("A busca tem até 200 caracteres.");
    setErro(null);
    definirTermo(t);
    irParaAVitrine();
  };
  const limpar = () => {
    setTexto("");
    setErro(null);
    definirTermo("");
  };
  const perguntar = () => {
    const t = texto.trim();
    if (t === "") {
      useEstadoDaVitrine.getState().abrirNovaConversa();
      abrirAssistente(roteador);
    } else if (mandar(t)) {
      setTexto("");
      abrirAssistente(roteador);
    }
  };
  const motivo = estado === "ligado" ? null
    : estado === "sem-sessao" ? "Entre para conversar com o assistente de compras." : TEXTO_ASSISTENTE_FORA;

  return (
    <form role="search" className={`vitrine-busca${compacta ? " vitrine-busca--compacta" : ""}`} onSubmit={enviar}>
      <Icone nome="search" tamanho={18} />
      <input type="search" aria-label="Buscar na Vitrine" value={texto} maxLength={LIMITE_DA_BUSCA + 50}
             placeholder={compacta ? "Buscar produto ou marca" : "Buscar produto, marca ou modelo"}
             aria-invalid={erro ? true : undefined} onChange={(e) => setTexto(e.target.value)} />
      {texto ? <button type="button" className="vitrine-busca__limpar" aria-label="Limpar a busca" onClick={limpar}>×</button> : null}
      <Botao className="vitrine-busca__assistente" indisponivel={motivo}
             aria-label={compacta ? "Perguntar ao assistente" : undefined} onClick={perguntar}>
        <Icone nome="sparkle" tamanho={18} />
        {compacta ? null : <span>Perguntar ao assistente</span>}
      </Botao>
      {erro ? <p className="vitrine-alerta" role="alert">{erro}</p> : null}
    </form>
  );
}

function Atalho({ href, nome, n, icone }: { href: string; nome: string; n: number; icone: NomeDoIcone }) {
  const rotulo = n > 0 ? `${nome} (${n})` : nome;
  return (
    <Link className="vitrine-atalho" href={href} aria-label={rotulo} title={nome}>
      <Icone nome={icone} tamanho={20} />
      {n > 0 ? <span className="vitrine-atalho__contador" aria-hidden="true">{n}</span> : null}
    </Link>
  );
}

function AtalhosDaSessao() {
  const favoritos = useFavoritos();
  const vinculos = useVinculos();
  const conta = useEu();
  const lista = favoritos.data ?? [];
  const nFavoritos = lista.filter((f) => f.favorito).length;
  const nAlertas = lista.filter((f) => f.alerta).length;
  const nVinculos = vinculos.data?.length ?? 0;
  const nome = conta.data?.nome_de_exibicao || conta.data?.username || "Sua conta";
  return (
    <nav className="vitrine-atalhos" aria-label="Atalhos da Vitrine">
      {nVinculos > 0 ? <Link className="vitrine-atalhos__parcerias" href="/vitrine/vinculos">Parcerias para confirmar ({nVinculos})</Link> : null}
      <Atalho href="/vitrine/favoritos" nome="Favoritos" n={nFavoritos} icone="coracao" />
      <Atalho href="/vitrine/favoritos#alertas" nome="Alertas de preço" n={nAlertas} icone="bell" />
      <Atalho href="/vitrine/carrinho" nome="Carrinho e lista de compras" n={nFavoritos} icone="sacola" />
      <Link href="/configuracoes" className="vitrine-atalhos__conta" title={`${nome} · conta 18+`}>
        <Avatar nome={nome} imagem={conta.data?.avatar ?? null} semente={conta.data?.username} tamanho={32} />
      </Link>
    </nav>
  );
}

export function CabecalhoDaVitrine({ acesso, comoTitulo = false }: { acesso: string | null; comoTitulo?: boolean }) {
  const { estado } = useStatusDaVitrine();
  const roteador = useRouter();
  const palavra = (
    <Link href="/vitrine" className="vitrine-cabecalho__palavra" onClick={() => fecharAssistente(roteador)}>vitrine</Link>
  );
  return (
    <header className="vitrine-cabecalho">
      <Link href="/" className="vitrine-cabecalho__marca" aria-label="Voltar ao Pirela">
        <Logo altura={28} />
        <span className="sr-only">pirela</span>
      </Link>
      {comoTitulo ? <h1 className="vitrine-cabecalho__titulo">{palavra}</h1> : palavra}
      <div className="vitrine-cabecalho__busca"><BuscaDaVitrine acesso={acesso} /></div>
      {estado === "fora" ? <p className="vitrine-cabecalho__fora">Assistente fora do ar · a busca funciona</p> : null}
      {acesso === null ? <Link className="botao" href="/entrar">Entrar</Link> : <AtalhosDaSessao />}
    </header>
  );
}

/** The header with the session's token; never the page heading. */
export function CabecalhoDaVitrineComSessao() {
  const { acesso } = useSessao();
  return <CabecalhoDaVitrine acesso={acesso} />;
}

/**
 * The way back: "Vitrine", or "Voltar à conversa" while one is open; opened
 * from the showcase, a plain click goes back in history instead.
 */
export function VoltarAVitrine() {
  const conversa = useEstadoDaVitrine((s) => s.conversa);
  const vindo = useEstadoDaVitrine((s) => s.vindoDaVitrine);
  const roteador = useRouter();
  return (
    <Link href="/vitrine" onClick={(e) => {
      if (!vindo || e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
      e.preventDefault();
      useEstadoDaVitrine.getState().definirVindoDaVitrine(false);
      roteador.back();
    }}>{conversa !== null ? "Voltar à conversa" : "Vitrine"}</Link>
  );
}
