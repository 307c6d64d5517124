// The customer's side of the business API: conversations with companies,
// their card, catalogue, cart, checkout and orders. Every path is built with
// its ids encoded, one segment each.
import { chamarApi, montarCaminho } from "@/fundacao/api";

export type AutorNaEmpresa = "cliente" | "empresa" | "sistema";
export type Recebimento = "retirar" | "entrega";
export type MeioDePagamento = "pix" | "cartao";

export interface ConversaDeEmpresa {
  conta: string;
  nome_fantasia: string;
  handle: string;
  verificada: boolean;
  nao_lidas: number;
  ultima: { em: string; autor_tipo: AutorNaEmpresa; texto: string } | null;
}

export interface BotaoDoModelo {
  tipo: string;
  texto: string;
}

export interface MensagemDaEmpresa {
  id: string;
  tipo: "texto" | "modelo" | "pedido" | "catalogo" | string;
  autor_tipo: AutorNaEmpresa;
  nome_exibido: string | null;
  em: string;
  conteudo: {
    texto?: string | null;
    categoria?: string | null;
    cabecalho?: { tipo: string; valor: string } | null;
    corpo?: string | null;
    rodape?: string | null;
    botoes?: BotaoDoModelo[] | null;
    pedido_id?: string | null;
  } | null;
}

export interface ResumoDoPedido {
  numero: string | number;
  /** The item count, or the items themselves. */
  itens: number | { qtd?: number }[];
  total: number;
  meio: string;
  recebimento: Recebimento | string;
  status: string;
  pago_em: string | null;
}

export interface ConversaComEmpresa {
  empresa: { id: string; nome_fantasia: string; verificada: boolean };
  mensagens: MensagemDaEmpresa[];
  pedidos: Record<string, ResumoDoPedido>;
  marketing: string | null;
  autorizou_em: string | null;
  sistema_da_loja: unknown;
}

export interface HorarioDaEmpresa {
  /** 0 is Sunday. */
  dia: number;
  abre: string;
  fecha: string;
}

export interface FichaDaEmpresa {
  id: string;
  nome_fantasia: string;
  handle: string;
  cnpj: string | null;
  verificada: boolean;
  horarios: HorarioDaEmpresa[];
  endereco: string | Record<string, unknown> | null;
  compartilha_numero: boolean;
  tem_numero: boolean;
  marketing: string | null;
  protegido: boolean;
  bloqueada: boolean;
}

export interface ProdutoDaLoja {
  id: string;
  nome: string;
  descricao: string | null;
  preco_centavos: number;
  categoria: string | null;
  fotos: string[];
  esgotado: boolean;
}

export interface CatalogoDaLoja {
  loja: { nome_fantasia: string; retirada: boolean; entrega: boolean };
  categorias: string[];
  produtos: ProdutoDaLoja[];
}

export interface ItemDoCarrinho {
  produto_id: string;
  nome: string;
  foto: string | null;
  preco_unit: number;
  qtd: number;
  disponivel: boolean;
}

export interface TotaisDoCarrinho {
  subtotal: number;
  taxa_entrega: number;
  desconto: number;
  total: number;
}

export interface Carrinho {
  itens: ItemDoCarrinho[];
  subtotal: number;
  totais: TotaisDoCarrinho | null;
  problema: string | null;
  entrega: { retirada: boolean; entrega: boolean; taxa: number; raio_km: number };
  recebimento: Recebimento;
  observacao: string | null;
  cupom: string | null;
  aceita_cupom: boolean;
  pix: boolean;
  cartao: boolean;
  gateway: string | null;
  modo_teste: boolean;
}

export interface EnderecoDoComprador {
  logradouro: string;
  numero: string;
  complemento: string | null;
  bairro: string;
  cep: string;
  municipio_ibge: string;
  uf: string;
}

export interface Comprador {
  nome: string;
  documento: string;
  endereco: EnderecoDoComprador;
}

export interface Municipio {
  codigo: string;
  nome: string;
}

export interface PedidoDaLoja {
  numero: string | number;
  status: string;
  meio: string;
  pix_copia_e_cola: string | null;
  pagamento_expira: string | null;
  url_pagamento: string | null;
  notas: unknown;
}

export interface PedidoDeCompra {
  meio: MeioDePagamento;
  recebimento: Recebimento;
  cupom: string | null;
  observacao: string | null;
  comprador: Comprador;
  guardar_dados: boolean;
}

export interface CompraFeita {
  pedido: { id: string };
  cobranca: { url_pagamento: string | null } | null;
}

/** The text that accepting promotions on the company card records. */
export const TEXTO_DO_ACEITE = "Receber promoções (ficha da empresa)";
export const ORIGEM_DO_ACEITE = "app-ficha-empresa";

