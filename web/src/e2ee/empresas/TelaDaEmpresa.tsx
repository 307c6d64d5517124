"use client";
// The business views of "/mensagens", chosen by the query: the conversation,
// the catalogue, the cart, or the checkout over the cart.
import { CarrinhoDaLoja } from "./CarrinhoDaLoja";
import { CatalogoDaLoja } from "./CatalogoDaLoja";
import { ConversaComEmpresa } from "./ConversaComEmpresa";
import type { MeioDePagamento } from "./loja";
import { PagamentoDaLoja } from "./PagamentoDaLoja";
import { idDaConsulta, telaDaConsulta } from "./regras";
import "./empresas.css";

export interface ConsultaDaEmpresa {
  empresa: string;
  tela: ReturnType<typeof telaDaConsulta>;
  pedido: string | null;
  meio: MeioDePagamento | null;
  vitrine: string | null;
}

/** The business view a query asks for, or null when it names no valid company. */
export function consultaDaEmpresa(busca: { get(nome: string): string | null } | null | undefined): ConsultaDaEmpresa | null {
  const empresa = idDaConsulta(busca?.get("empresa"));
  if (!empresa) return null;
  const meio = busca?.get("meio");
  return {
    empresa,
    tela: telaDaConsulta(busca?.get("tela")),
    pedido: idDaConsulta(busca?.get("pedido")),
    meio: meio === "pix" || meio === "cartao" ? meio : null,
    vitrine: busca?.get("vitrine")?.trim() || null,
  };
}

export function TelaDaEmpresa({ consulta }: { consulta: ConsultaDaEmpresa }) {
  const { empresa, tela } = consulta;
  if (tela === "catalogo") return <CatalogoDaLoja empresa={empresa} />;
  if (tela === "carrinho") return <CarrinhoDaLoja empresa={empresa} />;
  if (tela === "pagamento") {
    return (
      <>
        <CarrinhoDaLoja empresa={empresa} />
        <PagamentoDaLoja empresa={empresa} pedido={consulta.pedido} meio={consulta.meio} />
      </>
    );
  }
  return <ConversaComEmpresa empresa={empresa} vitrine={consulta.vitrine} />;
}
