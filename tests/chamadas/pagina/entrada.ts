// The call engine as the pages reach it, for the two-sided call tests: each
// browser context is one device. No TURN server here, so host candidates
// are let through.
import * as e2ee from "@/e2ee";

const g = globalThis as unknown as Record<string, unknown>;
g.__pirelaIceDeTeste = true;
g.motor = e2ee;
g.ligacao = e2ee.usarLigacao;
/** The conversation's call lines as this device shows them. */
g.linhasDaLigacao = async (conta: string, dm: string) =>
  (await e2ee.mensagens_da_dm(conta, dm))
    .filter((l) => !l.aviso)
    .map((l) => {
      const s = e2ee.lerSinal(l.texto);
      return s ? e2ee.linhaDoSinal(s, l.autor === conta) : null;
    })
    .filter((t) => t !== null);
/** What the device's own and remote streams carry. */
g.midiaDaLigacao = () => {
  const { local, remoto } = e2ee.usarLigacao.getState();
  const trilhas = (f: MediaStream | null) => (f ? f.getTracks().map((t) => ({ tipo: t.kind, ligada: t.enabled, viva: t.readyState === "live" })) : null);
  return { local: trilhas(local), remoto: trilhas(remoto) };
};
g.pronto = true;
