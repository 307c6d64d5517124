"use client";
// The business-store layer's queries and writes: one hook per call, each
// write keeping the query cache in step with its answer.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import QRCode from "qrcode";
import { useSessao } from "@/fundacao/sessao";
import { chavesDaLoja, restDaLoja, type Carrinho, type ConversaComEmpresa, type FichaDaEmpresa, type PedidoDeCompra } from "./loja";
import { ufValida } from "./regras";

export const INTERVALO_DA_LISTA_DE_EMPRESAS_MS = 15_000;
export const INTERVALO_DA_CONVERSA_MS = 10_000;
export const INTERVALO_DO_PEDIDO_MS = 3_000;
export const FRESCOR_DOS_DADOS_DE_COMPRA_MS = 60_000;

function useAcesso(): string | null {
  return useSessao().acesso;
}

export function useListaDeEmpresas() {
  const acesso = useAcesso();
  return useQuery({
    queryKey: chavesDaLoja.lista,
    queryFn: () => restDaLoja.minhasConversas(acesso!),
    enabled: Boolean(acesso),
    refetchInterval: INTERVALO_DA_LISTA_DE_EMPRESAS_MS,
    retry: false,
  });
}

export function useConversaDaEmpresa(empresa: string) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  return useQuery({
    queryKey: chavesDaLoja.conversa(empresa),
    queryFn: async () => {
      const conversa = await restDaLoja.conversa(acesso!, empresa);
      // Opening the conversation marks it read: the list's count follows.
      void cliente.invalidateQueries({ queryKey: chavesDaLoja.lista });
      return conversa;
    },
    enabled: Boolean(acesso),
    refetchInterval: INTERVALO_DA_CONVERSA_MS,
    retry: false,
  });
}

export function useEnviarParaEmpresa(empresa: string) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: ({ texto, descadastrar }: { texto: string; descadastrar?: boolean }) =>
      restDaLoja.enviar(acesso!, empresa, texto, descadastrar),
    onSuccess: (conversa: ConversaComEmpresa) => {
      cliente.setQueryData(chavesDaLoja.conversa(empresa), conversa);
      void cliente.invalidateQueries({ queryKey: chavesDaLoja.lista });
    },
  });
}

export function useFichaDaEmpresa(empresa: string) {
  const acesso = useAcesso();
  return useQuery({
    queryKey: chavesDaLoja.ficha(empresa),
    queryFn: () => restDaLoja.ficha(acesso!, empresa),
    enabled: Boolean(acesso),
    retry: false,
  });
}

export type EscolhaNaFicha =
  | { tipo: "marketing"; aceito: boolean }
  | { tipo: "compartilhar"; sim: boolean }
  | { tipo: "bloquear"; sim: boolean };

/** A privacy choice on the company card; the card is read again after it. */
export function useEscolhaNaFicha(empresa: string) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: async (escolha: EscolhaNaFicha): Promise<FichaDaEmpresa> => {
      if (escolha.tipo === "marketing") await restDaLoja.marketing(acesso!, empresa, escolha.aceito);
      else if (escolha.tipo === "compartilhar") await restDaLoja.compartilhar(acesso!, empresa, escolha.sim);
      else await restDaLoja.bloquear(acesso!, empresa, escolha.sim);
      return restDaLoja.ficha(acesso!, empresa);
    },
    onSuccess: (ficha) => {
      cliente.setQueryData(chavesDaLoja.ficha(empresa), ficha);
      void cliente.invalidateQueries({ queryKey: chavesDaLoja.conversa(empresa) });
    },
  });
}

export function useCatalogoDaLoja(empresa: string) {
  const acesso = useAcesso();
  return useQuery({
    queryKey: chavesDaLoja.vitrine(empresa),
    queryFn: () => restDaLoja.catalogo(acesso!, empresa),
    enabled: Boolean(acesso),
    retry: false,
  });
}

