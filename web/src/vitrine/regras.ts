// The showcase's small rules: the catalogue query, bands, comparison, the
// sponsored slot, stale prices, and how amounts, dates and titles read.
// No I/O here; every showcase page uses these.
import type { NomeDoIcone } from "@/fundacao/kit";
import type {
  AlertaDePreco, Entrega, EstadoDoPainel, FiltrosDoCatalogo, HistoricoDePrecos, Oferta, Ordem, Patrocinado,
  ProdutoResumo, Tom,
} from "./tipos";

export const FILTROS_PADRAO: Readonly<FiltrosDoCatalogo> = Object.freeze({
  categoria: null, lojas: [], precoMin: null, precoMax: null, scoreMin: null, entrega: null, noPirela: false, ordem: "score",
});

export const FAIXAS_DE_PRECO: readonly { rotulo: string; min: number | null; max: number | null }[] = [
  { rotulo: "Até R$ 200", min: null, max: 20_000 },
  { rotulo: "R$ 200 a 1.000", min: 20_000, max: 100_000 },
  { rotulo: "R$ 1.000 a 3.000", min: 100_000, max: 300_000 },
  { rotulo: "Acima de R$ 3.000", min: 300_000, max: null },
];

export const OPCOES_DE_ENTREGA: readonly { valor: Entrega; rotulo: string }[] = [
  { valor: "frete_gratis", rotulo: "Frete grátis" },
  { valor: "ate_2_dias", rotulo: "Chega em até 2 dias" },
];

export const ORDENS: readonly { valor: Ordem; rotulo: string }[] = [
  { valor: "score", rotulo: "Pirela Score" },
  { valor: "preco", rotulo: "Menor preço" },
];

export const SCORES_MINIMOS: readonly { valor: number | null; rotulo: string; tom: Tom }[] = [
  { valor: null, rotulo: "Qualquer", tom: "neutro" },
  { valor: 90, rotulo: "90+", tom: "sucesso" },
  { valor: 75, rotulo: "75+", tom: "info" },
  { valor: 60, rotulo: "60+", tom: "aviso" },
];

/** Offer highlights whose price is worth checking at the store. */
export const DESTAQUES_A_CONFERIR = ["menor_preco", "custo_beneficio"] as const;

export const TEXTO_ASSISTENTE_FORA = "Assistente fora do ar. A busca e a comparação continuam funcionando.";
export const TEXTO_COMISSAO = "O Pirela pode receber comissão por esta compra. Isso não muda o Score nem a ordem.";
export const PLACEHOLDER_DA_BUSCA = "Buscar por nome, marca ou modelo";
export const PLACEHOLDER_DA_BUSCA_COM_ASSISTENTE = "Buscar por nome, marca ou modelo — pedidos vão ao assistente";

export const rotuloDaOrdem = (ordem: Ordem): string => ORDENS.find((o) => o.valor === ordem)?.rotulo ?? ordem;
export const rotuloDaEntrega = (e: Entrega): string => OPCOES_DE_ENTREGA.find((o) => o.valor === e)?.rotulo ?? e;

export interface OpcoesDaBusca {
  termo?: string | null;
  colecao?: string | null;
  cursor?: string | null;
  limite?: number;
}

/** The query of GET /vitrine/produtos, its parameters in a fixed order. */
export function montarBusca(filtros: FiltrosDoCatalogo, opcoes: OpcoesDaBusca = {}): string {
  const q = new URLSearchParams();
  q.set("ordem", filtros.ordem);
  q.set("limite", String(opcoes.limite ?? 24));
  if (opcoes.termo) q.set("q", opcoes.termo);
  if (opcoes.colecao) q.set("colecao", opcoes.colecao);
  if (filtros.categoria) q.set("categoria", filtros.categoria);
  if (filtros.lojas.length > 0) q.set("loja", filtros.lojas.join(","));
  if (filtros.precoMin !== null) q.set("preco_min", String(filtros.precoMin));
  if (filtros.precoMax !== null) q.set("preco_max", String(filtros.precoMax));
  if (filtros.scoreMin !== null) q.set("score_min", String(filtros.scoreMin));
  if (filtros.entrega === "frete_gratis") q.set("frete_gratis", "true");
  if (filtros.entrega === "ate_2_dias") q.set("prazo_max", "2");
  if (filtros.noPirela) q.set("pirela", "true");
  if (opcoes.cursor) q.set("cursor", opcoes.cursor);
  return q.toString();
}

