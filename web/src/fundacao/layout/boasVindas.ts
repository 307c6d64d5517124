import { create } from "zustand";

export type TemaDasBoasVindas = "neo-brejo" | "sete-brejos" | "classico";

export const TEMAS_DAS_BOAS_VINDAS: Record<
  TemaDasBoasVindas,
  { wordmark: string; tagline: string | null; saudacao: (u: string) => string }
> = {
  "neo-brejo": { wordmark: "PIRELA", tagline: "// NEO-BREJO", saudacao: (u) => `> acesso liberado, @${u}_` },
  "sete-brejos": { wordmark: "Pirela", tagline: "DOS SETE BREJOS", saudacao: (u) => `Içar velas, capitão @${u}!` },
  classico: { wordmark: "Pirela", tagline: null, saudacao: (u) => `Bem-vindo de volta, @${u}.` },
};

function querClassico(): boolean {
  try {
    return localStorage.getItem("pirela.boas-vindas.classico") === "1";
  } catch {
    return false;
  }
}

export function escolherTema(sorteio: () => number = Math.random): TemaDasBoasVindas {
  if (querClassico()) return "classico";
  return sorteio() < 0.5 ? "neo-brejo" : "sete-brejos";
}

interface EstadoDasBoasVindas {
  tema: TemaDasBoasVindas | null;
  pedir(): void;
  fechar(): void;
}

export const estadoDasBoasVindas = create<EstadoDasBoasVindas>((set) => ({
  tema: null,
  pedir: () => set({ tema: escolherTema() }),
  fechar: () => set({ tema: null }),
}));

const ROTAS_SEM_SAUDACAO = ["/seguranca", "/redefinir-senha", "/confirmar", "/privacidade", "/parear"];
const SECOES_SEM_SAUDACAO = new Set(["conta", "idade", "privacidade", "denuncias", "supervisao"]);

/** Pages where the greeting waits: account-critical ones, and settings sections of that kind. */
export function saudacaoEsperaNaRota(caminho: string, secao: string | null): boolean {
  if (ROTAS_SEM_SAUDACAO.some((r) => caminho.startsWith(r))) return true;
  if (caminho === "/configuracoes" || caminho.startsWith("/configuracoes/")) {
    return secao === null || secao === "" || SECOES_SEM_SAUDACAO.has(secao);
  }
  return false;
}
