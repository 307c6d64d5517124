"use client";
import { destinoDoMe, Redirecionar } from "@/fundacao/paginas/Redirecionar";

export default function PaginaMe() {
  return <Redirecionar destino={destinoDoMe} />;
}
