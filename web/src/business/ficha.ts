// A product's technical sheet: the form's texts to the record the API keeps,
// and back. The first field that fails is marked and nothing is sent.
import { centavosDoTexto, textoDosCentavos } from "./catalogo";

export const UNIDADES: readonly (readonly [string, string])[] = [
  ["UN", "Unidade"], ["PC", "Peça"], ["PAR", "Par"], ["DZ", "Dúzia"], ["KIT", "Kit"], ["JG", "Jogo"], ["CX", "Caixa"], ["PCT", "Pacote"],
  ["FD", "Fardo"], ["SC", "Saco"], ["RL", "Rolo"], ["KG", "Quilograma"], ["G", "Grama"], ["L", "Litro"], ["ML", "Mililitro"], ["M", "Metro"],
  ["CM", "Centímetro"], ["M2", "Metro quadrado"], ["M3", "Metro cúbico"], ["H", "Hora"], ["DIA", "Dia"], ["MES", "Mês"],
];
const UNIDADES_DE_SERVICO = ["UN", "H", "DIA", "MES"];

export const ORIGENS_FISCAIS: readonly string[] = [
  "0 · Nacional", "1 · Estrangeira, importação direta", "2 · Estrangeira, adquirida no mercado interno",
  "3 · Nacional, conteúdo de importação acima de 40% e até 70%", "4 · Nacional, processos produtivos básicos (PPB)",
  "5 · Nacional, conteúdo de importação de até 40%", "6 · Estrangeira, importação direta, sem similar nacional (CAMEX)",
  "7 · Estrangeira, mercado interno, sem similar nacional (CAMEX)", "8 · Nacional, conteúdo de importação acima de 70%",
];

export const CONDICOES: readonly (readonly [string, string])[] = [["novo", "Novo"], ["usado", "Usado"], ["recondicionado", "Recondicionado"]];

export interface Especificacao { grupo: string; nome: string; valor: string }
export const MAXIMO_DE_ESPECIFICACOES = 120;

export interface Ficha {
  marca: string; modelo: string; mpn: string | null; gtin: string | null; condicao: string; categoria_id: string | null;
  especificacoes: Especificacao[]; garantia_meses: number | null; politica_troca: string; preco_de_centavos: number | null;
  promocao_ate: string | null; peso_g: number | null; medidas_mm: { altura: number; largura: number; comprimento: number } | null;
  ncm: string | null; cest: string | null; origem_fiscal: number | null; unidade: string; tipo_fiscal: "mercadoria" | "servico";
  servico_c_trib_nac: string | null; servico_c_nbs: string | null; servico_municipio_ibge: string | null; cfop: string | null;
  publicar_na_vitrine: boolean; videos: string[];
}

export interface ValoresDaFicha {
  publicar_na_vitrine: boolean;
  marca: string; modelo: string; gtin: string; mpn: string; condicao: string;
  categoria_id: string; especificacoes: Especificacao[];
  preco_de: string; promocao_ate: string;
  peso: string; altura: string; largura: string; comprimento: string;
  tipo_fiscal: "mercadoria" | "servico"; servico_c_trib_nac: string; servico_c_nbs: string; servico_municipio_ibge: string;
  ncm: string; cest: string; origem_fiscal: string; unidade: string; cfop: string;
  garantia: string; politica_troca: string;
}
export type CampoDaFicha = keyof ValoresDaFicha;

/** A pt-BR decimal: thousands dots, a decimal comma. */
export function decimalDoTexto(texto: string): number | null {
  const t = texto.trim();
  if (!/^(\d{1,3}(\.\d{3})+|\d+)(,\d+)?$/.test(t)) return null;
  return Number(t.replace(/\./g, "").replace(",", "."));
}

function decimalParaTexto(n: number): string {
  return new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 3, useGrouping: false }).format(n);
}

const digitos = (t: string) => t.replace(/\D/g, "");

