"use client";
import { destinoDaSeguranca, Redirecionar } from "@/fundacao/paginas/Redirecionar";

export default function PaginaSeguranca() {
  return <Redirecionar destino={destinoDaSeguranca} />;
}
