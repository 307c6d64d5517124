// Typings of the end-to-end encryption library's exports (the Emscripten glue
// has none). Byte strings are standard base64 with padding, except the
// exported state. Every failure throws an Error whose message is one of the
// library's texts (see `MensagemDeErroE2ee`) or the group-messaging
// library's own refusal.

export type MensagemDeErroE2ee =
  | "a chave de recuperação não confere"
  | "bytes MLS malformados"
  | "o pacote não é do tipo esperado"
  | "base64 inválido"
  | "conversa desconhecida neste aparelho"
  | "mensagem não é texto"
  | "cofre não é texto";

/** A membership change made on this device and not yet applied. */
export interface adicao {
  /** base64 MLSMessage with the Commit. */
  commit: string;
  /** base64 MLSMessage with the Welcome for the added devices; "" when nobody was added. */
  welcome: string;
  /** The epoch the commit was made in (before it is applied). */
  epoca: number;
  free(): void;
}

/** The outcome of one received group message. */
export interface recebimento {
  tipo: "texto" | "entraram" | "controle";
  /** Only for "texto". */
  texto?: string;
  /** Device identifiers a received commit added; empty unless `tipo` is "entraram". */
  entraram: string[];
  /** Credential identity (device identifier) of the member the message is authenticated as. */
  remetente: string;
  free(): void;
}

/** One device of one account; `grupo` is always the conversation key. */
export interface aparelho {
  exportar(): Uint8Array;
  /** base64 of a bare KeyPackage; its private keys stay in this device. */
  pacoteDeChave(): string;
  /** Creates `grupo` with those devices; answers the base64 Welcome ("" when `pacotes` is empty). */
  abrirConversa(grupo: string, pacotes: readonly string[]): string;
  temConversa(grupo: string): boolean;
  entrar(welcome: string): boolean;
  /** Joins by an external commit, applied at once; answers the base64 commit. */
  entrarPorFora(group_info: string): string;
  infoDoGrupo(grupo: string): string;
  epoca(grupo: string): number;
  /** Device identifiers of all members, in leaf order. */
  identidades(grupo: string): string[];
  adicionar(grupo: string, pacotes: readonly string[]): adicao;
  remover(grupo: string, dispositivos: readonly string[]): adicao;
  confirmarAdicao(grupo: string): void;
  descartarAdicao(grupo: string): void;
  esquecerConversa(grupo: string): void;
  cifrar(grupo: string, texto: string): string;
  receber(grupo: string, payload: string): recebimento;
  /** The text of an application message; undefined for any other message (commits are applied). */
  decifrar(grupo: string, payload: string): string | undefined;
  /** Six groups of five digits joined by spaces. */
  codigoDeVerificacao(grupo: string): string;
  /** Frees the device inside the module; later calls throw. */
  free(): void;
}

export interface ConstrutorDeAparelho {
  /** A new signature key pair and a basic credential with identity `dispositivo`. */
  new (dispositivo: string): aparelho;
  /** Rebuilds a device from `exportar`'s bytes. */
  importar(estado: Uint8Array | ArrayBuffer | readonly number[]): aparelho;
  readonly prototype: aparelho;
}

export interface ModuloE2ee {
  aparelho: ConstrutorDeAparelho;
  /** The classes of the records, for `instanceof`; only the library makes them. */
  adicao: { readonly prototype: adicao };
  recebimento: { readonly prototype: recebimento };
  /** 13 groups of 4 letters joined by "-". */
  novaChaveDeRecuperacao(): string;
  /** base64 of the vault of `texto` under `chave`. */
  selarHistorico(chave: string, texto: string): string;
  abrirHistorico(chave: string, cofre: string): string;
}

export interface OpcoesDoE2ee {
  wasmBinary?: ArrayBuffer | Uint8Array;
  instantiateWasm?: (
    importacoes: WebAssembly.Imports,
    receber: (instancia: WebAssembly.Instance, modulo?: WebAssembly.Module) => void,
  ) => WebAssembly.Exports | Record<string, never>;
  locateFile?: (caminho: string, prefixo: string) => string;
  print?: (texto: string) => void;
  printErr?: (texto: string) => void;
}

declare function criarE2ee(opcoes?: OpcoesDoE2ee): Promise<ModuloE2ee>;
export default criarE2ee;
