import { create } from "zustand";

// Whether a call is going on: the voice-channel and direct-call engines set
// it; the update notice reads it.
interface EstadoDasChamadas {
  salaDeVoz: boolean;
  faseDaLigacao: string;
  definirSalaDeVoz(ligada: boolean): void;
  definirFaseDaLigacao(fase: string): void;
}

export const estadoDasChamadas = create<EstadoDasChamadas>((set) => ({
  salaDeVoz: false,
  faseDaLigacao: "nada",
  definirSalaDeVoz: (salaDeVoz) => set({ salaDeVoz }),
  definirFaseDaLigacao: (faseDaLigacao) => set({ faseDaLigacao }),
}));

export function useEmChamada(): boolean {
  return estadoDasChamadas((e) => e.salaDeVoz || (e.faseDaLigacao !== "nada" && e.faseDaLigacao !== "terminada"));
}
