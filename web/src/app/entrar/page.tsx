import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaEntrar() {
  return <PaginaProvisoria nome="Entrar" />;
}
