// The backup's size limit and the device lock, on an in-memory database with
// the library's sealing replaced by a vault of a chosen length.
import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const biblioteca = vi.hoisted(() => ({ tamanho: 10 }));
vi.mock("../carregar", () => ({
  carregarE2ee: async () => ({
    selarHistorico: () => "c".repeat(biblioteca.tamanho),
    novaChaveDeRecuperacao: () => "CHAVE",
  }),
}));

import { chaves, comBanco, gravar } from "../banco";
import { fazer_backup } from "../motor";

type Pedido = { url: string; metodo: string; corpo: string };
let pedidos: Pedido[];

// A one-at-a-time lock per name, as the browser's Web Locks give.
function locksDeTeste() {
  const filas = new Map<string, Promise<unknown>>();
  return {
    request(nome: string, _opcoes: unknown, f: () => Promise<unknown>) {
      const antes = filas.get(nome) ?? Promise.resolve();
      const agora = antes.then(f, f);
      filas.set(nome, agora.catch(() => {}));
      return agora;
    },
  };
}

beforeEach(async () => {
  pedidos = [];
  Object.defineProperty(navigator, "locks", { value: locksDeTeste(), configurable: true });
  vi.stubGlobal("fetch", vi.fn(async (url: string, init: RequestInit = {}) => {
    pedidos.push({ url, metodo: init.method ?? "GET", corpo: String(init.body ?? "") });
    return new Response("{}", { status: 200 });
  }));
  await comBanco((b) =>
    gravar(b, "1", {
      linhas: [{ dm: "7", id: "100", autor: "2", texto: "oi" }, { dm: "canal", id: "5", autor: "1", texto: "lote" }],
      valores: { [chaves.canal("1")]: "canal" },
    }),
  );
});

afterEach(() => {
  vi.unstubAllGlobals();
  indexedDB.deleteDatabase("pirela-e2ee");
});

describe("backup", () => {
  it.each([
    [1_900_000, true, 1],
    [1_900_001, false, 0],
  ])("a vault of %i characters: answers %s, uploads %i time(s)", async (tamanho, resposta, envios) => {
    biblioteca.tamanho = tamanho;
    await comBanco((b) => gravar(b, "1", { valores: { [chaves.recuperacao("1")]: "CHAVE" } }));
    expect(await fazer_backup("tok", "1")).toBe(resposta);
    const puts = pedidos.filter((p) => p.metodo === "PUT");
    expect(puts).toHaveLength(envios);
    if (envios) expect(JSON.parse(puts[0]!.corpo).cofre).toHaveLength(tamanho);
  });

  it("without a recovery key there is nothing to do", async () => {
    expect(await fazer_backup("tok", "1")).toBe(true);
    expect(pedidos).toEqual([]);
  });

  it("an account's backups wait for each other on its lock", async () => {
    biblioteca.tamanho = 10;
    await comBanco((b) => gravar(b, "1", { valores: { [chaves.recuperacao("1")]: "CHAVE" } }));
    let dentro = 0;
    let maximo = 0;
    vi.stubGlobal("fetch", vi.fn(async () => {
      maximo = Math.max(maximo, ++dentro);
      await new Promise((r) => setTimeout(r, 5));
      dentro -= 1;
      return new Response("{}", { status: 200 });
    }));
    await Promise.all([fazer_backup("tok", "1"), fazer_backup("tok", "1"), fazer_backup("tok", "1")]);
    expect(maximo).toBe(1);
  });
});
