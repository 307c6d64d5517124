// Rules of the profile section that need no screen: the accent colours, the
// status expiry, the form's starting values and the save payloads, the
// counters, and the keyboard grid of the avatar catalogue.

export const CORES_DE_PERFIL = [
  { id: "girino", nome: "Girino" },
  { id: "lagoa", nome: "Lagoa" },
  { id: "ambar", nome: "Âmbar" },
  { id: "rosa", nome: "Rosa" },
  { id: "violeta", nome: "Violeta" },
  { id: "laranja", nome: "Laranja" },
  { id: "ciano", nome: "Ciano" },
  { id: "nevoa", nome: "Névoa" },
] as const;

export type CorDePerfil = (typeof CORES_DE_PERFIL)[number]["id"];

export function lerCor(id: unknown): CorDePerfil {
  return CORES_DE_PERFIL.some((c) => c.id === id) ? (id as CorDePerfil) : "girino";
}

export const varDaCor = (id: CorDePerfil): string => `var(--perfil-${id})`;

export const PRAZOS_DO_STATUS = [
  { id: "1h", nome: "1 hora" },
  { id: "hoje", nome: "Hoje" },
  { id: "semana", nome: "Esta semana" },
  { id: "nunca", nome: "Não limpar" },
] as const;

export type Prazo = (typeof PRAZOS_DO_STATUS)[number]["id"] | "manter";

export const EMOJIS_DO_STATUS = ["🎧", "🎮", "💬", "📚", "☕", "🌙", "🐸", "🎵", "🏃", "🛠️"] as const;

/** Empty → first → … → last → empty. An emoji outside the cycle starts it again. */
export function proximoEmoji(atual: string): string {
  if (atual === "") return EMOJIS_DO_STATUS[0];
  const i = (EMOJIS_DO_STATUS as readonly string[]).indexOf(atual);
  if (i < 0) return EMOJIS_DO_STATUS[0];
  return i === EMOJIS_DO_STATUS.length - 1 ? "" : EMOJIS_DO_STATUS[i + 1]!;
}

export function rotuloDoEmoji(emoji: string): string {
  return emoji === "" ? "Escolher emoji do status" : `Emoji do status: ${emoji}. Trocar`;
}

export const LIMITES = { nome: 32, pronomes: 24, sobre: 190, status: 60, apelido: 32, sobreNoServidor: 190 } as const;
export const AVISO_DO_SOBRE = 170;

/** Length in Unicode code points, as the counters show it. */
export const contar = (texto: string): number => [...texto].length;

/** At most `maximo` code points, so a pasted text never splits a character. */
export const cortar = (texto: string, maximo: number): string => {
  const letras = [...texto];
  return letras.length > maximo ? letras.slice(0, maximo).join("") : texto;
};

// ---- the account record as this section reads it

export interface StatusGuardado {
  emoji: string | null;
  texto: string | null;
  ate: string | null;
}

export interface PerfilDaConta {
  conta: string;
  username: string;
  nome_de_exibicao: string;
  avatar: string | null;
  pode_subir_foto: boolean;
  desde: string | null;
  pronomes: string;
  sobre: string;
  status: StatusGuardado | null;
  cor_destaque: CorDePerfil;
  capa_cor: CorDePerfil | null;
  capa_imagem: string | null;
  visibilidade: { status: boolean; servidores_em_comum: boolean; desde: boolean };
}

type Bruto = Record<string, unknown>;
const objeto = (v: unknown): Bruto => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Bruto) : {});
const texto = (v: unknown): string => (typeof v === "string" ? v : "");
const textoOuNulo = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);

export function lerPerfilDaConta(eu: unknown): PerfilDaConta {
  const o = objeto(eu);
  const p = objeto(o.perfil);
  const vis = objeto(p.visibilidade);
  const s = p.status === null || p.status === undefined ? null : objeto(p.status);
  return {
    conta: texto(o.conta),
    username: texto(o.username),
    nome_de_exibicao: texto(o.nome_de_exibicao),
    avatar: textoOuNulo(o.avatar),
    pode_subir_foto: o.pode_subir_foto === true,
    desde: textoOuNulo(o.desde),
    pronomes: texto(p.pronomes),
    sobre: texto(p.sobre),
    status: s ? { emoji: textoOuNulo(s.emoji), texto: textoOuNulo(s.texto), ate: textoOuNulo(s.ate) } : null,
    cor_destaque: lerCor(p.cor_destaque),
    capa_cor: p.capa_cor === null || p.capa_cor === undefined ? null : lerCor(p.capa_cor),
    capa_imagem: textoOuNulo(p.capa_imagem),
    visibilidade: {
      status: vis.status !== false,
      servidores_em_comum: vis.servidores_em_comum === true,
      desde: vis.desde === true,
    },
  };
}

