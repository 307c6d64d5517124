"use client";
// The showcase's REST calls and their query-cache entries. Path segments go
// through montarCaminho, which encodes them; queries through URLSearchParams.
import { useInfiniteQuery, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { chamarApi, FalhaDaApi, montarCaminho } from "@/fundacao/api";
import { useSessao } from "@/fundacao/sessao";
import type { Comparacao } from "./comparacao";
import { estadoDoAssistente, montarBusca, type EstadoDoAssistente, type OpcoesDaBusca } from "./regras";
import type {
  Carrinho, Colecao, Favorito, FiltrosDoCatalogo, HistoricoDePrecos, MinhaAvaliacao, PaginaDoCatalogo, Produto, StatusDoAssistente, Vinculo,
} from "./tipos";

const caminho = (modelo: string, ...parametros: string[]) => montarCaminho(modelo, parametros);

export const vitrineApi = {
  status: (acesso: string | null) => chamarApi<StatusDoAssistente>("/vitrine/assistente", acesso),
  buscar: (acesso: string | null, consulta: string) => chamarApi<PaginaDoCatalogo>(`/vitrine/produtos?${consulta}`, acesso),
  favoritos: (acesso: string | null) => chamarApi<Favorito[]>("/vitrine/favoritos", acesso),
  favoritar: (acesso: string | null, id: string, marcar: boolean) =>
    chamarApi<void>(caminho("/vitrine/favoritos/{}", id), acesso, { method: marcar ? "PUT" : "DELETE" }),
  colecoes: (acesso: string | null) => chamarApi<{ colecoes: Colecao[] }>("/vitrine/colecoes/vitrine", acesso),
  colecao: (acesso: string | null, slug: string) =>
    chamarApi<{ titulo: string }>(caminho("/vitrine/colecoes/vitrines/{}", slug), acesso),
  carrinhos: (acesso: string | null) => chamarApi<Carrinho[]>("/vitrine/carrinhos", acesso),
  vinculos: (acesso: string | null) => chamarApi<Vinculo[]>("/vitrine/vinculos", acesso),
  responderVinculo: (acesso: string | null, id: string, confirmar: boolean) =>
    chamarApi<void>(caminho(confirmar ? "/vitrine/vinculos/{}/confirmar" : "/vitrine/vinculos/{}/recusar", id), acesso, { method: "POST" }),
};

/** The product's path by id, else by slug, else nothing to load. */
export function caminhoDoProduto(alvo: { id?: string | null; slug?: string | null }): string | null {
  if (alvo.id) return caminho("/vitrine/produtos/{}", alvo.id);
  if (alvo.slug) return caminho("/vitrine/por-slug/{}", alvo.slug);
  return null;
}

export type Janela = "30" | "90" | "365";

export const lerJanela = (v: string | null | undefined): Janela => (v === "30" || v === "365" ? v : "90");

/** A product, read once with no token; gone (404) reads as null. */
export async function lerProduto(caminhoDoProdutoLido: string): Promise<Produto | null> {
  try {
    return await chamarApi<Produto>(caminhoDoProdutoLido, null);
  } catch (e) {
    if (e instanceof FalhaDaApi && e.status === 404) return null;
    throw e;
  }
}

export function useProduto(alvo: { id?: string | null; slug?: string | null }, janela?: string | null) {
  const p = caminhoDoProduto(alvo);
  // A session found gone on opening clears the cache, in-flight reads with it:
  // the product is read once the session has settled.
  const { situacao } = useSessao();
  const produto = useQuery({
    queryKey: ["vitrine-produto", p],
    queryFn: () => lerProduto(p!),
    enabled: p !== null && situacao !== "verificando",
    retry: false,
  });
  const id = produto.data?.id ?? null;
  const j = lerJanela(janela);
  const precos = useQuery({
    queryKey: ["vitrine-precos", id, j],
    queryFn: () => chamarApi<HistoricoDePrecos>(`${caminho("/vitrine/produtos/{}/precos", id!)}?${new URLSearchParams({ janela: j })}`, null),
    enabled: id !== null,
    retry: false,
    // Another window keeps the page, and its place, until its points come.
    placeholderData: (anterior) => anterior,
  });
  return { produto, precos, caminho: p };
}

/** The comparison of the ids (commas between them), read once; an empty token without a session. */
export function useComparacao(ids: string, ligada = true) {
  const { situacao, acesso } = useSessao();
  return useQuery({
    queryKey: ["vitrine-comparar", ids, acesso !== null],
    queryFn: () => chamarApi<Comparacao>(`/vitrine/comparar?${new URLSearchParams({ ids })}`, acesso),
    enabled: ligada && situacao !== "verificando",
    retry: false,
  });
}

/** The assistant status read, which also says whether the showcase is open to the account. */
export function useStatusDaVitrine(frescoPor = 60_000) {
  const { situacao, acesso } = useSessao();
  const temSessao = situacao === "dentro";
  const leitura = useQuery({
    queryKey: ["vitrine-estado", temSessao],
    queryFn: () => vitrineApi.status(acesso),
    enabled: temSessao,
    retry: false,
    staleTime: frescoPor,
  });
  const estado: EstadoDoAssistente = estadoDoAssistente(temSessao, leitura);
  const bloqueada = leitura.error instanceof FalhaDaApi && leitura.error.codigo === "UNKNOWN_PRODUCT";
  return { leitura, estado, bloqueada, aberta: leitura.isSuccess };
}

/** The favourites and alerts; read once, with no retry, by every reader of the key. */
export function useFavoritos() {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: ["vitrine-favoritos"],
    queryFn: () => vitrineApi.favoritos(acesso),
    enabled: acesso !== null,
    retry: false,
  });
}

