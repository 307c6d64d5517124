import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaVitrineVinculos() {
  return <PaginaProvisoria nome="Vínculos de parceria" />;
}
