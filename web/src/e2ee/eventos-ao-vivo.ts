"use client";
// The live store's side of the gateway: its events while signed in, and an
// empty store after sign-out.
import { useEffect, useRef } from "react";
import { useNucleo } from "@/nucleo";
import { EVENTOS_AO_VIVO, reagirAoVivo, usarAoVivo } from "./ao-vivo";

/**
 * Binds the live store to the gateway while `conta` is signed in, and
 * empties it on sign-out or when another account takes over.
 */
export function useEventosAoVivo(conta: string | null): void {
  const { aoEvento } = useNucleo();
  const anterior = useRef<string | null>(null);
  useEffect(() => {
    if (anterior.current !== null && anterior.current !== conta) usarAoVivo.getState().limpar();
    anterior.current = conta;
    if (!conta) return;
    const fora = EVENTOS_AO_VIVO.map((nome) => aoEvento(nome, (d) => reagirAoVivo(nome, d, conta)));
    return () => fora.forEach((f) => f());
  }, [aoEvento, conta]);
}
