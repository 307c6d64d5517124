"use client";
// The showcase's page-wide store, one per window. Part of it lives in the
// session storage so a reload or a return to the home keeps the catalogue,
// the comparison and the scroll position.
import { create } from "zustand";
import { persist, type PersistStorage } from "zustand/middleware";
import { FILTROS_PADRAO, podeComparar, type ParaComparar } from "./regras";
import type { EstadoDoPainel, FiltrosDoCatalogo, Patrocinado, ProdutoResumo } from "./tipos";

export const CHAVE_DA_VITRINE = "pirela-vitrine";
export const VERSAO_DA_VITRINE = 1;

export type ModoDaVitrine = "categoria" | "grade";

export interface DadosDaVitrine {
  conversa: string | null;
  chatNovo: boolean;
  contexto: ProdutoResumo[];
  recomendados: Set<string>;
  recomendadosEmOrdem: string[];
  filtros: unknown;
  respostaDoContexto: string | null;
  patrocinadoDoContexto: Patrocinado | null;
  comparar: ParaComparar[];
  avisoDaComparacao: string | null;
  etapa: string | null;
  pendente: string | null;
  patrocinados: Map<string, Patrocinado>;
  indisponivel: string | null;
  erroDoEnvio: string | null;
  perguntaQueFalhou: string | null;
  rascunho: string | null;
  painel: EstadoDoPainel;
  produtoAberto: string | null;
  rolagem: number;
  vindoDaVitrine: boolean;
  catalogo: FiltrosDoCatalogo;
  termoDoCatalogo: string;
  modo: ModoDaVitrine;
}

export interface AcoesDaVitrine {
  abrirNovaConversa(): void;
  abrir(id: string | null): void;
  definirContexto(d: {
    catalogo: ProdutoResumo[]; recomendados: string[]; filtros: unknown; resposta: string | null; patrocinado: Patrocinado | null;
  }): void;
  marcarParaComparar(produto: ParaComparar, marcar: boolean): void;
  limparComparacao(): void;
  definirEtapa(texto: string | null): void;
  definirPendente(pergunta: string | null): void;
  guardarPatrocinado(resposta: string, item: Patrocinado): void;
  definirIndisponivel(texto: string | null): void;
  definirErroDoEnvio(texto: string | null, pergunta: string | null): void;
  definirRascunho(texto: string | null): void;
  definirPainel(painel: EstadoDoPainel): void;
  abrirProduto(id: string | null): void;
  guardarRolagem(posicao: number): void;
  definirVindoDaVitrine(sim: boolean): void;
  filtrarCatalogo(campos: Partial<FiltrosDoCatalogo>): void;
  limparCatalogo(): void;
  definirTermoDoCatalogo(termo: string): void;
  definirModo(modo: ModoDaVitrine): void;
}

export type EstadoDaVitrine = DadosDaVitrine & AcoesDaVitrine;

export function dadosIniciais(): DadosDaVitrine {
  return {
    conversa: null, chatNovo: false, contexto: [], recomendados: new Set(), recomendadosEmOrdem: [], filtros: null,
    respostaDoContexto: null, patrocinadoDoContexto: null, comparar: [], avisoDaComparacao: null, etapa: null,
    pendente: null, patrocinados: new Map(), indisponivel: null, erroDoEnvio: null, perguntaQueFalhou: null,
    rascunho: null, painel: "fechado", produtoAberto: null, rolagem: 0, vindoDaVitrine: false,
    catalogo: { ...FILTROS_PADRAO, lojas: [] }, termoDoCatalogo: "", modo: "categoria",
  };
}

const CONVERSA_LIMPA = {
  contexto: [], recomendados: new Set<string>(), recomendadosEmOrdem: [], filtros: null, respostaDoContexto: null,
  patrocinadoDoContexto: null, etapa: null, pendente: null, indisponivel: null, erroDoEnvio: null, perguntaQueFalhou: null,
} satisfies Partial<DadosDaVitrine>;

