// The team section's pure rules: search, queues and last-access texts.
import { dataCurta } from "./regras";

export interface Membro {
  id: string;
  nome: string;
  username: string;
  cargo: string;
  status: string;
  filas: string[];
  filas_ids: string[];
  dois_fatores: "chave-acesso" | "app" | "pendente";
  ultimo_acesso: string | null;
  convidado_em: string | null;
  pode_gerenciar: boolean;
}

export interface RegistroDaEquipe {
  plano: "starter" | "pro" | "enterprise";
  lugares: number;
  lugares_em_uso: number;
  pode_gerenciar: boolean;
  cargos_que_da: string[];
  filas: { id: string; nome: string }[];
  membros: Membro[];
}

/** A leading at sign dropped, then a case-blind match on user name or name. */
export function casaComABusca(membro: Pick<Membro, "nome" | "username">, busca: string): boolean {
  const termo = busca.replace(/^@/, "").toLocaleLowerCase("pt-BR");
  if (termo === "") return true;
  return membro.username.toLocaleLowerCase("pt-BR").includes(termo) || membro.nome.toLocaleLowerCase("pt-BR").includes(termo);
}

export function textoDasFilas(membro: Pick<Membro, "cargo" | "filas">): string {
  if (membro.cargo === "dono" || membro.cargo === "admin" || membro.cargo === "gerente") return "Todas";
  return membro.filas.length > 0 ? membro.filas.join(", ") : "—";
}

export function textoDoUltimoAcesso(membro: Pick<Membro, "status" | "ultimo_acesso">, agora = Date.now()): string {
  if (membro.status === "suspenso") return "Suspenso";
  if (!membro.ultimo_acesso) return "—";
  const em = new Date(membro.ultimo_acesso).getTime();
  if (Number.isNaN(em)) return "—";
  const minutos = Math.floor((agora - em) / 60_000);
  if (minutos < 2) return "agora";
  if (minutos < 60) return `há ${minutos} min`;
  if (minutos < 24 * 60) return `há ${Math.floor(minutos / 60)} h`;
  if (minutos < 48 * 60) return "ontem";
  return dataCurta(em);
}

export const ROTULOS_DA_VERIFICACAO: Record<string, string> = {
  "chave-acesso": "Chave de acesso", app: "App autenticador", pendente: "Pendente",
};

export function rotuloDoPlano(plano: string): string {
  return plano === "enterprise" ? "Enterprise" : plano === "pro" ? "Pro" : "Starter";
}

export function linhaDosLugares(r: Pick<RegistroDaEquipe, "plano" | "lugares" | "lugares_em_uso">): string {
  const lugares = r.plano === "enterprise" ? "∞" : String(r.lugares);
  return `${r.lugares_em_uso} de ${lugares} lugares do Plano ${rotuloDoPlano(r.plano)} · todos com verificação em 2 etapas obrigatória`;
}

/** The seat line of the invitation form: only when every seat is taken, never on Enterprise. */
export function avisoDosLugares(r: Pick<RegistroDaEquipe, "plano" | "lugares" | "lugares_em_uso">): string | null {
  if (r.plano === "enterprise" || r.lugares_em_uso < r.lugares) return null;
  return `Os ${r.lugares} lugares do Plano ${rotuloDoPlano(r.plano)} estão em uso.`;
}
