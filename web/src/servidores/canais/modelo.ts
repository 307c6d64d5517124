// The channel model: kinds, building the list column, and the reordering
// that a drop produces. Pure, so the list, the drag and the tests share it.
import { lerMascara, escreverMascara, PERMISSOES, type Permissao } from "../permissoes";

export type TipoDeCanal = "texto" | "voz" | "forum" | "palco" | "categoria" | "anuncio";

export interface Canal {
  id: string;
  nome: string;
  tipo: TipoDeCanal | string;
  posicao: number;
  categoria: string | null;
  topico?: string | null;
  classificacao?: number;
  privado?: boolean;
}

export interface LeituraDoCanal {
  canal: string;
  tem_novidade: boolean;
  lido: string | null;
}

export interface Sobreposicao {
  alvo: string;
  tipo: "papel" | "membro";
  allow: string;
  deny: string;
}

/** Kinds that can be created, in the create dialog's order. */
export const TIPOS_CRIAVEIS = [
  { tipo: "texto", rotulo: "Texto", descricao: "Mensagens, imagens e links.", exemplo: "novo-canal" },
  { tipo: "voz", rotulo: "Voz", descricao: "Conversa por voz, entra e sai quando quiser.", exemplo: "Sala" },
  { tipo: "forum", rotulo: "Fórum", descricao: "Uma postagem por assunto, com tags e Resolvido.", exemplo: "Comunidade" },
  { tipo: "palco", rotulo: "Palco", descricao: "Para lives e eventos: quem está no palco fala, o resto ouve.", exemplo: "Palco" },
  { tipo: "categoria", rotulo: "Categoria", descricao: "Agrupa canais na lista, com nome próprio.", exemplo: "Comunidade" },
] as const;

export const CLASSIFICACOES = [
  { valor: 0, rotulo: "Livre" },
  { valor: 10, rotulo: "10+" },
  { valor: 12, rotulo: "12+" },
  { valor: 14, rotulo: "14+" },
  { valor: 16, rotulo: "16+" },
  { valor: 18, rotulo: "18+" },
] as const;

export const ehVoz = (c: Pick<Canal, "tipo">): boolean => c.tipo === "voz" || c.tipo === "palco";
export const ehCategoria = (c: Pick<Canal, "tipo">): boolean => c.tipo === "categoria";

/** The list's icon for a channel. */
export function iconeDoCanal(c: Pick<Canal, "tipo" | "privado">): string {
  switch (c.tipo) {
    case "texto": return c.privado ? "lock" : "hash";
    case "voz": return "volume";
    case "forum": return "forum";
    case "palco": return "stage";
    case "anuncio": return "megaphone";
    default: return "hash";
  }
}

export const linkDoCanal = (servidor: string, canal: string) =>
  `/canais?${new URLSearchParams({ servidor, canal }).toString()}`;

export interface Grupo {
  /** null for the channels without a category. */
  categoria: Canal | null;
  canais: Canal[];
}

function porPosicao(canais: readonly Canal[]): Canal[] {
  return [...canais].sort((a, b) => a.posicao - b.posicao);
}

function agrupar(ordenados: readonly Canal[]): Grupo[] {
  const categorias = ordenados.filter(ehCategoria);
  const ids = new Set(categorias.map((c) => c.id));
  const soltos = ordenados.filter((c) => !ehCategoria(c) && (c.categoria === null || !ids.has(c.categoria)));
  return [
    { categoria: null, canais: soltos },
    ...categorias.map((cat) => ({ categoria: cat, canais: ordenados.filter((c) => !ehCategoria(c) && c.categoria === cat.id) })),
  ];
}

/**
 * The list's groups: channels of a school server's classes left out, sorted
 * by position; the uncategorised group first (dropped while empty unless a
 * drag is on), then one group per category.
 */
export function montarLista(canais: readonly Canal[], deTurmas: ReadonlySet<string> = new Set(), arrastando = false): Grupo[] {
  const grupos = agrupar(porPosicao(canais.filter((c) => !deTurmas.has(c.id))));
  return grupos.filter((g) => g.categoria !== null || g.canais.length > 0 || arrastando);
}