type Guardado = Pick<DadosDaVitrine, "catalogo" | "termoDoCatalogo" | "modo" | "comparar" | "conversa" | "rolagem" | "vindoDaVitrine">;

const texto = (v: unknown): v is string => typeof v === "string";
const numeroOuNulo = (v: unknown): v is number | null => v === null || (typeof v === "number" && Number.isFinite(v));

/** The stored filters, field by field; anything malformed keeps its default. */
function lerFiltros(v: unknown): FiltrosDoCatalogo {
  const f: FiltrosDoCatalogo = { ...FILTROS_PADRAO, lojas: [] };
  if (typeof v !== "object" || v === null) return f;
  const o = v as Record<string, unknown>;
  if (o.categoria === null || texto(o.categoria)) f.categoria = o.categoria;
  if (Array.isArray(o.lojas) && o.lojas.every(texto)) f.lojas = [...o.lojas];
  if (numeroOuNulo(o.precoMin)) f.precoMin = o.precoMin;
  if (numeroOuNulo(o.precoMax)) f.precoMax = o.precoMax;
  if (numeroOuNulo(o.scoreMin)) f.scoreMin = o.scoreMin;
  if (o.entrega === null || o.entrega === "frete_gratis" || o.entrega === "ate_2_dias") f.entrega = o.entrega;
  if (typeof o.noPirela === "boolean") f.noPirela = o.noPirela;
  if (o.ordem === "score" || o.ordem === "preco") f.ordem = o.ordem;
  return f;
}

/** What a stored value gives back; another tab or an old build may have written it. */
export function lerGuardado(v: unknown): Partial<Guardado> {
  if (typeof v !== "object" || v === null) return {};
  const o = v as Record<string, unknown>;
  const r: Partial<Guardado> = {};
  if ("catalogo" in o) r.catalogo = lerFiltros(o.catalogo);
  if (texto(o.termoDoCatalogo)) r.termoDoCatalogo = o.termoDoCatalogo;
  if (o.modo === "categoria" || o.modo === "grade") r.modo = o.modo;
  if (Array.isArray(o.comparar)) {
    r.comparar = o.comparar
      .filter((p): p is ParaComparar => typeof p === "object" && p !== null && texto(p.id) && texto(p.categoria))
      .slice(0, 4)
      .map((p) => ({ id: p.id, categoria: p.categoria }));
  }
  if (o.conversa === null || texto(o.conversa)) r.conversa = o.conversa;
  if (typeof o.rolagem === "number" && Number.isFinite(o.rolagem) && o.rolagem >= 0) r.rolagem = o.rolagem;
  if (typeof o.vindoDaVitrine === "boolean") r.vindoDaVitrine = o.vindoDaVitrine;
  return r;
}

// Only a value written with this version is read back; any other is dropped.
const armazenamento: PersistStorage<Guardado> = {
  getItem(nome) {
    try {
      const valor: unknown = JSON.parse(sessionStorage.getItem(nome) ?? "null");
      if (typeof valor !== "object" || valor === null || (valor as { version?: unknown }).version !== VERSAO_DA_VITRINE) return null;
      return { state: lerGuardado((valor as { state?: unknown }).state) as Guardado, version: VERSAO_DA_VITRINE };
    } catch {
      return null;
    }
  },
  setItem(nome, valor) {
    try {
      sessionStorage.setItem(nome, JSON.stringify(valor));
    } catch {
      // A full or blocked storage only loses what a reload would restore.
    }
  },
  removeItem(nome) {
    try {
      sessionStorage.removeItem(nome);
    } catch {
      // as above
    }
  },
};