/** How many filters are on; the category is not one of them. */
export function contarFiltros(f: FiltrosDoCatalogo): number {
  return f.lojas.length + (f.precoMin !== null || f.precoMax !== null ? 1 : 0) + (f.scoreMin !== null ? 1 : 0) +
    (f.entrega !== null ? 1 : 0) + (f.noPirela ? 1 : 0);
}

export interface ChipDeFiltro {
  chave: string;
  rotulo: string;
  /** The filter fields that removing the chip resets. */
  limpar: Partial<FiltrosDoCatalogo>;
}

export function rotuloDoPreco(min: number | null, max: number | null): string | null {
  if (min === null && max === null) return null;
  const faixa = FAIXAS_DE_PRECO.find((b) => b.min === min && b.max === max);
  if (faixa) return faixa.rotulo;
  if (min !== null && max !== null) return `${reaisCurtos(min)} a ${reaisCurtos(max)}`;
  if (max !== null) return `Até ${reaisCurtos(max)}`;
  return `A partir de ${reaisCurtos(min!)}`;
}

export function chipsDosFiltros(f: FiltrosDoCatalogo, nomeDaLoja: (valor: string) => string): ChipDeFiltro[] {
  const chips: ChipDeFiltro[] = [];
  if (f.categoria) chips.push({ chave: "categoria", rotulo: `Categoria: ${f.categoria}`, limpar: { categoria: null } });
  for (const loja of f.lojas) {
    chips.push({ chave: `loja:${loja}`, rotulo: `Loja: ${nomeDaLoja(loja)}`, limpar: { lojas: f.lojas.filter((l) => l !== loja) } });
  }
  const preco = rotuloDoPreco(f.precoMin, f.precoMax);
  if (preco) chips.push({ chave: "preco", rotulo: `Preço: ${preco}`, limpar: { precoMin: null, precoMax: null } });
  if (f.scoreMin !== null) chips.push({ chave: "score", rotulo: `Score ${f.scoreMin} ou mais`, limpar: { scoreMin: null } });
  if (f.entrega) chips.push({ chave: "entrega", rotulo: rotuloDaEntrega(f.entrega), limpar: { entrega: null } });
  if (f.noPirela) chips.push({ chave: "pirela", rotulo: "Comprar no Pirela", limpar: { noPirela: false } });
  return chips;
}

export interface AtalhoDeCategoria {
  valor: string;
  quantos: number;
  filtros: FiltrosDoCatalogo;
}

export function atalhosDeCategoria(
  categorias: readonly { valor: string; quantos: number }[], filtros: FiltrosDoCatalogo, n = 8,
): AtalhoDeCategoria[] {
  return categorias.slice(0, n).map((c) => ({ valor: c.valor, quantos: c.quantos, filtros: { ...filtros, categoria: c.valor } }));
}

/** Each product id stays only where it first appears across the pages. */
export function semRepetidos<T extends { id: string }>(paginas: readonly (readonly T[])[]): T[][] {
  const vistos = new Set<string>();
  return paginas.map((pagina) => pagina.filter((p) => {
    if (vistos.has(p.id)) return false;
    vistos.add(p.id);
    return true;
  }));
}

/**
 * Reads an amount typed in reais as cents. Only digits and commas count and
 * the first comma is the decimal point, so dots are dropped: "1.5" is 1500.
 */
export function lerReais(texto: string): number | null {
  const limpo = texto.replace(/[^0-9,]/g, "").replace(",", ".");
  if (limpo === "") return null;
  const valor = Number(limpo);
  if (!Number.isFinite(valor)) return null;
  return Math.round(100 * valor);
}

