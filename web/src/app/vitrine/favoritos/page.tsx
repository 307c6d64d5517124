import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaVitrineFavoritos() {
  return <PaginaProvisoria nome="Favoritos" />;
}
