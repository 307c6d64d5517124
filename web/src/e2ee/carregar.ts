// Loads the end-to-end encryption library once per page: one download,
// compiled while it streams, shared by every caller through the same promise.
// The build writes the module beside the client core's (web/wasm/construir-wasm).
import type { ModuloE2ee } from "../nucleo/gerado/tuq_e2ee_wasm";
import { instanciarWasm } from "@/fundacao/wasm/instanciar";

let promessa: Promise<ModuloE2ee> | null = null;

/** The loaded library; a failed load is forgotten, so the next call tries again. */
export function carregarE2ee(): Promise<ModuloE2ee> {
  promessa ??= iniciar().catch((erro: unknown) => {
    promessa = null;
    throw erro;
  });
  return promessa;
}

async function iniciar(): Promise<ModuloE2ee> {
  const endereco = new URL("../nucleo/gerado/tuq_e2ee_wasm_bg.wasm", import.meta.url);
  const { default: criarE2ee } = await import("../nucleo/gerado/tuq_e2ee_wasm");
  let falhar: (erro: unknown) => void = () => {};
  const falhou = new Promise<never>((_, rejeitar) => {
    falhar = rejeitar;
  });
  const pronto = criarE2ee({
    instantiateWasm(importacoes, receber) {
      instanciarWasm(endereco, importacoes, "a biblioteca de criptografia").then(
        ({ instance, module }) => receber(instance, module),
        falhar,
      );
      return {};
    },
  });
  return Promise.race([pronto, falhou]);
}
