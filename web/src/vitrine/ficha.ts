// Pure rules of the product sheet and page: the structured data for search
// engines, the offers' highlights, the gallery's items, the technical sheet's
// groups and the best way to buy.
import { enderecoSeguro } from "./componentes/Cartoes";
import { alvoSugerido, decimos, precoAntigo, textoDaReputacao, textoDoPrazo } from "./regras";
import type { FichaTecnica, Oferta, Produto } from "./tipos";

/**
 * JSON for an inline script: "<", ">", "&" and the two line separators are
 * escaped, so no text of the product can close the script or break it.
 */
export function escaparJsonLd(valor: unknown): string {
  return JSON.stringify(valor)
    .replace(/</g, "\\u003c")
    .replace(/>/g, "\\u003e")
    .replace(/&/g, "\\u0026")
    .replace(/\u2028/g, "\\u2028")
    .replace(/\u2029/g, "\\u2029");
}

export const enderecoCanonico = (origem: string, id: string) => `${origem}/p/${encodeURIComponent(id)}`;

const disponiveis = (ofertas: readonly Oferta[]) => ofertas.filter((o) => o.disponivel);

/** The lowest-price available offer (the first of equals). */
export function menorOferta(ofertas: readonly Oferta[]): Oferta | null {
  let menor: Oferta | null = null;
  for (const o of disponiveis(ofertas)) if (menor === null || o.preco < menor.preco) menor = o;
  return menor;
}

/** The first available business offer, else the lowest-price available one. */
export function formaDeComprar(ofertas: readonly Oferta[]): Oferta | null {
  return disponiveis(ofertas).find((o) => o.business !== null) ?? menorOferta(ofertas);
}

/** The store's buy address marked as coming from the page, when it is http(s). */
export function enderecoDeCompra(comprar: string): string | null {
  const seguro = enderecoSeguro(comprar);
  if (seguro === null) return null;
  const url = new URL(seguro);
  url.searchParams.set("o", "pagina");
  return url.href;
}

export const lojasDistintas = (ofertas: readonly Oferta[]) => new Set(ofertas.map((o) => o.loja.nome)).size;

export const TIPOS_DE_DESTAQUE = [
  ["menor_preco", "Menor preço"],
  ["melhor_prazo", "Melhor prazo"],
  ["melhor_reputacao", "Melhor reputação"],
  ["melhor_avaliacao", "Melhor avaliação"],
  ["custo_beneficio", "Custo-benefício"],
] as const;

export interface Destaque {
  tipo: string;
  nome: string;
  loja: string;
  valor: string;
}

function valorDoDestaque(tipo: string, o: Oferta): string {
  switch (tipo) {
    case "melhor_prazo": return o.prazo_dias === null ? "" : textoDoPrazo(o.prazo_dias);
    case "melhor_reputacao": return o.reputacao === null && o.avaliacao_decimos === null ? "" : textoDaReputacao(o.reputacao, o.avaliacao_decimos).texto;
    case "melhor_avaliacao": return o.avaliacao_decimos === null ? "" : `★ ${decimos(o.avaliacao_decimos)}`;
    default: return o.preco_texto;
  }
}

/** The offers' highlights in their fixed order; an old price loses the price ones. */
export function destaquesDasOfertas(produto: Pick<Produto, "ofertas" | "destaques">, agora: number = Date.now()): Destaque[] {
  const lista: Destaque[] = [];
  for (const [tipo, nome] of TIPOS_DE_DESTAQUE) {
    const id = produto.destaques?.[tipo];
    const o = id ? produto.ofertas.find((x) => x.id === id) : undefined;
    if (!o) continue;
    if ((tipo === "menor_preco" || tipo === "custo_beneficio") && precoAntigo(o.atualizado_em, agora) !== null) continue;
    lista.push({ tipo, nome, loja: o.loja.nome, valor: valorDoDestaque(tipo, o) });
  }
  return lista;
}

/** The oldest price check of the offers, or null without offers. */
export function verificacaoMaisAntiga(ofertas: readonly Oferta[]): string | null {
  let antiga: string | null = null;
  for (const o of ofertas) if (antiga === null || Date.parse(o.atualizado_em) < Date.parse(antiga)) antiga = o.atualizado_em;
  return antiga;
}

export type ItemDaGaleria = { tipo: "foto"; url: string; rotulo: string } | { tipo: "video"; id: string; rotulo: string };

/** The main image and the sheet's images once each, then the sheet's videos. */
export function itensDaGaleria(produto: Pick<Produto, "imagem" | "ficha">): ItemDaGaleria[] {
  const fotos = [...new Set([produto.imagem, ...(produto.ficha?.imagens ?? [])].filter((u): u is string => !!u && u.trim() !== ""))];
  const videos = (produto.ficha?.videos ?? []).filter((v) => !!v);
  return [
    ...fotos.map((url, i): ItemDaGaleria => ({ tipo: "foto", url, rotulo: `Foto ${i + 1} de ${fotos.length}` })),
    ...videos.map((id, i): ItemDaGaleria => ({ tipo: "video", id, rotulo: `Vídeo ${i + 1} de ${videos.length}` })),
  ];
}