export function useFavoritar() {
  const { acesso } = useSessao();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: ({ id, marcar }: { id: string; marcar: boolean }) => vitrineApi.favoritar(acesso, id, marcar),
    onSuccess: () => cliente.invalidateQueries({ queryKey: ["vitrine-favoritos"] }),
  });
}

/** Sets an alert (a target in whole reais, or any drop) or takes it off; either refreshes the favourites. */
export function useAlerta() {
  const { acesso } = useSessao();
  const cliente = useQueryClient();
  const refrescar = () => cliente.invalidateQueries({ queryKey: ["vitrine-favoritos"] });
  const gravar = useMutation({
    mutationFn: ({ id, alvoReais }: { id: string; alvoReais: number | null }) =>
      chamarApi<void>(caminho("/vitrine/alertas/{}", id), acesso, {
        method: "PUT", headers: { "content-type": "application/json" },
        body: JSON.stringify(alvoReais === null ? {} : { alvo_reais: alvoReais }),
      }),
    onSuccess: refrescar,
  });
  const tirar = useMutation({
    mutationFn: (id: string) => chamarApi<void>(caminho("/vitrine/alertas/{}", id), acesso, { method: "DELETE" }),
    onSuccess: refrescar,
  });
  return { gravar, tirar };
}

export function useVinculos() {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: ["vitrine-vinculos"],
    queryFn: () => vitrineApi.vinculos(acesso),
    enabled: acesso !== null,
    retry: false,
    staleTime: 300_000,
  });
}

export function useResponderVinculo() {
  const { acesso } = useSessao();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: ({ id, confirmar }: { id: string; confirmar: boolean }) => vitrineApi.responderVinculo(acesso, id, confirmar),
    onSuccess: () => cliente.invalidateQueries({ queryKey: ["vitrine-vinculos"] }),
  });
}

export function useCarrinhos(ligado: boolean) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: ["vitrine-carrinhos"],
    queryFn: () => vitrineApi.carrinhos(acesso),
    enabled: acesso !== null && ligado,
    retry: false,
  });
}

export function useColecoes() {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: ["vitrine-colecoes", "vitrine"],
    queryFn: () => vitrineApi.colecoes(acesso),
    staleTime: 300_000,
  });
}

export function useColecao(slug: string | null) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: ["vitrine-colecao", slug],
    queryFn: () => vitrineApi.colecao(acesso, slug!),
    enabled: slug !== null,
    staleTime: 300_000,
  });
}

/** One catalogue read under its key; the query is part of the key. */
export function useBusca(chave: readonly unknown[], consulta: string | null, frescoPor = 60_000) {
  const { acesso, situacao } = useSessao();
  return useQuery({
    queryKey: [...chave, consulta],
    queryFn: () => vitrineApi.buscar(acesso, consulta!),
    enabled: consulta !== null && situacao !== "verificando",
    staleTime: frescoPor,
  });
}

/** The catalogue in pages of 24 under `chave`, each next page by the last one's cursor. */
export function usePaginasDoCatalogo(chave: string, filtros: FiltrosDoCatalogo, opcoes: Omit<OpcoesDaBusca, "cursor" | "limite">) {
  const { acesso } = useSessao();
  const consulta = (cursor: string | null) => montarBusca(filtros, { ...opcoes, cursor });
  return useInfiniteQuery({
    queryKey: [chave, consulta(null)],
    queryFn: ({ pageParam }) => vitrineApi.buscar(acesso, consulta(pageParam)),
    initialPageParam: null as string | null,
    getNextPageParam: (ultima: PaginaDoCatalogo) => ultima.proximo ?? undefined,
    staleTime: 60_000,
  });
}

/** The signed-in user's own review of the product; gone (404) reads as none. */
export function useMinhaAvaliacao(id: string) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: ["vitrine-minha-avaliacao", id],
    queryFn: async () => {
      try {
        return await chamarApi<MinhaAvaliacao | null>(caminho("/vitrine/produtos/{}/avaliacao", id), acesso);
      } catch (e) {
        if (e instanceof FalhaDaApi && e.status === 404) return null;
        throw e;
      }
    },
    enabled: acesso !== null,
    retry: false,
  });
}

const emJson = (metodo: string, corpo: unknown): RequestInit => ({
  method: metodo, headers: { "content-type": "application/json" }, body: JSON.stringify(corpo),
});

/** Publishes the own review; the answer may carry a notice. The own review is read again after it. */
export function useAvaliar(id: string) {
  const { acesso } = useSessao();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: (corpo: { nota: number; recomenda: boolean; texto: string }) =>
      chamarApi<{ aviso?: string | null } | null>(caminho("/vitrine/produtos/{}/avaliacao", id), acesso, emJson("PUT", corpo)),
    onSuccess: () => cliente.invalidateQueries({ queryKey: ["vitrine-minha-avaliacao", id] }),
  });
}

/** Reports a community review (with its reason) or a medium (always "outro"). */
export function useDenunciar() {
  const { acesso } = useSessao();
  return useMutation({
    mutationFn: ({ tipo, id, motivo }: { tipo: "avaliacao" | "midia"; id: string; motivo: string }) =>
      chamarApi<void>(caminho(tipo === "avaliacao" ? "/vitrine/avaliacoes/{}/denuncia" : "/vitrine/midias/{}/denuncia", id), acesso,
        emJson("PUT", { motivo: tipo === "midia" ? "outro" : motivo })),
  });
}
