import { PaginaDosFavoritos } from "@/vitrine";

export default function PaginaVitrineFavoritos() {
  return <PaginaDosFavoritos />;
}
