// Loads the end-to-end encryption library once per page: one download,
// compiled while it streams, shared by every caller through the same promise.
// The build writes the module beside the client core's (web/wasm/construir-wasm).
import type { ModuloE2ee } from "../nucleo/gerado/tuq_e2ee_wasm";

let promessa: Promise<ModuloE2ee> | null = null;

/** The loaded library; a failed load is forgotten, so the next call tries again. */
export function carregarE2ee(): Promise<ModuloE2ee> {
  promessa ??= iniciar().catch((erro: unknown) => {
    promessa = null;
    throw erro;
  });
  return promessa;
}

async function instanciar(
  endereco: URL,
  importacoes: WebAssembly.Imports,
): Promise<WebAssembly.WebAssemblyInstantiatedSource> {
  const resposta = await fetch(endereco, { credentials: "same-origin" });
  if (!resposta.ok) throw new Error(`não consegui baixar a biblioteca de criptografia (${resposta.status})`);
  if (typeof WebAssembly.instantiateStreaming === "function") {
    // A copy keeps the bytes readable should streaming refuse the answer.
    const copia = resposta.clone();
    try {
      return await WebAssembly.instantiateStreaming(resposta, importacoes);
    } catch (erro) {
      if (resposta.headers.get("content-type") === "application/wasm") throw erro;
      return WebAssembly.instantiate(await copia.arrayBuffer(), importacoes);
    }
  }
  return WebAssembly.instantiate(await resposta.arrayBuffer(), importacoes);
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
      instanciar(endereco, importacoes).then(({ instance, module }) => receber(instance, module), falhar);
      return {};
    },
  });
  return Promise.race([pronto, falhou]);
}
