// The catalogue's pure rules: money typed in pt-BR, the stock text, the
// linked tag, and the CSV import's reading and column mapping.

/** Same text for comparing: no accents, lower case, blanks collapsed. */
export function normalizar(texto: string): string {
  return texto.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase().replace(/\s+/g, " ").trim();
}

// Thousands only as dot groups, decimals only after a comma: "14.50" is not
// a price (it would read as R$ 1.450,00).
const DINHEIRO = /^(?:\d{1,3}(?:\.\d{3})+|\d+)(?:,\d{1,2})?$/;

/** pt-BR money to cents, or null when it is not money. */
export function centavosDoTexto(texto: string): number | null {
  const limpo = texto.replace(/R\$/gi, "").replace(/\s+/g, "");
  if (!DINHEIRO.test(limpo)) return null;
  const valor = Number(limpo.replace(/\./g, "").replace(",", "."));
  if (!Number.isFinite(valor)) return null;
  const centavos = Math.round(valor * 100);
  return Number.isSafeInteger(centavos) ? centavos : null;
}

/** Cents as the form's text, "1.234,50". */
export function textoDosCentavos(centavos: number | null | undefined): string {
  if (centavos === null || centavos === undefined) return "";
  return new Intl.NumberFormat("pt-BR", { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(centavos / 100);
}

/**
 * A stock or alert field: empty (or "ilimitado") is null, else a whole
 * number of up to 7 digits; undefined when it is neither.
 */
export function inteiroOpcional(texto: string): number | null | undefined {
  const t = texto.trim();
  if (t === "" || normalizar(t) === "ilimitado") return null;
  return /^\d{1,7}$/.test(t) ? Number(t) : undefined;
}

/** The stock column: "ilimitado", the count (low when 0 or at the alert), or "—" outside the shop. */
export function textoDoEstoque(linha: { estoque: number | null; alerta_estoque: number | null; na_lojinha: boolean | null }): string {
  if (linha.na_lojinha === null) return "—";
  if (linha.estoque === null) return "ilimitado";
  const baixo = linha.estoque === 0 || (linha.alerta_estoque !== null && linha.estoque <= linha.alerta_estoque);
  return baixo ? `${linha.estoque} (estoque baixo)` : String(linha.estoque);
}

/** The tag of a line linked to a showcase product. */
export function marcaDoVinculo(nome: string, titulo: string): string {
  return normalizar(nome) === normalizar(titulo) ? "ligado" : `Ligado a ${titulo}`;
}

export const TAMANHO_MAXIMO_DO_CSV = 5_242_880;

/** The CSV's lines of fields: BOM dropped, ";" or "," by the first line, quotes, LF/CR/CRLF, blank lines skipped. */
export function lerCsv(texto: string): string[][] {
  const t = texto.startsWith("\ufeff") ? texto.slice(1) : texto;
  const fimDaPrimeira = t.search(/[\r\n]/);
  const primeira = fimDaPrimeira < 0 ? t : t.slice(0, fimDaPrimeira);
  const contar = (c: string) => primeira.split(c).length - 1;
  const separador = contar(";") > contar(",") ? ";" : ",";
  const linhas: string[][] = [];
  let campos: string[] = [];
  let campo = "";
  let entreAspas = false;
  const fecharLinha = () => {
    campos.push(campo);
    if (campos.some((c) => c.trim() !== "")) linhas.push(campos);
    campos = [];
    campo = "";
  };
  for (let i = 0; i < t.length; i++) {
    const c = t[i]!;
    if (entreAspas) {
      if (c === '"') {
        if (t[i + 1] === '"') { campo += '"'; i++; } else entreAspas = false;
      } else campo += c;
    } else if (c === '"') entreAspas = true;
    else if (c === separador) { campos.push(campo); campo = ""; }
    else if (c === "\r" || c === "\n") {
      if (c === "\r" && t[i + 1] === "\n") i++;
      fecharLinha();
    } else campo += c;
  }
  if (campo !== "" || campos.length > 0) fecharLinha();
  return linhas;
}

export const CAMPOS_DO_CSV = ["sku", "nome", "preco", "categoria", "descricao", "estoque", "alerta_estoque", "ativo"] as const;
export type CampoDoCsv = (typeof CAMPOS_DO_CSV)[number];

const NOMES_DAS_COLUNAS: Record<CampoDoCsv, readonly string[]> = {
  sku: ["sku", "codigo", "cod", "referencia", "ref"],
  nome: ["nome", "produto", "item", "titulo"],
  preco: ["preco", "valor", "price", "preco (r$)"],
  categoria: ["categoria", "grupo", "secao"],
  descricao: ["descricao", "detalhes"],
  estoque: ["estoque", "quantidade", "qtd", "saldo"],
  alerta_estoque: ["alerta", "alerta de estoque", "estoque minimo", "minimo"],
  ativo: ["ativo", "status", "publicado"],
};

/** The field each header column feeds, or null (not imported); a field feeds one column at most. */
export function mapearColunas(cabecalho: readonly string[]): (CampoDoCsv | null)[] {
  const usados = new Set<CampoDoCsv>();
  return cabecalho.map((titulo) => {
    const n = normalizar(titulo);
    const campo = CAMPOS_DO_CSV.find((c) => !usados.has(c) && NOMES_DAS_COLUNAS[c].includes(n)) ?? null;
    if (campo) usados.add(campo);
    return campo;
  });
}

/** The rows to send: objects of the mapped fields, values as text. */
export function linhasDaImportacao(dados: readonly string[][], mapa: readonly (CampoDoCsv | null)[]): Record<string, string>[] {
  return dados.map((linha) => {
    const objeto: Record<string, string> = {};
    mapa.forEach((campo, i) => {
      if (campo) objeto[campo] = (linha[i] ?? "").trim();
    });
    return objeto;
  });
}

/** The report's summary line. */
export function resumoDaImportacao(r: { criados: number; atualizados: number; desativados: number; gravado: boolean }): string {
  const base = `${r.criados} novo(s) · ${r.atualizados} atualizado(s)`;
  return r.gravado ? `${base} · ${r.desativados} desativados` : base;
}

// The product form's own fields.
export interface ValoresDoProduto { nome: string; sku: string; categoria: string; preco: string; estoque: string; alerta: string; descricao: string; maior_de_18: boolean; ativo: boolean }
export type ErrosDoProduto = Partial<Record<keyof ValoresDoProduto | "fotos", string>>;

/** The form's checks, first failure of each field; the body when all pass. */
export function conferirProduto(v: ValoresDoProduto): { erros: ErrosDoProduto; corpo: Omit<ValoresDoProduto, "preco" | "estoque" | "alerta"> & { preco_centavos: number; estoque: number | null; alerta_estoque: number | null } | null } {
  const erros: ErrosDoProduto = {};
  const nome = v.nome.trim();
  if (nome.length < 1 || nome.length > 120) erros.nome = "O nome tem de 1 a 120 caracteres.";
  const sku = v.sku.trim();
  if (!/^[A-Za-z0-9._-]{1,64}$/.test(sku)) erros.sku = "O SKU tem até 64 letras, números, “.”, “_” ou “-”.";
  if (v.categoria.trim().length > 40) erros.categoria = "A seção tem até 40 caracteres.";
  if (v.descricao.length > 1000) erros.descricao = "A descrição tem até 1.000 caracteres.";
  const preco = centavosDoTexto(v.preco);
  if (preco === null) erros.preco = "Preço como 14,00.";
  const estoque = inteiroOpcional(v.estoque);
  if (estoque === undefined) erros.estoque = "Estoque: um número inteiro, ou vazio.";
  const alerta = inteiroOpcional(v.alerta);
  if (alerta === undefined) erros.alerta = "Alerta: um número inteiro, ou vazio.";
  if (Object.keys(erros).length > 0 || preco === null || estoque === undefined || alerta === undefined) return { erros, corpo: null };
  return {
    erros,
    corpo: { nome, sku, categoria: v.categoria.trim(), descricao: v.descricao, preco_centavos: preco, estoque, alerta_estoque: alerta, ativo: v.ativo, maior_de_18: v.maior_de_18 },
  };
}


export type SituacaoDaVitrine = "pausado" | "ativo" | "despublicado";

/** The showcase actions of a feed item by its state: the state's own action, then taking it off unless it is off. */
export function acoesDaVitrine(naVitrine: string): { rotulo: string; situacao: SituacaoDaVitrine }[] {
  const acoes: { rotulo: string; situacao: SituacaoDaVitrine }[] = [];
  if (naVitrine === "publicado" || naVitrine === "em_revisao") acoes.push({ rotulo: "Pausar na Vitrine", situacao: "pausado" });
  else if (naVitrine === "pausado") acoes.push({ rotulo: "Retomar na Vitrine", situacao: "ativo" });
  else acoes.push({ rotulo: "Publicar de novo na Vitrine", situacao: "ativo" });
  if (naVitrine !== "nao_publicado") acoes.push({ rotulo: "Despublicar da Vitrine", situacao: "despublicado" });
  return acoes;
}

/** The toast of a showcase change, and the state an undo restores (only when taken off). */
export function avisoDaVitrine(nome: string, situacao: SituacaoDaVitrine, antes: string): { texto: string; desfazer: SituacaoDaVitrine | null } {
  if (situacao === "pausado") return { texto: `“${nome}” pausado na Vitrine.`, desfazer: null };
  if (situacao === "ativo") return { texto: `“${nome}” está na Vitrine de novo.`, desfazer: null };
  return { texto: `“${nome}” saiu da Vitrine.`, desfazer: antes === "pausado" ? "pausado" : "ativo" };
}
