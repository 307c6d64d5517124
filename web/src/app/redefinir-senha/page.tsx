import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaRedefinirSenha() {
  return <PaginaProvisoria nome="Redefinir senha" />;
}