// ---- the form

export interface FormularioDoPerfil {
  nome_de_exibicao: string;
  pronomes: string;
  sobre: string;
  emoji: string;
  status: string;
  prazo: Prazo;
  cor: CorDePerfil;
  capa: CorDePerfil | null;
  mostrar_status: boolean;
  mostrar_servidores_em_comum: boolean;
  mostrar_desde: boolean;
}

export function valoresIniciais(p: PerfilDaConta): FormularioDoPerfil {
  return {
    nome_de_exibicao: p.nome_de_exibicao,
    pronomes: p.pronomes,
    sobre: p.sobre,
    emoji: p.status?.emoji ?? "",
    status: p.status?.texto ?? "",
    prazo: p.status?.ate ? "manter" : "nunca",
    cor: p.cor_destaque,
    capa: p.capa_cor,
    mostrar_status: p.visibilidade.status,
    mostrar_servidores_em_comum: p.visibilidade.servidores_em_comum,
    mostrar_desde: p.visibilidade.desde,
  };
}

const CAMPOS: readonly (keyof FormularioDoPerfil)[] = [
  "nome_de_exibicao", "pronomes", "sobre", "emoji", "status", "prazo", "cor", "capa",
  "mostrar_status", "mostrar_servidores_em_comum", "mostrar_desde",
];

export function formularioMudou(inicial: FormularioDoPerfil, atual: FormularioDoPerfil): boolean {
  return CAMPOS.some((c) => inicial[c] !== atual[c]);
}

/** Choosing the accent itself as the cover colour means "follow the accent". */
export function corDaCapaEscolhida(escolhida: CorDePerfil, destaque: CorDePerfil): CorDePerfil | null {
  return escolhida === destaque ? null : escolhida;
}

/** 23:59:59.000 local time of the given day. */
function fimDoDia(d: Date): Date {
  const fim = new Date(d.getTime());
  fim.setHours(23, 59, 59, 0);
  return fim;
}

/** The expiry of a new status at the moment of saving, as an ISO time, or null. */
export function expiracaoDoStatus(prazo: Prazo, agora: Date, guardada: string | null): string | null {
  switch (prazo) {
    case "1h": return new Date(agora.getTime() + 3_600_000).toISOString();
    case "hoje": return fimDoDia(agora).toISOString();
    case "semana": {
      const domingo = new Date(agora.getTime());
      domingo.setDate(domingo.getDate() + ((7 - domingo.getDay()) % 7));
      return fimDoDia(domingo).toISOString();
    }
    case "manter": return guardada;
    case "nunca": return null;
  }
}

export interface PatchDoPerfil {
  pronomes?: string | null;
  sobre?: string | null;
  status?: { emoji: string | null; texto: string | null; ate: string | null } | null;
  cor_destaque?: CorDePerfil;
  capa_cor?: CorDePerfil | null;
  mostrar_status?: boolean;
  mostrar_servidores_em_comum?: boolean;
  mostrar_desde?: boolean;
}

export interface Salvamento {
  /** The trimmed display name, when it changed. */
  nome?: string;
  perfil: PatchDoPerfil;
}

const ouNulo = (v: string): string | null => (v.trim() === "" ? null : v);

