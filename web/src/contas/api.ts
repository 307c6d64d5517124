// The account pages' calls to the REST API. Each failure becomes an
// `ErroDaConta` whose message is the sentence the page shows as it stands.
import { chamarApi, FalhaDaApi, SemRede } from "@/fundacao/api";
import type { CodigoDePareamento } from "@/fundacao/ponte";
import { obter_prova, type Prova } from "@/nucleo";

export class ErroDaConta extends Error {
  readonly status: number | null;
  constructor(texto: string, status: number | null = null) {
    super(texto);
    this.name = "ErroDaConta";
    this.status = status;
  }
}

export const SEM_CONEXAO = "Sem conexão com o servidor. Tente de novo.";

function comJson(metodo: string, corpo: unknown): RequestInit {
  return { method: metodo, headers: { "content-type": "application/json" }, body: JSON.stringify(corpo) };
}

/** Words a failed call: no answer, then by status, then the body's message or the default. */
function traduzir(
  erro: unknown,
  textos: { semRede: string; porStatus?: Record<number, string>; usarMensagem?: boolean | number[]; padrao: string },
): ErroDaConta {
  if (erro instanceof ErroDaConta) return erro;
  if (erro instanceof SemRede) return new ErroDaConta(textos.semRede);
  if (erro instanceof FalhaDaApi) {
    const fixo = textos.porStatus?.[erro.status];
    if (fixo !== undefined) return new ErroDaConta(fixo, erro.status);
    const usar = textos.usarMensagem === true || (Array.isArray(textos.usarMensagem) && textos.usarMensagem.includes(erro.status));
    if (usar && erro.mensagem) return new ErroDaConta(erro.mensagem, erro.status);
    return new ErroDaConta(textos.padrao, erro.status);
  }
  return new ErroDaConta(textos.padrao);
}

export async function pedirLinkDeSenha(email: string): Promise<void> {
  try {
    await chamarApi("/auth/password-reset", null, comJson("POST", { email }));
  } catch (erro) {
    throw traduzir(erro, {
      semRede: SEM_CONEXAO,
      porStatus: { 429: "Pedidos demais daqui. Espere um pouco e tente de novo." },
      padrao: "Não consegui pedir agora. Tente de novo em instantes.",
    });
  }
}

export const LINK_VENCIDO = 'Link inválido ou vencido. Peça um novo em "Esqueci minha senha".';

export async function trocarSenha(token: string, senha: string): Promise<void> {
  try {
    await chamarApi("/auth/password-reset/confirm", null, comJson("POST", { token, senha }));
  } catch (erro) {
    if (erro instanceof FalhaDaApi && erro.status === 400) throw new ErroDaConta(erro.mensagem ?? LINK_VENCIDO, 400);
    throw traduzir(erro, {
      semRede: SEM_CONEXAO,
      porStatus: { 429: "Tentativas demais. Espere um pouco e tente de novo." },
      padrao: "Não consegui trocar a senha agora. Tente de novo em instantes.",
    });
  }
}

export async function confirmarEmail(token: string): Promise<void> {
  try {
    await chamarApi("/auth/verify-email", null, comJson("POST", { token }));
  } catch (erro) {
    throw traduzir(erro, {
      semRede: SEM_CONEXAO,
      usarMensagem: true,
      padrao: "Não consegui confirmar agora. Tente de novo em instantes.",
    });
  }
}

export interface RespostaDoUsuario {
  disponivel: boolean;
  motivo: string | null;
  sugestoes: string[];
}

const NAO_DEU_PARA_CONFERIR = "Não deu para conferir agora.";

export async function conferirUsuario(nome: string): Promise<RespostaDoUsuario> {
  let corpo: unknown;
  try {
    corpo = await chamarApi("/auth/username?nome=" + encodeURIComponent(nome), null);
  } catch {
    throw new ErroDaConta(NAO_DEU_PARA_CONFERIR);
  }
  const r = (corpo !== null && typeof corpo === "object" ? corpo : {}) as Record<string, unknown>;
  if (typeof r.disponivel !== "boolean") throw new ErroDaConta(NAO_DEU_PARA_CONFERIR);
  return {
    disponivel: r.disponivel,
    motivo: typeof r.motivo === "string" ? r.motivo : null,
    sugestoes: Array.isArray(r.sugestoes) ? r.sugestoes.filter((s): s is string => typeof s === "string") : [],
  };
}

export interface NovaConta {
  email: string;
  username: string;
  display_name: string;
  senha: string;
}

const TEXTOS_DO_CADASTRO = {
  semRede: "Sem conexão com o servidor. Tente de novo em instantes.",
  muitos: "Muitos cadastros a partir desta rede. Espere um pouco e tente de novo.",
  padrao: "Não consegui criar a conta agora. Tente de novo em instantes.",
};

