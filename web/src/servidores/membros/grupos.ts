// The member list's groups and the member card's place on the screen.
import { lerPresenca, type Presenca } from "@/fundacao/kit";
import { EVERYONE, nomeDoMembro, type Membro, type Papel } from "../tipos";

/** The presence a row shows: live first, stored next; oneself is online unless live says otherwise. */
export function presencaDe(m: Membro, vivas: Readonly<Record<string, Presenca>>, eu: string | null): Presenca {
  const viva = Object.hasOwn(vivas, m.conta) ? vivas[m.conta] : undefined;
  if (viva !== undefined) return viva;
  if (m.conta === eu) return "online";
  return lerPresenca(m.presenca) ?? "offline";
}

/** The member's highest role other than @everyone, or null. */
export function papelMaisAlto(m: Pick<Membro, "papeis">, papeis: readonly Papel[]): Papel | null {
  let melhor: Papel | null = null;
  for (const id of m.papeis) {
    const p = papeis.find((x) => x.id === id);
    if (!p || p.nome === EVERYONE) continue;
    if (!melhor || p.posicao > melhor.posicao) melhor = p;
  }
  return melhor;
}

export interface GrupoDeMembros {
  chave: string;
  titulo: string;
  membros: { membro: Membro; presenca: Presenca }[];
}

const colar = new Intl.Collator("pt-BR", { sensitivity: "base" });

/**
 * "Fundador" first, then one group per highest role by the role's position
 * (descending), "Membros" (online, no role), "Bots" and "Offline". Empty
 * groups are left out; names sort within each group.
 */
export function agruparMembros(
  membros: readonly Membro[], papeis: readonly Papel[], vivas: Readonly<Record<string, Presenca>>, eu: string | null,
): GrupoDeMembros[] {
  const porPapel = new Map<string, GrupoDeMembros>();
  const fundador: GrupoDeMembros = { chave: "fundador", titulo: "Fundador", membros: [] };
  const soltos: GrupoDeMembros = { chave: "membros", titulo: "Membros", membros: [] };
  const bots: GrupoDeMembros = { chave: "bots", titulo: "Bots", membros: [] };
  const offline: GrupoDeMembros = { chave: "offline", titulo: "Offline", membros: [] };
  for (const membro of membros) {
    const presenca = presencaDe(membro, vivas, eu);
    const item = { membro, presenca };
    if (membro.dono) { fundador.membros.push(item); continue; }
    // Bots carry no presence badge, so they keep their own group.
    if (membro.bot) { bots.membros.push(item); continue; }
    if (presenca === "offline") { offline.membros.push(item); continue; }
    const papel = papelMaisAlto(membro, papeis);
    if (!papel) { soltos.membros.push(item); continue; }
    const g = porPapel.get(papel.id) ?? { chave: `papel-${papel.id}`, titulo: papel.nome, membros: [] };
    g.membros.push(item);
    porPapel.set(papel.id, g);
  }
  const posicao = (g: GrupoDeMembros) => papeis.find((p) => `papel-${p.id}` === g.chave)?.posicao ?? 0;
  const deCargos = [...porPapel.values()].sort((a, b) => posicao(b) - posicao(a));
  const todos = [fundador, ...deCargos, soltos, bots, offline].filter((g) => g.membros.length > 0);
  for (const g of todos) g.membros.sort((a, b) => colar.compare(nomeDoMembro(a.membro), nomeDoMembro(b.membro)));
  return todos;
}

export const LARGURA_DO_CARTAO = 340;
export const ALTURA_RESERVADA_DO_CARTAO = 612;

/**
 * The card's corner: left of the pointer when opened from the list, else to
 * its right; kept 12 px from the left and top, and inside (W − 352, H − 612).
 * In a short window the bottom bound falls below 12 and the top wins: the
 * card then scrolls inside itself.
 */
export function posicaoDoCartao(
  ponteiro: { x: number; y: number }, origem: "lista" | "voz" | "mensagem", janela: { largura: number; altura: number },
): { x: number; y: number } {
  const x0 = origem === "lista" ? ponteiro.x - 364 : ponteiro.x + 20;
  const x = Math.max(12, Math.min(x0, janela.largura - 352));
  const y = Math.max(12, Math.min(ponteiro.y - 60, janela.altura - ALTURA_RESERVADA_DO_CARTAO));
  return { x, y };
}

/** Lower case without accents, for the member search. */
export function semAcento(texto: string): string {
  return texto.normalize("NFD").replace(/\p{Diacritic}/gu, "").toLowerCase();
}

export function casaComBusca(m: Membro, busca: string): boolean {
  const b = semAcento(busca.trim());
  if (!b) return true;
  return [m.apelido ?? "", m.nome_de_exibicao, m.username].some((t) => semAcento(t).includes(b));
}

/** An activity as sent: a text, or a record with `nome`; null for none. */
export function nomeDaAtividade(a: unknown): string | null {
  if (typeof a === "string") return a || null;
  if (a && typeof a === "object" && typeof (a as { nome?: unknown }).nome === "string") return (a as { nome: string }).nome || null;
  return null;
}

/** A server's rooms with one channel's live participants in place (an emptied room drops out). */
export function comParticipantes<S extends { canal: string; participantes: unknown[] }>(
  salas: readonly S[] | undefined, canal: string, participantes: S["participantes"],
): S[] {
  const lista = [...(salas ?? [])];
  const i = lista.findIndex((s) => s.canal === canal);
  if (participantes.length === 0) return i < 0 ? lista : lista.filter((_, j) => j !== i);
  const sala = { ...(i < 0 ? { canal } : lista[i]), canal, participantes } as S;
  if (i < 0) lista.push(sala); else lista[i] = sala;
  return lista;
}