export const useEstadoDaVitrine = create<EstadoDaVitrine>()(
  persist(
    (set, get) => ({
      ...dadosIniciais(),
      abrirNovaConversa: () => set({ ...CONVERSA_LIMPA, conversa: null, chatNovo: true }),
      abrir: (id) => set({ ...CONVERSA_LIMPA, conversa: id, chatNovo: false, comparar: [], avisoDaComparacao: null }),
      definirContexto: ({ catalogo, recomendados, filtros, resposta, patrocinado }) =>
        set({
          contexto: catalogo, recomendados: new Set(recomendados), recomendadosEmOrdem: recomendados, filtros,
          respostaDoContexto: resposta, patrocinadoDoContexto: patrocinado,
        }),
      marcarParaComparar: (produto, marcar) => {
        const lista = get().comparar;
        if (!marcar) {
          set({ comparar: lista.filter((p) => p.id !== produto.id), avisoDaComparacao: null });
          return;
        }
        const recusa = podeComparar(lista, produto);
        if (recusa) set({ avisoDaComparacao: recusa.texto });
        else if (lista.some((p) => p.id === produto.id)) set({ avisoDaComparacao: null });
        else set({ comparar: [...lista, { id: produto.id, categoria: produto.categoria }], avisoDaComparacao: null });
      },
      limparComparacao: () => set({ comparar: [], avisoDaComparacao: null }),
      definirEtapa: (etapa) => set({ etapa }),
      definirPendente: (pendente) => set({ pendente }),
      guardarPatrocinado: (resposta, item) => set({ patrocinados: new Map(get().patrocinados).set(resposta, item) }),
      definirIndisponivel: (indisponivel) => set({ indisponivel }),
      definirErroDoEnvio: (erroDoEnvio, perguntaQueFalhou) => set({ erroDoEnvio, perguntaQueFalhou }),
      definirRascunho: (rascunho) => set({ rascunho }),
      definirPainel: (painel) => set({ painel }),
      abrirProduto: (produtoAberto) => set({ produtoAberto }),
      guardarRolagem: (rolagem) => set({ rolagem }),
      definirVindoDaVitrine: (vindoDaVitrine) => set({ vindoDaVitrine }),
      filtrarCatalogo: (campos) => set({ catalogo: { ...get().catalogo, ...campos } }),
      limparCatalogo: () => set({ catalogo: { ...FILTROS_PADRAO, lojas: [], ordem: get().catalogo.ordem } }),
      definirTermoDoCatalogo: (termoDoCatalogo) => set({ termoDoCatalogo }),
      definirModo: (modo) => set({ modo }),
    }),
    {
      name: CHAVE_DA_VITRINE,
      version: VERSAO_DA_VITRINE,
      storage: typeof window === "undefined" ? undefined : armazenamento,
      partialize: (s): Guardado => ({
        catalogo: s.catalogo, termoDoCatalogo: s.termoDoCatalogo, modo: s.modo, comparar: s.comparar,
        conversa: s.conversa, rolagem: s.rolagem, vindoDaVitrine: s.vindoDaVitrine,
      }),
      merge: (guardado, atual) => ({ ...atual, ...(guardado as Partial<Guardado>) }),
    },
  ),
);

// Whether the assistant view was pushed onto the history by this window, so
// closing it can go back instead of stacking another entry.
let assistenteEmpurrado = false;

interface Roteador {
  push(rota: string): void;
  replace(rota: string): void;
  back(): void;
}

const naVistaDoAssistente = () =>
  window.location.pathname.replace(/\.html$/, "") === "/vitrine" && new URLSearchParams(window.location.search).has("assistente");

export function abrirAssistente(roteador: Roteador): void {
  if (naVistaDoAssistente()) return;
  roteador.push("/vitrine?assistente=1");
  assistenteEmpurrado = true;
}

export function fecharAssistente(roteador: Roteador): void {
  const { abrir, definirRascunho } = useEstadoDaVitrine.getState();
  abrir(null);
  definirRascunho(null);
  if (!naVistaDoAssistente()) return;
  if (assistenteEmpurrado) {
    assistenteEmpurrado = false;
    roteador.back();
  } else {
    roteador.replace("/vitrine");
  }
}
