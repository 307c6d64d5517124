import { PaginaConfirmar } from "@/contas";

export default function Confirmar() {
  return <PaginaConfirmar />;
}
