import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaAdicionar() {
  return <PaginaProvisoria nome="Adicionar contato" />;
}
