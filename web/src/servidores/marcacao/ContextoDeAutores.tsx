"use client";
import { createContext, useContext, type ReactNode } from "react";

/** What the renderer asks of the conversation it draws in. */
export interface ContextoDeAutores {
  nomeDe: (conta: string) => string;
  cargoDe: (papel: string) => { nome: string; cor: number | null } | null;
  canalDe: (canal: string) => { nome: string } | null;
  servidor: string | null;
  /** Hosts whose links open without the leaving warning. */
  confiaveis: ReadonlySet<string>;
  /** A server conversation also answers these about its authors. */
  corDe?: (conta: string) => number | null;
  avatarDe?: (conta: string) => string | null;
  ehBot?: (conta: string) => boolean;
  conhece?: (conta: string) => boolean;
  eu?: string | null;
}

/** Outside any conversation: nobody known, nothing trusted. */
export const CONTEXTO_VAZIO: ContextoDeAutores = {
  nomeDe: () => "Alguém",
  cargoDe: () => null,
  canalDe: () => null,
  servidor: null,
  confiaveis: new Set(),
};

const Contexto = createContext<ContextoDeAutores>(CONTEXTO_VAZIO);

export function ProvedorDeAutores({ valor, children }: { valor: ContextoDeAutores; children: ReactNode }) {
  return <Contexto.Provider value={valor}>{children}</Contexto.Provider>;
}

export function useContextoDeAutores(): ContextoDeAutores {
  return useContext(Contexto);
}
