import { apiCargos, apiEducacional, apiInteracoes, apiMensagens, apiServidores, chamarApi, montarCaminho } from "@/fundacao/api";
import type { Canal, LeituraDoCanal, PosicaoNova, Sobreposicao } from "./canais/modelo";
import type { ExplicacaoDePermissoes } from "./permissoes";
import type {
  Membro, Mencao, NivelDeNotificacao, Papel, PerfilNoServidor, PreferenciaDeNotificacao, ResultadoDaBusca, SalaDeVoz, Servidor,
} from "./tipos";

// The server Parts' REST calls. Paths go through the operation table or
// montarCaminho, which encode every parameter; queries through URLSearchParams.

function comBusca(modelo: string, parametros: readonly string[], busca: URLSearchParams): string {
  const q = busca.toString();
  return montarCaminho(modelo, parametros) + (q ? `?${q}` : "");
}

export const meusServidores = (acesso: string) => apiServidores.meus<Servidor[]>(acesso);

export const criarServidor = (acesso: string, nome: string, escolar: boolean) =>
  apiServidores.criar<{ id: string }>(acesso, escolar ? { nome, escolar: true } : { nome });

/** Members as the member list reads them (up to 100). */
export const membros = (acesso: string, servidor: string) =>
  chamarApi<Membro[]>(comBusca("/guilds/{}/members", [servidor], new URLSearchParams({ limite: "100" })), acesso);

/** A page of 50 members after `apos`, optionally matching `busca`. */
export function membrosPaginados(acesso: string, servidor: string, apos: string | null, busca: string) {
  const q = new URLSearchParams({ limite: "50" });
  if (apos) q.set("apos", apos);
  if (busca) q.set("busca", busca);
  return chamarApi<Membro[]>(comBusca("/guilds/{}/members", [servidor], q), acesso);
}

/** The members with these accounts. */
export const membrosPorConta = (acesso: string, servidor: string, contas: readonly string[]) =>
  chamarApi<Membro[]>(comBusca("/guilds/{}/members", [servidor], new URLSearchParams({ contas: contas.join(",") })), acesso);

export const mudarMeuApelido = (acesso: string, servidor: string, apelido: string | null) =>
  apiServidores.definirApelido(acesso, servidor, { apelido });

export const sairDoServidor = (acesso: string, servidor: string) => apiServidores.sair(acesso, servidor);

export const papeis = (acesso: string, servidor: string) => apiCargos.listar<Papel[]>(acesso, servidor);

export const darPapel = (acesso: string, servidor: string, conta: string, papel: string) =>
  apiCargos.atribuir(acesso, servidor, conta, papel, {});

export const tirarPapel = (acesso: string, servidor: string, conta: string, papel: string) =>
  apiCargos.tirar(acesso, servidor, conta, papel);

/** The server's computation of a member's permissions, on the server or in a channel. */
export function explicacao(acesso: string, servidor: string, conta: string, canal: string | null) {
  const q = new URLSearchParams();
  if (canal) q.set("canal", canal);
  return chamarApi<ExplicacaoDePermissoes>(comBusca("/guilds/{}/members/{}/permissions", [servidor, conta], q), acesso);
}

export const criarConvite = (acesso: string, servidor: string, horas: number, maxUsos: number) =>
  apiServidores.criarConvite<{ codigo: string; expira_em: string | null }>(
    acesso, servidor, maxUsos > 0 ? { horas, max_usos: maxUsos } : { horas },
  );

export const contaEducacional = (acesso: string) => apiEducacional.ver<{ situacao?: string }>(acesso);

// Channels, unreads, overrides, the frame's reads.

const comJson = (method: string, corpo: unknown): RequestInit =>
  ({ method, headers: { "content-type": "application/json" }, body: JSON.stringify(corpo) });

export const canais = (acesso: string, servidor: string) => apiServidores.listarCanais<Canal[]>(acesso, servidor);

export const criarCanal = (acesso: string, servidor: string, nome: string, tipo: string) =>
  apiServidores.criarCanal<Canal>(acesso, servidor, { nome: nome.trim(), tipo });