/** The technical-sheet rows by trimmed group ("Geral" when empty), groups in order of first row. */
export function gruposDaFicha(ficha: FichaTecnica): [string, { nome: string; valor: string }[]][] {
  const grupos = new Map<string, { nome: string; valor: string }[]>();
  for (const linha of ficha.especificacoes ?? []) {
    const g = linha.grupo?.trim() || "Geral";
    if (!grupos.has(g)) grupos.set(g, []);
    grupos.get(g)!.push({ nome: linha.nome, valor: linha.valor });
  }
  const identificacao = ([["Fabricante", ficha.fabricante], ["SKU", ficha.sku], ["Part number", ficha.part_number], ["EAN", ficha.ean]] as const)
    .filter(([, v]) => !!v && v.trim() !== "")
    .map(([nome, valor]) => ({ nome, valor: valor! }));
  return [...grupos, ...(identificacao.length > 0 ? [["Identificação", identificacao] as [string, typeof identificacao]] : [])];
}

export const fichaVazia = (f: FichaTecnica | null | undefined): boolean =>
  !f || (!f.descricao && (f.especificacoes ?? []).length === 0 && !f.fabricante && !f.sku && !f.part_number && !f.ean && !f.manual_url);

export const rotuloDaJanela = (janela: string) => (janela === "30" ? "30 dias" : janela === "365" ? "1 ano" : "90 dias");

/** A date in the long pt-BR form: "5 de março de 2026". */
export function dataLonga(iso: string): string {
  const t = Date.parse(iso);
  if (Number.isNaN(t)) return iso;
  return new Intl.DateTimeFormat("pt-BR", { day: "numeric", month: "long", year: "numeric", timeZone: "UTC" }).format(t);
}

const duasCasas = (centavos: number) => (centavos / 100).toFixed(2);

/** The product as structured data, each field only when present. */
export function produtoEstruturado(produto: Produto, origem: string): Record<string, unknown> {
  const f = produto.ficha ?? null;
  const dados: Record<string, unknown> = { "@context": "https://schema.org", "@type": "Product", name: produto.titulo, url: enderecoCanonico(origem, produto.id) };
  if (produto.marca) dados.brand = { "@type": "Brand", name: produto.marca };
  const imagens = itensDaGaleria(produto).flatMap((i) => (i.tipo === "foto" ? [i.url] : []));
  if (imagens.length > 0) dados.image = imagens;
  if (f?.descricao) dados.description = f.descricao;
  if (f?.sku) dados.sku = f.sku;
  if (f?.part_number) dados.mpn = f.part_number;
  if (f?.ean) dados.gtin = f.ean;
  if (produto.categoria) dados.category = produto.categoria;
  const precos = disponiveis(produto.ofertas).map((o) => o.preco);
  if (precos.length > 0) {
    dados.offers = {
      "@type": "AggregateOffer", priceCurrency: "BRL",
      lowPrice: duasCasas(Math.min(...precos)), highPrice: duasCasas(Math.max(...precos)), offerCount: precos.length,
    };
  }
  const a = produto.avaliacoes;
  if (a && a.media_decimos !== null && a.media_decimos > 0 && a.total > 0) {
    dados.aggregateRating = { "@type": "AggregateRating", ratingValue: (a.media_decimos / 10).toFixed(1), bestRating: 5, worstRating: 1, ratingCount: a.total };
  }
  const r = produto.review;
  if (r && r.nota_decimos !== null) {
    dados.review = {
      "@type": "Review", name: r.titulo, author: { "@type": "Person", name: r.autor },
      publisher: { "@type": "Organization", name: "Pirela" }, datePublished: r.publicado_em, reviewBody: r.resumo,
      reviewRating: { "@type": "Rating", ratingValue: (r.nota_decimos / 10).toFixed(1), bestRating: 10, worstRating: 0 },
    };
  }
  return dados;
}

/** The breadcrumb as structured data: the showcase, the categories, the product. */
export function trilhaEstruturada(produto: Produto, origem: string): Record<string, unknown> {
  const nomes: { name: string; item?: string }[] = [{ name: "Vitrine", item: `${origem}/vitrine` }];
  const pai = produto.ficha?.categoria_pai?.nome;
  const categoria = produto.ficha?.categoria?.nome;
  if (pai) nomes.push({ name: pai });
  if (categoria) nomes.push({ name: categoria });
  nomes.push({ name: produto.titulo, item: enderecoCanonico(origem, produto.id) });
  return {
    "@context": "https://schema.org", "@type": "BreadcrumbList",
    itemListElement: nomes.map((n, i) => ({ "@type": "ListItem", position: i + 1, ...n })),
  };
}

export const TEXTO_ALVO_INVALIDO = "Diga o preço em reais, como 4.160.";

/** A target typed in reais ("4.160", "1.000,60"), or null when it is no amount of at least 1. */
export function lerAlvoEmReais(texto: string): number | null {
  const n = Number(texto.trim().replace(/\./g, "").replace(",", "."));
  return texto.trim() !== "" && Number.isFinite(n) && n >= 1 ? n : null;
}

/** The alert dialog's start: any drop when the alert has no target; the target, else one suggested from today's price. */
export function inicioDoAlerta(alerta: { alvo: number | null } | null, menorPreco: number | null): { modo: "alvo" | "queda"; alvo: string } {
  const modo = alerta !== null && alerta.alvo === null ? "queda" : "alvo";
  const centavos = alerta?.alvo ?? (menorPreco !== null ? alvoSugerido(menorPreco) : null);
  return { modo, alvo: centavos === null ? "" : String(Math.round(centavos / 100)) };
}
