// What the page does with a "dm.message" event: the conversation and the list
// go stale, a call signal goes to the calls, and another author's message is
// notified with its decrypted preview unless the user asked for quiet.
import type { QueryClient } from "@tanstack/react-query";
import { chavesDeConsulta } from "@/fundacao/api";
import type { Notificacao } from "@/fundacao/ponte";
import { rest } from "./rest";

/** The calls plug in here: the DM of the current call, and what a signal there does. */
export interface GanchoDeChamada {
  dmDaChamada(): string | null;
  aoMudarDm(dm: string, dados: unknown): void;
}

let gancho: GanchoDeChamada | null = null;

export function definirGanchoDeChamada(g: GanchoDeChamada | null): void {
  gancho = g;
}

export interface ContextoDoAviso {
  dados: QueryClient | null;
  conta: string | null;
  acesso: string | null;
  notificar(n: Notificacao): void;
  previa(dm: string, autor: string | null): Promise<string | null>;
}

type Objeto = Record<string, unknown>;
const objeto = (v: unknown): Objeto => (v !== null && typeof v === "object" ? (v as Objeto) : {});
const id = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : typeof v === "number" ? String(v) : null);

export const CHAVE_DAS_DMS = ["dms"] as const;
export const chaveDaDm = (dm: string) => ["dm", dm] as const;

export async function reagirAMensagemDireta(dados: unknown, c: ContextoDoAviso): Promise<void> {
  const d = objeto(dados);
  const dm = id(d.dm);
  if (!dm) return;
  void c.dados?.invalidateQueries({ queryKey: chaveDaDm(dm) });
  void c.dados?.invalidateQueries({ queryKey: CHAVE_DAS_DMS });
  const chamada = d.chamada === true;
  if (chamada || (gancho && gancho.dmDaChamada() === dm)) gancho?.aoMudarDm(dm, dados);
  if (chamada) return;
  const autor = id(d.autor);
  if (autor === null || autor === c.conta || !c.acesso || !c.dados) return;
  const acesso = c.acesso;
  const [ajustes, lista] = await Promise.all([
    c.dados.ensureQueryData({ queryKey: chavesDeConsulta.notificacoes, queryFn: () => rest.ajustesDeNotificacao(acesso) }),
    c.dados.ensureQueryData({ queryKey: CHAVE_DAS_DMS, queryFn: () => rest.minhasDms(acesso) }),
  ]);
  if (objeto(ajustes).nao_perturbe === true) return;
  const conversas = Array.isArray(lista) ? lista : Array.isArray(objeto(lista).itens) ? (objeto(lista).itens as unknown[]) : [];
  const conversa = objeto(conversas.find((x) => id(objeto(x).dm) === dm));
  if (conversa.silenciada === true || conversa.pedido === true) return;
  const nomes = (Array.isArray(conversa.com) ? conversa.com : [])
    .map((m) => objeto(m).nome)
    .filter((n): n is string => typeof n === "string" && n !== "");
  let corpo: string | null = null;
  try {
    corpo = await c.previa(dm, autor);
  } catch {
    corpo = null;
  }
  c.notificar({
    titulo: nomes.length ? nomes.join(", ") : "Mensagem direta",
    corpo: corpo ?? "Nova mensagem.",
    tag: `dm-${dm}`,
    url: `/mensagens?dm=${dm}`,
  });
}
