import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaMe() {
  return <PaginaProvisoria nome="Minha conta" />;
}
