"use client";
import { useRouter } from "next/navigation";
import { useEffect } from "react";
import { traduzirRota } from "./rotas";

/** Catches plain clicks on links of this origin that map to a route or an outside page. */
export function RotasDoDesktop({ children }: { children: React.ReactNode }) {
  const router = useRouter();
  useEffect(() => {
    const aoClicar = (e: MouseEvent) => {
      if (e.defaultPrevented || e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
      const alvo = e.target instanceof Element ? e.target : null;
      const link = alvo?.closest("a[href]");
      if (!link) return;
      let url: URL;
      try {
        url = new URL(link.getAttribute("href")!, document.baseURI);
      } catch {
        return;
      }
      if (url.origin !== window.location.origin) return;
      const destino = traduzirRota(url.pathname, url.search);
      if (!destino) return;
      e.preventDefault();
      e.stopPropagation();
      if (destino.tipo === "interna") router.push(destino.rota);
      else window.location.assign(destino.endereco);
    };
    // Capture phase: before the page's own handlers and the router's links.
    document.addEventListener("click", aoClicar, true);
    return () => document.removeEventListener("click", aoClicar, true);
  }, [router]);
  return <>{children}</>;
}
