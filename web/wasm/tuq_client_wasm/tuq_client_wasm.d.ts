// Typings of the client core library's exports (the Emscripten glue has none).

/** One instance per sign-in: the gateway session and the outgoing queue. */
export interface cliente {
  /** One input as JSON text; answers the outputs as a JSON array text. Throws on an invalid input. */
  despachar(entrada: string): string;
  /** The markup node array as JSON text. */
  marcacao(texto: string): string;
  /** Frees the instance; it must not be used afterwards. */
  delete(): void;
  isDeleted(): boolean;
}

export interface ModuloDoNucleo {
  cliente: { new (semente: bigint): cliente };
  cliente_novo(semente: bigint): cliente;
  cliente_despachar(c: cliente, entrada: string): string;
  cliente_marcacao(c: cliente, texto: string): string;
  /**
   * The first nonce in [inicio, inicio + quantidade) whose SHA-256 over
   * "desafio:nonce" has at least (dificuldade & 255) leading zero bits, or undefined.
   */
  procurar_prova(desafio: string, dificuldade: number, inicio: number, quantidade: number): number | undefined;
  /** JSON text {nivel, frase, texto?}. */
  testar_automod(texto: string, regras: readonly unknown[], termos: readonly unknown[]): string;
  /** The message to show, or undefined; throws Error("campo desconhecido: " + campo). */
  validar_campo(campo: string, valor: string): string | undefined;
}

export interface OpcoesDoNucleo {
  wasmBinary?: ArrayBuffer | Uint8Array;
  instantiateWasm?: (
    importacoes: WebAssembly.Imports,
    receber: (instancia: WebAssembly.Instance, modulo?: WebAssembly.Module) => void,
  ) => WebAssembly.Exports | Record<string, never>;
  locateFile?: (caminho: string, prefixo: string) => string;
  print?: (texto: string) => void;
  printErr?: (texto: string) => void;
}

declare function criarNucleo(opcoes?: OpcoesDoNucleo): Promise<ModuloDoNucleo>;
export default criarNucleo;
