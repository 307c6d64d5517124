// Timer maths of the session renewal.

const MAIOR_ESPERA = 2_147_483_647; // largest delay a browser timer keeps

/** Wait before the next renewal after n consecutive passing failures (n >= 1). */
export function esperaDoRecuo(falhas: number): number {
  const passos = [1_000, 2_000, 5_000, 10_000];
  return passos[falhas - 1] ?? 30_000;
}

/** Wait before renewing a token that expires at expiraEm (ms since the epoch). */
export function esperaAteRenovar(expiraEm: number, agora: number = Date.now()): number {
  if (!Number.isFinite(expiraEm)) return 60_000;
  const espera = expiraEm - 60_000 - agora;
  return Math.min(MAIOR_ESPERA, Math.max(1_000, espera));
}
