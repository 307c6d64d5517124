"use client";

import { useEffect } from "react";

import { PaginaProvisoria } from "@/fundacao/componentes/PaginaProvisoria";
import { PortaoDaSessao } from "@/fundacao/sessao";

function Mensagens() {
  // Conversations are end-to-end encrypted: the device library is fetched and
  // compiled once the user is signed in, so opening one does not wait for it.
  useEffect(() => {
    void import("@/e2ee").then((m) => m.carregarE2ee()).catch(() => undefined);
  }, []);
  return <PaginaProvisoria nome="Mensagens" />;
}

// The messages home, shown under "/" and "/mensagens", behind the session gate.
export default function InicioDasMensagens() {
  return (
    <PortaoDaSessao>
      <Mensagens />
    </PortaoDaSessao>
  );
}
