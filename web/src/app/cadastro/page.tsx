import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaCadastro() {
  return <PaginaProvisoria nome="Criar conta" />;
}
