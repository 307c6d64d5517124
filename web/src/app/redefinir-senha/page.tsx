import { PaginaRedefinirSenha } from "@/contas";

export default function RedefinirSenha() {
  return <PaginaRedefinirSenha />;
}
