import { chamarApi } from "./cliente";

type Metodo = "GET" | "POST" | "PUT" | "PATCH" | "DELETE";
type Parametro = string | number;

// Each "{}" in a path template is one parameter, in order.
type Parametros<S extends string> = S extends `${string}{}${infer Resto}`
  ? [Parametro, ...Parametros<Resto>]
  : [];

type Operacao<M extends Metodo, S extends string> = M extends "GET" | "DELETE"
  ? <T = unknown>(acesso: string, ...parametros: Parametros<S>) => Promise<T>
  : <T = unknown>(acesso: string, ...argumentos: [...Parametros<S>, corpo?: unknown]) => Promise<T>;

type Grupo<G extends Record<string, readonly [Metodo, string]>> = {
  [K in keyof G]: Operacao<G[K][0], G[K][1]>;
};

/**
 * Builds a path from its template. This is the one place where path
 * parameters are encoded, so an id can never add a segment or a query.
 */
export function montarCaminho(modelo: string, parametros: readonly Parametro[]): string {
  const pedacos = modelo.split("{}");
  if (pedacos.length - 1 !== parametros.length) {
    throw new TypeError(`caminho ${modelo} pede ${pedacos.length - 1} parâmetros`);
  }
  let caminho = pedacos[0] ?? "";
  for (let i = 0; i < parametros.length; i++) {
    caminho += encodeURIComponent(String(parametros[i])) + (pedacos[i + 1] ?? "");
  }
  return caminho;
}

function contarParametros(modelo: string): number {
  return modelo.split("{}").length - 1;
}

function criarGrupo<const G extends Record<string, readonly [Metodo, string]>>(tabela: G): Grupo<G> {
  const grupo: Record<string, unknown> = {};
  for (const [nome, [metodo, modelo]] of Object.entries(tabela)) {
    const n = contarParametros(modelo);
    grupo[nome] = (acesso: string, ...argumentos: unknown[]) => {
      const parametros = argumentos.slice(0, n) as Parametro[];
      const caminho = montarCaminho(modelo, parametros);
      if (metodo === "GET" || metodo === "DELETE") {
        return chamarApi(caminho, acesso, { method: metodo });
      }
      const corpo = argumentos.length > n ? argumentos[n] : undefined;
      return chamarApi(caminho, acesso, {
        method: metodo,
        headers: { "content-type": "application/json" },
        body: JSON.stringify(corpo ?? {}),
      });
    };
  }
  return grupo as Grupo<G>;
}

