import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaConfiguracoes() {
  return <PaginaProvisoria nome="Configurações" />;
}
