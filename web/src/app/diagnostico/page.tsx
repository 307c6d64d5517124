import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";

export default function PaginaDiagnostico() {
  return <PaginaProvisoria nome="Diagnóstico" />;
}
