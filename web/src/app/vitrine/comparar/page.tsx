import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaVitrineComparar() {
  return <PaginaProvisoria nome="Comparar produtos" />;
}
