import { afterEach, describe, expect, it } from "vitest";
import { CHAVE_DA_SUPRESSAO, CHAVE_DOS_DISPOSITIVOS, lerDispositivosDeVoz, lerSupressao } from "../ajustes-de-voz";

describe("voice settings", () => {
  afterEach(() => localStorage.clear());

  it("falls back field by field", () => {
    const padrao = { microfone: null, altoFalante: null, sensibilidade: { automatica: true, limiarDb: -50 } };
    const casos: [string | null, unknown][] = [
      [null, padrao],
      ["não é json", padrao],
      ["[1,2]", padrao],
      ['{"microfone":"m1","altoFalante":"s1","sensibilidade":{"automatica":false,"limiarDb":-30}}', { microfone: "m1", altoFalante: "s1", sensibilidade: { automatica: false, limiarDb: -30 } }],
      ['{"microfone":7,"sensibilidade":{"automatica":"não","limiarDb":-101}}', padrao],
      ['{"sensibilidade":{"automatica":false,"limiarDb":0}}', { ...padrao, sensibilidade: { automatica: false, limiarDb: 0 } }],
      ['{"sensibilidade":{"limiarDb":-100}}', { ...padrao, sensibilidade: { automatica: true, limiarDb: -100 } }],
      ['{"sensibilidade":{"limiarDb":1}}', padrao],
      ['{"sensibilidade":{"limiarDb":"-20"}}', padrao],
    ];
    for (const [guardado, esperado] of casos) {
      if (guardado === null) localStorage.removeItem(CHAVE_DOS_DISPOSITIVOS);
      else localStorage.setItem(CHAVE_DOS_DISPOSITIVOS, guardado);
      expect(lerDispositivosDeVoz(), String(guardado)).toEqual(esperado);
    }
  });

  it('reads suppression as off only for "desligada"', () => {
    const casos: [string | null, string][] = [[null, "pirela"], ["desligada", "desligada"], ["navegador", "pirela"], ["", "pirela"]];
    for (const [guardado, esperado] of casos) {
      if (guardado === null) localStorage.removeItem(CHAVE_DA_SUPRESSAO);
      else localStorage.setItem(CHAVE_DA_SUPRESSAO, guardado);
      expect(lerSupressao()).toBe(esperado);
    }
  });
});
