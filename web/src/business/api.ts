// The business console's REST contract: every "/business…" path, built
// with its ids encoded, and the failure text of an action.
import { chamarApi, explicarFalha, FalhaDaApi, lerBytesDaApi } from "@/fundacao/api";
import { BASE_DA_API } from "@/fundacao/config";
import { montarCaminho } from "@/fundacao/api/operacoes";

type Metodo = "GET" | "POST" | "PUT" | "PATCH" | "DELETE";
type Consulta = Record<string, string | number | null | undefined>;

/** One console call: a path template with its parameters, an optional body and query. */
export function pedir<T = unknown>(
  acesso: string | null,
  metodo: Metodo,
  modelo: string,
  parametros: readonly (string | number)[] = [],
  corpo?: unknown,
  consulta?: Consulta,
): Promise<T> {
  let caminho = montarCaminho(modelo, parametros);
  if (consulta) {
    const busca = new URLSearchParams();
    for (const [k, v] of Object.entries(consulta)) if (v !== null && v !== undefined) busca.set(k, String(v));
    const texto = busca.toString();
    if (texto) caminho += `?${texto}`;
  }
  if (corpo === undefined) return chamarApi<T>(caminho, acesso, { method: metodo });
  return chamarApi<T>(caminho, acesso, {
    method: metodo,
    headers: { "content-type": "application/json" },
    body: JSON.stringify(corpo),
  });
}

/** A console upload: the file's bytes with its own content type. */
export function enviarArquivo<T = unknown>(acesso: string | null, modelo: string, parametros: readonly (string | number)[], arquivo: Blob): Promise<T> {
  return chamarApi<T>(montarCaminho(modelo, parametros), acesso, {
    method: "POST",
    headers: { "content-type": arquivo.type || "application/octet-stream" },
    body: arquivo,
  });
}

/**
 * A console file read (the contacts' export): the bytes on success; a failure's
 * JSON body is read as any REST failure.
 */
export function baixarDaApi(acesso: string | null, modelo: string, parametros: readonly (string | number)[], consulta: Record<string, string> = {}): Promise<Blob> {
  const busca = new URLSearchParams(consulta).toString();
  return lerBytesDaApi(BASE_DA_API + montarCaminho(modelo, parametros) + (busca ? `?${busca}` : ""), acesso);
}

/**
 * The bytes of an address the API gave (an uploaded video): only on the API's
 * own host, so the bearer token never leaves it.
 */
export function baixarEnderecoDaApi(acesso: string | null, endereco: string): Promise<Blob> {
  let alvo: URL;
  let api: URL;
  try {
    alvo = new URL(endereco, window.location.href);
    api = new URL(BASE_DA_API, window.location.href);
  } catch {
    return Promise.reject(new FalhaDaApi({ codigo: "ENDERECO_INVALIDO", status: 0, traceId: null, tentarEm: null, mensagem: null }));
  }
  if (alvo.origin !== api.origin || !alvo.pathname.startsWith(api.pathname.replace(/\/?$/, "/"))) {
    return Promise.reject(new FalhaDaApi({ codigo: "ENDERECO_DE_FORA", status: 0, traceId: null, tentarEm: null, mensagem: null }));
  }
  return lerBytesDaApi(alvo.href, acesso);
}

/** The API's own message when it gave one, else the page-wide wording. */
export function falhaDaAcao(erro: unknown, acao: string): string {
  if (erro instanceof FalhaDaApi && erro.mensagem && erro.mensagem.trim() !== "") return erro.mensagem;
  return explicarFalha(erro, acao);
}

export function codigoDaFalha(erro: unknown): string | null {
  return erro instanceof FalhaDaApi ? erro.codigo : null;
}

/** Query keys of the console, under ["business", conta]. */
export const chaves = {
  empresas: ["business"] as const,
  convites: ["business", "convites"] as const,
  de: (conta: string, ...resto: unknown[]) => ["business", conta, ...resto] as const,
};

// Records of the frame.
export interface Empresa {
  id: string;
  nome_fantasia: string;
  cargo: string;
  verificada: boolean;
}

export interface Convite {
  conta: string;
  nome_fantasia: string;
  handle: string;
  cargo: string;
  convidado_por: string | null;
}

export interface Perfil {
  nome_fantasia: string;
  cnpj_verificado_em: string | null;
  bloqueios?: { vender?: { motivo: string; explicacao: string }; campanhas?: { explicacao: string } } | null;
  plano: "starter" | "pro" | "enterprise";
  status_assinatura: "trial" | "ativa" | "inadimplente" | "cancelada";
  cancelar_em: string | null;
  renova_em: string;
}

export interface VisaoGeral {
  kpis?: {
    conversas?: { abertas: number; variacao_semanal: number | null };
    pedidos?: { hoje: number; da_campanha: number };
    receita?: { hoje: number; pix: number | null };
    descadastros?: { taxa: number | null; limite: number };
  };
  configuracao?: {
    cnpj: boolean; produtos: number; gateway: unknown; crm: string | null;
    modelo_aprovado: string | null; membros: number; lugares: number;
  };
  ultimos_pedidos?: { id: string; numero: number; cliente: string; total: number; meio: string; crm: string | null }[] | null;
}
