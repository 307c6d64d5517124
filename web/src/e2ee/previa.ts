// The preview of a DM notification: the message may arrive a moment after its
// event, so the conversation is synchronised up to four times.
import { eAcao, eChamada, linhaDePrevia, type MensagemLocal } from "./formatos";

export const ESPERAS_DA_PREVIA = [1_500, 3_000, 5_000] as const;

const dormirDeVerdade = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

export async function procurarPrevia(
  sincronizar: () => Promise<{ mensagens: MensagemLocal[] }>,
  conta: string,
  autor: string | null,
  dormir: (ms: number) => Promise<void> = dormirDeVerdade,
): Promise<string | null> {
  let achada: MensagemLocal | undefined;
  for (let tentativa = 0; tentativa < 4 && !achada; tentativa++) {
    if (tentativa > 0) await dormir(ESPERAS_DA_PREVIA[tentativa - 1]!);
    try {
      const { mensagens } = await sincronizar();
      achada = mensagens.findLast((l) => !l.aviso && l.autor !== conta && (autor === null || l.autor === autor) && !eAcao(l.texto));
    } catch {
      // This attempt ends; the next one tries again.
    }
  }
  if (!achada || eChamada(achada.texto)) return null;
  return linhaDePrevia(achada.texto);
}