export const tabelaDeOperacoes = {
  apiApps: {
    catalogo: ["GET", "/apps"],
    doServidor: ["GET", "/guilds/{}/apps"],
    instalar: ["PUT", "/guilds/{}/apps/{}"],
    definirCanais: ["PUT", "/guilds/{}/apps/{}/channels"],
    remover: ["DELETE", "/guilds/{}/apps/{}"],
  },
  apiAutomod: {
    ler: ["GET", "/guilds/{}/automod"],
    gravar: ["PUT", "/guilds/{}/automod"],
  },
  apiComandos: {
    listar: ["GET", "/channels/{}/commands"],
    invocar: ["POST", "/channels/{}/interactions"],
    fila: ["GET", "/bot/interactions"],
    responderInvocacao: ["POST", "/bot/interactions/{}/response"],
  },
  apiConversas: {
    minhasDms: ["GET", "/users/@me/dms"],
    abrirDm: ["POST", "/users/@me/dms"],
    verPrivacidade: ["GET", "/users/@me/chat-privacy"],
    mudarPrivacidade: ["PATCH", "/users/@me/chat-privacy"],
    aceitarPedido: ["POST", "/dms/{}/request/accept"],
    recusarPedido: ["POST", "/dms/{}/request/decline"],
    aparelhosDaDm: ["GET", "/dms/{}/devices"],
    baixarAnexo: ["GET", "/dm-attachments/{}"],
    receberAnexo: ["POST", "/dms/{}/attachments"],
    listarCifradas: ["GET", "/dms/{}/messages"],
    enviarCifrada: ["POST", "/dms/{}/messages"],
    recibos: ["GET", "/dms/{}/messages/{}/receipts"],
    marcarDmLida: ["POST", "/dms/{}/read"],
    preferirDm: ["PATCH", "/dms/{}/preferences"],
    recomecar: ["POST", "/dms/{}/restart"],
    commit: ["POST", "/dms/{}/commits"],
    entregarWelcomes: ["POST", "/dms/{}/welcomes"],
    pacotesParaDm: ["POST", "/dms/{}/key-packages"],
    infoParaEntrar: ["GET", "/dms/{}/mls/group-info"],
    publicarInfo: ["PUT", "/dms/{}/mls/group-info"],
    canalDaConta: ["POST", "/e2ee/account-channel"],
    lerCofre: ["GET", "/e2ee/backup"],
    guardarCofre: ["PUT", "/e2ee/backup"],
    meusAparelhos: ["GET", "/e2ee/devices"],
    registrarDispositivo: ["POST", "/e2ee/devices"],
    revogarAparelho: ["DELETE", "/e2ee/devices/{}"],
    publicarPacotes: ["POST", "/e2ee/devices/{}/key-packages"],
    meusWelcomes: ["GET", "/e2ee/devices/{}/welcomes"],
    confirmarWelcomes: ["POST", "/e2ee/devices/{}/welcomes/ack"],
  },
  apiEducacional: {
    ver: ["GET", "/users/@me/educational"],
    pedir: ["POST", "/users/@me/educational"],
    enviarDocumento: ["POST", "/users/@me/educational/documents"],
    verSmtp: ["GET", "/users/@me/educational/smtp"],
    salvarSmtp: ["PUT", "/users/@me/educational/smtp"],
    apagarSmtp: ["DELETE", "/users/@me/educational/smtp"],
    testarSmtp: ["POST", "/users/@me/educational/smtp/test"],
    consultarCep: ["GET", "/cep/{}"],
    consultarCnpj: ["GET", "/cnpj/{}"],
  },
  apiEventos: {
    listar: ["GET", "/guilds/{}/events"],
    criar: ["POST", "/guilds/{}/events"],
    cancelar: ["DELETE", "/events/{}"],
    marcarInteresse: ["PUT", "/events/{}/interest"],
    tirarInteresse: ["DELETE", "/events/{}/interest"],
  },
  apiForum: {
    listar: ["GET", "/channels/{}/forum"],
    criar: ["POST", "/channels/{}/posts"],
    resolver: ["PUT", "/channels/{}/posts/{}/resolved"],
    trocarTags: ["PUT", "/channels/{}/forum/tags"],
    trocarTagsDaPostagem: ["PUT", "/channels/{}/posts/{}/tags"],
  },
  apiServidores: {
    meus: ["GET", "/users/@me/guilds"],
    criar: ["POST", "/guilds"],
    alterar: ["PATCH", "/guilds/{}"],
    transferir: ["PUT", "/guilds/{}/owner"],
    listarCanais: ["GET", "/guilds/{}/channels"],
    criarCanal: ["POST", "/guilds/{}/channels"],
    reordenarCanais: ["PATCH", "/guilds/{}/channels"],
    alterarCanal: ["PATCH", "/guilds/{}/channels/{}"],
    apagarCanal: ["DELETE", "/guilds/{}/channels/{}"],
    restaurarCanal: ["POST", "/guilds/{}/channels/{}/restore"],
    listarMembros: ["GET", "/guilds/{}/members"],
    expulsar: ["DELETE", "/guilds/{}/members/{}"],
    castigar: ["POST", "/guilds/{}/members/{}/timeout"],
    apelidoPelaModeracao: ["PUT", "/guilds/{}/members/{}/nickname"],
    definirApelido: ["PATCH", "/guilds/{}/members/@me"],
    sair: ["DELETE", "/guilds/{}/members/@me"],
    meusPerfisNosServidores: ["GET", "/users/@me/guild-profiles"],
    listarBanimentos: ["GET", "/guilds/{}/bans"],
    banir: ["PUT", "/guilds/{}/bans/{}"],
    desbanir: ["DELETE", "/guilds/{}/bans/{}"],
    listarConvites: ["GET", "/guilds/{}/invites"],
    criarConvite: ["POST", "/guilds/{}/invites"],
    entrar: ["POST", "/invites/{}"],
    revogarConvite: ["DELETE", "/invites/{}"],
    previaDoConvite: ["GET", "/invites/{}/preview"],
  },
  apiMensagens: {
    listar: ["GET", "/channels/{}/messages"],
    enviar: ["POST", "/channels/{}/messages"],
    editar: ["PATCH", "/channels/{}/messages/{}"],
    apagar: ["DELETE", "/channels/{}/messages/{}"],
    minhasMencoes: ["GET", "/mentions"],
  },
  apiPalco: {
    ver: ["GET", "/channels/{}/stage"],
    abrir: ["POST", "/channels/{}/stage"],
    encerrar: ["DELETE", "/channels/{}/stage"],
    levantarMao: ["PUT", "/channels/{}/stage/hand"],
    baixarMao: ["DELETE", "/channels/{}/stage/hand"],
    recusarMao: ["DELETE", "/channels/{}/stage/hands/{}"],
    subir: ["PUT", "/channels/{}/stage/speakers/{}"],
    descer: ["DELETE", "/channels/{}/stage/speakers/{}"],
  },
  apiCargos: {
    listar: ["GET", "/guilds/{}/roles"],
    criar: ["POST", "/guilds/{}/roles"],
    alterar: ["PATCH", "/guilds/{}/roles/{}"],
    apagar: ["DELETE", "/guilds/{}/roles/{}"],
    atribuir: ["PUT", "/guilds/{}/members/{}/roles/{}"],
    tirar: ["DELETE", "/guilds/{}/members/{}/roles/{}"],
    explicar: ["GET", "/guilds/{}/members/{}/permissions"],
    listarSobreposicoes: ["GET", "/guilds/{}/channels/{}/permissions"],
    sobrepor: ["PUT", "/guilds/{}/channels/{}/permissions/{}"],
    removerSobreposicao: ["DELETE", "/guilds/{}/channels/{}/permissions/{}"],
  },
  apiProtecao: {
    ver: ["GET", "/users/@me/harassment-protection"],
    desligar: ["DELETE", "/users/@me/harassment-protection"],
  },
  apiInteracoes: {
    listar: ["GET", "/channels/{}/messages/{}/reactions"],
    quemReagiu: ["GET", "/channels/{}/messages/{}/reactions/{}"],
    reagir: ["PUT", "/channels/{}/messages/{}/reactions/{}"],
    desreagir: ["DELETE", "/channels/{}/messages/{}/reactions/{}"],
    listarFixadas: ["GET", "/channels/{}/pins"],
    fixar: ["PUT", "/channels/{}/pins/{}"],
    desafixar: ["DELETE", "/channels/{}/pins/{}"],
    listarThreads: ["GET", "/channels/{}/threads"],
    abrirThread: ["POST", "/channels/{}/messages/{}/thread"],
    marcarLido: ["POST", "/channels/{}/read"],
    naoLidos: ["GET", "/guilds/{}/unreads"],
    marcarServidor: ["POST", "/guilds/{}/unreads"],
  },
  apiVitrine: {
    buscar: ["GET", "/vitrine/produtos"],
    produto: ["GET", "/vitrine/produtos/{}"],
    precos: ["GET", "/vitrine/produtos/{}/precos"],
    comparar: ["GET", "/vitrine/comparar"],
    comprar: ["GET", "/r/{}"],
    imagem: ["GET", "/imagens/{}/{}"],
  },
} as const;

export const apiApps = criarGrupo(tabelaDeOperacoes.apiApps);
export const apiAutomod = criarGrupo(tabelaDeOperacoes.apiAutomod);
export const apiComandos = criarGrupo(tabelaDeOperacoes.apiComandos);
export const apiConversas = criarGrupo(tabelaDeOperacoes.apiConversas);
export const apiEducacional = criarGrupo(tabelaDeOperacoes.apiEducacional);
export const apiEventos = criarGrupo(tabelaDeOperacoes.apiEventos);
export const apiForum = criarGrupo(tabelaDeOperacoes.apiForum);
export const apiServidores = criarGrupo(tabelaDeOperacoes.apiServidores);
export const apiMensagens = criarGrupo(tabelaDeOperacoes.apiMensagens);
export const apiPalco = criarGrupo(tabelaDeOperacoes.apiPalco);
export const apiCargos = criarGrupo(tabelaDeOperacoes.apiCargos);
export const apiProtecao = criarGrupo(tabelaDeOperacoes.apiProtecao);
export const apiInteracoes = criarGrupo(tabelaDeOperacoes.apiInteracoes);
export const apiVitrine = criarGrupo(tabelaDeOperacoes.apiVitrine);