export interface FaixaDoScore {
  nome: string;
  tom: Tom;
}

export function faixaDoScore(nota: number | null | undefined): FaixaDoScore {
  if (nota === null || nota === undefined) return { nome: "Sem Score", tom: "neutro" };
  if (nota >= 90) return { nome: "Excelente Compra", tom: "sucesso" };
  if (nota >= 75) return { nome: "Ótima", tom: "info" };
  if (nota >= 60) return { nome: "Boa", tom: "aviso" };
  return { nome: "Com ressalvas", tom: "perigo" };
}

export interface ParaComparar {
  id: string;
  categoria: string;
}

export type RecusaDaComparacao =
  | { motivo: "limite"; texto: string }
  | { motivo: "categoria"; categoria: string; texto: string };

export const TEXTO_LIMITE_DA_COMPARACAO = "Dá para comparar até 4 produtos.";

const normalizarCategoria = (c: string) => c.trim().toLocaleLowerCase("pt-BR");

export function podeComparar(escolhidos: readonly ParaComparar[], produto: ParaComparar): RecusaDaComparacao | null {
  if (escolhidos.some((p) => p.id === produto.id)) return null;
  if (escolhidos.length >= 4) return { motivo: "limite", texto: TEXTO_LIMITE_DA_COMPARACAO };
  const primeiro = escolhidos[0];
  if (primeiro && normalizarCategoria(primeiro.categoria) !== normalizarCategoria(produto.categoria)) {
    return {
      motivo: "categoria",
      categoria: primeiro.categoria,
      texto: `Para comparar, escolha produtos da mesma categoria (${primeiro.categoria}).`,
    };
  }
  return null;
}

export const comparavel = (quantos: number): boolean => quantos >= 2 && quantos <= 4;

export function mesmaCategoria(produtos: readonly { categoria: string }[]): boolean {
  if (produtos.length < 2) return false;
  const primeira = normalizarCategoria(produtos[0]!.categoria);
  return produtos.every((p) => normalizarCategoria(p.categoria) === primeira);
}

const SEIS_HORAS_MS = 21_600_000;

/** The warning for a price checked over 6 hours ago, else null. */
export function precoAntigo(verificadoEm: string, agora: number = Date.now()): string | null {
  const em = Date.parse(verificadoEm);
  if (Number.isNaN(em)) return null;
  const idade = agora - em;
  if (idade <= SEIS_HORAS_MS) return null;
  return `preço de há ${Math.floor(idade / 3_600_000)} h — confira na loja`;
}

export type EntradaDaLista =
  | { tipo: "organico"; produto: ProdutoResumo; posicao: number }
  | { tipo: "patrocinado"; item: Patrocinado };

/** The organic list with the sponsored item in its own slot (never twice). */
export function inserirPatrocinado(
  lista: readonly ProdutoResumo[], patrocinado: Patrocinado | null, posicao = 3,
): EntradaDaLista[] {
  const entradas: EntradaDaLista[] = lista.map((produto, i) => ({ tipo: "organico", produto, posicao: i + 1 }));
  if (patrocinado && !lista.some((p) => p.id === patrocinado.produto.id)) {
    entradas.splice(Math.min(posicao, lista.length), 0, { tipo: "patrocinado", item: patrocinado });
  }
  return entradas;
}

const PALAVRAS_DE_PEDIDO = new Set([
  "quero", "queria", "preciso", "procuro", "para", "pra", "barato", "barata", "baratos", "baratas", "até", "ate",
  "melhor", "melhores", "bom", "boa", "indica", "indique", "recomenda", "recomende", "presente", "qual", "vale",
]);

/** Whether a search text reads as a request for the assistant. */
export function pareceQuestao(texto: string): boolean {
  const t = texto.toLocaleLowerCase("pt-BR").trim();
  if (t === "") return false;
  if (t.includes("?") || t.includes("r$")) return true;
  return t.split(/[^\p{L}\p{N}]+/u).some((p) => PALAVRAS_DE_PEDIDO.has(p));
}

