// Permission masks: decimal strings of unsigned 64-bit integers, worked on as
// BigInt so bit 62 and identifiers past 2^53 stay exact.

export const PERMISSOES = {
  VIEW_CHANNEL: 1n,
  SEND_MESSAGES: 2n,
  MANAGE_MESSAGES: 4n,
  CONNECT: 8n,
  SPEAK: 16n,
  VIDEO: 32n,
  SCREEN_SHARE: 64n,
  MENTION_EVERYONE: 128n,
  MANAGE_CHANNELS: 256n,
  MANAGE_ROLES: 512n,
  KICK_MEMBERS: 1024n,
  BAN_MEMBERS: 2048n,
  MANAGE_GUILD: 4096n,
  VIEW_AUDIT_LOG: 8192n,
  MODERATE_MEMBERS: 16384n,
  CREATE_INVITE: 32768n,
  ATTACH_FILES: 65536n,
  ADD_REACTIONS: 131072n,
  MOVE_MEMBERS: 262144n,
  ADMINISTRATOR: 1n << 62n,
} as const;

export type Permissao = keyof typeof PERMISSOES;

export const ROTULOS_DAS_PERMISSOES: Record<Permissao, string> = {
  VIEW_CHANNEL: "Ver canais",
  SEND_MESSAGES: "Enviar mensagens",
  MANAGE_MESSAGES: "Gerenciar mensagens",
  CONNECT: "Conectar",
  SPEAK: "Falar",
  VIDEO: "Câmera",
  SCREEN_SHARE: "Compartilhar tela",
  MENTION_EVERYONE: "Mencionar @everyone",
  MANAGE_CHANNELS: "Gerenciar canais",
  MANAGE_ROLES: "Gerenciar cargos",
  KICK_MEMBERS: "Expulsar",
  BAN_MEMBERS: "Banir",
  MANAGE_GUILD: "Gerenciar o servidor",
  VIEW_AUDIT_LOG: "Ver registro de auditoria",
  MODERATE_MEMBERS: "Silenciar e desconectar na voz",
  CREATE_INVITE: "Criar convites",
  ATTACH_FILES: "Anexar arquivos",
  ADD_REACTIONS: "Reagir",
  MOVE_MEMBERS: "Mover membros",
  ADMINISTRATOR: "Administrador",
};

const MASCARA_DE_64_BITS = (1n << 64n) - 1n;

/** A mask from its decimal text; anything that is not one counts as no bit. */
export function lerMascara(texto: string | null | undefined): bigint {
  if (typeof texto !== "string" || !/^\d{1,20}$/.test(texto)) return 0n;
  const valor = BigInt(texto);
  return valor > MASCARA_DE_64_BITS ? 0n : valor;
}

/** The mask as the decimal text the service reads. */
export function escreverMascara(mascara: bigint): string {
  return BigInt.asUintN(64, mascara).toString(10);
}

/** True when every bit of the permission is in the mask (administrator gets no shortcut). */
export function temPermissao(mascara: bigint | string, permissao: Permissao): boolean {
  const m = typeof mascara === "string" ? lerMascara(mascara) : mascara;
  const bits = PERMISSOES[permissao];
  return (m & bits) === bits;
}

export interface ItemDePermissao {
  permissao: Permissao;
  rotulo: string;
  dica?: string;
  aviso?: string;
}

export interface GrupoDePermissoes {
  titulo: "Geral" | "Texto" | "Voz e vídeo" | "Moderação";
  itens: ItemDePermissao[];
}

const item = (permissao: Permissao, extra: Partial<ItemDePermissao> = {}): ItemDePermissao => ({
  permissao, rotulo: ROTULOS_DAS_PERMISSOES[permissao], ...extra,
});

const GERENCIAR_CANAIS = item("MANAGE_CHANNELS", { dica: "Criar, editar, mover e apagar canais" });
const GERENCIAR_CARGOS = item("MANAGE_ROLES", { dica: "Pode editar cargos abaixo do seu" });
const TEXTO: GrupoDePermissoes = {
  titulo: "Texto",
  itens: [
    item("SEND_MESSAGES"),
    item("ATTACH_FILES", { dica: "O servidor confere tipo e tamanho de todo arquivo" }),
    item("ADD_REACTIONS"),
    item("MENTION_EVERYONE"),
    item("MANAGE_MESSAGES", { dica: "Fixar e apagar mensagens de outras pessoas" }),
  ],
};
const VOZ = [
  item("CONNECT"),
  item("SPEAK"),
  item("VIDEO", { aviso: "Exige idade verificada 18+ em todos os casos" }),
  item("SCREEN_SHARE", { aviso: "Exige idade verificada 18+ · público máx. 25" }),
  item("MOVE_MEMBERS", { dica: "Levar alguém para outro canal de voz" }),
];
const SILENCIAR = item("MODERATE_MEMBERS", { dica: "Silenciar no servidor, desativar o áudio e tirar da chamada" });

/** The role editor's groups, in order; the administrator switch stands apart. */
export const GRUPOS_DO_SERVIDOR: readonly GrupoDePermissoes[] = [
  {
    titulo: "Geral",
    itens: [item("VIEW_CHANNEL"), GERENCIAR_CANAIS, GERENCIAR_CARGOS, item("CREATE_INVITE"),
      item("MANAGE_GUILD", { dica: "Nome, AutoMod, integrações e bots" })],
  },
  TEXTO,
  { titulo: "Voz e vídeo", itens: VOZ },
  { titulo: "Moderação", itens: [SILENCIAR, item("KICK_MEMBERS"), item("BAN_MEMBERS"), item("VIEW_AUDIT_LOG")] },
];

