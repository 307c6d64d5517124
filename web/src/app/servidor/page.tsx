import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaServidor() {
  return <PaginaProvisoria nome="Configurações do servidor" />;
}
