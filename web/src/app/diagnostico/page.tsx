import { PaginaDiagnostico } from "@/contas";

export default function Diagnostico() {
  return <PaginaDiagnostico />;
}
