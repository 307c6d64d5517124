import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";
import type { Metadata } from "next";

export const metadata: Metadata = { title: { absolute: "Como o Pirela Score é calculado · Pirela" } };

export default function PaginaVitrineScore() {
  return <PaginaProvisoria nome="Como o Pirela Score é calculado" />;
}
