import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaSeguranca() {
  return <PaginaProvisoria nome="Segurança da conta" />;
}
