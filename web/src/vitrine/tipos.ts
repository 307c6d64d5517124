// Records of the showcase as the REST API sends them. Amounts are integer
// cents; the API also sends each amount's display text, which the pages show.

export type VersoesDaImagem = Partial<Record<"miniatura" | "cartao" | "detalhe" | "zoom", string>>;

export interface ProdutoResumo {
  id: string;
  titulo: string;
  marca: string;
  categoria: string;
  imagem: string | null;
  imagem_versoes?: VersoesDaImagem | null;
  score: number | null;
  menor_preco: number | null;
  menor_preco_texto: string | null;
  ofertas: number;
  lojas?: { tipo: string }[];
  no_pirela?: boolean;
}

export interface PaginaDoCatalogo {
  produtos: ProdutoResumo[];
  total: number;
  proximo: string | null;
  categorias: { valor: string; quantos: number }[];
  lojas: { valor: string; nome: string | null; quantos: number }[];
}

export interface Oferta {
  id: string;
  loja: { nome: string };
  business: { conta: string; produto: string } | null;
  disponivel: boolean;
  comprar: string;
  preco: number;
  preco_texto: string;
  preco_de_texto: string | null;
  frete_gratis: boolean;
  frete_texto: string | null;
  prazo_dias: number | null;
  reputacao: number | null;
  avaliacao_decimos: number | null;
  avaliacoes: number | null;
  atualizado_em: string;
}

export interface ScoreDoProduto {
  nota: number | null;
  faixa_nome?: string;
  confianca: number;
  versao?: string;
  criterios: { criterio: string; nome: string; peso_milesimos: number; valor: number }[];
  ausentes: { nome: string }[];
}

export interface Produto extends Omit<ProdutoResumo, "score" | "ofertas"> {
  slug: string | null;
  modelo: string | null;
  capacidade_gb: number | null;
  imagens_versoes?: Record<string, VersoesDaImagem>;
  score: ScoreDoProduto;
  ofertas: Oferta[];
  destaques: Partial<Record<string, string>>;
  colecoes?: { tipo: string; slug: string; titulo: string }[];
  aprovado_em_analises?: number;
  ficha?: FichaTecnica | null;
  avaliacoes?: AvaliacoesDoProduto | null;
  especialistas?: Especialista[] | null;
  midias?: MidiaDoProduto[] | null;
  review?: ReviewDoPirela | null;
  perfil?: PerfilDoProduto | null;
  [outro: string]: unknown;
}

/** The buyers' reviews: the stores' ratings and the community's own. */
export interface AvaliacoesDoProduto {
  media_decimos: number | null;
  total: number;
  frase?: string;
  recomendam_percentual?: number | null;
  comunidade?: number;
  fontes?: { fonte: string; nota_decimos: number | null; avaliacoes: number }[];
  recentes?: AvaliacaoDaComunidade[];
}

export interface AvaliacaoDaComunidade {
  id: string;
  nota: number;
  recomenda: boolean;
  em: string;
  texto: string;
  compra_verificada: boolean;
}

export interface Especialista {
  fonte: string;
  titulo: string;
  url: string;
  video_id: string | null;
  nota_decimos: number | null;
}

export interface MidiaDoProduto {
  id: string;
  tipo: string;
  video_id: string | null;
  url: string;
  titulo: string;
  criador: string | null;
  marca: string;
  origem: string;
  parceria: string;
}

/** The signed-in user's own review of a product; "em_revisao" waits for moderation. */
export interface MinhaAvaliacao {
  nota: number;
  estado: string;
}

export interface FichaTecnica {
  descricao: string;
  especificacoes: { grupo: string; nome: string; valor: string }[];
  fabricante: string | null;
  sku: string | null;
  part_number: string | null;
  ean: string | null;
  manual_url: string | null;
  imagens: string[];
  videos: string[];
  categoria: { nome: string } | null;
  categoria_pai: { nome: string } | null;
}

