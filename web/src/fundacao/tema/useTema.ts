"use client";
import { useSyncExternalStore } from "react";
import { temaAtual, type Tema } from "./tema";

function assinar(avisar: () => void) {
  window.addEventListener("pirela:tema", avisar);
  return () => window.removeEventListener("pirela:tema", avisar);
}

/** The theme the document shows, re-read whenever "pirela:tema" is announced. */
export function useTema(): Tema {
  return useSyncExternalStore(assinar, temaAtual, () => "escuro");
}
