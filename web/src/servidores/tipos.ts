import type { ExplicacaoDePermissoes } from "./permissoes";

export type { ExplicacaoDePermissoes };

/** One of the account's servers, in the order of the server rail. */
export interface Servidor {
  id: string;
  nome: string;
  /** "foto:…" for an uploaded photo, else an avatar catalogue id; null for none. */
  icone: string | null;
  sou_dono: boolean;
}

export interface Membro {
  conta: string;
  username: string;
  nome_de_exibicao: string;
  apelido: string | null;
  avatar: string | null;
  papeis: string[];
  entrou_em?: string;
  castigo_ate?: string;
  bot?: boolean;
  dono?: boolean;
  presenca?: string | null;
  atividade?: unknown;
  status?: { emoji?: string | null; texto?: string | null } | null;
}

export interface Papel {
  id: string;
  nome: string;
  /** 24-bit RGB; null, 0 and negatives mean no colour. */
  cor: number | null;
  posicao: number;
  permissoes: string;
}

export interface Convite {
  codigo: string;
  criado_por: string | null;
  usos: number;
  max_usos: number | null;
  expira_em: string | null;
}

/** The name shown for a member: the nickname when set, else the display name. */
export function nomeDoMembro(m: Pick<Membro, "apelido" | "nome_de_exibicao">): string {
  return m.apelido ?? m.nome_de_exibicao;
}

/** True while a text time-out lies in the future. */
export function emCastigo(m: Pick<Membro, "castigo_ate">, agora: number = Date.now()): boolean {
  if (!m.castigo_ate) return false;
  const fim = Date.parse(m.castigo_ate);
  return Number.isFinite(fim) && fim > agora;
}

export const EVERYONE = "@everyone";

/** A member's card as the service gives it. */
export interface PerfilNoServidor {
  conta: string;
  avatar: string | null;
  apelido: string | null;
  nome_de_exibicao: string;
  username: string;
  pronomes: string | null;
  sobre: string | null;
  cor_destaque?: string | null;
  capa_cor?: string | null;
  capa_imagem: string | null;
  dono: boolean;
  status: { emoji?: string | null; texto?: string | null } | null;
  desde: string | null;
  entrou_em: string | null;
  servidores_em_comum: number | null;
}

export interface Mencao {
  mensagem: string;
  guild: string;
  canal: string;
  canal_nome: string | null;
  servidor_nome: string | null;
  autor_nome: string | null;
  origem: string;
  conteudo: string;
}

export type NivelDeNotificacao = "tudo" | "so_mencoes" | "nada";

export interface PreferenciaDeNotificacao {
  preferencia?: NivelDeNotificacao;
  silenciado_ate?: string | null;
}

export interface OcupanteDaSala {
  conta: string;
  mudo?: boolean;
  surdo?: boolean;
  silenciada?: boolean;
  ensurdecida?: boolean;
  falando?: boolean;
  transmitindo?: boolean;
  camera?: unknown;
}

export interface SalaDeVoz {
  canal: string;
  guild?: string;
  participantes: OcupanteDaSala[];
}

export interface ResultadoDaBusca {
  id: string;
  canal: string;
  conteudo: string;
}