const FORA_DA_PALAVRA = "(?<![\\p{L}\\p{N}])";
const FIM_DA_PALAVRA = "(?![\\p{L}\\p{N}])";

const ICONES_DAS_CATEGORIAS: readonly [RegExp, NomeDoIcone][] = [
  [/celular|smartphone|telefone/u, "phone"],
  [/fone|headphone|headset|earbud/u, "headphones"],
  [/caixa de som|som|soundbar|áudio|audio/u, "audio"],
  [new RegExp(`notebook|laptop|computador|monitor|${FORA_DA_PALAVRA}pc${FIM_DA_PALAVRA}|desktop|tablet`, "u"), "desktop"],
  [new RegExp(`${FORA_DA_PALAVRA}tv|televis|smart tv|projetor`, "u"), "screen"],
  [/game|console|videogame|jogo/u, "play"],
  [/câmera|camera|filmadora|drone/u, "video"],
  [/relógio|relogio|smartwatch|pulseira/u, "cal"],
  [/casa|eletrodom|cozinha|limpeza|geladeira|fogão|lavadora|aspirador/u, "home"],
  [/livro|e-reader|ereader|kindle/u, "book"],
  [/música|musica|instrumento|guitarra|teclado musical/u, "music"],
  [new RegExp(`roteador|rede|wi-fi|wifi|placa|processador|memória|ssd|hd${FIM_DA_PALAVRA}`, "u"), "chip"],
];

export function iconeDaCategoria(categoria: string | null | undefined): NomeDoIcone {
  const c = (categoria ?? "").toLocaleLowerCase("pt-BR");
  return ICONES_DAS_CATEGORIAS.find(([padrao]) => padrao.test(c))?.[1] ?? "sacola";
}

/** A long title kept to its first and last words around " … ". */
export function encurtarTitulo(titulo: string, max = 48): string {
  const limpo = titulo.replace(/\s+/g, " ").trim();
  if (limpo.length <= max) return limpo;
  const palavras = limpo.split(" ");
  // Each word counts one space; the ellipsis counts two.
  let usado = 2;
  let inicioDoFim = palavras.length;
  while (inicioDoFim > 0 && usado + palavras[inicioDoFim - 1]!.length + 1 <= 0.55 * max) {
    inicioDoFim -= 1;
    usado += palavras[inicioDoFim]!.length + 1;
  }
  const fim = palavras.slice(inicioDoFim).join(" ");
  const inicio: string[] = [];
  for (let i = 0; i < inicioDoFim; i++) {
    const w = palavras[i]!;
    if (usado + w.length + 1 > max) break;
    inicio.push(w);
    usado += w.length + 1;
  }
  const comeco = inicio.length > 0 ? inicio.join(" ") : palavras[0]!.slice(0, Math.max(8, max - usado));
  return fim ? `${comeco} … ${fim}` : `${comeco} …`;
}

const vendidaNoPirela = (o: Oferta) => o.business !== null && o.disponivel;

/** The first available offer of a business account of the service. */
export function melhorOferta(ofertas: readonly Oferta[]): Oferta | null {
  return ofertas.find(vendidaNoPirela) ?? null;
}

export function ordenarOfertas(ofertas: readonly Oferta[]): Oferta[] {
  return [...ofertas.filter(vendidaNoPirela), ...ofertas.filter((o) => !vendidaNoPirela(o))];
}

/** Tenths as text: 47 → "4,7". */
export function decimos(valor: number): string {
  return `${Math.floor(valor / 10)},${valor % 10}`;
}

export function textoDaReputacao(reputacao: number | null, avaliacaoDecimos: number | null): { texto: string; falado: string } {
  let texto = reputacao === null ? "—" : `${reputacao}/100`;
  let falado = reputacao === null ? "reputação sem nota" : `reputação ${reputacao} de 100`;
  if (avaliacaoDecimos !== null) {
    texto += ` (★ ${decimos(avaliacaoDecimos)})`;
    falado += `, nota na origem ${decimos(avaliacaoDecimos)} de 5`;
  }
  return { texto, falado };
}

