// Stand-ins for the router's modules: routes asked for are noted on the window.
import type { AnchorHTMLAttributes } from "react";

declare global {
  interface Window { __rotas: string[] }
}
window.__rotas = [];

export function useRouter() {
  return {
    push: (rota: string) => window.__rotas.push(`push ${rota}`),
    replace: (rota: string) => window.__rotas.push(`replace ${rota}`),
  };
}
export const usePathname = () => "/banca";
export const useSearchParams = () => new URLSearchParams(window.location.search);

export default function Link({ href, ...resto }: AnchorHTMLAttributes<HTMLAnchorElement> & { href: string }) {
  return <a href={href} {...resto} />;
}
