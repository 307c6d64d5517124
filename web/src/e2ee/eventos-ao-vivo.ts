"use client";
// The live store's side of the gateway: its events while signed in, and an
// empty store after sign-out.
import { useEffect, useRef } from "react";
import { useNucleo } from "@/nucleo";
import { EVENTOS_AO_VIVO, reagirAoVivo, usarAoVivo } from "./ao-vivo";

/**
 * Binds the live store to the gateway while `conta` is signed in, and
 * empties it on sign-out.
 */
export function useEventosAoVivo(conta: string | null): void {
  const { aoEvento } = useNucleo();
  const tinha = useRef(false);
  useEffect(() => {
    if (!conta) {
      if (tinha.current) usarAoVivo.getState().limpar();
      tinha.current = false;
      return;
    }
    tinha.current = true;
    const fora = EVENTOS_AO_VIVO.map((nome) => aoEvento(nome, (d) => reagirAoVivo(nome, d, conta)));
    return () => fora.forEach((f) => f());
  }, [aoEvento, conta]);
}