export interface ReviewDoPirela {
  titulo: string;
  autor: string;
  publicado_em: string;
  revisado_em: string | null;
  resumo: string;
  texto: string | null;
  notas: { criterio: string; nome: string; nota_texto: string; nota_decimos: number }[];
  pros: string[];
  contras: string[];
  nota_decimos: number | null;
}

export interface PerfilDoProduto {
  conteudo: {
    resumo: string;
    vantagens: string[];
    desvantagens: string[];
    publico_indicado: string[];
    publico_nao_indicado: string[];
  };
  modelo: string;
  gerado_em: string;
}

export interface HistoricoDePrecos {
  janela: number;
  series: { pontos: { dia: string; preco: number }[] }[];
}

export interface AlertaDePreco {
  alvo: number | null;
  alvo_texto: string;
  referencia: number | null;
  ultimo_aviso_em: string | null;
}

export interface Favorito {
  produto: Pick<ProdutoResumo, "id" | "titulo" | "imagem" | "categoria" | "menor_preco" | "menor_preco_texto">;
  favorito: boolean;
  alerta: AlertaDePreco | null;
}

export interface Colecao {
  id: string;
  slug: string;
  titulo: string;
  total_itens: number;
  atualizado_em: string;
}

export interface Vinculo {
  id: string;
  titulo: string;
  marca: string;
  produto_titulo: string;
  url: string;
  origem: string;
  parceria: string;
}

export interface StatusDoAssistente {
  disponivel: boolean;
  cota?: { usadas: number; limite: number; restantes: number; aviso: boolean };
}

/** A sponsored item of an assistant answer. */
export interface Patrocinado {
  chamada: string;
  produto: ProdutoResumo;
  link: string;
}

/** One business store's cart in the carts list. */
export interface Carrinho {
  conta: string;
  nome_fantasia: string;
  verificada: boolean;
  itens: number;
}

export type Tom = "neutro" | "sucesso" | "info" | "aviso" | "perigo";

export type Entrega = "frete_gratis" | "ate_2_dias";
export type Ordem = "score" | "preco";

export interface FiltrosDoCatalogo {
  categoria: string | null;
  lojas: string[];
  precoMin: number | null;
  precoMax: number | null;
  scoreMin: number | null;
  entrega: Entrega | null;
  noPirela: boolean;
  ordem: Ordem;
}

export type EstadoDoPainel = "fechado" | "recolhido" | "meio" | "cheio";

/** Quota of assistant questions for the day. */
export interface CotaDoAssistente {
  usadas: number;
  limite: number;
  restantes: number;
  aviso: boolean;
}

export interface ConversaResumida {
  id: string;
  titulo: string;
  atualizada_em: string;
  mensagens: number;
}

export interface Peca {
  tipo: string;
  dados?: unknown;
}

export interface Bloco {
  tipo: string;
  dados?: unknown;
}

export interface MotivoDoProduto {
  criterio: string;
  texto: string;
}

export interface FiltrosDaResposta {
  consulta: string;
  categoria: string | null;
  preco_max: number | null;
  preco_max_texto: string | null;
}

export interface MensagemDaVitrine {
  id: string;
  autor: "pessoa" | "assistente";
  texto: string;
  corpo?: Bloco[] | null;
  referencias?: (ProdutoResumo & { videos?: string[]; videos_de_especialistas?: string[] })[] | null;
  produtos?: { produto: ProdutoResumo; motivos: MotivoDoProduto[] }[] | null;
  catalogo?: ProdutoResumo[] | null;
  filtros?: FiltrosDaResposta | null;
  perguntas?: string[] | null;
  aprovacao?: boolean | null;
}

export interface ConversaDaVitrine {
  id: string;
  titulo: string;
  mensagens: MensagemDaVitrine[];
  cota?: CotaDoAssistente;
}

export interface EventoFinal {
  tipo: string;
  pergunta: MensagemDaVitrine;
  resposta: MensagemDaVitrine;
  cota?: CotaDoAssistente;
  patrocinado: Patrocinado | null;
}

export interface EventoIndisponivel {
  tipo: "indisponivel";
  texto: string;
}
