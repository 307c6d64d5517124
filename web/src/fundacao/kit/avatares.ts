import { BASE_DA_API } from "../config";
import dados from "./avatares.json";

export interface EntradaDeAvatar {
  id: string;
  nome: string;
  categoria: string;
  legenda: string;
  busca: string;
}

const rotuloDaCategoria = new Map(dados.categorias.map((c) => [c.id, c.rotulo]));
const rotuloDaDecada = new Map(dados.decadas.map((d) => [d.id, d.rotulo]));

export function normalizarBusca(texto: string): string {
  return texto.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();
}

export const CATEGORIAS_DE_AVATAR: readonly { id: string; rotulo: string }[] = dados.categorias;

export const CATALOGO_DE_AVATARES: readonly EntradaDeAvatar[] = [
  ...dados.classicos.map((c) => ({
    id: c.id,
    nome: c.nome,
    categoria: "classicos",
    legenda: `Clássicos · ${rotuloDaDecada.get(c.decada)}`,
    busca: normalizarBusca(`${c.nome} ${c.id.replace(/-/g, " ")} ${rotuloDaDecada.get(c.decada)}`),
  })),
  ...dados.temas.map((t) => ({
    id: t.id,
    nome: t.nome,
    categoria: t.categoria,
    legenda: `${rotuloDaCategoria.get(t.categoria)} · ${t.genero}`,
    busca: t.busca,
  })),
];

const idsDoCatalogo = new Set(CATALOGO_DE_AVATARES.map((e) => e.id));

export const AVISO_DA_FOTO_PARA_MENORES =
  "A foto de perfil fica disponível a partir dos 16 anos. Escolha um avatar da biblioteca.";

const FOTO = /^foto:([0-9a-f]{64}\.(?:png|jpg|webp))$/;
const BIBLIOTECA = /^biblioteca:([a-z0-9-]{1,64})(?:~(escuro|lagoa|destaque-(girino|lagoa|ambar|rosa|violeta|laranja|ciano|nevoa)))?$/;

/** The photo URL of a stored photo file name, or undefined when it is not of that form. */
export function urlDaFoto(arquivo: string): string | undefined {
  return /^[0-9a-f]{64}\.(?:png|jpg|webp)$/.test(arquivo) ? `${BASE_DA_API}/avatars/${arquivo}` : undefined;
}

export interface ImagemDoAvatar {
  src: string;
  fundo?: string;
}

/** Image and background of an avatar reference, or undefined when it has none. */
export function imagemDoAvatar(referencia: string | null | undefined): ImagemDoAvatar | undefined {
  if (!referencia) return undefined;
  const foto = FOTO.exec(referencia);
  if (foto) return { src: urlDaFoto(foto[1]!)! };
  const bib = BIBLIOTECA.exec(referencia);
  if (!bib || !idsDoCatalogo.has(bib[1]!)) return undefined;
  const id = bib[1]!;
  const fundo = bib[2];
  if (!fundo) return { src: `/avatares/${id}.svg` };
  const cor =
    fundo === "escuro" ? "var(--qz-lagoa-950)" :
    fundo === "lagoa" ? "var(--qz-lagoa-800)" :
    `var(--perfil-${bib[3]})`;
  return { src: `/avatares/sem-fundo/${id}.svg`, fundo: cor };
}

/** Filters the catalogue; with words in the search the category is ignored. */
export function buscarAvatares(texto: string, categoria?: string | null): EntradaDeAvatar[] {
  const palavras = normalizarBusca(texto).split(/\s+/).filter((p) => p !== "");
  return CATALOGO_DE_AVATARES.filter((e) => {
    if (palavras.length === 0 && categoria && e.categoria !== categoria) return false;
    const nome = normalizarBusca(e.nome);
    return palavras.every((p) => e.busca.includes(p) || nome.includes(p));
  });
}
