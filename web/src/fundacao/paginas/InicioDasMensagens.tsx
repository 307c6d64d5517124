"use client";

import { useRouter } from "next/navigation";
import { useEffect } from "react";

import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";
import { useSessao } from "@/fundacao/sessao";

// The messages home, shown under "/" and "/mensagens", behind the session gate:
// signed out it gives way to "/entrar"; until signed in it says it is loading.
export default function InicioDasMensagens() {
  const { situacao } = useSessao();
  const roteador = useRouter();
  useEffect(() => {
    if (situacao === "fora") roteador.replace("/entrar");
    // Conversations are end-to-end encrypted: the device library is fetched and
    // compiled once the user is signed in, so opening one does not wait for it.
    if (situacao === "dentro") void import("@/e2ee").then((m) => m.carregarE2ee()).catch(() => undefined);
  }, [situacao, roteador]);
  if (situacao !== "dentro") {
    return (
      <main>
        <p role="status" aria-live="polite">
          Carregando sua sessão…
        </p>
      </main>
    );
  }
  return <PaginaProvisoria nome="Mensagens" />;
}
