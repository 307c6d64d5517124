// Cutting the account's history into messages for its own channel, and the
// limits of the sealed backup.
import type { MensagemLocal } from "./formatos";

export const MAXIMO_DE_LINHAS_NO_HISTORICO = 10_000;
export const PESO_MAXIMO_DO_LOTE = 48_000;
export const TAMANHO_MAXIMO_DO_COFRE = 1_900_000;

const codificador = new TextEncoder();

/** A row's weight: the UTF-8 bytes of its JSON plus one. */
export function pesoDaLinha(linha: MensagemLocal): number {
  return codificador.encode(JSON.stringify(linha)).length + 1;
}

/**
 * The newest rows that are not notices, in batches whose weights add up to
 * at most the limit; a row that alone passes it is left out.
 */
export function lotesDoHistorico(linhas: readonly MensagemLocal[]): MensagemLocal[][] {
  const lotes: MensagemLocal[][] = [];
  let atual: MensagemLocal[] = [];
  let peso = 0;
  for (const linha of linhas.filter((l) => !l.aviso).slice(-MAXIMO_DE_LINHAS_NO_HISTORICO)) {
    const p = pesoDaLinha(linha);
    if (p > PESO_MAXIMO_DO_LOTE) continue;
    if (peso + p > PESO_MAXIMO_DO_LOTE) {
      lotes.push(atual);
      atual = [];
      peso = 0;
    }
    atual.push(linha);
    peso += p;
  }
  if (atual.length) lotes.push(atual);
  return lotes;
}

/** History entries worth taking in from a batch: none of the channel's own, no notices. */
export function entradasDoLote(mensagens: unknown, canal: string): MensagemLocal[] {
  if (!Array.isArray(mensagens)) return [];
  const r: MensagemLocal[] = [];
  for (const m of mensagens) {
    if (m === null || typeof m !== "object") continue;
    const o = m as Record<string, unknown>;
    if (typeof o.dm !== "string" || o.dm === canal) continue;
    if (typeof o.id !== "string" || !/^[0-9]+$/.test(o.id)) continue;
    if (typeof o.autor !== "string" || typeof o.texto !== "string" || o.aviso !== undefined) continue;
    r.push({ dm: o.dm, id: o.id, autor: o.autor, texto: o.texto });
  }
  return r;
}
