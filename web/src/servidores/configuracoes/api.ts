import {
  apiApps, apiAutomod, apiCargos, apiProtecao, apiServidores, chamarApi, montarCaminho,
} from "@/fundacao/api";
import type { Convite, Papel } from "../tipos";
import type { EntradaDeAuditoria } from "./regras";

// The REST calls of the server settings, moderation and integrations.

const comJson = (method: string, corpo: unknown): RequestInit =>
  ({ method, headers: { "content-type": "application/json" }, body: JSON.stringify(corpo) });

export const renomear = (acesso: string, servidor: string, nome: string) => apiServidores.alterar(acesso, servidor, { nome });

export const iconeDaBiblioteca = (acesso: string, servidor: string, biblioteca: string) =>
  chamarApi(montarCaminho("/guilds/{}/icon", [servidor]), acesso, comJson("PUT", { biblioteca, fundo: "tema" }));

export const iconeDaFoto = (acesso: string, servidor: string, foto: Blob) =>
  chamarApi(montarCaminho("/guilds/{}/icon/foto", [servidor]), acesso, {
    method: "PUT", headers: { "content-type": "application/octet-stream" }, body: foto,
  });

export const removerIcone = (acesso: string, servidor: string) =>
  chamarApi(montarCaminho("/guilds/{}/icon", [servidor]), acesso, { method: "DELETE" });

export const transferir = (acesso: string, servidor: string, novoDono: string, confirmacao: string) =>
  apiServidores.transferir(acesso, servidor, { novo_dono: novoDono, confirmacao });

export const convites = (acesso: string, servidor: string) => apiServidores.listarConvites<Convite[]>(acesso, servidor);

export const revogarConvite = (acesso: string, codigo: string) => apiServidores.revogarConvite(acesso, codigo);

export const criarPapel = (acesso: string, servidor: string, nome: string) => apiCargos.criar<Papel>(acesso, servidor, { nome });

export const mudarPapel = (acesso: string, servidor: string, papel: string, corpo: Partial<Omit<Papel, "id">>) =>
  apiCargos.alterar(acesso, servidor, papel, corpo);

export const apagarPapel = (acesso: string, servidor: string, papel: string) => apiCargos.apagar(acesso, servidor, papel);

// Moderation.

export const castigar = (acesso: string, servidor: string, conta: string, segundos: number | null, motivo: string | null) =>
  apiServidores.castigar(acesso, servidor, conta, { segundos, motivo });

export const apelidoPelaModeracao = (acesso: string, servidor: string, conta: string, apelido: string | null, motivo: string | null) =>
  apiServidores.apelidoPelaModeracao(acesso, servidor, conta, { apelido, motivo });

/** The reason travels as a JSON body of the DELETE. */
export const expulsar = (acesso: string, servidor: string, conta: string, motivo: string | null) =>
  chamarApi(montarCaminho("/guilds/{}/members/{}", [servidor, conta]), acesso, comJson("DELETE", { motivo }));

export const banir = (acesso: string, servidor: string, conta: string, motivo: string | null, apagar: boolean) =>
  apiServidores.banir(acesso, servidor, conta, { motivo, apagar_ultimas_24h: apagar });

export interface Banimento {
  conta: string;
  nome: string;
  username: string;
  avatar?: string | null;
  motivo: string | null;
  banido_por: string | null;
  em: string;
}

export const banimentos = (acesso: string, servidor: string) => apiServidores.listarBanimentos<Banimento[]>(acesso, servidor);

export const desbanir = (acesso: string, servidor: string, conta: string) => apiServidores.desbanir(acesso, servidor, conta);

export interface ConfiguracaoDoAutoMod {
  regras: { regra: string; ligada: boolean; obrigatoria?: boolean }[];
  termos: string[];
}

export const automod = (acesso: string, servidor: string) => apiAutomod.ler<ConfiguracaoDoAutoMod>(acesso, servidor);

export const salvarAutomod = (acesso: string, servidor: string, ligadas: string[], termos: string[]) =>
  apiAutomod.gravar<ConfiguracaoDoAutoMod>(acesso, servidor, { ligadas, termos });

export function registro(acesso: string, servidor: string, antes: string | null) {
  const q = antes ? `?${new URLSearchParams({ antes }).toString()}` : "";
  return chamarApi<EntradaDeAuditoria[]>(montarCaminho("/guilds/{}/audit-log", [servidor]) + q, acesso);
}

export const exportarRegistro = (acesso: string, servidor: string) =>
  chamarApi<EntradaDeAuditoria[]>(montarCaminho("/guilds/{}/audit-log/export", [servidor]), acesso);

export interface CorpoDaDenuncia {
  alvo_tipo: string;
  alvo_id: string;
  categoria: string;
  comentario?: string;
  alvo_canal?: string;
  evidencia?: string;
}

export const denunciar = (acesso: string, corpo: CorpoDaDenuncia) =>
  chamarApi<{ caso?: string }>("/reports", acesso, comJson("POST", corpo));

export const protecao = (acesso: string) => apiProtecao.ver<{ ate: string | null }>(acesso);

export const desligarProtecao = (acesso: string) => apiProtecao.desligar(acesso);

// Integrations.

export interface EscopoDoApp {
  escopo: string;
  necessario: boolean;
  proibido: boolean;
  motivo?: string | null;
}

export interface App {
  id: string;
  nome: string;
  descricao: string;
  desenvolvedor: string;
  verificado: boolean;
  instalavel: boolean;
  bot: string;
  escopos: EscopoDoApp[];
}

export interface AppInstalado {
  app: string;
  escopos: string[];
  canais: string[] | null;
}

export const catalogo = (acesso: string) => apiApps.catalogo<App[]>(acesso);

export const appsDoServidor = (acesso: string, servidor: string) => apiApps.doServidor<AppInstalado[]>(acesso, servidor);

export const instalarApp = (acesso: string, servidor: string, app: string, opcionais: string[]) =>
  apiApps.instalar(acesso, servidor, app, { opcionais });

export const removerApp = (acesso: string, servidor: string, app: string) => apiApps.remover(acesso, servidor, app);

export const canaisDoApp = (acesso: string, servidor: string, app: string, canais: string[] | null) =>
  apiApps.definirCanais(acesso, servidor, app, { canais });
