"use client";
// The home of personal conversations: the list column beside the open one.
import { useQuery } from "@tanstack/react-query";
import Link from "next/link";
import { useSearchParams } from "next/navigation";
import { Suspense, useEffect, useMemo, useState } from "react";
import { Avatar, lerPresenca } from "@/fundacao/kit";
import { PortaoDaSessao, useSessao } from "@/fundacao/sessao";
import { CHAVE_DAS_DMS } from "./avisos";
import { carregarE2ee } from "./carregar";
import { ConversaAberta } from "./ConversaAberta";
import {
  dmDaConsulta,
  filtrarConversas,
  horaNaLista,
  instanteDaLinha,
  lerConversas,
  nomeDaConversa,
  previaDaConversa,
  selo,
  type ConversaResumo,
  type FiltroDaLista,
} from "./conversa";
import { mensagens_da_dm, publicar_pacotes } from "./motor";
import { rest } from "./rest";
import "./mensagens.css";

export const INTERVALO_DA_LISTA_MS = 60_000;
export const INTERVALO_DAS_PREVIAS_MS = 30_000;

const FILTROS: [FiltroDaLista, string][] = [
  ["todas", "Todas"],
  ["nao_lidas", "Não lidas"],
  ["grupos", "Grupos"],
];

function Mensagens() {
  const { acesso, conta } = useSessao();
  const dm = dmDaConsulta(useSearchParams()?.get("dm"));
  const [termo, setTermo] = useState("");
  const [filtro, setFiltro] = useState<FiltroDaLista>("todas");
  const [verPedidos, setVerPedidos] = useState(false);

  // The device registers (and tops up its key packages) once per session.
  const preparo = useQuery({
    queryKey: ["aparelho-preparado", conta],
    queryFn: async () => {
      await publicar_pacotes(acesso!, conta!);
      return true;
    },
    enabled: !!acesso && !!conta,
    staleTime: Infinity,
    retry: false,
  });

  const dms = useQuery({
    queryKey: CHAVE_DAS_DMS,
    queryFn: () => rest.minhasDms(acesso!),
    enabled: !!acesso,
    refetchInterval: INTERVALO_DA_LISTA_MS,
    select: lerConversas,
  });
  const lista = useMemo(() => dms.data ?? [], [dms.data]);
  const ids = lista.map((c) => c.dm).join(",");

  const previas = useQuery({
    queryKey: ["previas", conta, ids],
    queryFn: async () => {
      const saida: Record<string, string | null> = {};
      for (const c of lista) saida[c.dm] = previaDaConversa(await mensagens_da_dm(conta!, c.dm));
      return saida;
    },
    enabled: !!conta && lista.length > 0,
    refetchInterval: INTERVALO_DAS_PREVIAS_MS,
  });

  const temPedidos = lista.some((c) => c.pedido);
  const pedidos = verPedidos && temPedidos;
  const linhas = filtrarConversas(lista, { termo, filtro, pedidos, previas: previas.data ?? {} });
  // Unknown (undefined) until the list came: the conversation waits to know whether it is a request.
  const aberta = !dm || dms.isPending ? undefined : lista.find((c) => c.dm === dm) ?? null;

  return (
    <div className={`mensagens${dm ? " mensagens--com-conversa" : ""}`}>
      <nav className="mensagens__lista" aria-label="Conversas">
        <header className="mensagens__topo">
          <h1>Mensagens</h1>
          <Link href="/configuracoes?secao=mensagens" className="mensagens__cadeado">
            {preparo.isPending ? "Preparando a criptografia…" : preparo.isError ? "A criptografia não ficou pronta" : "Criptografia e aparelhos"}
          </Link>
        </header>
        <input
          type="search"
          className="mensagens__busca"
          aria-label="Pesquisar conversas, @user ou mensagem"
          placeholder="Pesquisar conversas, @user ou mensagem"
          value={termo}
          onChange={(e) => setTermo(e.target.value)}
        />
        {!pedidos && (
          <div role="group" aria-label="Filtros" className="mensagens__filtros">
            {FILTROS.map(([valor, rotulo]) => (
              <button key={valor} type="button" aria-pressed={filtro === valor} onClick={() => setFiltro(valor)}>
                {rotulo}
              </button>
            ))}
          </div>
        )}
        {temPedidos && (
          <button type="button" className="mensagens__pedidos" onClick={() => setVerPedidos(!pedidos)}>
            {pedidos ? (
              "Voltar às conversas"
            ) : (
              <>
                <span>Pedidos de mensagem</span>
                <small>
                  De quem você ainda não conhece — sem notificar ({lista.filter((c) => c.pedido).length})
                </small>
              </>
            )}
          </button>
        )}
        <ListaDeConversas
          carregando={dms.isPending}
          falhou={dms.isError}
          vazia={lista.length === 0}
          pedidos={pedidos}
          linhas={linhas}
          aberta={dm}
          conta={conta}
          previas={previas.data ?? {}}
        />
        <p className="mensagens__rodape">Suas conversas pessoais são criptografadas de ponta a ponta.</p>
      </nav>
      <main className="mensagens__principal">
        {dm ? (
          <ConversaAberta key={dm} dm={dm} resumo={aberta} />
        ) : preparo.isError ? (
          <p role="alert">Não consegui preparar a criptografia neste navegador. Recarregue a página.</p>
        ) : (
          <p className="mensagens__escolha">
            Escolha uma conversa. As mensagens diretas são cifradas de ponta a ponta: só quem está na conversa consegue ler.
          </p>
        )}
      </main>
    </div>
  );
}

