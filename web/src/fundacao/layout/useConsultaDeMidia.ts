"use client";
import { useSyncExternalStore } from "react";

// The static export renders without a window; there, and wherever matchMedia
// is missing, nothing matches and nothing is followed.
const temConsultas = () => typeof window !== "undefined" && typeof window.matchMedia === "function";

/** Whether a media query matches, followed live; false before the page runs. */
export function useConsultaDeMidia(consulta: string): boolean {
  return useSyncExternalStore(
    (avisar) => {
      if (!temConsultas()) return () => {};
      const lista = window.matchMedia(consulta);
      lista.addEventListener("change", avisar);
      return () => lista.removeEventListener("change", avisar);
    },
    () => temConsultas() && window.matchMedia(consulta).matches,
    () => false,
  );
}