/** The first n chips, keeping the selected one visible in the last place. */
export function chipsVisiveis<T>(opcoes: readonly T[], selecionada: T | null, n: number): { visiveis: T[]; ocultas: number } {
  const visiveis = opcoes.slice(0, n);
  if (selecionada !== null && visiveis.length > 0 && !visiveis.includes(selecionada) && opcoes.includes(selecionada)) {
    visiveis[visiveis.length - 1] = selecionada;
  }
  return { visiveis, ocultas: opcoes.length - visiveis.length };
}

export type EstadoDoAssistente = "sem-sessao" | "ligado" | "fora" | "carregando";

export function estadoDoAssistente(
  temSessao: boolean, leitura: { status: "pending" | "error" | "success"; data?: { disponivel: boolean } | undefined },
): EstadoDoAssistente {
  if (!temSessao) return "sem-sessao";
  if (leitura.status === "success") return leitura.data?.disponivel ? "ligado" : "fora";
  if (leitura.status === "pending") return "carregando";
  return "fora";
}

// Formats. Intl separates "R$" with a no-break space; the pages use a plain one.
const REAIS = new Intl.NumberFormat("pt-BR", { style: "currency", currency: "BRL" });
const REAIS_INTEIROS = new Intl.NumberFormat("pt-BR", { style: "currency", currency: "BRL", minimumFractionDigits: 0, maximumFractionDigits: 0 });
const INTEIRO = new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 0 });

/** An amount in cents as reais; `semCentavosInteiros` drops ",00" on whole reais. */
export function formatarReais(centavos: number, semCentavosInteiros = false): string {
  const formato = semCentavosInteiros && centavos % 100 === 0 ? REAIS_INTEIROS : REAIS;
  return formato.format(centavos / 100).replace(/\u00a0/g, " ");
}

export function reaisCurtos(centavos: number): string {
  return `R$ ${INTEIRO.format(Math.round(centavos / 100))}`;
}

/** "2026-03-05" → "05/03". */
export function diaDaData(dia: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(dia);
  return m ? `${m[3]}/${m[2]}` : dia;
}

export function tempoAtras(iso: string, agora: number = Date.now()): string {
  const s = (agora - Date.parse(iso)) / 1000;
  if (!(s >= 90)) return "agora há pouco";
  const min = s / 60;
  if (min < 60) return `há ${Math.round(min)} min`;
  const h = min / 60;
  if (h < 36) {
    const n = Math.round(h);
    return `há ${n} ${n === 1 ? "hora" : "horas"}`;
  }
  const d = Math.round(h / 24);
  return `há ${d} ${d === 1 ? "dia" : "dias"}`;
}

export function textoDoPrazo(dias: number): string {
  if (dias === 0) return "hoje";
  if (dias === 1) return "1 dia";
  return `${dias} dias`;
}

/** The product's web address; the desktop maps it to the product page. */
export function enderecoDoProduto(p: { id: string; slug?: string | null }): string {
  return p.slug ? `/produtos/${encodeURIComponent(p.slug)}` : `/p/${encodeURIComponent(p.id)}`;
}

export interface ResumoDoHistorico {
  pontos: { dia: string; preco: number }[];
  menor: number;
  media: number;
  hoje: number;
  hojeEhOMenor: boolean;
}

/** All stores' points merged by day at the day's lowest price. */
export function resumoDoHistorico(historico: HistoricoDePrecos | null | undefined): ResumoDoHistorico | null {
  const porDia = new Map<string, number>();
  for (const serie of historico?.series ?? []) {
    for (const p of serie.pontos) {
      const atual = porDia.get(p.dia);
      if (atual === undefined || p.preco < atual) porDia.set(p.dia, p.preco);
    }
  }
  if (porDia.size === 0) return null;
  const pontos = [...porDia].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)).map(([dia, preco]) => ({ dia, preco }));
  const precos = pontos.map((p) => p.preco);
  const menor = Math.min(...precos);
  const hoje = precos[precos.length - 1]!;
  return {
    pontos, menor, hoje, hojeEhOMenor: hoje <= menor,
    media: Math.round(precos.reduce((a, b) => a + b, 0) / precos.length),
  };
}

