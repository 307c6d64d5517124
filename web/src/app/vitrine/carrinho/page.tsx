import { PaginaDoCarrinho } from "@/vitrine";

export default function PaginaVitrineCarrinho() {
  return <PaginaDoCarrinho />;
}
