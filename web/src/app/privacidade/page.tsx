import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";
import type { Metadata } from "next";

export const metadata: Metadata = { title: { absolute: "Privacidade · Pirela" } };

export default function PaginaPrivacidade() {
  return <PaginaProvisoria nome="Aviso de privacidade" />;
}
