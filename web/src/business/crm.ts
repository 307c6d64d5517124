// The CRM section's rules: badges, the native modules' cards, the health
// line, which events show, and the deliveries' states.

export const CRM_NATIVO = "vemra";

const SELOS: Record<string, string> = { hubspot: "HS", rdstation: "RD", pipedrive: "PD", salesforce: "SF", zoho: "ZO", webhook: "{ }" };

export function seloDoCrm(id: string): string {
  return SELOS[id] ?? id.slice(0, 2).toUpperCase();
}

export const MODULOS_NATIVOS = {
  atendimento: {
    rotulo: "Atendimento multiagentes",
    texto: "As conversas do chat entram no atendimento do Vemra, com filas, roteamento e IA; a resposta sai pelo chat com o nome do atendente.",
    itens: ["Filas por departamento, horário e SLA", "Transferência entre atendentes e para o bot", "Copiloto de IA e respostas rápidas", "Avaliação do atendimento ao encerrar"],
    padrao: "Fila padrão e bot fora do horário vêm do workspace",
  },
  vendas: {
    rotulo: "Vendas",
    texto: "O catálogo do Pirela vai ao Vemra com os dados fiscais; cada carrinho pago vira pedido de venda com nota fiscal emitida pelo Vemra.",
    itens: ["Produto e fiscal da lojinha → cadastro no Vemra", "Pedido pago → pedido de venda no Vemra", "Baixa automática de Pix e cartão", "NF-e da mercadoria e NFS-e do serviço"],
    padrao: "Tabela de preços e depósito vêm do workspace",
  },
  leads: {
    rotulo: "Leads e oportunidades",
    texto: "Quem conversa vira contato na base do CRM; o interesse vira lead e o carrinho parado, oportunidade no funil do vendedor.",
    itens: ["Contato novo → base de contatos do Vemra, com usuário e origem", "Clique em campanha → lead com pontuação", "Carrinho abandonado (2 h) → oportunidade", "Distribuição automática para vendedores"],
    padrao: "Funil e regra de distribuição vêm do workspace",
  },
  marketing: {
    rotulo: "Marketing",
    texto: "Modelos, segmentos e campanhas multicanal do Vemra disparam no Pirela, e as métricas voltam para o Vemra.",
    itens: ["Modelos aprovados sincronizados nos dois sentidos", "Segmentos do CRM como público de campanha", "Consentimento e descadastro sincronizados", "Leituras, cliques e pedidos atribuídos à campanha"],
    padrao: "Campanhas do Pirela também visíveis no Vemra",
  },
} as const;

export type ModuloNativo = keyof typeof MODULOS_NATIVOS;

export function eModuloNativo(id: unknown): id is ModuloNativo {
  return typeof id === "string" && Object.hasOwn(MODULOS_NATIVOS, id);
}

export interface Situacao { falhas_7d: number; na_fila: number; ultimo_envio: string | null }

export function textoDaSaude(s: Situacao | null): string {
  if (!s) return "—";
  if (s.falhas_7d > 0) return `Com falhas · ${s.falhas_7d} nos últimos 7 dias`;
  if (s.na_fila > 0) return `Enviando · ${s.na_fila} na fila`;
  return "Funcionando";
}

/** For the native CRM only the events of no module or of an active module. */
export function eventosVisiveis<E extends { modulo: string | null }>(eventos: readonly E[], nativo: boolean, ativos: ReadonlySet<string>): E[] {
  return nativo ? eventos.filter((e) => e.modulo === null || ativos.has(e.modulo)) : [...eventos];
}

export function textoDoSentido(sentido: string, nome: string): string {
  if (sentido === "para_o_crm") return `Pirela → ${nome}`;
  if (sentido === "do_crm") return `${nome} → Pirela`;
  return "Nos dois sentidos";
}

export interface Entrega { estado: string; http: number | null; tentativas: number; proxima_em: string | null; erro: string | null }

/** The delivery's state text; `hora` formats the next try. */
export function textoDaEntrega(e: Entrega, hora: (v: string) => string): string {
  if (e.estado === "entregue") return "Entregue";
  if (e.estado === "dlq") return e.erro ? `Falhou de vez · ${e.erro}` : "Falhou de vez";
  return e.tentativas > 0 && e.proxima_em ? `Na fila · nova tentativa ${hora(e.proxima_em)}` : "Na fila";
}

export function textoDaResposta(e: Entrega): string {
  if (e.http !== null) return String(e.http);
  return e.estado === "pendente" ? "…" : "—";
}

export function textoSemFiscal(n: number, nome: string): string {
  if (n === 0) return "Todo produto publicado tem os dados fiscais da nota.";
  const primeira = n === 1
    ? `1 produto publicado não tem os dados fiscais da nota e não vai ao ${nome}.`
    : `${n} produtos publicados não têm os dados fiscais da nota e não vão ao ${nome}.`;
  return `${primeira} Complete o NCM e a origem (mercadoria) ou o código de tributação (serviço) na ficha do produto.`;
}

/** The authorisation address is followed only when it is https. */
export function enderecoDeAutorizacao(url: unknown): string | null {
  if (typeof url !== "string") return null;
  try {
    return new URL(url).protocol === "https:" ? url : null;
  } catch {
    return null;
  }
}

export const RETORNOS: Record<string, (nome: string) => string> = {
  ok: (n) => `${n} conectado. Os eventos dos módulos ligados começam a ir agora.`,
  recusado: (n) => `A autorização foi recusada no ${n}. Nada foi conectado.`,
  expirou: () => "A autorização demorou mais de 10 minutos. Comece de novo.",
  erro: (n) => `Não deu para conectar o ${n}. Tente de novo em instantes.`,
};
