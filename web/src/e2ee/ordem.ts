// Order of local rows: the server id as an arbitrary-size integer, then the
// notice number after the "." (none counts as -1). Ids pass 2^53, so no Number.
export function compararIds(a: string, b: string): number {
  const [baseA, subA] = partir(a);
  const [baseB, subB] = partir(b);
  if (baseA !== baseB) return baseA < baseB ? -1 : 1;
  return subA - subB;
}

function partir(id: string): [bigint, number] {
  const ponto = id.indexOf(".");
  const base = ponto < 0 ? id : id.slice(0, ponto);
  let inteiro: bigint;
  try {
    inteiro = BigInt(base === "" ? "0" : base);
  } catch {
    inteiro = 0n;
  }
  const resto = ponto < 0 ? -1 : Number(id.slice(ponto + 1));
  return [inteiro, Number.isFinite(resto) ? resto : -1];
}

export function ordenar<T extends { id: string }>(linhas: T[]): T[] {
  return linhas.sort((x, y) => compararIds(x.id, y.id));
}

/** The server message id a row came from (the part before "."). */
export function idDoServidor(id: string): string {
  const ponto = id.indexOf(".");
  return ponto < 0 ? id : id.slice(0, ponto);
}

/** A request nonce: a random version-4 UUID as 32 lower-case hex digits. */
export function novoNonce(): string {
  return crypto.randomUUID().replaceAll("-", "").toLowerCase();
}