/** What a save sends: only the fields that changed. */
export function montarSalvamento(inicial: FormularioDoPerfil, atual: FormularioDoPerfil, agora: Date, ateGuardado: string | null): Salvamento {
  const s: Salvamento = { perfil: {} };
  if (atual.nome_de_exibicao !== inicial.nome_de_exibicao) s.nome = atual.nome_de_exibicao.trim();
  const p = s.perfil;
  if (atual.pronomes !== inicial.pronomes) p.pronomes = ouNulo(atual.pronomes);
  if (atual.sobre !== inicial.sobre) p.sobre = ouNulo(atual.sobre);
  if (atual.emoji !== inicial.emoji || atual.status !== inicial.status || atual.prazo !== inicial.prazo) {
    const emoji = ouNulo(atual.emoji);
    const textoDoStatus = ouNulo(atual.status);
    p.status = emoji === null && textoDoStatus === null
      ? null
      : { emoji, texto: textoDoStatus, ate: expiracaoDoStatus(atual.prazo, agora, ateGuardado) };
  }
  if (atual.cor !== inicial.cor) p.cor_destaque = atual.cor;
  if (atual.capa !== inicial.capa) p.capa_cor = atual.capa;
  if (atual.mostrar_status !== inicial.mostrar_status) p.mostrar_status = atual.mostrar_status;
  if (atual.mostrar_servidores_em_comum !== inicial.mostrar_servidores_em_comum) p.mostrar_servidores_em_comum = atual.mostrar_servidores_em_comum;
  if (atual.mostrar_desde !== inicial.mostrar_desde) p.mostrar_desde = atual.mostrar_desde;
  return s;
}

/** "Limpa em 31/12/2026, 18:00." for a stored expiry. */
export function textoDoLimpaEm(ate: string): string | null {
  const d = new Date(ate);
  if (Number.isNaN(d.getTime())) return null;
  return `Limpa em ${d.toLocaleString("pt-BR", { dateStyle: "short", timeStyle: "short" })}.`;
}

/** "No Pirela desde" + month and year. */
export function textoDoDesde(desde: string | null): string | null {
  if (!desde) return null;
  const d = new Date(desde);
  if (Number.isNaN(d.getTime())) return null;
  return `No Pirela desde ${d.toLocaleDateString("pt-BR", { month: "long", year: "numeric" })}`;
}

// ---- per-server profiles

export interface PerfilNoServidorProprio {
  servidor: string;
  apelido: string;
  sobre: string;
}

export type Rascunhos = Record<string, { apelido: string; sobre: string }>;

/** The changed fields of one server's draft (blank means null), or null when nothing changed. */
export function patchDoServidor(guardado: { apelido: string; sobre: string }, rascunho: { apelido: string; sobre: string }):
  { apelido?: string | null; sobre?: string | null } | null {
  const patch: { apelido?: string | null; sobre?: string | null } = {};
  if (rascunho.apelido !== guardado.apelido) patch.apelido = ouNulo(rascunho.apelido);
  if (rascunho.sobre !== guardado.sobre) patch.sobre = ouNulo(rascunho.sobre);
  return Object.keys(patch).length > 0 ? patch : null;
}

export function textoDasAlteracoes(servidores: number): string {
  return servidores <= 1 ? "Você tem alterações não salvas." : `Você tem alterações não salvas em ${servidores} servidores.`;
}

// ---- the catalogue's keyboard grid

/** The next selected index for a key, or undefined for a key the grid does not take. */
export function moverNaGrade(indice: number, tecla: string, porLinha: number, total: number): number | undefined {
  if (total === 0) return undefined;
  const linha = Math.max(1, porLinha);
  const atual = indice < 0 ? 0 : indice;
  let novo: number;
  switch (tecla) {
    case "ArrowRight": novo = atual + 1; break;
    case "ArrowLeft": novo = atual - 1; break;
    case "ArrowDown": novo = atual + linha; break;
    case "ArrowUp": novo = atual - linha; break;
    case "Home": novo = 0; break;
    case "End": novo = total - 1; break;
    default: return undefined;
  }
  if (indice < 0 && tecla !== "Home" && tecla !== "End") return 0;
  return Math.min(total - 1, Math.max(0, novo));
}

export const FUNDOS_DO_AVATAR = [
  { id: "tema", nome: "Fundo do mundo" },
  { id: "escuro", nome: "Escuro" },
  { id: "lagoa", nome: "Lagoa" },
  { id: "destaque", nome: "Cor de destaque" },
] as const;

export type FundoDoAvatar = (typeof FUNDOS_DO_AVATAR)[number]["id"];

/** The `fundo` sent for a background choice; the accent choice names the accent. */
export function fundoParaEnviar(fundo: FundoDoAvatar, cor: CorDePerfil): string {
  return fundo === "destaque" ? `destaque-${cor}` : fundo;
}

/** The avatar reference a background choice gives, for the side panel's previews. */
export function referenciaDoAvatar(id: string, fundo: FundoDoAvatar, cor: CorDePerfil): string {
  return fundo === "tema" ? `biblioteca:${id}` : `biblioteca:${id}~${fundoParaEnviar(fundo, cor)}`;
}
