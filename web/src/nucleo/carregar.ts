// Loads the client core library once per page: one download, compiled while
// it streams, shared by every caller through the same promise.
import type { ModuloDoNucleo } from "./gerado/tuq_client_wasm";

export type { ModuloDoNucleo, cliente } from "./gerado/tuq_client_wasm";

let promessa: Promise<ModuloDoNucleo> | null = null;

/** The loaded library; a failed load stays failed until the page reloads. */
export function carregar(): Promise<ModuloDoNucleo> {
  promessa ??= iniciar();
  return promessa;
}

async function instanciar(
  endereco: URL,
  importacoes: WebAssembly.Imports,
): Promise<WebAssembly.WebAssemblyInstantiatedSource> {
  const resposta = await fetch(endereco, { credentials: "same-origin" });
  if (!resposta.ok) throw new Error(`não consegui baixar o núcleo do cliente (${resposta.status})`);
  if (typeof WebAssembly.instantiateStreaming === "function") {
    // A copy keeps the bytes readable should streaming refuse the answer.
    const copia = resposta.clone();
    try {
      return await WebAssembly.instantiateStreaming(resposta, importacoes);
    } catch (erro) {
      if (resposta.headers.get("content-type") === "application/wasm") throw erro;
      console.warn(
        "WebAssembly.instantiateStreaming falhou: o arquivo não veio como application/wasm; compilando os bytes inteiros.",
        erro,
      );
      return WebAssembly.instantiate(await copia.arrayBuffer(), importacoes);
    }
  }
  return WebAssembly.instantiate(await resposta.arrayBuffer(), importacoes);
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
      instanciar(endereco, importacoes)
        .then(({ instance, module }) => receber(instance, module))
        .catch(falhar);
      return {};
    },
  });
  return Promise.race([pronto, falhou]);
}
