import { PaginaDeComparacao } from "@/vitrine";

export default function PaginaVitrineComparar() {
  return <PaginaDeComparacao />;
}
