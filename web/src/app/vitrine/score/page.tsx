import type { Metadata } from "next";
import { PaginaDoScore } from "@/vitrine";

export const metadata: Metadata = {
  title: { absolute: "Como o Pirela Score é calculado · Pirela" },
  description: "Os critérios, os pesos, as faixas e o que não entra na nota de 0 a 100 dos produtos da Vitrine.",
};

export default function VitrineScore() {
  return <PaginaDoScore />;
}
