"use client";
// The page's stores: the layout (columns, panels, drawer, collapsed
// categories, last channel per server) and the member card. They live as
// long as the page and are not persisted.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";

export interface CartaoAberto {
  servidor: string;
  conta: string;
  origem: "lista" | "voz" | "mensagem";
  x: number;
  y: number;
  devolverFoco: HTMLElement | null;
}

/** The thread open in the side panel. */
export interface TopicoAberto {
  id: string;
  canal: string;
  nome: string;
}

export interface EstadoDaPagina {
  membros: boolean;
  painelDeMembros: boolean;
  fixadas: boolean;
  topicos: boolean;
  topico: TopicoAberto | null;
  caixa: boolean;
  gaveta: boolean;
  retomar: boolean;
  recolhidas: ReadonlySet<string>;
  ultimoCanal: ReadonlyMap<string, string>;
  cartao: CartaoAberto | null;
  mudar(parcial: Partial<Omit<EstadoDaPagina, "mudar" | "alternarCategoria" | "lembrarCanal">>): void;
  alternarCategoria(id: string): void;
  lembrarCanal(servidor: string, canal: string): void;
}

const Contexto = createContext<EstadoDaPagina | null>(null);

export function ProvedorDaPagina({ children }: { children: ReactNode }) {
  const [s, setS] = useState({
    membros: true, painelDeMembros: false, fixadas: false, topicos: false, topico: null as TopicoAberto | null, caixa: false, gaveta: false, retomar: false,
    recolhidas: new Set<string>() as ReadonlySet<string>, ultimoCanal: new Map<string, string>() as ReadonlyMap<string, string>,
    cartao: null as CartaoAberto | null,
  });
  const mudar = useCallback((p: Partial<typeof s>) => setS((a) => ({ ...a, ...p })), []);
  const alternarCategoria = useCallback((id: string) => setS((a) => {
    const r = new Set(a.recolhidas);
    if (r.has(id)) r.delete(id); else r.add(id);
    return { ...a, recolhidas: r };
  }), []);
  const lembrarCanal = useCallback((servidor: string, canal: string) => setS((a) => {
    if (a.ultimoCanal.get(servidor) === canal) return a;
    const u = new Map(a.ultimoCanal);
    u.set(servidor, canal);
    return { ...a, ultimoCanal: u };
  }), []);
  const valor = useMemo(() => ({ ...s, mudar, alternarCategoria, lembrarCanal }), [s, mudar, alternarCategoria, lembrarCanal]);
  return <Contexto.Provider value={valor}>{children}</Contexto.Provider>;
}

export function usePagina(): EstadoDaPagina {
  const c = useContext(Contexto);
  if (!c) throw new Error("usePagina fora do ProvedorDaPagina");
  return c;
}

/** The window's width, followed on resize. */
export function useLarguraDaJanela(): number {
  const [largura, setLargura] = useState(() => (typeof window === "undefined" ? 1200 : window.innerWidth));
  useEffect(() => {
    const aoMudar = () => setLargura(window.innerWidth);
    window.addEventListener("resize", aoMudar);
    return () => window.removeEventListener("resize", aoMudar);
  }, []);
  return largura;
}

export const ESTREITA_ATE = 759;
export const MEMBROS_AO_LADO_DESDE = 1100;

const CHAVE_DAS_SALAS = "pirela.voz.recolhidos";

/** Collapsed voice rooms, kept across visits; unreadable content is an empty set. */
export function lerSalasRecolhidas(): Set<string> {
  try {
    const v: unknown = JSON.parse(localStorage.getItem(CHAVE_DAS_SALAS) ?? "[]");
    return new Set(Array.isArray(v) ? v.filter((x): x is string => typeof x === "string") : []);
  } catch {
    return new Set();
  }
}

export function gravarSalasRecolhidas(s: ReadonlySet<string>): void {
  try {
    localStorage.setItem(CHAVE_DAS_SALAS, JSON.stringify([...s]));
  } catch {
    // A full or refused storage only loses the preference.
  }
}