export function useCarrinhoDaLoja(empresa: string) {
  const acesso = useAcesso();
  return useQuery({
    queryKey: chavesDaLoja.carrinho(empresa),
    queryFn: () => restDaLoja.carrinho(acesso!, empresa),
    enabled: Boolean(acesso),
    retry: false,
  });
}

/** Sets one product's quantity (0 removes it); the answer becomes the cart. */
export function useMudarItemDoCarrinho(empresa: string) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: ({ produto, qtd, obs = null }: { produto: string; qtd: number; obs?: string | null }) =>
      restDaLoja.mudarItem(acesso!, empresa, produto, qtd, obs),
    onSuccess: (carrinho: Carrinho) => cliente.setQueryData(chavesDaLoja.carrinho(empresa), carrinho),
  });
}

/** Changes the cart's receiving mode, note or coupon; the answer becomes the cart. */
export function useMudarCarrinho(empresa: string) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: (mudanca: Partial<Pick<Carrinho, "recebimento" | "observacao" | "cupom">>) =>
      restDaLoja.mudarCarrinho(acesso!, empresa, mudanca),
    onSuccess: (carrinho: Carrinho) => cliente.setQueryData(chavesDaLoja.carrinho(empresa), carrinho),
  });
}

export function useDadosDeCompra(ligado = true) {
  const acesso = useAcesso();
  return useQuery({
    queryKey: chavesDaLoja.dadosDeCompra,
    queryFn: () => restDaLoja.dadosDeCompra(acesso!),
    enabled: Boolean(acesso) && ligado,
    staleTime: FRESCOR_DOS_DADOS_DE_COMPRA_MS,
    retry: false,
  });
}

/** The cities of a state, asked only for two capital letters and kept for good. */
export function useMunicipios(uf: string) {
  const acesso = useAcesso();
  return useQuery({
    queryKey: chavesDaLoja.municipios(uf),
    queryFn: () => restDaLoja.municipios(acesso!, uf),
    enabled: Boolean(acesso) && ufValida(uf),
    staleTime: Infinity,
    gcTime: Infinity,
    retry: false,
  });
}

export function useFecharCompra(empresa: string) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: (pedido: PedidoDeCompra) => restDaLoja.fecharCompra(acesso!, empresa, pedido),
    onSuccess: () => void cliente.invalidateQueries({ queryKey: chavesDaLoja.carrinho(empresa) }),
  });
}

/** An order, read every 3 s while it waits for its payment. */
export function usePedidoDaLoja(empresa: string, pedido: string | null) {
  const acesso = useAcesso();
  return useQuery({
    queryKey: chavesDaLoja.pedido(empresa, pedido ?? ""),
    queryFn: () => restDaLoja.pedido(acesso!, empresa, pedido!),
    enabled: Boolean(acesso && pedido),
    refetchInterval: (q) => (q.state.data?.status === "aguardando-pagamento" ? INTERVALO_DO_PEDIDO_MS : false),
    retry: false,
  });
}

/** A new cart from an expired order; the answer becomes the cart. */
export function useRefazerPedido(empresa: string) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: (pedido: string) => restDaLoja.refazer(acesso!, empresa, pedido),
    onSuccess: (carrinho: Carrinho) => cliente.setQueryData(chavesDaLoja.carrinho(empresa), carrinho),
  });
}

export function useSimularPagamento(empresa: string) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: (pedido: string) => restDaLoja.simularPagamento(acesso!, empresa, pedido),
    onSuccess: (_r, pedido) => void cliente.invalidateQueries({ queryKey: chavesDaLoja.pedido(empresa, pedido) }),
  });
}

/** A text's QR image, drawn here as a data URL and kept for good. */
export function useQrDoTexto(texto: string | null) {
  return useQuery({
    queryKey: chavesDaLoja.qr(texto ?? ""),
    queryFn: () => QRCode.toDataURL(texto!, { margin: 1, width: 320 }),
    enabled: Boolean(texto),
    staleTime: Infinity,
    gcTime: Infinity,
    retry: false,
  });
}
