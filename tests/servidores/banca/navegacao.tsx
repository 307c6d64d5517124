// Stand-ins for the router's modules: routes asked for are noted on the window.
// On the servers page (?peca=canais) they also move the address, keeping the
// piece, so the page follows its own links.
import { useSyncExternalStore, type AnchorHTMLAttributes } from "react";

declare global {
  interface Window { __rotas: string[] }
}
window.__rotas = [];

const NAVEGA = new URLSearchParams(window.location.search).get("peca") === "canais";

function mover(rota: string, modo: "push" | "replace") {
  window.__rotas.push(`${modo} ${rota}`);
  if (!NAVEGA) return;
  const alvo = new URL(rota, window.location.origin);
  const q = new URLSearchParams(alvo.search);
  q.set("peca", "canais");
  q.set("rota", alvo.pathname);
  window.history[modo === "push" ? "pushState" : "replaceState"](null, "", `/?${q.toString()}`);
  window.dispatchEvent(new PopStateEvent("popstate"));
}

export function useRouter() {
  return {
    push: (rota: string) => mover(rota, "push"),
    replace: (rota: string) => mover(rota, "replace"),
  };
}

const ouvir = (aviso: () => void) => {
  window.addEventListener("popstate", aviso);
  return () => window.removeEventListener("popstate", aviso);
};

export const usePathname = () => (NAVEGA ? "/canais" : "/banca");
export function useSearchParams() {
  const busca = useSyncExternalStore(ouvir, () => window.location.search);
  return new URLSearchParams(busca);
}

export default function Link({ href, ...resto }: AnchorHTMLAttributes<HTMLAnchorElement> & { href: string }) {
  return <a href={href} {...resto} />;
}