export const editarCanal = (acesso: string, servidor: string, canal: string, corpo: Record<string, unknown>) =>
  apiServidores.alterarCanal<Canal>(acesso, servidor, canal, corpo);

export const reordenarCanais = (acesso: string, servidor: string, lista: readonly PosicaoNova[]) =>
  apiServidores.reordenarCanais(acesso, servidor, lista);

export const naoLidas = (acesso: string, servidor: string) => apiInteracoes.naoLidos<LeituraDoCanal[]>(acesso, servidor);

export const marcarServidorComoLido = (acesso: string, servidor: string) => apiInteracoes.marcarServidor(acesso, servidor, {});

export const sobreposicoes = (acesso: string, servidor: string, canal: string) =>
  apiCargos.listarSobreposicoes<Sobreposicao[]>(acesso, servidor, canal);

export const sobrepor = (acesso: string, servidor: string, canal: string, s: Sobreposicao) =>
  apiCargos.sobrepor(acesso, servidor, canal, s.alvo, { tipo: s.tipo, allow: s.allow, deny: s.deny });

export const removerSobreposicao = (acesso: string, servidor: string, canal: string, alvo: string) =>
  apiCargos.removerSobreposicao(acesso, servidor, canal, alvo);

export const salasDeVoz = (acesso: string, servidor: string) =>
  chamarApi<SalaDeVoz[]>(montarCaminho("/guilds/{}/voice", [servidor]), acesso);

export const mencoes = (acesso: string) => apiMensagens.minhasMencoes<Mencao[]>(acesso);

export const perfilNoServidor = (acesso: string, servidor: string, conta: string) =>
  chamarApi<PerfilNoServidor>(montarCaminho("/guilds/{}/members/{}/profile", [servidor, conta]), acesso);

export const nota = (acesso: string, conta: string) =>
  chamarApi<{ texto?: string | null }>(montarCaminho("/users/@me/notes/{}", [conta]), acesso);

export const salvarNota = (acesso: string, conta: string, texto: string) =>
  chamarApi(montarCaminho("/users/@me/notes/{}", [conta]), acesso, comJson("PUT", { texto }));

export function preferencia(acesso: string, servidor: string, canal: string | null) {
  const q = new URLSearchParams({ guild: servidor });
  if (canal) q.set("canal", canal);
  return chamarApi<PreferenciaDeNotificacao>(comBusca("/users/@me/notification-settings", [], q), acesso);
}

export function mudarPreferencia(
  acesso: string, servidor: string, canal: string | null, nivel: NivelDeNotificacao, silenciadoAte: string | null,
) {
  const corpo: Record<string, unknown> = { guild: servidor, preferencia: nivel };
  if (canal) corpo.canal = canal;
  if (silenciadoAte) corpo.silenciado_ate = silenciadoAte;
  return chamarApi<PreferenciaDeNotificacao>("/users/@me/notification-settings", acesso, comJson("PATCH", corpo));
}

export function buscar(acesso: string, servidor: string, termo: string, filtros: { canal?: string; autor?: string; comAnexo?: boolean }) {
  const q = new URLSearchParams({ guild: servidor, q: termo });
  if (filtros.canal) q.set("canal", filtros.canal);
  if (filtros.autor) q.set("autor", filtros.autor);
  if (filtros.comAnexo) q.set("com_anexo", "true");
  return chamarApi<ResultadoDaBusca[]>(comBusca("/search", [], q), acesso);
}

/** The server's classes (or study rooms), and whether it is a school server. */
export interface TurmasDoServidor {
  escolar: boolean;
  turmas: { id: string; nome: string; canais: string[] }[];
}

export const turmas = (acesso: string, servidor: string) =>
  chamarApi<TurmasDoServidor>(montarCaminho("/guilds/{}/turmas", [servidor]), acesso);

export const criarTurma = (acesso: string, servidor: string, nome: string, periodo: string | null) =>
  chamarApi(montarCaminho("/guilds/{}/turmas", [servidor]), acesso, comJson("POST", { nome, periodo }));
