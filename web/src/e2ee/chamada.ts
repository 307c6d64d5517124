// The page's one call store, bound to the engine, the tones, the update
// notice's flag and the "dm.message" hook.
import { estadoDasChamadas } from "@/fundacao/layout/chamadas";
import { tocarTom, type NomeDoTom } from "@/fundacao/kit";
import { definirGanchoDeChamada } from "./avisos";
import { criarLigacao, preparar_midia } from "./ligacao";
import { enviar_dm, sincronizar_dm } from "./motor";
import { usarSala } from "./sala";

export const usarLigacao = criarLigacao({
  sincronizar: sincronizar_dm,
  enviar: enviar_dm,
  preparar: preparar_midia,
  sairDaSala: () => {
    if (usarSala.getState().situacao.tipo !== "fora") usarSala.getState().sair();
  },
  agora: () => Date.now(),
});

const TOM_DA_FASE: Partial<Record<string, NomeDoTom>> = { chamando: "chamando", tocando: "tocando", terminada: "terminada" };

usarLigacao.subscribe((e, antes) => {
  if (e.fase.tipo === antes.fase.tipo) return;
  tocarTom(TOM_DA_FASE[e.fase.tipo] ?? null);
  estadoDasChamadas.getState().definirFaseDaLigacao(e.fase.tipo);
});

definirGanchoDeChamada({
  dmDaChamada: () => usarLigacao.getState().ligacao?.dm ?? null,
  aoMudarDm: (dm) => void usarLigacao.getState().ao_mudar_dm(dm),
});
