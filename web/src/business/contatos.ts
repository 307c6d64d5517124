// The account's obligations: contacts and their consent, the data-subject
// requests, the subscription's plans and usage, and the CNPJ documents.

export const ROTULOS_DO_MARKETING: Record<string, string> = { "opt-in": "Aceita", nunca: "Só atendimento", "opt-out": "Revogada" };

export const ORIGENS_DO_CONSENTIMENTO: Record<string, string> = {
  "app-botao": "Botão “Quero receber” no perfil",
  "app-ficha-empresa": "Ficha da empresa no app",
  checkout: "Checkout (caixa desmarcada por padrão)",
  importacao: "Importação (com origem e data)",
  crm: "CRM conectado",
  "resposta-SAIR": "Respondeu “SAIR”",
};

export const CANAIS: Record<string, string> = { app: "App", checkout: "Checkout", importacao: "Importação", crm: "CRM", mensagem: "Mensagem" };
export const REGISTRADO_POR: Record<string, string> = { cliente: "O próprio cliente", loja: "A loja (importação)", crm: "O CRM conectado" };

/** The source column: a revocation reads as the way it was made. */
export function textoDaOrigem(status: string, origem: string | null): string {
  if (!origem) return "—";
  if (status === "opt-out") return origem === "resposta-SAIR" ? "Respondeu “SAIR”" : "Botão “Não quero promoções”";
  return ORIGENS_DO_CONSENTIMENTO[origem] ?? origem;
}

export interface FiltrosDosContatos { status: string; etiqueta: string; busca: string; pagina: number }

/** The list's query: each filter only when set, the page only above 1. */
export function consultaDosContatos(f: FiltrosDosContatos, comPagina = true): Record<string, string> {
  const q: Record<string, string> = {};
  if (f.status) q.status = f.status;
  if (f.etiqueta) q.etiqueta = f.etiqueta;
  if (f.busca.trim()) q.busca = f.busca.trim();
  if (comPagina && f.pagina > 1) q.pagina = String(f.pagina);
  return q;
}

export const MAXIMO_DE_ETIQUETAS = 20;

/** Why a new label cannot be added, or null. */
export function erroDaEtiqueta(nova: string, atuais: readonly string[]): string | null {
  const t = nova.trim();
  if (atuais.length >= MAXIMO_DE_ETIQUETAS) return "Até 20 etiquetas.";
  if (t === "") return "Escreva a etiqueta.";
  if ([...t].length > 30) return "A etiqueta tem até 30 caracteres.";
  return null;
}

/** A YYYY-MM-DD date (or the date part of a timestamp) as DD/MM/YYYY. */
export function dataDoDia(valor: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(valor);
  return m ? `${m[3]}/${m[2]}/${m[1]}` : valor;
}

/** One data-subject request's line. */
export function textoDoPedidoDeTitular(p: { contato: string; tipo: string; prazo: string; atendido_em: string | null }, agora = Date.now()): string {
  const pedido = `${p.contato} pediu para ${p.tipo === "apagar" ? "apagar os dados" : "receber uma cópia"}`;
  if (p.atendido_em) return `${pedido} · atendido em ${dataDoDia(p.atendido_em)}`;
  const prazo = new Date(/^\d{4}-\d{2}-\d{2}$/.test(p.prazo) ? `${p.prazo}T23:59:59-03:00` : p.prazo).getTime();
  return `${pedido} · prazo ${dataDoDia(p.prazo)}${!Number.isNaN(prazo) && prazo < agora ? " (vencido)" : ""}`;
}

const MESES = ["Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"];

/** An invoice's month, YYYY-MM as "{Month}/{year}". */
export function textoDaCompetencia(competencia: string): string {
  const m = /^(\d{4})-(\d{2})$/.exec(competencia);
  const mes = m ? MESES[Number(m[2]) - 1] : undefined;
  return m && mes ? `${mes}/${m[1]}` : competencia;
}

/** A plan's price text. */
export function textoDoPreco(preco: number | null, peloPainel: boolean, reais: (c: number) => string): string {
  if (preco === null) return "Sob consulta";
  if (preco === 0) return "Grátis";
  return peloPainel ? `${reais(preco)}/mês` : `A partir de ${reais(preco)}/mês`;
}

/** A usage line and its bar's fill from 0 to 1. */
export function textoDoUso(uso: { usado: number; limite: number | null }): { texto: string; fracao: number } {
  if (uso.limite === 0) return { texto: "Não incluído no plano", fracao: 0 };
  if (uso.limite === null) return { texto: `${uso.usado} · ilimitado`, fracao: 0 };
  return { texto: `${uso.usado} de ${uso.limite}`, fracao: Math.min(1, Math.max(0, uso.usado / uso.limite)) };
}

/** A document's size: MB with one decimal from 1,048,576 bytes, else whole KB, at least 1. */
export function textoDoTamanho(bytes: number): string {
  if (bytes >= 1_048_576) return `${new Intl.NumberFormat("pt-BR", { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(bytes / 1_048_576)} MB`;
  return `${Math.max(1, Math.round(bytes / 1024))} KB`;
}

export const TAMANHO_MAXIMO_DO_DOCUMENTO = 5 * 1_048_576;
