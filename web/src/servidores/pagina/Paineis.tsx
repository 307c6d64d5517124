"use client";
// The channel's side panels toggled from its header: pinned messages, the
// threads list, and the open thread.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, type ReactNode } from "react";
import { apiInteracoes, chavesDeConsulta, explicarFalha } from "@/fundacao/api";
import { Botao, Icone } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { useMembros, usePode } from "../ganchos";
import { nomeDoMembro } from "../tipos";
import { usePagina } from "./estado";
import { ConversaDoCanal } from "../conversa/ConversaDoCanal";

interface Fixada {
  mensagem: string;
  conteudo: string | null;
  autor: string | null;
  por: string | null;
  em: string | null;
}

interface Topico {
  id: string;
  nome: string;
  criada_em: string | null;
}

function dataCurta(instante: string | null | undefined): string {
  const t = instante ? Date.parse(instante) : NaN;
  return Number.isFinite(t) ? new Date(t).toLocaleDateString("pt-BR") : "";
}

function Painel({ titulo, aoFechar, children }: { titulo: string; aoFechar(): void; children: ReactNode }) {
  useEffect(() => {
    const tecla = (e: KeyboardEvent) => { if (e.key === "Escape") aoFechar(); };
    document.addEventListener("keydown", tecla);
    return () => document.removeEventListener("keydown", tecla);
  }, [aoFechar]);
  return (
    <aside className="painel-lateral" aria-label={titulo}>
      <header className="painel-lateral__topo">
        <h2>{titulo}</h2>
        <button type="button" className="cabecalho__botao" onClick={aoFechar}>Fechar</button>
      </header>
      <div className="painel-lateral__corpo">{children}</div>
    </aside>
  );
}

/** Scrolls a loaded message to the middle and focuses it; false when it is not on the page. */
function irPara(mensagem: string): boolean {
  const el = document.querySelector<HTMLElement>(`[data-mensagem="${CSS.escape(mensagem)}"]`);
  if (!el) return false;
  el.scrollIntoView({ block: "center" });
  el.focus();
  return true;
}

export function PainelDeFixadas({ servidor, canal }: { servidor: string; canal: string }) {
  const { acesso } = useSessao();
  const pagina = usePagina();
  const toast = useToast();
  const dados = useQueryClient();
  const membros = useMembros(servidor);
  const { pode } = usePode(servidor, { canal });
  const gerente = pode("MANAGE_MESSAGES");
  const fixadas = useQuery({
    queryKey: chavesDeConsulta.canal.fixadas(canal),
    queryFn: () => apiInteracoes.listarFixadas<Fixada[]>(acesso!, canal),
    enabled: Boolean(acesso),
  });
  const nome = (conta: string | null) => {
    const m = conta ? membros.data?.find((x) => x.conta === conta) : undefined;
    return m ? nomeDoMembro(m) : "Alguém";
  };
  const desafixar = (mensagem: string) => {
    apiInteracoes.desafixar(acesso!, canal, mensagem)
      .catch((e: unknown) => toast(explicarFalha(e, "desafixar esta mensagem")))
      .finally(() => void dados.invalidateQueries({ queryKey: chavesDeConsulta.canal.fixadas(canal) }));
  };
  const corpo = (() => {
    if (fixadas.isPending) return <p role="status">Carregando…</p>;
    if (fixadas.isError) return <p role="alert">Não consegui carregar as fixadas. Tente de novo em instantes.</p>;
    const lista = Array.isArray(fixadas.data) ? fixadas.data : [];
    if (lista.length === 0) {
      return <p>Nenhuma mensagem fixada neste canal ainda.{gerente ? " Passe o mouse numa mensagem e use o alfinete para fixar." : ""}</p>;
    }
    return (
      <ul className="painel-lateral__lista">
        {lista.map((f) => {
          const carregada = typeof document !== "undefined" && document.querySelector(`[data-mensagem="${CSS.escape(f.mensagem)}"]`) !== null;
          return (
            <li key={f.mensagem} className="fixada">
              {f.conteudo === null ? <p className="fixada__texto">Esta mensagem foi apagada.</p> : (
                <>
                  <strong>{nome(f.autor)}</strong>
                  <p className="fixada__texto">{f.conteudo}</p>
                </>
              )}
              <p className="campo__dica">{`Fixada por ${nome(f.por)} · ${dataCurta(f.em)}`}</p>
              <div className="fixada__acoes">
                {carregada
                  ? <Botao onClick={() => irPara(f.mensagem)}>Ir para a mensagem</Botao>
                  : <span className="campo__dica">Mais antiga que o trecho aberto da conversa</span>}
                {gerente ? <Botao onClick={() => desafixar(f.mensagem)}>Desafixar</Botao> : null}
              </div>
            </li>
          );
        })}
      </ul>
    );
  })();
  return <Painel titulo="Mensagens fixadas" aoFechar={() => pagina.mudar({ fixadas: false })}>{corpo}</Painel>;
}

export function PainelDeTopicos({ canal }: { canal: string }) {
  const { acesso } = useSessao();
  const pagina = usePagina();
  const topicos = useQuery({
    queryKey: chavesDeConsulta.canal.threads(canal),
    queryFn: () => apiInteracoes.listarThreads<Topico[]>(acesso!, canal),
    enabled: Boolean(acesso),
  });
  const corpo = (() => {
    if (topicos.isPending) return <p role="status">Carregando…</p>;
    if (topicos.isError) return <p role="alert">Não consegui carregar os tópicos. Tente de novo em instantes.</p>;
    const lista = Array.isArray(topicos.data) ? topicos.data : [];
    if (lista.length === 0) return <p>Nenhum tópico neste canal ainda. Passe o mouse numa mensagem e use “Criar tópico”.</p>;
    return (
      <ul className="painel-lateral__lista">
        {lista.map((t) => (
          <li key={t.id}>
            <button type="button" className="topico" onClick={() => pagina.mudar({ topicos: false, topico: { id: t.id, canal, nome: t.nome } })}>
              <Icone nome="threads" tamanho={16} />
              <span><strong>{t.nome}</strong><br /><span className="campo__dica">{`Criado ${dataCurta(t.criada_em)}`}</span></span>
            </button>
          </li>
        ))}
      </ul>
    );
  })();
  return <Painel titulo="Tópicos" aoFechar={() => pagina.mudar({ topicos: false })}>{corpo}</Painel>;
}

/** The open thread: the same conversation view, for the thread's channel. */
export function PainelDoTopico({ servidor }: { servidor: string }) {
  const pagina = usePagina();
  if (!pagina.topico) return null;
  return (
    <Painel titulo={pagina.topico.nome} aoFechar={() => pagina.mudar({ topico: null })}>
      <div className="conversa" data-canal={pagina.topico.id} data-topico="">
        <ConversaDoCanal key={pagina.topico.id} servidor={servidor} canal={pagina.topico.id} topico={{ nome: pagina.topico.nome }} />
      </div>
    </Painel>
  );
}
