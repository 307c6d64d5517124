"use client";

import { useEffect } from "react";

import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";
import { useSessao } from "@/fundacao/sessao";

// The messages home, shown under "/" and "/mensagens".
export default function InicioDasMensagens() {
  const { situacao } = useSessao();
  useEffect(() => {
    // Conversations are end-to-end encrypted: the device library is fetched and
    // compiled once the user is signed in, so opening one does not wait for it.
    if (situacao === "dentro") void import("@/e2ee").then((m) => m.carregarE2ee()).catch(() => undefined);
  }, [situacao]);
  return <PaginaProvisoria nome="Mensagens" />;
}
