"use client";
// The menu's badges: each count is asked only of a section the user may open.
import { useQuery } from "@tanstack/react-query";
import { useSessao } from "@/fundacao/sessao";
import { chaves, pedir } from "../api";
import { paginaDaVitrinePermitida, secaoPermitida, type MinhasPermissoes } from "../regras";

type Selos = Partial<Record<"modelos" | "caixa" | "pedidos" | "catalogo" | "conteudo", string>>;

function seAcima(n: number | undefined, texto: (n: number) => string): string | undefined {
  return typeof n === "number" && n > 0 ? texto(n) : undefined;
}

export function useSelos(conta: string, permissoes: MinhasPermissoes): Selos {
  const { acesso } = useSessao();
  const doisFatores = permissoes.dois_fatores;
  const modelos = useQuery({
    queryKey: chaves.de(conta, "modelos"),
    queryFn: () => pedir<{ status: string; arquivado: boolean }[]>(acesso, "GET", "/business/{}/templates", [conta]),
    enabled: secaoPermitida(permissoes, "modelos"),
    retry: false,
  });
  const caixa = useQuery({
    queryKey: chaves.de(conta, "caixa", "todas", ""),
    queryFn: () => pedir<{ nao_lidas: number }>(acesso, "GET", "/business/{}/conversations", [conta], undefined, { visao: "todas" }),
    enabled: doisFatores && secaoPermitida(permissoes, "caixa"),
    retry: false,
  });
  const pedidos = useQuery({
    queryKey: chaves.de(conta, "quadro", "hoje"),
    queryFn: () => pedir<{ novos: number }>(acesso, "GET", "/business/{}/orders", [conta], undefined, { filtro: "hoje" }),
    enabled: doisFatores && secaoPermitida(permissoes, "pedidos"),
    retry: false,
  });
  const itens = useQuery({
    queryKey: ["vitrine-anunciante", conta, "itens"],
    queryFn: () => pedir<{ produto: unknown }[]>(acesso, "GET", "/business/{}/vitrine/itens", [conta]),
    enabled: paginaDaVitrinePermitida(permissoes, "catalogo"),
    retry: false,
  });
  const conteudos = useQuery({
    queryKey: ["vitrine-anunciante", conta, "conteudos"],
    queryFn: () => pedir<{ conteudos: { estado: string }[] }>(acesso, "GET", "/business/{}/vitrine/conteudos", [conta]),
    enabled: paginaDaVitrinePermitida(permissoes, "copy"),
    retry: false,
  });
  const lista = <T,>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);
  const rascunhos = lista<{ estado: string }>(conteudos.data?.conteudos).filter((c) => c.estado === "rascunho").length;
  return {
    modelos: seAcima(lista<{ status: string }>(modelos.data).filter((m) => m.status === "em-analise").length, (n) => `${n} em análise`),
    caixa: seAcima(caixa.data?.nao_lidas, String),
    pedidos: seAcima(pedidos.data?.novos, String),
    catalogo: seAcima(lista<{ produto: unknown }>(itens.data).filter((i) => i.produto === null).length, (n) => `${n} em revisão`),
    conteudo: seAcima(rascunhos, (n) => (n === 1 ? "1 rascunho" : `${n} rascunhos`)),
  };
}
