// The educational account's calls, with the readers of their answers.
// Failures reach the section as `FalhaDaApi` or `SemRede`; it words them.
import { apiEducacional, chamarApi, FalhaDaApi, montarCaminho, tabelaDeOperacoes } from "@/fundacao/api";
import type { Atividade, CartaoCnpj, EnderecoDaReceita, EstadoDoTeste, FormularioDoSmtp, Pedido, Seguranca } from "./regras";
import { corpoDoSmtp } from "./regras";

type Corpo = Record<string, unknown>;

function objeto(v: unknown): Corpo {
  return v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Corpo) : {};
}
const texto = (v: unknown): string => (typeof v === "string" ? v : typeof v === "number" ? String(v) : "");
const textoOuNulo = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const booleanoOuNulo = (v: unknown): boolean | null => (typeof v === "boolean" ? v : null);

export type Situacao = "em_analise" | "aprovado" | "recusado" | null;

export interface Documento {
  id: string;
  tipo: string;
  tamanho: number;
}

export interface Registro {
  situacao: Situacao;
  razao_social: string;
  motivo: string | null;
  versao_do_termo: string;
  documentos: Documento[];
}

const SITUACOES: readonly string[] = ["em_analise", "aprovado", "recusado"];

export function lerRegistro(v: unknown): Registro {
  const o = objeto(v);
  const situacao = typeof o.situacao === "string" && SITUACOES.includes(o.situacao) ? (o.situacao as Situacao) : null;
  return {
    situacao,
    razao_social: texto(o.razao_social),
    motivo: textoOuNulo(o.motivo),
    versao_do_termo: texto(o.versao_do_termo),
    documentos: (Array.isArray(o.documentos) ? o.documentos : []).map(objeto).map((d) => ({
      id: texto(d.id),
      tipo: texto(d.tipo),
      tamanho: typeof d.tamanho === "number" ? d.tamanho : 0,
    })),
  };
}

/** The record; an account that never asked has none, which reads as no state. */
export async function verRegistro(acesso: string): Promise<Registro> {
  try {
    return lerRegistro(await apiEducacional.ver(acesso));
  } catch (erro) {
    if (erro instanceof FalhaDaApi && erro.status === 404) return lerRegistro(null);
    throw erro;
  }
}

function lerAtividade(v: unknown): Atividade | null {
  if (v === null || typeof v !== "object") return null;
  const o = objeto(v);
  return { codigo: texto(o.codigo), descricao: texto(o.descricao) };
}

function lerEndereco(v: unknown): EnderecoDaReceita {
  const o = objeto(v);
  return {
    logradouro: texto(o.logradouro), numero: texto(o.numero), complemento: texto(o.complemento),
    bairro: texto(o.bairro), municipio: texto(o.municipio), uf: texto(o.uf), cep: texto(o.cep),
  };
}

export function lerCartao(v: unknown): CartaoCnpj {
  const o = objeto(v);
  const capital = o.capital_social_centavos;
  return {
    cnpj: texto(o.cnpj),
    razao_social: texto(o.razao_social),
    nome_fantasia: texto(o.nome_fantasia),
    situacao: texto(o.situacao),
    matriz_ou_filial: texto(o.matriz_ou_filial),
    data_abertura: texto(o.data_abertura),
    data_situacao: texto(o.data_situacao),
    motivo_situacao: texto(o.motivo_situacao),
    situacao_especial: texto(o.situacao_especial),
    natureza_juridica: texto(o.natureza_juridica),
    porte: texto(o.porte),
    capital_social_centavos: typeof capital === "number" && Number.isFinite(capital) ? capital : null,
    optante_simples: booleanoOuNulo(o.optante_simples),
    optante_mei: o.optante_mei === true,
    atividade_principal: lerAtividade(o.atividade_principal),
    atividades_secundarias: (Array.isArray(o.atividades_secundarias) ? o.atividades_secundarias : [])
      .map(lerAtividade).filter((a): a is Atividade => a !== null),
    endereco: lerEndereco(o.endereco),
    telefones: (Array.isArray(o.telefones) ? o.telefones : []).map(texto).filter(Boolean),
    email: texto(o.email),
    ente_federativo: texto(o.ente_federativo),
    fonte: texto(o.fonte),
  };
}

export const consultarCnpj = async (acesso: string, digitos: string) =>
  lerCartao(await apiEducacional.consultarCnpj(acesso, digitos));

export interface RespostaDoCep {
  logradouro: string;
  bairro: string;
  municipio: string;
  uf: string;
}

export async function consultarCep(acesso: string, digitos: string): Promise<RespostaDoCep> {
  const o = objeto(await apiEducacional.consultarCep(acesso, digitos));
  return { logradouro: texto(o.logradouro), bairro: texto(o.bairro), municipio: texto(o.municipio), uf: texto(o.uf).toUpperCase() };
}

export const pedirConta = (acesso: string, pedido: Pedido) => apiEducacional.pedir(acesso, pedido);

/** The file's bytes as they are, not JSON. */
export async function enviarDocumento(acesso: string, arquivo: Blob): Promise<void> {
  const caminho = montarCaminho(tabelaDeOperacoes.apiEducacional.enviarDocumento[1], []);
  await chamarApi(caminho, acesso, {
    method: "POST",
    headers: { "content-type": "application/octet-stream" },
    body: await arquivo.arrayBuffer(),
  });
}

export interface ConfiguracaoDoSmtp {
  host: string;
  porta: number;
  seguranca: Seguranca;
  usuario: string;
  tem_senha: boolean;
  remetente: string;
  teste: EstadoDoTeste;
  motivo_do_teste: string | null;
}

const TESTES: readonly string[] = ["pedido", "ok", "falhou"];

export function lerSmtp(v: unknown): ConfiguracaoDoSmtp | null {
  if (v === null || typeof v !== "object") return null;
  const o = objeto(v);
  return {
    host: texto(o.host),
    porta: typeof o.porta === "number" ? o.porta : 587,
    seguranca: o.seguranca === "tls" ? "tls" : "starttls",
    usuario: texto(o.usuario),
    tem_senha: o.tem_senha === true,
    remetente: texto(o.remetente),
    teste: typeof o.teste === "string" && TESTES.includes(o.teste) ? (o.teste as EstadoDoTeste) : null,
    motivo_do_teste: textoOuNulo(o.motivo_do_teste),
  };
}

export const verSmtp = async (acesso: string) => lerSmtp(await apiEducacional.verSmtp(acesso));
export const salvarSmtp = (acesso: string, f: FormularioDoSmtp) => apiEducacional.salvarSmtp(acesso, corpoDoSmtp(f));
export const testarSmtp = (acesso: string) => apiEducacional.testarSmtp(acesso);
