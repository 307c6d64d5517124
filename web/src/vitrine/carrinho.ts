// Pure rules of the carts of business stores and of the shopping list: the
// store's initials, a cart's total, the receiving modes, where the buy button
// leads and each listed product's best offer.
import { enderecoSeguro } from "./componentes/Cartoes";
import type { Oferta, Produto } from "./tipos";

/** The first letters of the trade name's first two words, in capitals. */
export function iniciaisDaLoja(nome: string): string {
  return nome.trim().split(/\s+/).filter(Boolean).slice(0, 2).map((p) => [...p][0]!).join("").toLocaleUpperCase("pt-BR");
}

/** What the cart costs: the service's total when it has one, else the subtotal. */
export function totalDoCarrinho(c: { subtotal: number; totais: { total: number } | null | undefined }): number {
  return c.totais ? c.totais.total : c.subtotal;
}

export const precoDaLinha = (item: { preco_unit: number; qtd: number }) => item.preco_unit * item.qtd;

// The service writes pickup as "retirar"; "retirada" is also read as pickup.
export const RETIRAR = "retirar";
export const ehRetirada = (recebimento: string | null | undefined) => recebimento === "retirar" || recebimento === "retirada";

export interface ModoDeReceber {
  valor: "retirar" | "entrega";
  nome: string;
  preco: number;
}

/** The receiving modes the store offers, pickup first; pickup is always free. */
export function modosDeReceber(entrega: { retirada: boolean; entrega: boolean; taxa: number }): ModoDeReceber[] {
  const modos: ModoDeReceber[] = [];
  if (entrega.retirada) modos.push({ valor: "retirar", nome: "Retirar na loja", preco: 0 });
  if (entrega.entrega) modos.push({ valor: "entrega", nome: "Entrega", preco: Math.max(0, entrega.taxa) });
  return modos;
}

export const LARGURA_DE_CELULAR = 767;

/**
 * Where a product put into a store's cart leads: on a phone-width window to
 * the store's conversation, named after the product (or the store), else to
 * the showcase's cart page.
 */
export function destinoDaCompra(largura: number, conta: string, titulo: string | null | undefined, loja: string): string {
  if (largura > LARGURA_DE_CELULAR) return "/vitrine/carrinho";
  return `/mensagens?empresa=${encodeURIComponent(conta)}&vitrine=${encodeURIComponent(titulo || loja)}`;
}

export const enderecoDoPagamento = (conta: string) => `/mensagens?empresa=${encodeURIComponent(conta)}&tela=pagamento`;

/** The shopping list's offer of a product: the one its lowest-price highlight names. */
export function ofertaDaLista(produto: Pick<Produto, "ofertas" | "destaques">): Oferta | null {
  const id = produto.destaques?.menor_preco;
  return (id ? produto.ofertas.find((o) => o.id === id) : undefined) ?? null;
}

/** The offer's line under the title: store, free shipping and delivery time. */
export function linhaDaOfertaDaLista(o: Oferta): string {
  return [o.loja.nome, o.frete_gratis ? "frete grátis" : null, o.prazo_dias !== null ? `${o.prazo_dias} dia(s)` : null]
    .filter(Boolean).join(" · ");
}

/** The listed offer's buy address as it is, when it is an available http(s) one. */
export const enderecoDaLista = (o: Oferta | null) => (o && o.disponivel ? enderecoSeguro(o.comprar) : null);