export function valoresDaFicha(f: Partial<Ficha> | null | undefined): ValoresDaFicha {
  const m = f?.medidas_mm ?? null;
  return {
    publicar_na_vitrine: f?.publicar_na_vitrine ?? false,
    marca: f?.marca ?? "", modelo: f?.modelo ?? "", gtin: f?.gtin ?? "", mpn: f?.mpn ?? "", condicao: f?.condicao ?? "novo",
    categoria_id: f?.categoria_id ?? "", especificacoes: f?.especificacoes ?? [],
    preco_de: textoDosCentavos(f?.preco_de_centavos ?? null), promocao_ate: (f?.promocao_ate ?? "").slice(0, 10),
    peso: f?.peso_g ? decimalParaTexto(f.peso_g / 1000) : "",
    altura: m ? decimalParaTexto(m.altura / 10) : "", largura: m ? decimalParaTexto(m.largura / 10) : "", comprimento: m ? decimalParaTexto(m.comprimento / 10) : "",
    tipo_fiscal: f?.tipo_fiscal === "servico" ? "servico" : "mercadoria",
    servico_c_trib_nac: f?.servico_c_trib_nac ?? "", servico_c_nbs: f?.servico_c_nbs ?? "", servico_municipio_ibge: f?.servico_municipio_ibge ?? "",
    ncm: f?.ncm ?? "", cest: f?.cest ?? "", origem_fiscal: f?.origem_fiscal === null || f?.origem_fiscal === undefined ? "" : String(f.origem_fiscal),
    unidade: f?.unidade ?? "UN", cfop: f?.cfop ?? "",
    garantia: f?.garantia_meses === null || f?.garantia_meses === undefined ? "" : String(f.garantia_meses), politica_troca: f?.politica_troca ?? "",
  };
}

type Falha = { campo: CampoDaFicha; mensagem: string };

function diaValido(dia: string): boolean {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(dia);
  if (!m) return false;
  const d = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  return d.getFullYear() === Number(m[1]) && d.getMonth() === Number(m[2]) - 1 && d.getDate() === Number(m[3]);
}

