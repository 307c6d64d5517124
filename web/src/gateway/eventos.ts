// What the page does with each gateway event. Events whose stores live in
// other areas (voice, calls, live channel data, direct messages) are handed
// to the optional reactions below and ignored while those are absent.
import type { QueryClient } from "@tanstack/react-query";
import { chavesDeConsulta } from "@/fundacao/api/chaves";
import { mostrarNotificacao, type Notificacao } from "@/fundacao/ponte/notificacoes";

export interface ReacoesAoEvento {
  dados: QueryClient | null;
  conta: string | null;
  chegou(mensagem: unknown): void;
  toast?(texto: string): void;
  notificar?(n: Notificacao): void;
  /** The other areas' events ("voz.estado", "message.updated", "dm.message", …). */
  outros?(evento: string, dados: unknown): void;
}

type Objeto = Record<string, unknown>;

function objeto(v: unknown): Objeto {
  return v !== null && typeof v === "object" ? (v as Objeto) : {};
}

function id(v: unknown): string | null {
  return typeof v === "string" && v !== "" ? v : typeof v === "number" ? String(v) : null;
}

// A name from a cached list of records with `id` and `nome`.
function nomeNoCache(dados: QueryClient | null, chave: readonly unknown[], alvo: string): string | null {
  const lista = dados?.getQueryData<unknown>(chave);
  const itens = Array.isArray(lista) ? lista : Array.isArray(objeto(lista).itens) ? (objeto(lista).itens as unknown[]) : [];
  for (const i of itens) {
    const o = objeto(i);
    if (id(o.id) === alvo && typeof o.nome === "string") return o.nome;
  }
  return null;
}

const CORPOS_DE_MENCAO: Record<string, string> = {
  direta: "Mencionaram você.",
  papel: "Mencionaram um cargo seu.",
  everyone: "Aviso para todo o servidor.",
};

function notificar(r: ReacoesAoEvento, n: Notificacao): void {
  if (r.notificar) r.notificar(n);
  else void mostrarNotificacao(n);
}

function fecharNotificacoes(tag: string): void {
  const sw = globalThis.navigator?.serviceWorker;
  if (!sw) return;
  void sw
    .getRegistration()
    .then((reg) => reg?.getNotifications({ tag }))
    .then((lista) => lista?.forEach((n) => n.close()))
    .catch(() => {});
}

function horaLocal(instante: unknown): string {
  const t = typeof instante === "number" ? instante : Date.parse(String(instante));
  if (!Number.isFinite(t)) return "";
  return new Date(t).toLocaleTimeString("pt-BR", { hour: "2-digit", minute: "2-digit" });
}

export function reagirAoEvento(evento: string, dados: unknown, r: ReacoesAoEvento): void {
  const d = objeto(dados);
  const guild = id(d.guild);
  const canal = id(d.canal);
  switch (evento) {
    case "message.created":
      r.chegou(dados);
      return;
    // Read as the mentions list carries them: `guild`, `canal`, `origem`;
    // `push` says whether the service wants it shown.
    case "notificacao": {
      void r.dados?.invalidateQueries({ queryKey: chavesDeConsulta.mencoes });
      if (guild) void r.dados?.invalidateQueries({ queryKey: chavesDeConsulta.guild.naoLidas(guild) });
      if (d.push !== true || !guild) return;
      const nomeDoCanal = canal ? nomeNoCache(r.dados, chavesDeConsulta.guild.canais(guild), canal) : null;
      const nomeDoServidor = nomeNoCache(r.dados, chavesDeConsulta.meusServidores, guild);
      const titulo = nomeDoCanal
        ? `#${nomeDoCanal}${nomeDoServidor ? ` · ${nomeDoServidor}` : ""}`
        : (nomeDoServidor ?? "Pirela");
      notificar(r, {
        titulo,
        corpo: CORPOS_DE_MENCAO[String(d.origem)] ?? "Mensagem nova.",
        tag: canal ? `canal-${canal}` : `servidor-${guild}`,
        url: canal ? `/canais?servidor=${guild}&canal=${canal}` : `/canais?servidor=${guild}`,
      });
      return;
    }
    case "evento.lembrete": {
      const tema = typeof d.tema === "string" ? d.tema : "";
      // The start is named as in the server's events list (`comeca_em`); `inicio` is read too.
      const texto = `Começa às ${horaLocal(d.comeca_em ?? d.inicio)}: ${tema}. Entre no canal de voz para ouvir.`;
      r.toast?.(texto);
      notificar(r, {
        titulo: "Evento em 10 minutos",
        corpo: texto,
        tag: `evento-${tema}`,
        url: guild ? `/canais?servidor=${guild}${canal ? `&canal=${canal}` : ""}` : "/canais",
      });
      return;
    }
    case "message.read": {
      // The DM id travels as `dm`, as in "dm.message" and the push of a DM.
      const conversa = id(d.dm);
      if (canal) fecharNotificacoes(`canal-${canal}`);
      if (conversa) fecharNotificacoes(`dm-${conversa}`);
      if (guild) void r.dados?.invalidateQueries({ queryKey: chavesDeConsulta.guild.naoLidas(guild) });
      if (conversa) void r.dados?.invalidateQueries({ queryKey: ["dms"] });
      r.outros?.(evento, dados);
      return;
    }
    case "guild.permissions_changed":
    case "guild.updated":
    case "member.removed":
      if (guild ?? id(d.id)) void r.dados?.invalidateQueries({ queryKey: chavesDeConsulta.guild.tudo((guild ?? id(d.id)) as string) });
      void r.dados?.invalidateQueries({ queryKey: chavesDeConsulta.meusServidores });
      return;
    default:
      r.outros?.(evento, dados);
  }
}
