import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaDesignSystem() {
  return <PaginaProvisoria nome="Catálogo de componentes" />;
}
