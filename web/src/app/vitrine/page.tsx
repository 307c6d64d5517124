import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaVitrine() {
  return <PaginaProvisoria nome="Vitrine" />;
}
