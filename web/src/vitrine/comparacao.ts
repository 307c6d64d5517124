// Pure rules of the comparison page: the caption, each product's best offer,
// the rows and their winners, and the note on where each "best" comes from.
import { menorOferta } from "./ficha";
import { decimos, faixaDoScore, mesmaCategoria, podeComparar, textoDoPrazo } from "./regras";
import type { Oferta, Produto } from "./tipos";

export interface Vencedor {
  rotulo: string;
  produto: string;
  fonte: string;
}

export interface Comparacao {
  produtos: Produto[];
  melhores: Vencedor[];
}

export interface LinhaDaComparacao {
  criterio: string;
  valores: string[];
  /** The winning product's id, when the row has one. */
  vencedor: string | null;
  rotulo: string | null;
}

const categoriaComum = (c: string) => c.trim().toLocaleLowerCase("pt-BR");

export function legendaDaComparacao(produtos: readonly Pick<Produto, "categoria">[]): string {
  const n = produtos.length;
  const primeira = produtos[0] ? categoriaComum(produtos[0].categoria) : "";
  const uma = n > 0 && produtos.every((p) => categoriaComum(p.categoria) === primeira);
  return uma ? `Comparação de ${n} ${primeira}` : `Comparação de ${n} produtos`;
}

/** The offer named as the lowest price, else the cheapest available one. */
export function ofertaDoProduto(p: Pick<Produto, "ofertas" | "destaques">): Oferta | null {
  const id = p.destaques?.menor_preco;
  return (id ? p.ofertas.find((o) => o.id === id) : undefined) ?? menorOferta(p.ofertas);
}

function maximo(valores: (number | null)[]): number | null {
  const v = valores.filter((x): x is number => x !== null);
  return v.length > 0 ? Math.max(...v) : null;
}

function minimo(valores: (number | null)[]): number | null {
  const v = valores.filter((x): x is number => x !== null);
  return v.length > 0 ? Math.min(...v) : null;
}

/** The rows in their fixed order, then one per rating criterion; winners only within one category. */
export function linhasDaComparacao(produtos: readonly Produto[], melhores: readonly Vencedor[]): LinhaDaComparacao[] {
  const comVencedor = mesmaCategoria(produtos);
  const linha = (criterio: string, valores: string[], rotulo: string | null): LinhaDaComparacao => {
    const v = comVencedor && rotulo ? melhores.find((m) => m.rotulo === rotulo) : undefined;
    const vencedor = v && produtos.some((p) => p.id === v.produto) ? v.produto : null;
    return { criterio, valores, vencedor, rotulo: vencedor ? rotulo : null };
  };
  const criterios = new Map<string, string>();
  for (const p of produtos) for (const c of p.score?.criterios ?? []) if (!criterios.has(c.criterio)) criterios.set(c.criterio, c.nome);
  return [
    linha("Preço", produtos.map((p) => ofertaDoProduto(p)?.preco_texto ?? "—"), "Menor preço"),
    linha("Pirela Score", produtos.map((p) => {
      const nota = p.score?.nota ?? null;
      return nota === null ? "sem Score" : `${nota} · ${p.score.faixa_nome ?? faixaDoScore(nota).nome}`;
    }), "Melhor Pirela Score"),
    linha("Avaliações", produtos.map((p) => {
      const a = p.avaliacoes;
      return a && a.media_decimos !== null ? `${decimos(a.media_decimos)} de 5 (${a.total})` : "—";
    }), "Melhor avaliação"),
    linha("Reputação do vendedor", produtos.map((p) => {
      const r = maximo(p.ofertas.map((o) => o.reputacao));
      return r === null ? "—" : `até ${r}/100`;
    }), "Melhor reputação de vendedor"),
    linha("Entrega mais rápida", produtos.map((p) => {
      const d = minimo(p.ofertas.map((o) => o.prazo_dias));
      return d === null ? "—" : textoDoPrazo(d);
    }), null),
    linha("Lojas", produtos.map((p) => String(p.ofertas.filter((o) => o.disponivel).length)), null),
    ...[...criterios].map(([chave, nome]) => linha(`Score: ${nome}`, produtos.map((p) => {
      const c = p.score?.criterios.find((x) => x.criterio === chave);
      return c ? String(c.valor) : "sem dado";
    }), `Melhor em ${nome.toLocaleLowerCase("pt-BR")}`)),
  ];
}

export type ExplicacaoDosMelhores =
  | { tipo: "categorias"; texto: string }
  | { tipo: "empate"; texto: string }
  | { tipo: "lista"; itens: string[] };

/** "De onde vem cada “melhor”": why nobody wins, or each winner with its source. */
export function explicarMelhores(produtos: readonly Produto[], linhas: readonly LinhaDaComparacao[], melhores: readonly Vencedor[]): ExplicacaoDosMelhores {
  const primeiro = produtos[0];
  if (produtos.length >= 2 && !mesmaCategoria(produtos) && primeiro) {
    const recusa = podeComparar([{ id: "\u0000", categoria: primeiro.categoria }], {
      id: "\u0001", categoria: produtos.find((p) => categoriaComum(p.categoria) !== categoriaComum(primeiro.categoria))!.categoria,
    });
    return { tipo: "categorias", texto: `${recusa?.texto ?? ""} Sem produtos da mesma categoria, ninguém leva o “melhor”.` };
  }
  const marcadas = linhas.filter((l) => l.vencedor !== null);
  if (marcadas.length === 0) return { tipo: "empate", texto: "Os produtos empatam ou não há dado para comparar: aqui ninguém leva o “melhor”." };
  return {
    tipo: "lista",
    itens: marcadas.map((l) => {
      const m = melhores.find((x) => x.rotulo === l.rotulo)!;
      return `${m.rotulo}: ${produtos.find((p) => p.id === m.produto)!.titulo} — fonte: ${m.fonte}`;
    }),
  };
}