const GERAL_DO_CANAL: GrupoDePermissoes = {
  titulo: "Geral",
  itens: [item("VIEW_CHANNEL", { rotulo: "Ver o canal", dica: "Negado, o canal some da lista" }),
    GERENCIAR_CANAIS, GERENCIAR_CARGOS, item("CREATE_INVITE")],
};
const VOZ_DO_CANAL: GrupoDePermissoes = { titulo: "Voz e vídeo", itens: [...VOZ, SILENCIAR] };

/** The groups for a channel of this kind ("categoria", "voz", "palco", anything else is text). */
export function gruposDoCanal(tipo: string): GrupoDePermissoes[] {
  if (tipo === "categoria") return [GERAL_DO_CANAL, TEXTO, VOZ_DO_CANAL];
  if (tipo === "voz" || tipo === "palco") return [GERAL_DO_CANAL, VOZ_DO_CANAL];
  return [GERAL_DO_CANAL, TEXTO];
}

export interface Participante {
  conta: string;
  dono: boolean;
  /** The largest position among the member's roles, 0 with none. */
  posicao: number;
}

export interface CapacidadesDeModeracao {
  expulsar: boolean;
  banir: boolean;
  castigo: boolean;
  voz: boolean;
  mover: boolean;
  cargos: boolean;
  barradoPelaHierarquia: boolean;
}

/** The highest position among the given roles (0 with none or only unknown ones). */
export function maiorPosicao(papeis: readonly string[], todos: readonly { id: string; posicao: number }[]): number {
  const posicoes = new Map(todos.map((p) => [p.id, p.posicao]));
  return papeis.reduce((maior, id) => Math.max(maior, posicoes.get(id) ?? 0), 0);
}

/** What the actor may do to the target, by the mask and the role hierarchy. */
export function capacidadesDeModeracao(
  mascara: bigint | string, ator: Participante, alvo: Participante,
): CapacidadesDeModeracao {
  const m = typeof mascara === "string" ? lerMascara(mascara) : mascara;
  const admin = temPermissao(m, "ADMINISTRATOR");
  const tem = (p: Permissao) => admin || temPermissao(m, p);
  const mesmo = ator.conta === alvo.conta;
  const supera = !mesmo && (ator.dono || (!alvo.dono && ator.posicao > alvo.posicao));
  const tidas = {
    expulsar: tem("KICK_MEMBERS"),
    banir: tem("BAN_MEMBERS"),
    castigo: tem("MODERATE_MEMBERS"),
    voz: tem("MODERATE_MEMBERS"),
    mover: tem("MOVE_MEMBERS"),
    cargos: tem("MANAGE_ROLES"),
  };
  const algum = Object.values(tidas).some(Boolean);
  return {
    expulsar: supera && tidas.expulsar,
    banir: supera && tidas.banir,
    castigo: supera && tidas.castigo,
    voz: supera && tidas.voz,
    mover: supera && tidas.mover,
    cargos: supera && tidas.cargos,
    barradoPelaHierarquia: algum && !supera && !mesmo,
  };
}

export type OrigemDoPasso =
  | "dono" | "administrador" | "everyone" | "papel" | "sobreposicao_everyone"
  | "sobreposicao_de_papeis" | "sobreposicao_de_membro" | "faixa_etaria";

export interface PassoDaPermissao {
  origem: OrigemDoPasso | string;
  papel?: string | null;
  concedeu: string;
  negou: string;
}

export interface ExplicacaoDePermissoes {
  efetiva: string;
  passos: PassoDaPermissao[];
}

export type Decisao = { decidiu: "negou" | "concedeu"; passo: PassoDaPermissao } | null;

/**
 * Which step decided a bit: the one that touched it last. Steps are walked
 * from the last to the first; at each, a deny is looked for before a grant.
 */
export function passoQueDecidiu(passos: readonly PassoDaPermissao[], permissao: Permissao): Decisao {
  const bits = PERMISSOES[permissao];
  for (let i = passos.length - 1; i >= 0; i--) {
    const passo = passos[i]!;
    if ((lerMascara(passo.negou) & bits) !== 0n) return { decidiu: "negou", passo };
    if ((lerMascara(passo.concedeu) & bits) !== 0n) return { decidiu: "concedeu", passo };
  }
  return null;
}

/** The deciding step in words; `nomeDoPapel` names a role step's role, or null when it is gone. */
export function textoDaDecisao(decisao: Decisao, nomeDoPapel: (id: string) => string | null): string {
  if (decisao === null) return "Ninguém concedeu";
  const negou = decisao.decidiu === "negou";
  const { origem, papel } = decisao.passo;
  switch (origem) {
    case "dono": return "Tem a posse do servidor: pode tudo";
    case "administrador": return "Tem um cargo com Administrador: pode tudo";
    case "everyone": return negou ? "O @everyone não tem" : "Todo membro tem (@everyone)";
    case "papel": return `Pelo cargo ${(papel ? nomeDoPapel(papel) : null) ?? "um cargo apagado"}`;
    case "sobreposicao_everyone": return negou ? "Negado a todos neste canal" : "Liberado a todos neste canal";
    case "sobreposicao_de_papeis":
      return negou ? "Negado a um cargo desta pessoa neste canal" : "Liberado a um cargo desta pessoa neste canal";
    case "sobreposicao_de_membro":
      return negou ? "Negado só para esta pessoa neste canal" : "Liberado só para esta pessoa neste canal";
    case "faixa_etaria": return "A faixa etária da conta não permite (proteção de menor)";
    default: return origem;
  }
}
