"use client";
import { useRouter } from "next/navigation";
import { useEffect, type ReactNode } from "react";
import { Carregando } from "../kit/Estados";
import { useSessao } from "./ProvedorDeSessao";

/**
 * What every signed-in page stands behind: signed out it gives way to
 * "/entrar"; until the session is known it says it is loading. The page's
 * own content mounts only once signed in.
 */
export function PortaoDaSessao({ children }: { children: ReactNode }) {
  const { situacao } = useSessao();
  const roteador = useRouter();
  useEffect(() => {
    if (situacao === "fora") roteador.replace("/entrar");
  }, [situacao, roteador]);
  if (situacao !== "dentro") {
    return (
      <main>
        <Carregando oQue="sua sessão" />
      </main>
    );
  }
  return <>{children}</>;
}
