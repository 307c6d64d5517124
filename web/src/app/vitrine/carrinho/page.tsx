import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaVitrineCarrinho() {
  return <PaginaProvisoria nome="Carrinho" />;
}
