import type { Metadata } from "next";
import { PaginaDaTurma } from "@/servidores";

export const metadata: Metadata = { title: { absolute: "Turma · Pirela" } };

export default function Pagina() {
  return <PaginaDaTurma />;
}
