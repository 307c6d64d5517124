// The settings page's calls to the REST API, with the readers of their
// answers. Failures reach the page as `FalhaDaApi` or `SemRede`; the page
// words them where they are shown.
import { chamarApi, FalhaDaApi } from "@/fundacao/api";
import type { criarPasskey } from "@/fundacao/sessao";
import type { Telefone } from "./regras";
import { expiracaoDoConsentimento } from "./regras";

export type Corpo = Record<string, unknown>;
type OpcoesDeCriar = Parameters<typeof criarPasskey>[0];
type NovaPasskey = NonNullable<Awaited<ReturnType<typeof criarPasskey>>>;

// The readers of answers, shared by the sections' call modules.
export function objeto(v: unknown): Corpo {
  return v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Corpo) : {};
}
export function lista(v: unknown): Corpo[] {
  return Array.isArray(v) ? v.map(objeto) : [];
}
export const texto = (v: unknown): string => (typeof v === "string" ? v : v === null || v === undefined ? "" : String(v));
export const textoOuNulo = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
export const numeroOuNulo = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);

export function com(metodo: string, corpo?: unknown): RequestInit {
  if (corpo === undefined) return { method: metodo };
  return { method: metodo, headers: { "content-type": "application/json" }, body: JSON.stringify(corpo) };
}

export const seg = encodeURIComponent;

/** The API's own `message` of a failure, when it sent one. */
export function mensagemDaApi(erro: unknown): string | null {
  return erro instanceof FalhaDaApi && erro.mensagem ? erro.mensagem : null;
}

// ---- account security

export async function lerTelefone(acesso: string): Promise<Telefone | null> {
  const r = await chamarApi<unknown>("/me/phone", acesso);
  if (r === null || typeof r !== "object") return null;
  const o = objeto(r);
  return { final: texto(o.final), encontravel: o.encontravel === true };
}

export const adicionarTelefone = (acesso: string, numero: string) =>
  chamarApi("/me/phone", acesso, com("POST", { numero }));
export const confirmarTelefone = (acesso: string, numero: string, codigo: string) =>
  chamarApi("/me/phone/confirm", acesso, com("POST", { numero, codigo }));
export const removerTelefone = (acesso: string) => chamarApi("/me/phone", acesso, com("DELETE"));
export const tornarEncontravel = (acesso: string, encontravel: boolean) =>
  chamarApi("/me/phone/discoverable", acesso, com("PUT", { encontravel }));

export interface Passkey {
  id: string;
  nome: string;
  usada_em: string | null;
}

export async function lerPasskeys(acesso: string): Promise<Passkey[]> {
  return lista(await chamarApi("/me/passkeys", acesso)).map((p) => ({
    id: texto(p.id), nome: texto(p.nome), usada_em: textoOuNulo(p.usada_em),
  }));
}
export const opcoesDaPasskey = (acesso: string) => chamarApi<OpcoesDeCriar>("/me/passkeys/options", acesso, com("POST"));
export const salvarPasskey = (acesso: string, nome: string, nova: NovaPasskey) =>
  chamarApi("/me/passkeys", acesso, com("POST", { nome, ...nova }));
export const removerPasskey = (acesso: string, id: string) => chamarApi(`/me/passkeys/${seg(id)}`, acesso, com("DELETE"));

export interface EstadoDoMfa {
  ativo: boolean;
  codigos_restantes: number;
}

export async function lerMfa(acesso: string): Promise<EstadoDoMfa> {
  const o = objeto(await chamarApi("/auth/mfa", acesso));
  return { ativo: o.ativo === true, codigos_restantes: numeroOuNulo(o.codigos_restantes) ?? 0 };
}
export async function comecarMfa(acesso: string): Promise<{ segredo: string; uri: string }> {
  const o = objeto(await chamarApi("/auth/mfa", acesso, com("POST")));
  return { segredo: texto(o.segredo), uri: texto(o.uri) };
}
export async function confirmarMfa(acesso: string, codigo: number): Promise<string[]> {
  const o = objeto(await chamarApi("/auth/mfa/confirm", acesso, com("POST", { codigo })));
  return Array.isArray(o.codigos) ? o.codigos.map(texto) : [];
}
export const desligarMfa = (acesso: string, codigo: number, senha: string) =>
  chamarApi("/auth/mfa", acesso, com("DELETE", { codigo, senha }));

export interface Dispositivo {
  id: string;
  nome: string;
  plataforma: string;
  visto_em: string | null;
  sessoes: number;
  atual: boolean;
}

export async function lerDispositivos(acesso: string): Promise<Dispositivo[]> {
  return lista(await chamarApi("/devices", acesso)).map((d) => ({
    id: texto(d.id), nome: texto(d.nome), plataforma: texto(d.plataforma), visto_em: textoOuNulo(d.visto_em),
    sessoes: numeroOuNulo(d.sessoes) ?? 1, atual: d.atual === true,
  }));
}
export const encerrarSessao = (acesso: string, id: string) => chamarApi(`/devices/${seg(id)}`, acesso, com("DELETE"));
export const trocarSenhaDaConta = (acesso: string, corpo: { atual: string; nova: string; codigo?: number }) =>
  chamarApi("/users/@me/password", acesso, com("POST", corpo));

// ---- protection of minors

export interface RegistroDeIdade {
  faixa: string | null;
  precisa_verificar: boolean;
  meio: string | null;
  verificada_em: string | null;
  verificacao_por_cpf: boolean;
}

export async function lerIdade(acesso: string): Promise<RegistroDeIdade> {
  const o = objeto(await chamarApi("/me/age", acesso));
  return {
    faixa: textoOuNulo(o.faixa), precisa_verificar: o.precisa_verificar !== false, meio: textoOuNulo(o.meio),
    verificada_em: textoOuNulo(o.verificada_em), verificacao_por_cpf: o.verificacao_por_cpf === true,
  };
}

