// What a message may carry besides its text: the preview of its first link,
// and the embeds and templates that apps post, read defensively.
import { chamarApi } from "@/fundacao/api";
import type { NoDeMarcacao } from "@/nucleo";

const PROCURAR_DENTRO = new Set(["negrito", "italico", "riscado", "sublinhado", "subtexto", "citacao"]);

/** The first http(s) link of the markup, looking inside emphasis and quotes. */
export function primeiroLink(nos: readonly NoDeMarcacao[] | null | undefined): string | null {
  for (const no of nos ?? []) {
    if (no.tipo === "link" && no.dados.url.startsWith("http")) return no.dados.url;
    if (PROCURAR_DENTRO.has(no.tipo)) {
      const dentro = primeiroLink((no as { dados: NoDeMarcacao[] }).dados);
      if (dentro) return dentro;
    }
  }
  return null;
}

export interface PreviaDeLink {
  site: string | null;
  titulo: string | null;
  descricao: string | null;
}

const textoOuNulo = (v: unknown) => (typeof v === "string" && v.trim() !== "" ? v : null);

export async function buscarPreviaDeLink(acesso: string, url: string): Promise<PreviaDeLink> {
  const r = await chamarApi<Record<string, unknown> | null>(`/link-preview?${new URLSearchParams({ url })}`, acesso);
  return { site: textoOuNulo(r?.site), titulo: textoOuNulo(r?.titulo), descricao: textoOuNulo(r?.descricao) };
}

export interface BotaoDeApp {
  tipo: string;
  rotulo: string;
  url?: string;
  /** What an app button runs. */
  comando?: string;
}

export interface EmbedDoApp {
  titulo: string | null;
  texto: string | null;
  botoes: BotaoDeApp[];
}

export interface ModeloDeMensagem {
  cabecalho: string | null;
  corpo: string;
  rodape: string | null;
  botoes: BotaoDeApp[];
}

type Solto = Record<string, unknown>;
const objeto = (v: unknown): Solto | null => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Solto) : null);

function botoes(v: unknown): BotaoDeApp[] {
  if (!Array.isArray(v)) return [];
  return v.flatMap((b) => {
    const o = objeto(b);
    const rotulo = textoOuNulo(o?.rotulo) ?? textoOuNulo(o?.texto) ?? textoOuNulo(o?.label);
    if (!o || !rotulo) return [];
    const tipo = typeof o.tipo === "string" ? o.tipo : "";
    const url = textoOuNulo(o.url) ?? textoOuNulo(o.valor);
    const comando = textoOuNulo(o.comando) ?? textoOuNulo(o.id);
    return [{ tipo, rotulo, ...(url ? { url } : {}), ...(comando ? { comando } : {}) }];
  });
}

/** An embed, a template (`modelo`), or nothing. */
export function lerEmbed(v: unknown): { tipo: "embed"; embed: EmbedDoApp } | { tipo: "modelo"; modelo: ModeloDeMensagem } | null {
  const o = objeto(v);
  if (!o) return null;
  const m = objeto(o.modelo);
  if (m) {
    const cab = objeto(m.cabecalho);
    return {
      tipo: "modelo",
      modelo: {
        cabecalho: textoOuNulo(m.cabecalho) ?? textoOuNulo(cab?.valor),
        corpo: typeof m.corpo === "string" ? m.corpo : "",
        rodape: textoOuNulo(m.rodape),
        botoes: botoes(m.botoes),
      },
    };
  }
  return { tipo: "embed", embed: { titulo: textoOuNulo(o.titulo), texto: textoOuNulo(o.texto), botoes: botoes(o.botoes) } };
}

/** Only http(s) addresses may be opened from an app's button. */
export function linkAbrivel(url: string | undefined): string | null {
  if (!url) return null;
  try {
    const u = new URL(url);
    return u.protocol === "https:" || u.protocol === "http:" ? u.href : null;
  } catch {
    return null;
  }
}
