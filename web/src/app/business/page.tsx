import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaBusiness() {
  return <PaginaProvisoria nome="Console de empresas" />;
}
