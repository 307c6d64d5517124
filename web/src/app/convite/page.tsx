import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaConvite() {
  return <PaginaProvisoria nome="Convite" />;
}