// The proof search words its own failures as sign-up failures; anything else
// it throws (the library not loading) reads as the default.
async function provaOuErro(obterProva: () => Promise<Prova>): Promise<Prova> {
  try {
    return await obterProva();
  } catch (erro) {
    const texto = erro instanceof Error ? erro.message : "";
    throw new ErroDaConta(Object.values(TEXTOS_DO_CADASTRO).includes(texto) ? texto : TEXTOS_DO_CADASTRO.padrao);
  }
}

/**
 * Proof of work, then the account. A refusal for a missing proof on the
 * first post earns one fresh proof and one more post; never a third.
 */
export async function criarConta(
  conta: NovaConta,
  reserva: string | null,
  obterProva: () => Promise<Prova> = () => obter_prova(),
): Promise<void> {
  for (let tentativa = 1; ; tentativa++) {
    const prova = await provaOuErro(obterProva);
    try {
      await chamarApi("/auth/register", null, comJson("POST", {
        ...conta,
        prova,
        ...(reserva !== null ? { reserva } : {}),
      }));
      return;
    } catch (erro) {
      const semProva = erro instanceof FalhaDaApi && erro.status === 400 && erro.codigo === "PROOF_REQUIRED";
      if (semProva && tentativa === 1) continue;
      throw traduzir(erro, {
        semRede: TEXTOS_DO_CADASTRO.semRede,
        porStatus: { 429: TEXTOS_DO_CADASTRO.muitos },
        usarMensagem: true,
        padrao: TEXTOS_DO_CADASTRO.padrao,
      });
    }
  }
}

// Calls that a browser makes on the page's own origin, beside its cookies.
async function naOrigem(caminho: string, corpo: unknown): Promise<{ status: number; corpo: unknown } | null> {
  let resposta: Response;
  try {
    resposta = await fetch(caminho, { credentials: "same-origin", ...comJson("POST", corpo) });
  } catch {
    return null;
  }
  let lido: unknown = null;
  try {
    lido = JSON.parse(await resposta.text());
  } catch {
    lido = null;
  }
  return { status: resposta.status, corpo: lido };
}

function mensagemDoCorpo(corpo: unknown): string | null {
  const m = corpo !== null && typeof corpo === "object" ? (corpo as { message?: unknown }).message : undefined;
  return typeof m === "string" && m !== "" ? m : null;
}

export async function pedirCodigoSms(numero: string): Promise<void> {
  const r = await naOrigem("/api/v1/auth/phone/code", { numero });
  if (r !== null && r.status >= 200 && r.status <= 299) return;
  if (r?.status === 429) throw new ErroDaConta("Muitos pedidos de código. Tente de novo mais tarde.", 429);
  throw new ErroDaConta(mensagemDoCorpo(r?.corpo) ?? "Não deu para enviar o código.", r?.status ?? null);
}

function lerCodigoDePareamento(corpo: unknown): CodigoDePareamento | null {
  const r = corpo !== null && typeof corpo === "object" ? (corpo as Record<string, unknown>) : {};
  if (typeof r.codigo !== "string" || typeof r.vale_por_s !== "number") return null;
  return { codigo: r.codigo, vale_por_s: r.vale_por_s };
}

export const NAO_DEU_PARA_GERAR = "Não deu para gerar o código agora.";

export async function criarCodigoNoNavegador(dispositivo: string, lembrar: boolean): Promise<CodigoDePareamento> {
  const r = await naOrigem("/api/v1/auth/pairing", { plataforma: "web", dispositivo, lembrar });
  const codigo = r !== null && r.status >= 200 && r.status <= 299 ? lerCodigoDePareamento(r.corpo) : null;
  if (codigo === null) throw new ErroDaConta(NAO_DEU_PARA_GERAR, r?.status ?? null);
  return codigo;
}

export interface PedidoDePareamento {
  dispositivo: string;
  plataforma: string;
}

export async function lerPedidoDePareamento(acesso: string, codigo: string): Promise<PedidoDePareamento> {
  try {
    const corpo = await chamarApi<Record<string, unknown> | null>("/me/pairing/" + encodeURIComponent(codigo), acesso);
    return { dispositivo: String(corpo?.dispositivo ?? ""), plataforma: String(corpo?.plataforma ?? "") };
  } catch (erro) {
    if (erro instanceof FalhaDaApi && erro.status === 404) {
      throw new ErroDaConta("Este código venceu ou já foi usado. Peça ao outro aparelho para gerar outro.", 404);
    }
    throw new ErroDaConta("Não deu para conferir o código agora.");
  }
}

export async function aprovarPareamento(acesso: string, codigo: string): Promise<void> {
  try {
    await chamarApi("/me/pairing/" + encodeURIComponent(codigo) + "/approve", acesso, comJson("POST", {}));
  } catch {
    throw new ErroDaConta("Este código venceu. Peça ao outro aparelho para gerar outro.");
  }
}