function ListaDeConversas(p: {
  carregando: boolean;
  falhou: boolean;
  vazia: boolean;
  pedidos: boolean;
  linhas: ConversaResumo[];
  aberta: string | null;
  conta: string | null;
  previas: Record<string, string | null>;
}) {
  const [agora, setAgora] = useState(() => Date.now());
  useEffect(() => {
    const relogio = setInterval(() => setAgora(Date.now()), 60_000);
    return () => clearInterval(relogio);
  }, []);
  if (p.carregando) return <p role="status">Carregando…</p>;
  if (p.falhou) return <p role="alert">Não consegui carregar as conversas.</p>;
  if (p.vazia) {
    return <p>Nenhuma conversa ainda. Comece uma pelo “+”, ou use “Mensagem” na lista de membros de um servidor.</p>;
  }
  if (p.pedidos && p.linhas.length === 0) return <p>Nenhum pedido de mensagem.</p>;
  return (
    <ul className="mensagens__conversas">
      {p.linhas.map((c) => {
        const nome = nomeDaConversa(c.com);
        const contagem = selo(c.nao_lidas);
        const previa = p.previas[c.dm];
        const linha =
          previa ?? (c.nao_lidas > 0 ? "Mensagem nova" : "Mensagem direta criptografada");
        const presenca = !c.grupo ? lerPresenca(c.com[0]?.presenca) ?? undefined : undefined;
        return (
          <li key={c.dm}>
            <Link
              href={`/mensagens?dm=${c.dm}`}
              className="mensagens__linha"
              aria-current={p.aberta === c.dm ? "page" : undefined}
            >
              <Avatar nome={nome} tamanho={40} presenca={presenca} semente={c.com[0]?.conta} imagem={c.com[0]?.avatar ?? undefined} />
              <span className="mensagens__linha-texto">
                <span className={`mensagens__nome${c.nao_lidas > 0 ? " mensagens__nome--nao-lida" : ""}`}>{nome}</span>
                <span className="mensagens__previa">{linha}</span>
              </span>
              <span className="mensagens__linha-lado">
                {c.ultima && <time>{horaNaLista(instanteDaLinha(c.ultima), agora)}</time>}
                {contagem && (
                  <span className="mensagens__selo" aria-label={`${contagem} não lidas`}>
                    {contagem}
                  </span>
                )}
                {c.fixada && <small>Fixada</small>}
                {c.silenciada && <small>Silenciada</small>}
              </span>
            </Link>
          </li>
        );
      })}
    </ul>
  );
}

// The messages home, shown under "/" and "/mensagens", behind the session gate.
export function PaginaDasMensagens() {
  return (
    <PortaoDaSessao>
      <Aquecer />
      {/* The open conversation comes from the query string, read on the client. */}
      <Suspense fallback={null}>
        <Mensagens />
      </Suspense>
    </PortaoDaSessao>
  );
}

// Conversations are end-to-end encrypted: the device library is fetched and
// compiled once the user is signed in, so opening one does not wait for it.
function Aquecer() {
  useEffect(() => {
    void carregarE2ee().catch(() => undefined);
  }, []);
  return null;
}
