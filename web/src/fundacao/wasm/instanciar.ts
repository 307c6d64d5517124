// Compiles a WebAssembly library of the interface while it downloads. A server
// that does not answer it as "application/wasm" makes streaming refuse it:
// then the whole bytes are compiled instead.
export async function instanciarWasm(
  endereco: URL,
  importacoes: WebAssembly.Imports,
  oQue: string,
): Promise<WebAssembly.WebAssemblyInstantiatedSource> {
  const resposta = await fetch(endereco, { credentials: "same-origin" });
  if (!resposta.ok) throw new Error(`não consegui baixar ${oQue} (${resposta.status})`);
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
