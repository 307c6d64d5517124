import type { Metadata } from "next";
import { PaginaDoServidor } from "@/servidores";

export const metadata: Metadata = { title: { absolute: "Configurações do servidor · Pirela" } };

export default function Pagina() {
  return <PaginaDoServidor />;
}
