"use client";
import { PainelDoUsuario } from "@/contas";
import { PaginaDosCanais } from "@/servidores";

export default function PaginaServidoresCanais() {
  return <PaginaDosCanais rodapeDaBarra={<PainelDoUsuario />} />;
}
