"use client";
// Pieces every section of the console shares: the context a section gets
// from the frame, the loading/failure pair, the paged table's foot.
import { createContext, useContext, type ReactNode } from "react";
import { Botao, Carregando, FalhaAoCarregar } from "@/fundacao/kit";
import { falhaDaAcao } from "../api";
import { temPermissao, textoDoIntervalo, type MinhasPermissoes } from "../regras";

export interface ContextoDoConsole {
  conta: string;
  acesso: string | null;
  nomeDaEmpresa: string;
  permissoes: MinhasPermissoes;
  /** Goes to another place of the console (a section and its own parameters). */
  ir: (secao: string, extra?: Record<string, string>) => void;
  /** The address's own parameters of the section shown. */
  parametros: URLSearchParams;
}

const Contexto = createContext<ContextoDoConsole | null>(null);
export const ProvedorDoConsole = Contexto.Provider;

export function useConsole(): ContextoDoConsole {
  const c = useContext(Contexto);
  if (!c) throw new Error("useConsole fora do console");
  return c;
}

export function usePode(chave: string): boolean {
  return temPermissao(useConsole().permissoes, chave);
}

/** The loading notice, the failure notice, or the content. */
export function Leitura<T>({ consulta, oQue, children }: {
  consulta: { isPending: boolean; isError: boolean; error: unknown; data: T | undefined; refetch: () => unknown };
  oQue: string;
  children: (dados: T) => ReactNode;
}) {
  if (consulta.data !== undefined) return <>{children(consulta.data)}</>;
  if (consulta.isError) {
    return <FalhaAoCarregar oQue={oQue} detalhe={falhaDaAcao(consulta.error, `carregar ${oQue}`)} aoTentarDeNovo={() => void consulta.refetch()} />;
  }
  return <Carregando oQue={oQue} />;
}

export function Alerta({ texto }: { texto: string | null | undefined }) {
  return texto ? <p className="linha-de-alerta" role="alert">{texto}</p> : null;
}

/** The paged table's foot: the range and the two page buttons. */
export function Paginacao({ pagina, porPagina, total, aoMudar }: {
  pagina: number; porPagina: number; total: number; aoMudar: (p: number) => void;
}) {
  const paginas = Math.max(1, Math.ceil(total / porPagina));
  return (
    <div className="bz-paginacao">
      <span>{textoDoIntervalo(pagina, porPagina, total)}</span>
      <Botao indisponivel={pagina <= 1 ? "Primeira página." : null} onClick={() => aoMudar(pagina - 1)}>Anterior</Botao>
      <Botao indisponivel={pagina >= paginas ? "Última página." : null} onClick={() => aoMudar(pagina + 1)}>Próxima</Botao>
    </div>
  );
}

/** Toggle buttons, one pressed. */
export function Alternancia<V extends string>({ rotulo, opcoes, valor, aoMudar }: {
  rotulo: string; opcoes: readonly (readonly [V, ReactNode])[]; valor: V; aoMudar: (v: V) => void;
}) {
  return (
    <div role="group" aria-label={rotulo} className="bz-alternancia">
      {opcoes.map(([v, r]) => (
        <button key={v} type="button" className="bz-alternancia__botao" aria-pressed={v === valor} onClick={() => aoMudar(v)}>{r}</button>
      ))}
    </div>
  );
}

/** A number card of an overview: its title, value and note. */
export function Numero({ titulo, valor, nota }: { titulo: string; valor: string; nota: string }) {
  return (
    <div className="bz-numero" role="group" aria-label={titulo}>
      <p className="bz-numero__titulo">{titulo}</p>
      <p className="bz-numero__valor">{valor}</p>
      <p className="bz-numero__nota">{nota}</p>
    </div>
  );
}
