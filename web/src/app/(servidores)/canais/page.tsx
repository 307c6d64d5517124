"use client";
import { PaginaDosCanais } from "@/servidores";

export default function PaginaServidoresCanais() {
  return <PaginaDosCanais />;
}
