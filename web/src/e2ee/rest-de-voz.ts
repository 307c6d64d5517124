// The REST calls of calls and voice rooms. None is in the operation table:
// each path is built with montarCaminho, so an id never adds a segment.
import { chamarApi, montarCaminho } from "@/fundacao/api";

type Objeto = Record<string, unknown>;
const objeto = (v: unknown): Objeto => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Objeto) : {});

const postar = (caminho: string, acesso: string, corpo: unknown) =>
  chamarApi(caminho, acesso, { method: "POST", headers: { "content-type": "application/json" }, body: JSON.stringify(corpo) });

// Relayed candidates only. The browser tests have no TURN server and set
// this flag before the page loads to let host candidates through.
export const politicaDeTransporte = (): RTCIceTransportPolicy =>
  (globalThis as { __pirelaIceDeTeste?: unknown }).__pirelaIceDeTeste === true ? "all" : "relay";

export async function servidoresIce(acesso: string | null): Promise<RTCIceServer[]> {
  if (!acesso) return [];
  try {
    const r = objeto(await chamarApi(montarCaminho("/voice/ice-servers", []), acesso));
    return Array.isArray(r.ice_servers) ? (r.ice_servers as RTCIceServer[]) : [];
  } catch {
    return [];
  }
}

export interface EntradaNaSala {
  resposta: string | null;
  trilha: string | null;
  pode_falar: boolean;
  pode_transmitir: boolean;
  pode_ligar_camera: boolean;
  sem_camera: string | null;
  sem_tela: string | null;
}

const textoOuNulo = (v: unknown): string | null => (typeof v === "string" ? v : null);

export const restDaSala = {
  async entrar(acesso: string, canal: string, oferta: string): Promise<EntradaNaSala> {
    const r = objeto(await postar(montarCaminho("/channels/{}/voice", [canal]), acesso, { oferta }));
    return {
      resposta: textoOuNulo(r.resposta),
      trilha: textoOuNulo(r.trilha),
      pode_falar: r.pode_falar !== false,
      pode_transmitir: r.pode_transmitir === true,
      pode_ligar_camera: r.pode_ligar_camera === true,
      sem_camera: textoOuNulo(r.sem_camera),
      sem_tela: textoOuNulo(r.sem_tela),
    };
  },
  async reiniciar(acesso: string, canal: string, trilha: string, oferta: string): Promise<string | null> {
    const r = objeto(await postar(montarCaminho("/channels/{}/voice/restart", [canal]), acesso, { trilha, oferta }));
    return textoOuNulo(r.resposta);
  },
  estado: (acesso: string, canal: string, trilha: string, mudo: boolean, surdo: boolean) =>
    postar(montarCaminho("/channels/{}/voice/state", [canal]), acesso, { trilha, mudo, surdo }),
  assistir: (acesso: string, canal: string, trilha: string, apresentador: string) =>
    postar(montarCaminho("/channels/{}/voice/watch", [canal]), acesso, { trilha, apresentador }),
  salasDoServidor: async (acesso: string, guild: string): Promise<unknown[]> => {
    const r = await chamarApi(montarCaminho("/guilds/{}/voice", [guild]), acesso);
    return Array.isArray(r) ? r : Array.isArray(objeto(r).itens) ? (objeto(r).itens as unknown[]) : [];
  },
  moderar: (acesso: string, canal: string, conta: string, moderacao: unknown) =>
    postar(montarCaminho("/channels/{}/voice/members/{}/moderate", [canal, conta]), acesso, moderacao),
  desconectar: (acesso: string, canal: string, conta: string) =>
    chamarApi(montarCaminho("/channels/{}/voice/members/{}", [canal, conta]), acesso, { method: "DELETE" }),
  mover: (acesso: string, canal: string, conta: string, destino: string) =>
    postar(montarCaminho("/channels/{}/voice/members/{}/move", [canal, conta]), acesso, { destino }),
};