/** CPF, birth date and selfie travel in this body only. */
export const verificarPorDocumento = (acesso: string, cpf: string, nascimento: string, selfie: string) =>
  chamarApi("/me/age/document", acesso, com("POST", { cpf, nascimento, selfie, consentimento_biometrico: true }));

export interface Vinculo {
  conta: string;
  nome: string;
  papel: "menor" | "responsavel" | string;
  confirmado: boolean;
}

export async function lerVinculos(acesso: string): Promise<Vinculo[]> {
  return lista(await chamarApi("/me/links", acesso)).map((v) => ({
    conta: texto(v.conta), nome: texto(v.nome), papel: texto(v.papel), confirmado: v.confirmado === true,
  }));
}
export const pedirResponsavel = (acesso: string, responsavel: string) =>
  chamarApi("/me/guardians", acesso, com("POST", { responsavel }));
export const confirmarMenor = (acesso: string, menor: string) => chamarApi("/me/wards", acesso, com("POST", { menor }));

export interface Protecao {
  nome: string;
  restrito: boolean;
  nota: string | null;
  quem_altera: string;
  escopo: string | null;
}

export interface Painel {
  faixa: string | null;
  servidores: { id: string; nome: string }[];
  contatos: { conta: string; nome: string; username: string; pedido: string | null; desde: string | null }[];
  denuncias: { papel: string; categoria: string; quando: string | null; decidida: boolean }[];
  limite_diario_minutos: number | null;
  limite_escolhido_minutos: number | null;
  uso_hoje_minutos: number;
  silencio_inicio: string | null;
  silencio_fim: string | null;
  silencio_pelo_responsavel: boolean;
  protecoes: Protecao[];
}

export function lerPainel(corpo: unknown): Painel {
  const o = objeto(corpo);
  return {
    faixa: textoOuNulo(o.faixa),
    servidores: lista(o.servidores).map((s) => ({ id: texto(s.id), nome: texto(s.nome) })),
    contatos: lista(o.contatos).map((c) => ({
      conta: texto(c.conta), nome: texto(c.nome), username: texto(c.username), pedido: textoOuNulo(c.pedido), desde: textoOuNulo(c.desde),
    })),
    denuncias: lista(o.denuncias).map((d) => ({
      papel: texto(d.papel), categoria: texto(d.categoria), quando: textoOuNulo(d.quando), decidida: d.decidida === true,
    })),
    limite_diario_minutos: numeroOuNulo(o.limite_diario_minutos),
    limite_escolhido_minutos: numeroOuNulo(o.limite_escolhido_minutos),
    uso_hoje_minutos: numeroOuNulo(o.uso_hoje_minutos) ?? 0,
    silencio_inicio: textoOuNulo(o.silencio_inicio),
    silencio_fim: textoOuNulo(o.silencio_fim),
    silencio_pelo_responsavel: o.silencio_pelo_responsavel === true,
    protecoes: lista(o.protecoes).map((p) => ({
      nome: texto(p.nome), restrito: p.restrito === true, nota: textoOuNulo(p.nota), quem_altera: texto(p.quem_altera), escopo: textoOuNulo(p.escopo),
    })),
  };
}

export const lerMeuPainel = async (acesso: string) => lerPainel(await chamarApi("/me/panel", acesso));
export const lerPainelDoMenor = async (acesso: string, conta: string) =>
  lerPainel(await chamarApi(`/wards/${seg(conta)}/panel`, acesso));
export const liberarProtecao = (acesso: string, conta: string, escopo: string, agora?: number) =>
  chamarApi(`/wards/${seg(conta)}/consents`, acesso, com("POST", { escopo, expira_em: expiracaoDoConsentimento(agora) }));
export const restringirProtecao = (acesso: string, conta: string, escopo: string) =>
  chamarApi(`/wards/${seg(conta)}/consents`, acesso, com("DELETE", { escopo }));
export const confirmarIdadeDoMenor = (acesso: string, conta: string, nascimento: string) =>
  chamarApi(`/wards/${seg(conta)}/age`, acesso, com("POST", { nascimento }));
export const definirLimiteDiario = (acesso: string, conta: string, minutos: number) =>
  chamarApi(`/wards/${seg(conta)}/daily-limit`, acesso, com("PUT", { minutos }));
export const definirSilencio = (acesso: string, conta: string, inicio: string, fim: string) =>
  chamarApi(`/wards/${seg(conta)}/quiet-hours`, acesso, com("PUT", { inicio, fim }));

export interface PedidoDeContato {
  contato: string;
  nome: string;
  pedido_em: string | null;
}

function lerPedidos(corpo: unknown): PedidoDeContato[] {
  return lista(corpo).map((p) => ({ contato: texto(p.contato), nome: texto(p.nome), pedido_em: textoOuNulo(p.pedido_em) }));
}

export const lerPedidosDoMenor = async (acesso: string, conta: string) =>
  lerPedidos(await chamarApi(`/wards/${seg(conta)}/contact-approvals`, acesso));
export const decidirContato = (acesso: string, conta: string, contato: string, aprovar: boolean) =>
  chamarApi(`/wards/${seg(conta)}/contact-approvals/${seg(contato)}`, acesso, com("POST", { aprovar }));
export const lerMeusPedidos = async (acesso: string) => lerPedidos(await chamarApi("/me/contact-approvals", acesso));
export const pedirAoResponsavel = (acesso: string, contato: string) =>
  chamarApi("/me/contact-approvals", acesso, com("POST", { contato }));
