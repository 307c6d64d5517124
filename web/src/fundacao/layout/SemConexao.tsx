"use client";
import { useSyncExternalStore } from "react";

function assinar(avisar: () => void) {
  window.addEventListener("online", avisar);
  window.addEventListener("offline", avisar);
  return () => {
    window.removeEventListener("online", avisar);
    window.removeEventListener("offline", avisar);
  };
}

/** Online state that counts as online before the page starts. */
export function useOnline(): boolean {
  return useSyncExternalStore(assinar, () => navigator.onLine, () => true);
}

export function SemConexao() {
  const online = useOnline();
  if (online) return null;
  return (
    <div className="sem-conexao" role="alert">
      Sem conexão. O Pirela volta sozinho quando a rede voltar.
    </div>
  );
}