/** The sheet to send, or the first field that fails. */
export function converterFicha(v: ValoresDaFicha, videos: readonly string[]): { ficha: Ficha; falha: null } | { ficha: null; falha: Falha } {
  const falhar = (campo: CampoDaFicha, mensagem: string) => ({ ficha: null, falha: { campo, mensagem } }) as const;
  const marca = v.marca.trim();
  const modelo = v.modelo.trim();
  const mpn = v.mpn.trim();
  if (marca.length > 60) return falhar("marca", "A marca tem até 60 caracteres.");
  if (modelo.length > 80) return falhar("modelo", "O modelo tem até 80 caracteres.");
  const gtin = digitos(v.gtin);
  if (gtin !== "" && ![8, 12, 13, 14].includes(gtin.length)) return falhar("gtin", "O código de barras: 8, 12, 13 ou 14 dígitos.");
  if (mpn.length > 64) return falhar("mpn", "O código do fabricante tem até 64 caracteres.");

  const especificacoes = v.especificacoes
    .map((e) => ({ grupo: e.grupo.trim(), nome: e.nome.trim(), valor: e.valor.trim() }))
    .filter((e) => e.nome !== "" || e.valor !== "");
  if (especificacoes.length > MAXIMO_DE_ESPECIFICACOES) return falhar("especificacoes", "A ficha tem até 120 linhas.");
  if (especificacoes.some((e) => e.grupo.length > 60 || e.nome.length > 80 || e.valor.length > 300)) {
    return falhar("especificacoes", "Grupo até 60, nome até 80 e valor até 300 caracteres.");
  }

  let precoDe: number | null = null;
  if (v.preco_de.trim() !== "") {
    precoDe = centavosDoTexto(v.preco_de);
    if (precoDe === null) return falhar("preco_de", "Preço “de” como 199,90.");
  }
  const promocao = v.promocao_ate.trim();
  if (promocao !== "" && !diaValido(promocao)) return falhar("promocao_ate", "Escolha o último dia da promoção.");

  let pesoG: number | null = null;
  if (v.peso.trim() !== "") {
    const kg = decimalDoTexto(v.peso);
    if (kg === null || kg <= 0) return falhar("peso", "Peso em kg, como 2,4.");
    pesoG = Math.round(kg * 1000);
  }
  const medidas = [v.altura, v.largura, v.comprimento].map((t) => t.trim());
  let medidasMm: Ficha["medidas_mm"] = null;
  if (medidas.some((t) => t !== "")) {
    const vazia = (["altura", "largura", "comprimento"] as const).find((_, i) => medidas[i] === "");
    if (vazia) return falhar(vazia, "Informe altura, largura e comprimento juntos (a cubagem do frete usa os três).");
    const cm = medidas.map(decimalDoTexto);
    const ruim = (["altura", "largura", "comprimento"] as const).find((_, i) => cm[i] === null || cm[i]! <= 0);
    if (ruim) return falhar(ruim, "Medidas em cm, como 28,5.");
    medidasMm = { altura: Math.round(cm[0]! * 10), largura: Math.round(cm[1]! * 10), comprimento: Math.round(cm[2]! * 10) };
  }

  const servico = v.tipo_fiscal === "servico";
  const codigo = (campo: CampoDaFicha, texto: string, tamanho: number, nome: string): { falha: Falha } | { valor: string | null } => {
    const d = digitos(texto);
    if (d !== "" && d.length !== tamanho) return { falha: { campo, mensagem: `${nome}: ${tamanho} dígitos.` } };
    return { valor: d === "" ? null : d };
  };
  const codigos = {
    servico_c_trib_nac: codigo("servico_c_trib_nac", servico ? v.servico_c_trib_nac : "", 6, "Código de tributação nacional"),
    servico_c_nbs: codigo("servico_c_nbs", servico ? v.servico_c_nbs : "", 9, "Código NBS"),
    servico_municipio_ibge: codigo("servico_municipio_ibge", servico ? v.servico_municipio_ibge : "", 7, "Município de incidência (IBGE)"),
    ncm: codigo("ncm", v.ncm, 8, "NCM"),
    cest: codigo("cest", v.cest, 7, "CEST"),
    cfop: codigo("cfop", v.cfop, 4, "CFOP"),
  };
  for (const c of Object.values(codigos)) if ("falha" in c) return { ficha: null, falha: c.falha };
  const valorDe = (c: { falha: Falha } | { valor: string | null }) => ("valor" in c ? c.valor : null);
  const unidade = v.unidade || "UN";
  const proibida = servico ? !UNIDADES_DE_SERVICO.includes(unidade) : UNIDADES_DE_SERVICO.includes(unidade) && unidade !== "UN";
  if (proibida) {
    return falhar("unidade", "Serviço usa UN, H, DIA ou MES; hora, dia e mês não servem para mercadoria.");
  }
  const origem = v.origem_fiscal === "" ? null : Number(v.origem_fiscal);
  if (origem !== null && !(Number.isInteger(origem) && origem >= 0 && origem <= 8)) return falhar("origem_fiscal", "Escolha a origem da mercadoria.");

  const garantia = v.garantia.trim();
  if (garantia !== "" && !/^\d{1,3}$/.test(garantia)) return falhar("garantia", "Garantia em meses, como 12.");
  if (v.politica_troca.length > 2000) return falhar("politica_troca", "A política de troca tem até 2.000 caracteres.");

  return {
    falha: null,
    ficha: {
      marca, modelo, mpn: mpn === "" ? null : mpn, gtin: gtin === "" ? null : gtin, condicao: v.condicao || "novo",
      categoria_id: v.categoria_id === "" ? null : v.categoria_id, especificacoes,
      garantia_meses: garantia === "" ? null : Number(garantia), politica_troca: v.politica_troca.trim(),
      preco_de_centavos: precoDe, promocao_ate: promocao === "" ? null : `${promocao}T23:59:59-03:00`,
      peso_g: pesoG, medidas_mm: medidasMm,
      ncm: valorDe(codigos.ncm), cest: valorDe(codigos.cest), origem_fiscal: origem, unidade, tipo_fiscal: v.tipo_fiscal,
      servico_c_trib_nac: valorDe(codigos.servico_c_trib_nac), servico_c_nbs: valorDe(codigos.servico_c_nbs),
      servico_municipio_ibge: valorDe(codigos.servico_municipio_ibge), cfop: valorDe(codigos.cfop),
      publicar_na_vitrine: v.publicar_na_vitrine, videos: videos.slice(0, 4),
    },
  };
}
