import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaServidoresCanais() {
  return <PaginaProvisoria nome="Servidores e canais" />;
}
