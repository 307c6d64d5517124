// One library `cliente` for one sign-in, with JSON carried both ways.
import { carregar, type cliente } from "./carregar";
import type { NoDeMarcacao } from "./marcacao";

// An instance dropped without encerrar is freed when its wrapper is collected.
const finalizador =
  typeof FinalizationRegistry === "function"
    ? new FinalizationRegistry<cliente>((interno) => {
        if (!interno.isDeleted()) interno.delete();
      })
    : null;

/** 64 random bits from the browser's cryptographic source; 1 when it gives none. */
export function sementeAleatoria(): bigint {
  try {
    const valor = new BigUint64Array(1);
    globalThis.crypto.getRandomValues(valor);
    return valor[0] ?? 1n;
  } catch {
    return 1n;
  }
}

export class NucleoDoCliente {
  readonly interno: cliente;

  private constructor(interno: cliente) {
    this.interno = interno;
    finalizador?.register(this, interno, this);
  }

  static async abrir(): Promise<NucleoDoCliente> {
    const modulo = await carregar();
    return new NucleoDoCliente(new modulo.cliente(sementeAleatoria()));
  }

  /** Feeds one input and answers the outputs; throws on an invalid input. */
  despachar(entrada: unknown): unknown[] {
    return JSON.parse(this.interno.despachar(JSON.stringify(entrada))) as unknown[];
  }

  marcacao(texto: string): NoDeMarcacao[] {
    return JSON.parse(this.interno.marcacao(texto)) as NoDeMarcacao[];
  }

  encerrar(): void {
    finalizador?.unregister(this);
    if (!this.interno.isDeleted()) this.interno.delete();
  }
}
