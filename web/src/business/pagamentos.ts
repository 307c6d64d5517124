// The cart's rules: the passkey step-up around a gateway change, the
// delivery form, the coupon form and the texts of the coupon table.
import { FalhaDaApi } from "@/fundacao/api";
import { centavosDoTexto } from "./catalogo";

/**
 * Runs a gateway change; when it asks for the passkey, the step-up runs once
 * and, when it succeeds, the change is repeated once. A refused or missing
 * passkey leaves the first failure as the answer.
 */
export async function comPasskey<T>(acao: () => Promise<T>, confirmar: () => Promise<boolean>, podeConfirmar: boolean): Promise<T> {
  try {
    return await acao();
  } catch (e) {
    if (!(e instanceof FalhaDaApi) || e.codigo !== "PASSKEY_REQUIRED" || !podeConfirmar) throw e;
    let confirmado = false;
    try {
      confirmado = await confirmar();
    } catch {
      confirmado = false;
    }
    if (!confirmado) throw e;
    return acao();
  }
}

/** The webhook's age in the connection line. */
export function idadeDoWebhook(em: string | null, agora = Date.now()): string {
  if (!em) return "nenhum webhook ainda";
  const ms = agora - new Date(em).getTime();
  if (Number.isNaN(ms) || ms < 60_000) return "último webhook agora";
  return `último webhook há ${Math.floor(ms / 60_000)} min`;
}

/** The service's origin for the webhook address: the REST base without "/api/v1", or the page's origin for a relative base. */
export function origemDoServico(base: string, origemDaPagina: string): string {
  if (!/^https?:\/\//i.test(base)) return origemDaPagina;
  return base.replace(/\/+$/, "").replace(/\/api\/v1$/, "");
}

export interface ValoresDaEntrega { retirada: boolean; entrega: boolean; cupons: boolean; taxa: string; raio: string; minimo: string }
export interface CorpoDaEntrega { retirada: boolean; entrega: boolean; cupons: boolean; taxa_centavos: number; raio_km: number; pedido_minimo: number }

/** The delivery form: money empty is 0, a radius of 0 to 200 whole km, and one way to receive kept. */
export function conferirEntrega(v: ValoresDaEntrega, atual: { taxa_centavos: number; raio_km: number; pedido_minimo: number }):
  { erros: Partial<Record<"geral" | "taxa" | "raio" | "minimo", string>>; corpo: CorpoDaEntrega | null } {
  const erros: Partial<Record<"geral" | "taxa" | "raio" | "minimo", string>> = {};
  if (!v.retirada && !v.entrega) erros.geral = "Deixe ao menos um jeito de receber: retirada ou entrega.";
  let taxa = atual.taxa_centavos;
  let raio = atual.raio_km;
  let minimo = atual.pedido_minimo;
  if (v.entrega) {
    const t = v.taxa.trim() === "" ? 0 : centavosDoTexto(v.taxa);
    if (t === null) erros.taxa = "Taxa como 5,90.";
    else taxa = t;
    const r = v.raio.trim();
    if (!/^\d{1,3}$/.test(r) || Number(r) > 200) erros.raio = "Raio em km, de 0 a 200.";
    else raio = Number(r);
    const m = v.minimo.trim() === "" ? 0 : centavosDoTexto(v.minimo);
    if (m === null) erros.minimo = "Pedido mínimo como 5,90.";
    else minimo = m;
  }
  if (Object.keys(erros).length > 0) return { erros, corpo: null };
  return { erros, corpo: { retirada: v.retirada, entrega: v.entrega, cupons: v.cupons, taxa_centavos: taxa, raio_km: raio, pedido_minimo: minimo } };
}

export interface ValoresDoCupom { codigo: string; tipo: "percentual" | "valor"; valor: string; validade: string; limite: string }
export interface CorpoDoCupom { codigo: string; tipo: "percentual" | "valor"; valor: number; validade: number | null; limite_uso: number | null }

/** Unix seconds of 23:59:59 of a YYYY-MM-DD day, local time. */
export function fimDoDia(dia: string): number | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(dia);
  if (!m) return null;
  const d = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 23, 59, 59);
  return Number.isNaN(d.getTime()) ? null : Math.floor(d.getTime() / 1000);
}

/** The coupon form; an amount that is not money is refused, never sent as 0. */
export function conferirCupom(v: ValoresDoCupom): { erros: Partial<Record<keyof ValoresDoCupom, string>>; corpo: CorpoDoCupom | null } {
  const erros: Partial<Record<keyof ValoresDoCupom, string>> = {};
  const codigo = v.codigo.trim().toUpperCase();
  if (!/^[A-Z0-9]{3,20}$/.test(codigo)) erros.codigo = "De 3 a 20 letras e números, sem espaço.";
  let valor = 0;
  const texto = v.valor.trim();
  if (texto === "") erros.valor = "Informe o desconto.";
  else if (v.tipo === "percentual") {
    if (!/^\d{1,3}$/.test(texto) || Number(texto) < 1 || Number(texto) > 100) erros.valor = "De 1 a 100.";
    else valor = Number(texto);
  } else {
    const c = centavosDoTexto(texto);
    if (c === null || c <= 0) erros.valor = "Desconto como 5,90.";
    else valor = c;
  }
  let validade: number | null = null;
  if (v.validade.trim() !== "") {
    validade = fimDoDia(v.validade.trim());
    if (validade === null) erros.validade = "Escolha o último dia.";
  }
  const limite = v.limite.trim();
  if (limite !== "" && !/^\d{1,6}$/.test(limite)) erros.limite = "Um número, ou vazio.";
  if (Object.keys(erros).length > 0) return { erros, corpo: null };
  return { erros, corpo: { codigo, tipo: v.tipo, valor, validade, limite_uso: limite === "" ? null : Number(limite) } };
}

export const SITUACOES_DO_CUPOM: Record<string, string> = { ativo: "Ativo", pausado: "Pausado", expirado: "Vencido", esgotado: "Esgotado", encerrado: "Encerrado" };

export function textoDoDesconto(c: { tipo: string; valor: number }, reais: (c: number) => string): string {
  return c.tipo === "percentual" ? `${c.valor}%` : reais(c.valor);
}

export function textoDosUsos(c: { usos: number; limite_uso: number | null }): string {
  return c.limite_uso === null ? String(c.usos) : `${c.usos} de ${c.limite_uso}`;
}

/** Pausing and editing are for coupons still alive. */
export function cupomVivo(situacao: string): boolean {
  return situacao === "ativo" || situacao === "pausado";
}
