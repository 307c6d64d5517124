import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

// The messages home, shown under "/" and "/mensagens".
export default function InicioDasMensagens() {
  return <PaginaProvisoria nome="Mensagens" />;
}
