import { QueryClient } from "@tanstack/react-query";
import { FalhaDaApi } from "./cliente";

// The cache calls these with the number of failures before the one at hand
// (0 after the first attempt failed).

/** Only failures that are not the caller's own fault are worth a retry. */
export function deveRepetir(falhasAnteriores: number, erro: unknown): boolean {
  if (falhasAnteriores >= 2) return false;
  if (erro instanceof FalhaDaApi) return erro.eNossa;
  return true;
}

/** 1 s before the second attempt, 2 s before the third. */
export function esperaAntesDaTentativa(falhasAnteriores: number): number {
  return falhasAnteriores === 0 ? 1000 : 2000;
}

export function criarClienteDeDados(): QueryClient {
  const cliente = new QueryClient({
    defaultOptions: {
      queries: {
        staleTime: 60_000,
        retry: deveRepetir,
        retryDelay: esperaAntesDaTentativa,
        refetchOnWindowFocus: false,
        refetchOnReconnect: true,
      },
      mutations: { retry: false },
    },
  });
  // Object URLs held by attachment reads die with their cache entry.
  cliente.getQueryCache().subscribe((evento) => {
    if (evento.type !== "removed") return;
    const chave = evento.query.queryKey;
    const primeira = chave[0];
    const valor = evento.query.state.data;
    if (typeof primeira === "string" && primeira.startsWith("anexo") &&
        typeof valor === "string" && valor.startsWith("blob:")) {
      URL.revokeObjectURL(valor);
    }
  });
  return cliente;
}
