"use client";
// The app's section bar and the showcase's way into it: "Comprar" shows only
// when the showcase is open to the account.
import Link from "next/link";
import { usePathname, useSearchParams } from "next/navigation";
import { Icone, type NomeDoIcone } from "@/fundacao/kit";
import { rotaDoCaminho } from "@/fundacao/layout";
import { useCarrinhos, useStatusDaVitrine } from "../api";

export type SecaoDoApp = "conversas" | "chamadas" | "comprar";

/** Which section an address belongs to, or null for other pages. */
export function secaoDoApp(caminho: string, consulta: string): SecaoDoApp | null {
  const rota = rotaDoCaminho(caminho).replace(/\.html$/, "");
  if (rota === "/vitrine" || rota.startsWith("/vitrine/")) return "comprar";
  if (rota === "/" || rota === "/mensagens") {
    return new URLSearchParams(consulta).get("aba") === "chamadas" ? "chamadas" : "conversas";
  }
  return null;
}

const FRESCO_NA_BARRA = 600_000;

/** Whether the showcase is open to the account, and the items in its business carts. */
function useComprar() {
  const { aberta } = useStatusDaVitrine(FRESCO_NA_BARRA);
  const carrinhos = useCarrinhos(aberta);
  const itens = (carrinhos.data ?? []).reduce((t, c) => t + (Number.isFinite(c.itens) ? c.itens : 0), 0);
  return { aberta, itens };
}

const SECOES: { chave: SecaoDoApp; nome: string; href: string; icone: NomeDoIcone }[] = [
  { chave: "conversas", nome: "Conversas", href: "/", icone: "forum" },
  { chave: "chamadas", nome: "Chamadas", href: "/?aba=chamadas", icone: "phone" },
  { chave: "comprar", nome: "Comprar", href: "/vitrine", icone: "sacola" },
];

export function SecoesDoApp({ atual }: { atual?: SecaoDoApp | null }) {
  const caminho = usePathname() ?? "";
  const consulta = useSearchParams()?.toString() ?? "";
  const selecionada = atual !== undefined ? atual : secaoDoApp(caminho, consulta);
  const { aberta, itens } = useComprar();
  return (
    <nav className="vitrine-secoes" aria-label="Seções do app">
      {SECOES.filter((s) => s.chave !== "comprar" || aberta).map((s) => {
        const comItens = s.chave === "comprar" && itens > 0;
        return (
          <Link key={s.chave} href={s.href} className="vitrine-secoes__item" aria-current={selecionada === s.chave ? "page" : undefined}
                aria-label={comItens ? `${s.nome} (${itens} no carrinho)` : undefined}>
            <Icone nome={s.icone} tamanho={20} />
            <span>{s.nome}</span>
            {comItens ? <span className="vitrine-secoes__contador" aria-hidden="true">{itens}</span> : null}
          </Link>
        );
      })}
    </nav>
  );
}

/** Elsewhere in the app: an icon link to the showcase, under the same condition. */
export function LinkDaVitrine() {
  const { aberta } = useStatusDaVitrine(FRESCO_NA_BARRA);
  if (!aberta) return null;
  return (
    <Link href="/vitrine" className="vitrine-atalho" aria-label="Vitrine" title="Vitrine — assistente de compras">
      <Icone nome="sacola" tamanho={20} />
    </Link>
  );
}
