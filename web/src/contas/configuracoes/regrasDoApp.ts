// Rules of the app sections and the user panel that need no screen: the
// device lists, the meter, the notification status, the quiet-hours payload
// and the band line of the panel.
import type { Permissao } from "@/fundacao/ponte";
import type { Tema } from "@/fundacao/tema";
import type { Faixa } from "./regras";

// ---- voice devices

export interface OpcaoDeDispositivo {
  /** null is the system's default. */
  id: string | null;
  rotulo: string;
}

const PADRAO_DO_SISTEMA: OpcaoDeDispositivo = { id: null, rotulo: "Padrão do sistema" };

function opcoes(dispositivos: readonly MediaDeviceInfo[], tipo: MediaDeviceKind, semNome: (n: number) => string): OpcaoDeDispositivo[] {
  // An empty id is a device the browser hides until access is given; "default" repeats the system's choice.
  const reais = dispositivos.filter((d) => d.kind === tipo && d.deviceId !== "" && d.deviceId !== "default");
  return [PADRAO_DO_SISTEMA, ...reais.map((d, i) => ({ id: d.deviceId, rotulo: d.label || semNome(i + 1) }))];
}

export const opcoesDeMicrofone = (dispositivos: readonly MediaDeviceInfo[]) =>
  opcoes(dispositivos, "audioinput", (n) => `Microfone ${n}`);

export const opcoesDeSaida = (dispositivos: readonly MediaDeviceInfo[]) =>
  opcoes(dispositivos, "audiooutput", (n) => `Saída ${n}`);

/** True when the browser lists inputs but names none of them yet. */
export function microfonesSemNome(dispositivos: readonly MediaDeviceInfo[]): boolean {
  const entradas = dispositivos.filter((d) => d.kind === "audioinput");
  return entradas.length > 0 && entradas.every((d) => d.label === "");
}

// ---- the meter

export const NIVEL_MINIMO_DB = -100;
export const NIVEL_MAXIMO_DB = 0;

/** How much of the bar a level in dB fills, in percent (level + 100, kept within the bar). */
export function preenchimentoDoMedidor(nivelDb: number): number {
  if (!Number.isFinite(nivelDb)) return 0;
  return Math.min(100, Math.max(0, nivelDb - NIVEL_MINIMO_DB));
}

// ---- notifications

export interface AmbienteDeNotificacao {
  permissao: Permissao;
  /** An iPhone, iPad or iPod browser that is not running as an installed app. */
  iphoneSemApp: boolean;
}

export function linhaDasNotificacoes({ permissao, iphoneSemApp }: AmbienteDeNotificacao): string {
  if (permissao === "indisponivel") return "Este navegador não mostra notificações.";
  if (iphoneSemApp) {
    return "No iPhone, adicione o Pirela à tela de início (Compartilhar → Adicionar à Tela de Início) e abra por lá para receber com o app fechado.";
  }
  if (permissao === "denied") return "Bloqueadas neste navegador. Libere nas permissões do site (o cadeado ao lado do endereço) e volte aqui.";
  if (permissao === "granted") return "Ativas neste aparelho — chegam mesmo com o Pirela fechado.";
  return "Desligadas neste aparelho.";
}

export const podeAtivarNotificacoes = ({ permissao, iphoneSemApp }: AmbienteDeNotificacao) =>
  permissao === "default" && !iphoneSemApp;

/** Whether the user agent is an Apple handheld's and the page is not an installed app. */
export function eIphoneSemApp(agente: string, instalado: boolean): boolean {
  return /iPhone|iPad|iPod/.test(agente) && !instalado;
}

export function textoDoTesteDePush(enviados: number): string {
  if (enviados <= 0) return "Nenhum aparelho recebe aviso ainda.";
  return enviados === 1 ? "Enviada para 1 aparelho." : `Enviada para ${enviados} aparelhos.`;
}

export const FALHA_DO_TESTE_DE_PUSH = "As notificações com o app fechado não estão ligadas neste ambiente.";

// ---- appearance

export const temaEscuroLigado = (tema: Tema) => tema !== "claro";

export const CHAVE_DO_LOGO_CLASSICO = "pirela.boas-vindas.classico";

// ---- account notification settings

export interface AjustesDeNotificacao {
  nao_perturbe: boolean;
  silencio_inicio: string | null;
  silencio_fim: string | null;
}

const horario = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);

export function lerAjustesDeNotificacao(corpo: unknown): AjustesDeNotificacao {
  const o = corpo !== null && typeof corpo === "object" ? (corpo as Record<string, unknown>) : {};
  return { nao_perturbe: o.nao_perturbe === true, silencio_inicio: horario(o.silencio_inicio), silencio_fim: horario(o.silencio_fim) };
}

export const silencioLigado = (a: AjustesDeNotificacao | undefined) => !!a && a.silencio_inicio !== null && a.silencio_fim !== null;

/** The device's IANA time zone, "UTC" when the browser gives none. */
export function fusoDoAparelho(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
  } catch {
    return "UTC";
  }
}

export type CorpoDoSilencio =
  | { silencio_inicio: string; silencio_fim: string; fuso: string }
  | { silencio_inicio: ""; silencio_fim: "" };

export const corpoDoSilencio = (inicio: string, fim: string, fuso: string): CorpoDoSilencio =>
  ({ silencio_inicio: inicio, silencio_fim: fim, fuso });

export const SILENCIO_DESLIGADO: CorpoDoSilencio = { silencio_inicio: "", silencio_fim: "" };

// ---- the user panel

export function linhaDaFaixa(faixa: Faixa): { texto: string; verificada: boolean } {
  switch (faixa) {
    case "adulto": return { texto: "Idade verificada", verificada: true };
    case "de16a17": return { texto: "Idade verificada · 16–17", verificada: true };
    case "de13a15": return { texto: "Idade verificada · 13–15", verificada: true };
    default: return { texto: "Modo protegido", verificada: false };
  }
}

/** The settings address of the profile, keeping where the user is (without its `perfil` parameter) as the return. */
export function retornoDoPainel(caminho: string, busca: string): string {
  const parametros = new URLSearchParams(busca);
  parametros.delete("perfil");
  const resto = parametros.toString();
  return resto ? `${caminho}?${resto}` : caminho;
}
