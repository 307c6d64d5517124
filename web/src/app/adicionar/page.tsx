import { PaginaAdicionar } from "@/contas";

export default function Adicionar() {
  return <PaginaAdicionar />;
}
