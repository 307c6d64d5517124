export const LIMITE_MAXIMO_DE_MINUTOS = 720;
export const LIMITE_MINIMO_DE_MINUTOS = 15;
export const ARQUIVOS_POR_MENSAGEM = 10;
export const TAMANHO_MAXIMO_DO_ANEXO = 26_214_400;
export const EPOCA_DOS_IDS = 1_767_225_600_000;
export const LIMITE_DA_FOTO = 2_097_152;
export const TIPOS_DA_FOTO = "image/png,image/jpeg,image/webp";

/** Creation time (ms since the Unix epoch) of a service identifier. */
export function instanteDoId(id: string): number {
  return Number(BigInt(id) >> 22n) + EPOCA_DOS_IDS;
}

export const LIMITES_DA_CRIPTOGRAFIA = [
  {
    o_que: "metadado",
    explicacao:
      "quem conversou com quem, quando e com que frequência continua visível para a plataforma — é o que faz a conversa chegar ao aparelho certo",
  },
  {
    o_que: "captura_de_tela",
    explicacao: "quem recebe pode fotografar ou copiar o que você escreveu, e nenhuma criptografia alcança isso",
  },
  {
    o_que: "dispositivo_comprometido",
    explicacao:
      "num aparelho invadido, a mensagem é lida depois de decifrada — o conteúdo aparece na tela, e é de lá que ele sai",
  },
  {
    o_que: "denuncia_do_participante",
    explicacao:
      "quem recebeu pode denunciar e enviar o conteúdo em claro que tem. É assim que a moderação de DM funciona, e é intencional",
  },
  {
    o_que: "historico_sem_chave_de_recuperacao",
    explicacao:
      "perder todos os dispositivos sem chave de recuperação perde o histórico — nem a plataforma consegue devolvê-lo, porque nunca o teve",
  },
] as const;

export const TITULO_DOS_LIMITES_DA_CRIPTOGRAFIA = "O que a criptografia não protege";

export type FaixaEtaria = "de13a15" | "de16a17" | "adulto";

export interface PadroesDaConta {
  dm_apenas_amigos: boolean;
  perfil_descobrivel: boolean;
  camera_com_desconhecido: boolean;
  voz_com_desconhecido: boolean;
  servidor_publico: boolean;
  limite_diario_minutos: number | null;
}

export const PADROES_POR_FAIXA: Record<FaixaEtaria, PadroesDaConta> = {
  de13a15: {
    dm_apenas_amigos: true, perfil_descobrivel: false, camera_com_desconhecido: false,
    voz_com_desconhecido: false, servidor_publico: false, limite_diario_minutos: 180,
  },
  de16a17: {
    dm_apenas_amigos: true, perfil_descobrivel: false, camera_com_desconhecido: false,
    voz_com_desconhecido: false, servidor_publico: true, limite_diario_minutos: null,
  },
  adulto: {
    dm_apenas_amigos: false, perfil_descobrivel: true, camera_com_desconhecido: true,
    voz_com_desconhecido: true, servidor_publico: true, limite_diario_minutos: null,
  },
};
