import { PaginaDoProduto } from "@/vitrine";

export default function PaginaVitrineProduto() {
  return <PaginaDoProduto />;
}
