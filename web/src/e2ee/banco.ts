// The page's database of the encrypted messages: the device of each account,
// its cursors and keys, and every decrypted row. Opened per operation.
import { openDB, type DBSchema, type IDBPDatabase } from "idb";
import type { MensagemLocal } from "./formatos";
import { ordenar } from "./ordem";

export const NOME_DO_BANCO = "pirela-e2ee";

export interface LinhaDoAparelho {
  dispositivo: string;
  estado: Uint8Array;
}

type Guardada = MensagemLocal & { conta: string };

interface Esquema extends DBSchema {
  aparelho: { key: string; value: unknown };
  mensagens: { key: [string, string, string]; value: Guardada; indexes: { por_dm: [string, string] } };
}

export const chaves = {
  cursor: (conta: string, dm: string) => `cursor:${conta}:${dm}`,
  recuperacao: (conta: string) => `recuperacao:${conta}`,
  canal: (conta: string) => `canal:${conta}`,
  conferido: (conta: string, dm: string) => `conferido:${conta}:${dm}`,
};

export type Banco = IDBPDatabase<Esquema>;

export function abrirBanco(): Promise<Banco> {
  return openDB<Esquema>(NOME_DO_BANCO, 1, {
    upgrade(db) {
      db.createObjectStore("aparelho");
      const mensagens = db.createObjectStore("mensagens", { keyPath: ["conta", "dm", "id"] });
      mensagens.createIndex("por_dm", ["conta", "dm"]);
    },
  });
}

/** Runs `f` on a freshly opened database and closes it after. */
export async function comBanco<T>(f: (b: Banco) => Promise<T>): Promise<T> {
  const b = await abrirBanco();
  try {
    return await f(b);
  } finally {
    b.close();
  }
}

export async function lerAparelho(b: Banco, conta: string): Promise<LinhaDoAparelho | null> {
  const v = (await b.get("aparelho", conta)) as Partial<LinhaDoAparelho> | undefined;
  if (!v || typeof v.dispositivo !== "string" || !(v.estado instanceof Uint8Array)) return null;
  return { dispositivo: v.dispositivo, estado: v.estado };
}

export async function lerTexto(b: Banco, chave: string): Promise<string | null> {
  const v = await b.get("aparelho", chave);
  return typeof v === "string" ? v : null;
}

function semConta({ conta: _, ...linha }: Guardada): MensagemLocal {
  return linha;
}

export async function linhasDaDm(b: Banco, conta: string, dm: string): Promise<MensagemLocal[]> {
  const todas = await b.getAllFromIndex("mensagens", "por_dm", [conta, dm]);
  return ordenar(todas.map(semConta));
}

/** Every row of the account except those of `fora` (its own channel). */
export async function linhasDaConta(b: Banco, conta: string, fora: string | null): Promise<MensagemLocal[]> {
  const faixa = IDBKeyRange.bound([conta], [conta, []]);
  const todas = await b.getAll("mensagens", faixa);
  return ordenar(todas.filter((l) => l.dm !== fora).map(semConta));
}

/**
 * One transaction over both stores: rows to keep, values to set, and the
 * device state when given, so a checkpoint is whole or absent.
 */
export async function gravar(
  b: Banco,
  conta: string,
  o: { linhas?: readonly MensagemLocal[]; valores?: Record<string, unknown>; aparelho?: LinhaDoAparelho },
): Promise<void> {
  const tx = b.transaction(["aparelho", "mensagens"], "readwrite");
  const pedidos: Promise<unknown>[] = [];
  for (const l of o.linhas ?? []) pedidos.push(tx.objectStore("mensagens").put({ ...l, conta }));
  for (const [k, v] of Object.entries(o.valores ?? {})) pedidos.push(tx.objectStore("aparelho").put(v, k));
  if (o.aparelho) pedidos.push(tx.objectStore("aparelho").put(o.aparelho, conta));
  pedidos.push(tx.done);
  await Promise.all(pedidos);
}

export async function apagarLinhasDaDm(b: Banco, conta: string, dm: string): Promise<void> {
  const tx = b.transaction("mensagens", "readwrite");
  let cursor = await tx.store.index("por_dm").openCursor([conta, dm]);
  while (cursor) {
    await cursor.delete();
    cursor = await cursor.continue();
  }
  await tx.done;
}
