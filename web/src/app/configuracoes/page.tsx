import type { Metadata } from "next";
import { PaginaConfiguracoes } from "@/contas";

export const metadata: Metadata = { title: { absolute: "Configurações · Pirela" } };

export default function Pagina() {
  return <PaginaConfiguracoes />;
}
