import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaConfirmar() {
  return <PaginaProvisoria nome="Confirmar e-mail" />;
}