/** The price chart drawn in a 340 by 120 box. */
export function geometriaDoGrafico(precos: readonly number[]): { linha: string; area: string; ponto: { x: number; y: number } } | null {
  const n = precos.length;
  if (n === 0) return null;
  const min = Math.min(...precos);
  const max = Math.max(...precos);
  const pts = precos.map((p, i) => ({
    x: n === 1 ? 170 : (i / (n - 1)) * 340,
    y: max === min ? 60 : 6 + (1 - (p - min) / (max - min)) * 94,
  }));
  const linha = pts.map((p, i) => `${i === 0 ? "M" : "L"}${p.x.toFixed(1)} ${p.y.toFixed(1)}`).join(" ");
  const area = `${linha} L${pts[n - 1]!.x.toFixed(1)} 100 L${pts[0]!.x.toFixed(1)} 100 Z`;
  return { linha, area, ponto: pts[n - 1]! };
}

/** A target 3% below today's price, down to whole tens of reais, at least R$ 10. */
export function alvoSugerido(menorPreco: number): number {
  return Math.max(1_000, 1_000 * Math.floor((0.97 * menorPreco) / 1_000));
}

export function descricaoDoAlerta(alerta: Pick<AlertaDePreco, "alvo">): string {
  return alerta.alvo === null ? "Qualquer queda de preço" : `Quando ficar abaixo de ${formatarReais(alerta.alvo, true)}`;
}

function diaLocal(ms: number): number {
  const d = new Date(ms);
  return Date.UTC(d.getFullYear(), d.getMonth(), d.getDate()) / 86_400_000;
}

export function situacaoDoAlerta(alerta: AlertaDePreco, atual: number | null, agora: number = Date.now()): { texto: string; tom: Tom } {
  let sufixo = "";
  const aviso = alerta.ultimo_aviso_em ? Date.parse(alerta.ultimo_aviso_em) : Number.NaN;
  if (!Number.isNaN(aviso)) {
    const dias = diaLocal(agora) - diaLocal(aviso);
    const d = new Date(aviso);
    const dm = `${String(d.getDate()).padStart(2, "0")}/${String(d.getMonth() + 1).padStart(2, "0")}`;
    sufixo = ` · avisado ${dias === 0 ? "hoje" : dias === 1 ? "ontem" : `em ${dm}`}`;
  }
  const com = (texto: string, tom: Tom) => ({ texto: texto + sufixo, tom });
  if (atual === null) return com("Sem oferta agora", "neutro");
  if (alerta.alvo !== null) {
    return atual > alerta.alvo ? com(`Faltam ${formatarReais(atual - alerta.alvo, true)}`, "aviso") : com("Chegou ao preço", "sucesso");
  }
  if (alerta.referencia !== null && alerta.referencia > atual) {
    return com(`Baixou ${formatarReais(alerta.referencia - atual, true)}`, "sucesso");
  }
  return com("Esperando uma queda", "neutro");
}

const DEGRAUS_DO_PAINEL = ["recolhido", "meio", "cheio"] as const;

/** The phone's products panel after a drag on its handle (dy > 0 is downwards). */
export function proximoEstadoDoPainel(estado: EstadoDoPainel, dy: number): Exclude<EstadoDoPainel, "fechado"> {
  const i = DEGRAUS_DO_PAINEL.indexOf(estado === "fechado" ? "recolhido" : estado);
  if (Math.abs(dy) < 24) return DEGRAUS_DO_PAINEL[(i + 1) % 3]!;
  return DEGRAUS_DO_PAINEL[dy > 0 ? Math.max(0, i - 1) : Math.min(2, i + 1)]!;
}

export const RAIO_DO_ANEL = 36;

/** The ring's stroke dash: the covered length, then a long gap. */
export function tracoDoAnel(nota: number): string {
  return `${((Math.max(0, Math.min(100, nota)) / 100) * 2 * Math.PI * RAIO_DO_ANEL).toFixed(1)} 999`;
}
