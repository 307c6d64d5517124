"use client";
// Hooks of the account pages that read the browser: the desktop test, the
// narrow viewport, the address's fragment.
import { useEffect, useState } from "react";
import { useConsultaDeMidia } from "@/fundacao/layout";
import { noDesktop } from "@/fundacao/ponte";

/** The bridge's desktop test, once the page runs; false while it is prerendered. */
export function useNoDesktop(): boolean {
  const [desktop, setDesktop] = useState(false);
  useEffect(() => setDesktop(noDesktop()), []);
  return desktop;
}

/** The viewport is at most 759 px wide. */
export function useEstreito(): boolean {
  return useConsultaDeMidia("(max-width: 759.98px)");
}

export type LeituraDoToken = { lido: false } | { lido: true; token: string | null };

/**
 * The `token` of the fragment, read once per page load. A token that is
 * there is taken out of the address bar at once, so it stays out of history.
 */
export function useTokenDoFragmento(): LeituraDoToken {
  const [leitura, setLeitura] = useState<LeituraDoToken>({ lido: false });
  useEffect(() => {
    const token = new URLSearchParams(window.location.hash.replace(/^#/, "")).get("token");
    if (token !== null && token !== "") {
      window.history.replaceState(window.history.state, "", window.location.pathname);
    }
    setLeitura({ lido: true, token: token === "" ? null : token });
  }, []);
  return leitura;
}

/** The fragment without "#", followed through hash changes. */
export function useFragmento(): string {
  const [fragmento, setFragmento] = useState("");
  useEffect(() => {
    const ler = () => setFragmento(window.location.hash.replace(/^#/, ""));
    ler();
    window.addEventListener("hashchange", ler);
    return () => window.removeEventListener("hashchange", ler);
  }, []);
  return fragmento;
}
