// Calls of the pages a link leads to. Paths come from the one path builder,
// so a code with "/" or "?" stays one segment.
import { apiServidores, chamarApi, montarCaminho, tabelaDeOperacoes } from "@/fundacao/api";

type Corpo = Record<string, unknown>;
const objeto = (v: unknown): Corpo => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Corpo) : {});
const texto = (v: unknown): string => (typeof v === "string" ? v : typeof v === "number" ? String(v) : "");

export interface PreviaDoConvite {
  nome: string;
  icone: string | null;
}

export const caminhoDaPrevia = (codigo: string) => montarCaminho(tabelaDeOperacoes.apiServidores.previaDoConvite[1], [codigo]);
export const caminhoDoCodigoDeAmigo = (codigo: string) => montarCaminho("/friend-code/{}", [codigo]);

/** The invite's server; signed out the service still wants the bearer scheme, with an empty token. */
export async function lerPreviaDoConvite(acesso: string | null, codigo: string): Promise<PreviaDoConvite> {
  const corpo = acesso
    ? await apiServidores.previaDoConvite(acesso, codigo)
    : await chamarApi(caminhoDaPrevia(codigo), null, { headers: { authorization: "Bearer " } });
  const o = objeto(corpo);
  return { nome: texto(o.nome), icone: typeof o.icone === "string" && o.icone !== "" ? o.icone : null };
}

export async function aceitarConvite(acesso: string, codigo: string): Promise<string> {
  const o = objeto(await apiServidores.entrar(acesso, codigo, {}));
  return texto(o.guild);
}

export interface ResultadoDoCodigo {
  resultado: string;
  nome: string;
  conta: string;
}

export async function adicionarPeloCodigo(acesso: string, codigo: string): Promise<ResultadoDoCodigo> {
  const o = objeto(await chamarApi(caminhoDoCodigoDeAmigo(codigo), acesso, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: "{}",
  }));
  return { resultado: texto(o.resultado), nome: texto(o.nome), conta: texto(o.conta) };
}
