// Stand-in answers for a stage channel "23" of server 100, as rules placed
// before regrasDosCanais(): the channel list gains the stage, and the stage
// is live with account 1 presenting and account 4 (a minor) raising a hand.
import { CANAIS_DO_BREJO } from "./canais.mjs";

export const PALCO_AO_VIVO = {
  canal: "23", aberto: true, tema: "Revisão para a prova", no_palco: [{ conta: "1", papel: "apresentador" }], maos: ["4"],
};

export function regrasDoPalco({ palco = PALCO_AO_VIVO } = {}) {
  const comPerereca = { ...palco, no_palco: [...palco.no_palco, { conta: "4", papel: "orador" }], maos: [] };
  return [
    { metodo: "GET", caminho: "/guilds/100/channels", status: 200, corpo: [
      ...CANAIS_DO_BREJO,
      { id: "23", nome: "Auditório", tipo: "palco", posicao: 6, categoria: null, classificacao: 0 },
    ] },
    { metodo: "GET", caminho: "/guilds/100/voice", status: 200, corpo: [
      { canal: "23", guild: "100", origem: "x", versao: 1, participantes: [{ conta: "1" }, { conta: "4" }, { conta: "3" }] },
    ] },
    { metodo: "GET", caminho: "/channels/23/stage", status: 200, corpo: palco },
    // The first call without approval meets the minor rule; the approved one goes through.
    { metodo: "PUT", caminho: "/channels/23/stage/speakers/4", status: 403, corpo: { code: "MINOR_APPROVAL_REQUIRED" }, vezes: 1 },
    { metodo: "PUT", caminho: "/channels/23/stage/speakers/4", status: 200, corpo: comPerereca },
    { metodo: "DELETE", caminho: "/channels/23/stage", status: 200, corpo: { ...palco, aberto: false, no_palco: [], maos: [] } },
  ];
}
