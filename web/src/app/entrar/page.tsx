import { PaginaEntrar } from "@/contas";

export default function Entrar() {
  return <PaginaEntrar />;
}
