"use client";
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { useEffect } from "react";
import { useSessao } from "../sessao/ProvedorDeSessao";
import { destinoDoPerfil, rotaDaSecao } from "./secoes";

export function ModalDoPerfil() {
  const router = useRouter();
  const caminho = usePathname() ?? "/";
  const consulta = useSearchParams()?.toString() ?? "";
  const { situacao } = useSessao();
  useEffect(() => {
    if (situacao !== "dentro") return;
    const destino = destinoDoPerfil(caminho, consulta);
    if (destino) router.replace(destino);
  }, [situacao, caminho, consulta, router]);
  return null;
}

/** Goes to a settings section through the router, returning here afterwards. */
export function useAbrirSecao(): (chave: string) => void {
  const router = useRouter();
  return (chave) => router.push(rotaDaSecao(chave));
}
