"use client";
import type { ReactNode } from "react";
import { explicarFalha, FalhaDaApi } from "@/fundacao/api";
import { Carregando, FalhaAoCarregar, SemAcesso } from "@/fundacao/kit";
import { useConsultaDeMidia } from "@/fundacao/layout";
import { TELA_ESTREITA } from "../menu/itens";

/** A section's title and its line. */
export function CabecalhoDaSecao({ titulo, texto, children }: { titulo: string; texto: ReactNode; children?: ReactNode }) {
  return (
    <header className="servidor-secao__topo">
      <div>
        <h2>{titulo}</h2>
        <p>{texto}</p>
      </div>
      {children}
    </header>
  );
}

export const semPermissao = (e: unknown) => e instanceof FalhaDaApi && e.codigo === "MISSING_PERMISSIONS";
export const recusada403 = (e: unknown) => e instanceof FalhaDaApi && (e.status === 403 || e.codigo === "MISSING_PERMISSIONS");

/** Retries a read at most twice, never after a refusal. */
export const duasVezes = (tentativas: number, e: unknown) => !recusada403(e) && tentativas < 2;

/** What a section needs of a read (a query or an infinite query). */
export interface UmaLeitura {
  isError: boolean;
  error: unknown;
  data: unknown;
  refetch: () => unknown;
}

export interface PropsDaLeitura {
  consultas: readonly UmaLeitura[];
  /** What is loading: "o AutoMod", "as integrações". */
  oQue: string;
  verbo: string;
  /** Which failure means "no access" (MISSING_PERMISSIONS unless given). */
  recusa?: (erro: unknown) => boolean;
  /** The read whose refusal counts; every read when absent. */
  recusaDe?: UmaLeitura;
  children: () => ReactNode;
}

/** Loading line, no-access block or failure block, else the section. */
export function Leitura({ consultas, oQue, verbo, recusa = semPermissao, recusaDe, children }: PropsDaLeitura) {
  const falha = consultas.find((c) => c.isError && c.data === undefined);
  if (falha) {
    const recusadas = recusaDe ? [recusaDe] : consultas;
    if (recusadas.some((c) => c.isError && recusa(c.error))) return <SemAcesso oQue="esta configuração" />;
    return (
      <FalhaAoCarregar oQue={oQue} detalhe={explicarFalha(falha.error, verbo)}
        aoTentarDeNovo={() => consultas.forEach((c) => void c.refetch())} />
    );
  }
  if (consultas.some((c) => c.data === undefined)) return <Carregando oQue={oQue} />;
  return <>{children()}</>;
}

/** Up to 759 px wide. */
export function useTelaEstreita(): boolean {
  return useConsultaDeMidia(TELA_ESTREITA);
}

/** The trimmed text, or null when blank. */
export const aparadoOuNulo = (texto: string): string | null => (texto.trim() === "" ? null : texto.trim());
