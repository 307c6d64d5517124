import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaTurma() {
  return <PaginaProvisoria nome="Modo escola" />;
}