function json(metodo: string, corpo?: unknown): RequestInit {
  if (corpo === undefined) return { method: metodo };
  return { method: metodo, headers: { "content-type": "application/json" }, body: JSON.stringify(corpo) };
}

function chamar<T>(acesso: string, metodo: string, modelo: string, ids: readonly string[], corpo?: unknown): Promise<T> {
  return chamarApi<T>(montarCaminho(modelo, ids), acesso, json(metodo, corpo));
}

export const restDaLoja = {
  minhasConversas: (a: string) => chamar<ConversaDeEmpresa[]>(a, "GET", "/business/my-conversations", []),
  conversa: (a: string, empresa: string) => chamar<ConversaComEmpresa>(a, "GET", "/business/{}/me/conversation", [empresa]),
  enviar: (a: string, empresa: string, texto: string, descadastrar = false) =>
    chamar<ConversaComEmpresa>(a, "POST", "/business/{}/me/messages", [empresa], descadastrar ? { texto, descadastrar: true } : { texto }),
  ficha: (a: string, empresa: string) => chamar<FichaDaEmpresa>(a, "GET", "/business/{}/me/profile", [empresa]),
  marketing: (a: string, empresa: string, aceito: boolean) =>
    chamar<unknown>(a, "PUT", "/business/{}/me/marketing", [empresa],
      aceito ? { aceito, origem: ORIGEM_DO_ACEITE, texto: TEXTO_DO_ACEITE } : { aceito, origem: ORIGEM_DO_ACEITE }),
  compartilhar: (a: string, empresa: string, compartilhar_numero: boolean) =>
    chamar<unknown>(a, "PUT", "/business/{}/me/sharing", [empresa], { compartilhar_numero }),
  bloquear: (a: string, empresa: string, bloquear: boolean) =>
    chamar<unknown>(a, bloquear ? "POST" : "DELETE", "/business/{}/me/block", [empresa]),
  catalogo: (a: string, empresa: string) => chamar<CatalogoDaLoja>(a, "GET", "/business/{}/catalog", [empresa]),
  carrinho: (a: string, empresa: string) => chamar<Carrinho>(a, "GET", "/business/{}/cart", [empresa]),
  mudarItem: (a: string, empresa: string, produto: string, qtd: number, obs: string | null = null) =>
    chamar<Carrinho>(a, "PUT", "/business/{}/cart/items/{}", [empresa, produto], { qtd, obs }),
  mudarCarrinho: (a: string, empresa: string, mudanca: Partial<Pick<Carrinho, "recebimento" | "observacao" | "cupom">>) =>
    chamar<Carrinho>(a, "PATCH", "/business/{}/cart", [empresa], mudanca),
  dadosDeCompra: (a: string) => chamar<{ comprador: Comprador | null }>(a, "GET", "/me/purchase-details", []),
  municipios: (a: string, uf: string) =>
    chamarApi<Municipio[]>(`/localities/municipalities?${new URLSearchParams({ uf })}`, a),
  fecharCompra: (a: string, empresa: string, pedido: PedidoDeCompra) =>
    chamar<CompraFeita>(a, "POST", "/business/{}/checkout", [empresa], pedido),
  pedido: (a: string, empresa: string, pedido: string) => chamar<PedidoDaLoja>(a, "GET", "/business/{}/orders/{}", [empresa, pedido]),
  refazer: (a: string, empresa: string, pedido: string) => chamar<Carrinho>(a, "POST", "/business/{}/orders/{}/redo", [empresa, pedido]),
  simularPagamento: (a: string, empresa: string, pedido: string) =>
    chamar<unknown>(a, "POST", "/business/{}/orders/{}/simulate-payment", [empresa, pedido]),
};

/** Query keys of the business-store layer. */
export const chavesDaLoja = {
  tudo: ["business-cliente"] as const,
  carrinho: (empresa: string) => ["business-cliente", "carrinho", empresa] as const,
  conversa: (empresa: string) => ["business-cliente", "conversa", empresa] as const,
  lista: ["business-cliente", "lista"] as const,
  dadosDeCompra: ["business-cliente", "dados-de-compra"] as const,
  ficha: (empresa: string) => ["business-cliente", "ficha", empresa] as const,
  municipios: (uf: string) => ["business-cliente", "municipios", uf] as const,
  pedido: (empresa: string, pedido: string) => ["business-cliente", "pedido", empresa, pedido] as const,
  qr: (texto: string) => ["business-cliente", "qr", texto] as const,
  vitrine: (empresa: string) => ["business-cliente", "vitrine", empresa] as const,
};
