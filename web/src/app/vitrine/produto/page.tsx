import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaVitrineProduto() {
  return <PaginaProvisoria nome="Produto" />;
}
