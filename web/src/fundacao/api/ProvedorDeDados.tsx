"use client";
import { QueryClientProvider } from "@tanstack/react-query";
import { useState } from "react";
import { criarClienteDeDados } from "./dados";

export function ProvedorDeDados({ children }: { children: React.ReactNode }) {
  const [cliente] = useState(criarClienteDeDados);
  return <QueryClientProvider client={cliente}>{children}</QueryClientProvider>;
}
