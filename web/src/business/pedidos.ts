// The orders section's pure rules: labels, the steps of an order, the
// board's lateness, the payment deadline, and the reason of a move back.

export const ROTULOS_DOS_STATUS: Record<string, string> = {
  "aguardando-pagamento": "Aguardando pagamento", pago: "Pago", preparo: "Em preparo", pronto: "Pronto para retirar",
  saiu: "Saiu para entrega", concluido: "Concluído", cancelado: "Cancelado", reembolsado: "Reembolsado", expirado: "Expirado",
};

export const ROTULOS_DOS_MEIOS: Record<string, string> = { pix: "Pix", cartao: "Cartão", boleto: "Boleto" };
export const ROTULOS_DO_RECEBIMENTO: Record<string, string> = { retirar: "Retirar", entrega: "Entrega" };

export function rotuloDoStatus(status: string): string {
  return ROTULOS_DOS_STATUS[status] ?? status;
}

/** The board's columns, in order. */
export const COLUNAS_DO_QUADRO = ["pago", "preparo", "pronto", "saiu", "concluido"] as const;

/** The steps of an order by its receipt: a pick-up never goes out for delivery, a delivery is never ready to pick up. */
export function etapasDoPedido(recebimento: string): string[] {
  return recebimento === "entrega" ? ["pago", "preparo", "saiu", "concluido"] : ["pago", "preparo", "pronto", "concluido"];
}

const SEM_ETAPAS = new Set(["cancelado", "reembolsado", "expirado", "aguardando-pagamento"]);

/** The steps still ahead of an order in `status`. */
export function etapasAFrente(status: string, recebimento: string): string[] {
  if (SEM_ETAPAS.has(status)) return [];
  const etapas = etapasDoPedido(recebimento);
  const i = etapas.indexOf(status);
  return i < 0 ? [] : etapas.slice(i + 1);
}

/** Whole minutes since payment, or null when not paid. */
export function minutosDesdeOPagamento(pagoEm: string | null, agora = Date.now()): number | null {
  if (!pagoEm) return null;
  const em = new Date(pagoEm).getTime();
  return Number.isNaN(em) ? null : Math.max(0, Math.floor((agora - em) / 60_000));
}

/** A card is highlighted when paid more than 25 minutes ago and not yet concluded. */
export function atrasado(status: string, pagoEm: string | null, agora = Date.now()): boolean {
  const m = minutosDesdeOPagamento(pagoEm, agora);
  return m !== null && m > 25 && status !== "concluido";
}

/** The deadline note of an order awaiting payment. */
export function prazoDoPagamento(expira: string | null, agora = Date.now()): string {
  if (!expira) return "sem prazo";
  const ms = new Date(expira).getTime() - agora;
  if (Number.isNaN(ms)) return "sem prazo";
  if (ms <= 0) return "Pix expirou";
  return `Pix expira em ${Math.ceil(ms / 60_000)} min`;
}

/** The failure of a reason, or null when it may be sent. */
export function erroDoMotivo(motivo: string): string | null {
  const t = motivo.trim();
  if (t.length > 300) return "O motivo tem até 300 caracteres.";
  if (t.length < 3) return "Diga o motivo (de 3 a 300 caracteres).";
  return null;
}

/** The order number of the address: a positive whole number, else null. */
export function numeroDoEndereco(valor: string | null): number | null {
  if (valor === null || !/^\d+$/.test(valor)) return null;
  const n = Number(valor);
  return Number.isSafeInteger(n) && n > 0 ? n : null;
}

/** Today as YYYY-MM-DD in the São Paulo time zone. */
export function hojeEmSaoPaulo(agora = new Date()): string {
  return new Intl.DateTimeFormat("en-CA", { timeZone: "America/Sao_Paulo", year: "numeric", month: "2-digit", day: "2-digit" }).format(agora);
}

export function textoDosItens(itens: { qtd?: number; quantidade?: number; nome: string }[]): string {
  return itens.length === 0 ? "—" : itens.map((i) => `${i.qtd ?? i.quantidade ?? 1}× ${i.nome}`).join(" · ");
}
