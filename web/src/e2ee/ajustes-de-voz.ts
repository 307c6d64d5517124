// The voice settings kept in local storage: the devices and the sensitivity,
// and the noise-suppression mode.

export const CHAVE_DOS_DISPOSITIVOS = "tuq.dispositivos-de-voz";
export const CHAVE_DA_SUPRESSAO = "pirela.voz.supressao";

export type ModoDeSupressao = "pirela" | "navegador" | "desligada";

export interface DispositivosDeVoz {
  microfone: string | null;
  altoFalante: string | null;
  sensibilidade: { automatica: boolean; limiarDb: number };
}

export const DISPOSITIVOS_PADRAO: DispositivosDeVoz = {
  microfone: null,
  altoFalante: null,
  sensibilidade: { automatica: true, limiarDb: -50 },
};

function ler(chave: string): string | null {
  try {
    return localStorage.getItem(chave);
  } catch {
    return null;
  }
}

const idOuNulo = (v: unknown): string | null => (typeof v === "string" ? v : null);

/** Each field falls back to its default when missing or of the wrong type. */
export function lerDispositivosDeVoz(): DispositivosDeVoz {
  let j: Record<string, unknown> = {};
  try {
    const v: unknown = JSON.parse(ler(CHAVE_DOS_DISPOSITIVOS) ?? "null");
    if (v && typeof v === "object" && !Array.isArray(v)) j = v as Record<string, unknown>;
  } catch {
    j = {};
  }
  const s = j.sensibilidade && typeof j.sensibilidade === "object" ? (j.sensibilidade as Record<string, unknown>) : {};
  const limiar = s.limiarDb;
  return {
    microfone: idOuNulo(j.microfone),
    altoFalante: idOuNulo(j.altoFalante),
    sensibilidade: {
      automatica: typeof s.automatica === "boolean" ? s.automatica : DISPOSITIVOS_PADRAO.sensibilidade.automatica,
      limiarDb:
        typeof limiar === "number" && Number.isFinite(limiar) && limiar >= -100 && limiar <= 0
          ? limiar
          : DISPOSITIVOS_PADRAO.sensibilidade.limiarDb,
    },
  };
}

export function gravarDispositivosDeVoz(d: DispositivosDeVoz): void {
  try {
    localStorage.setItem(CHAVE_DOS_DISPOSITIVOS, JSON.stringify(d));
  } catch {
    // A full or blocked storage keeps the defaults for next time.
  }
}

/** "desligada" is off; anything else, or nothing, is RNNoise. */
export function lerSupressao(): "pirela" | "desligada" {
  return ler(CHAVE_DA_SUPRESSAO) === "desligada" ? "desligada" : "pirela";
}

export function gravarSupressao(modo: "pirela" | "desligada"): void {
  try {
    localStorage.setItem(CHAVE_DA_SUPRESSAO, modo);
  } catch {
    // As above.
  }
}
