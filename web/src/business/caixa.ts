// The inbox's pure rules: list times, the waiting badge, what the composer
// offers (the 24-hour window), quick replies and labels.

/** A list time: minutes, hours, "ontem" for the previous calendar day, else dd/mm. */
export function tempoDaLista(valor: string, agora = new Date()): string {
  const em = new Date(valor);
  if (Number.isNaN(em.getTime())) return "";
  const minutos = Math.max(0, Math.floor((agora.getTime() - em.getTime()) / 60_000));
  if (minutos < 60) return `${minutos} min`;
  if (minutos < 24 * 60) return `${Math.floor(minutos / 60)} h`;
  const ontem = new Date(agora.getFullYear(), agora.getMonth(), agora.getDate() - 1);
  if (em.getFullYear() === ontem.getFullYear() && em.getMonth() === ontem.getMonth() && em.getDate() === ontem.getDate()) return "ontem";
  return `${String(em.getDate()).padStart(2, "0")}/${String(em.getMonth() + 1).padStart(2, "0")}`;
}

export interface Sla { estado: string; minutos: number; nivel: string }

export function seloDeEspera(sla: Sla): { texto: string; nivel: string } {
  if (sla.estado === "encerrada") return { texto: "Encerrada", nivel: "normal" };
  if (sla.estado === "respondida") return { texto: "Respondida", nivel: "normal" };
  return { texto: `Aguardando há ${sla.minutos} min`, nivel: sla.nivel === "estourado" || sla.nivel === "atencao" ? sla.nivel : "normal" };
}

export type ModoDoCompositor = "responder" | "nota";

/** What the composer shows in a mode: the text box, the template choice, or the closed notice. */
export function estadoDoCompositor(
  modo: ModoDoCompositor,
  conversa: { status: string },
  janelaAberta: boolean,
): "texto" | "modelo" | "encerrada" {
  if (modo === "nota") return "texto";
  if (conversa.status === "encerrada") return "encerrada";
  return janelaAberta ? "texto" : "modelo";
}

/** The modes a member has, in order; the first is the default. */
export function modosDoCompositor(podeResponder: boolean, podeNota: boolean): ModoDoCompositor[] {
  return [...(podeResponder ? ["responder" as const] : []), ...(podeNota ? ["nota" as const] : [])];
}

/** The quick reply whose "/shortcut" is the whole trimmed text, if any. */
export function respostaDoAtalho(texto: string, respostas: readonly { atalho: string; texto: string }[]): string | null {
  const t = texto.trim();
  if (!t.startsWith("/")) return null;
  return respostas.find((r) => `/${r.atalho}` === t)?.texto ?? null;
}

/** "{name} — {first 60 characters of the body}". */
export function opcaoDoModelo(modelo: { nome: string; corpo: string }): string {
  return `${modelo.nome} — ${[...modelo.corpo].slice(0, 60).join("")}`;
}

export const ROTULOS_DOS_PEDIDOS_NA_FICHA: Record<string, string> = {
  pago: "Pago", preparo: "Pago · em preparo", pronto: "Pronto", saiu: "Saiu para entrega", concluido: "Entregue",
  cancelado: "Cancelado", reembolsado: "Reembolsado", expirado: "Expirado",
};

export function textoDoMarketing(c: { protegido: boolean; marketing: string | null; marketing_em: string | null }, data: (v: string) => string): string {
  if (c.protegido) return "Conta protegida — nunca recebe campanhas";
  if (c.marketing === "opt-in") return `Aceita promoções${c.marketing_em ? ` (${data(c.marketing_em)})` : ""}`;
  if (c.marketing === "opt-out") return `Descadastrado${c.marketing_em ? ` em ${data(c.marketing_em)}` : ""}`;
  return "Só atendimento";
}
