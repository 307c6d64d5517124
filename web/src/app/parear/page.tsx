import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaParear() {
  return <PaginaProvisoria nome="Parear dispositivo" />;
}
