// Loads the client core library once per page: one download, compiled while
// it streams, shared by every caller through the same promise.
import type { ModuloDoNucleo } from "./gerado/tuq_client_wasm";
import { instanciarWasm } from "@/fundacao/wasm/instanciar";

export type { ModuloDoNucleo, cliente } from "./gerado/tuq_client_wasm";

let promessa: Promise<ModuloDoNucleo> | null = null;

/** The loaded library; a failed load stays failed until the page reloads. */
export function carregar(): Promise<ModuloDoNucleo> {
  promessa ??= iniciar();
  return promessa;
}

async function iniciar(): Promise<ModuloDoNucleo> {
  const endereco = new URL("./gerado/tuq_client_wasm_bg.wasm", import.meta.url);
  const { default: criarNucleo } = await import("./gerado/tuq_client_wasm");
  let falhar: (erro: unknown) => void = () => {};
  const falhou = new Promise<never>((_, rejeitar) => {
    falhar = rejeitar;
  });
  const pronto = criarNucleo({
    instantiateWasm(importacoes, receber) {
      // A failure while starting the instance fails the load too.
      instanciarWasm(endereco, importacoes, "o núcleo do cliente")
        .then(({ instance, module }) => receber(instance, module))
        .catch(falhar);
      return {};
    },
  });
  return Promise.race([pronto, falhou]);
}
