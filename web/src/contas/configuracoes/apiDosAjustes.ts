// The REST calls of the app, privacy, data-rights and report sections, with
// the readers of their answers. Failures reach the page as `FalhaDaApi` or
// `SemRede`; the sections word them.
import { apiConversas, chamarApi } from "@/fundacao/api";
import { com, lista, numeroOuNulo, objeto, seg, texto, textoOuNulo, type Corpo } from "./api";

// ---- notifications

const AJUSTES = "/users/@me/notification-settings";

/** The raw record: the direct-message notifications read the same cache entry. */
export const lerAjustesDeNotificacao = (acesso: string) => chamarApi<unknown>(AJUSTES, acesso);
export const mudarAjustesDeNotificacao = (acesso: string, corpo: Corpo) => chamarApi<unknown>(AJUSTES, acesso, com("PATCH", corpo));

export interface AparelhoDePush {
  id: string;
  nome: string;
  endpoint: string | null;
  visto_em: string | null;
}

export async function lerAparelhosDePush(acesso: string): Promise<AparelhoDePush[]> {
  return lista(await chamarApi("/users/@me/devices/push/list", acesso)).map((a) => ({
    id: texto(a.id), nome: texto(a.nome), endpoint: textoOuNulo(a.endpoint), visto_em: textoOuNulo(a.visto_em),
  }));
}
export async function testarPush(acesso: string): Promise<number> {
  return numeroOuNulo(objeto(await chamarApi("/users/@me/devices/push/test", acesso, com("POST"))).enviados) ?? 0;
}
export const tirarAparelhoDePush = (acesso: string, id: string) =>
  chamarApi(`/users/@me/devices/push/${seg(id)}`, acesso, com("DELETE"));

// ---- chat privacy

export interface PrivacidadeDasConversas {
  aparecer_online: boolean;
  pode_compartilhar_atividade: boolean;
  compartilhar_atividade: boolean;
  confirmacao_de_leitura: boolean;
  mensagens_de_desconhecidos: "pedidos" | "ninguem";
}

export function lerPrivacidade(corpo: unknown): PrivacidadeDasConversas {
  const o = objeto(corpo);
  return {
    aparecer_online: o.aparecer_online !== false,
    pode_compartilhar_atividade: o.pode_compartilhar_atividade === true,
    compartilhar_atividade: o.compartilhar_atividade === true,
    confirmacao_de_leitura: o.confirmacao_de_leitura !== false,
    mensagens_de_desconhecidos: o.mensagens_de_desconhecidos === "ninguem" ? "ninguem" : "pedidos",
  };
}

/** Raw, as the game activity reads the same cache entry. */
export const verPrivacidade = (acesso: string) => apiConversas.verPrivacidade<unknown>(acesso);
export const mudarPrivacidade = (acesso: string, campo: Partial<PrivacidadeDasConversas>) =>
  apiConversas.mudarPrivacidade(acesso, campo);

// ---- data-subject requests

export interface Pedido {
  id: string;
  direito: string;
  situacao: string;
  vence_em: string | null;
  desistivel_ate: string | null;
}

const lerPedido = (p: Corpo): Pedido => ({
  id: texto(p.id), direito: texto(p.direito), situacao: texto(p.situacao),
  vence_em: textoOuNulo(p.vence_em), desistivel_ate: textoOuNulo(p.desistivel_ate),
});

export const lerPedidos = async (acesso: string) => lista(await chamarApi("/users/@me/requests", acesso)).map(lerPedido);
export const registrarPedido = async (acesso: string, direito: string) =>
  lerPedido(objeto(await chamarApi("/users/@me/requests", acesso, com("POST", { direito }))));
export const desistirDoPedido = (acesso: string, id: string) =>
  chamarApi(`/users/@me/requests/${seg(id)}/withdraw`, acesso, com("POST"));
export const baixarExportacao = (acesso: string, id: string) => chamarApi<unknown>(`/users/@me/exports/${seg(id)}`, acesso);

export interface Expurgo {
  id: string;
  concluido_em: string | null;
  apagadas: number;
}

const lerExpurgo = (e: Corpo): Expurgo => ({ id: texto(e.id), concluido_em: textoOuNulo(e.concluido_em), apagadas: numeroOuNulo(e.apagadas) ?? 0 });

export const lerExpurgos = async (acesso: string) => lista(await chamarApi("/users/@me/message-purges", acesso)).map(lerExpurgo);
export const apagarMinhasMensagens = async (acesso: string) =>
  lerExpurgo(objeto(await chamarApi("/users/@me/message-purges", acesso, com("POST", {}))));

export interface ItemDoAviso {
  categoria: string;
  efeito: string;
  dias: number | null;
  porque: string;
  fundamento: string | null;
}

export const lerAvisoDeExclusao = async (acesso: string): Promise<ItemDoAviso[]> =>
  lista(await chamarApi("/users/@me/deletion-notice", acesso)).map((i) => ({
    categoria: texto(i.categoria), efeito: texto(i.efeito), dias: numeroOuNulo(i.dias), porque: texto(i.porque),
    fundamento: textoOuNulo(i.fundamento),
  }));

export interface RespostaDaExclusao {
  exigencia: string;
  dias_de_espera: number;
  desistivel_ate: string | null;
}

/** The password travels in this body only. */
export async function excluirConta(acesso: string, senha: string): Promise<RespostaDaExclusao> {
  const o = objeto(await chamarApi("/users/@me", acesso, com("DELETE", { senha })));
  return { exigencia: texto(o.exigencia), dias_de_espera: numeroOuNulo(o.dias_de_espera) ?? 0, desistivel_ate: textoOuNulo(objeto(o.pedido).desistivel_ate) };
}

// ---- reports and sanctions

export interface DenunciaFeita {
  caso: string;
  categoria: string;
  denunciei_em: string | null;
  desfecho: string | null;
  vence_em: string | null;
  meu_comentario: string | null;
}

export const lerDenuncias = async (acesso: string): Promise<DenunciaFeita[]> =>
  lista(await chamarApi("/reports", acesso)).map((d) => ({
    caso: texto(d.caso), categoria: texto(d.categoria), denunciei_em: textoOuNulo(d.denunciei_em), desfecho: textoOuNulo(d.desfecho),
    vence_em: textoOuNulo(d.vence_em), meu_comentario: textoOuNulo(d.meu_comentario),
  }));

export interface Sancao {
  id: string;
  tipo: string;
  fim: string | null;
  recurso: string;
  politica: string;
  trecho: string;
  resposta_do_recurso: string | null;
}

export const lerSancoes = async (acesso: string): Promise<Sancao[]> =>
  lista(await chamarApi("/users/@me/sanctions", acesso)).map((s) => ({
    id: texto(s.id), tipo: texto(s.tipo), fim: textoOuNulo(s.fim), recurso: texto(s.recurso), politica: texto(s.politica),
    trecho: texto(s.trecho), resposta_do_recurso: textoOuNulo(s.resposta_do_recurso),
  }));
export const recorrer = (acesso: string, id: string, texto_: string) =>
  chamarApi(`/users/@me/sanctions/${seg(id)}/appeal`, acesso, com("POST", { texto: texto_ }));