export type AlvoDaSoltura =
  | { tipo: "canal"; canal: string }
  | { tipo: "categoria"; categoria: string }
  | { tipo: "sem-categoria" };

export interface PosicaoNova {
  canal: string;
  posicao: number;
  categoria: string | null;
}

/**
 * The whole renumbered list after dropping `arrastado` on `alvo`, over every
 * channel of the server. Empty when nothing moves (a category dragged, an
 * unknown channel or target).
 */
export function reordenar(canais: readonly Canal[], arrastado: string, alvo: AlvoDaSoltura): PosicaoNova[] {
  const movido = canais.find((c) => c.id === arrastado);
  if (!movido || ehCategoria(movido)) return [];
  const ordenados = porPosicao(canais);
  let categoriaDoAlvo: string | null;
  let antesDe: string | null = null;
  if (alvo.tipo === "canal") {
    const c = ordenados.find((x) => x.id === alvo.canal);
    if (!c || ehCategoria(c)) return [];
    categoriaDoAlvo = c.categoria;
    antesDe = c.id;
  } else if (alvo.tipo === "categoria") {
    if (!ordenados.some((x) => x.id === alvo.categoria && ehCategoria(x))) return [];
    categoriaDoAlvo = alvo.categoria;
  } else {
    categoriaDoAlvo = null;
  }
  const grupos = agrupar(ordenados.filter((c) => c.id !== arrastado));
  const grupo = grupos.find((g) => (g.categoria?.id ?? null) === categoriaDoAlvo) ?? grupos[0]!;
  const categoriaFinal = grupo.categoria?.id ?? null;
  // The dragged channel has already left its group, so its own row is not found: end of the group.
  const lugar = antesDe === null ? -1 : grupo.canais.findIndex((c) => c.id === antesDe);
  const novo = { ...movido, categoria: categoriaFinal };
  if (lugar < 0) grupo.canais.push(novo);
  else grupo.canais.splice(lugar, 0, novo);
  const resultado: PosicaoNova[] = [];
  for (const g of grupos) {
    if (g.categoria) resultado.push({ canal: g.categoria.id, posicao: resultado.length, categoria: null });
    for (const c of g.canais) resultado.push({ canal: c.id, posicao: resultado.length, categoria: g.categoria?.id ?? null });
  }
  return resultado;
}

// Override masks.

export type Escolha = "negar" | "herdar" | "permitir";

export function escolhaDoBit(s: Pick<Sobreposicao, "allow" | "deny"> | undefined, permissao: Permissao): Escolha {
  if (!s) return "herdar";
  const bit = PERMISSOES[permissao];
  if ((lerMascara(s.deny) & bit) !== 0n) return "negar";
  if ((lerMascara(s.allow) & bit) !== 0n) return "permitir";
  return "herdar";
}

/** The masks after one choice: the bit leaves both, then joins the chosen one. */
export function aplicarEscolha(
  s: Pick<Sobreposicao, "allow" | "deny"> | undefined, permissao: Permissao, escolha: Escolha,
): { allow: string; deny: string; vazia: boolean } {
  const bit = PERMISSOES[permissao];
  let allow = lerMascara(s?.allow) & ~bit;
  let deny = lerMascara(s?.deny) & ~bit;
  if (escolha === "permitir") allow |= bit;
  if (escolha === "negar") deny |= bit;
  return { allow: escreverMascara(allow), deny: escreverMascara(deny), vazia: allow === 0n && deny === 0n };
}

/** "Canal privado" is ticked while @everyone's override denies seeing the channel. */
export const ehPrivado = (everyone: Pick<Sobreposicao, "allow" | "deny"> | undefined) =>
  escolhaDoBit(everyone, "VIEW_CHANNEL") === "negar";

/** The list after a saved override: the entry replaced, entries with both masks 0 dropped. */
export function comSobreposicao(lista: readonly Sobreposicao[], nova: Sobreposicao): Sobreposicao[] {
  const resto = lista.filter((s) => s.alvo !== nova.alvo);
  const vazia = lerMascara(nova.allow) === 0n && lerMascara(nova.deny) === 0n;
  return vazia ? resto : [...resto, nova];
}
