// What the page does with the gateway's events: notifications worded from
// the caches, stale queries, arrivals; other areas' events are passed on.
import { QueryClient } from "@tanstack/react-query";
import type { Notificacao } from "@/fundacao/ponte/notificacoes";
import { reagirAoEvento } from "@/gateway/eventos";

function montar(comCache = true) {
  const dados = new QueryClient();
  if (comCache) {
    dados.setQueryData(["servidores"], [{ id: "7", nome: "Turma A" }]);
    dados.setQueryData(["guild", "7", "canais"], [{ id: "70", nome: "geral" }]);
  }
  const notificacoes: Notificacao[] = [];
  const toasts: string[] = [];
  const chegadas: unknown[] = [];
  const outros: [string, unknown][] = [];
  const r = {
    dados,
    conta: "42",
    chegou: (m: unknown) => chegadas.push(m),
    notificar: (n: Notificacao) => notificacoes.push(n),
    toast: (t: string) => toasts.push(t),
    outros: (e: string, d: unknown) => outros.push([e, d]),
  };
  return { r, dados, notificacoes, toasts, chegadas, outros };
}

describe("notificacao", () => {
  it.each([
    ["channel and server known", true, { guild: "7", canal: "70", push: true, origem: "direta" }, "#geral · Turma A", "Mencionaram você."],
    ["role mention", true, { guild: "7", canal: "70", push: true, origem: "papel" }, "#geral · Turma A", "Mencionaram um cargo seu."],
    ["everyone", true, { guild: "7", canal: "70", push: true, origem: "everyone" }, "#geral · Turma A", "Aviso para todo o servidor."],
    ["other origin", true, { guild: "7", canal: "70", push: true }, "#geral · Turma A", "Mensagem nova."],
    ["unknown channel, known server", true, { guild: "7", canal: "71", push: true, origem: "direta" }, "Turma A", "Mencionaram você."],
    ["nothing cached", false, { guild: "7", canal: "70", push: true, origem: "direta" }, "Pirela", "Mencionaram você."],
  ])("%s", (_caso, comCache, dados, titulo, corpo) => {
    const m = montar(comCache as boolean);
    reagirAoEvento("notificacao", dados, m.r);
    expect(m.notificacoes).toEqual([{ titulo, corpo, tag: `canal-${dados.canal}`, url: `/canais?servidor=7&canal=${dados.canal}` }]);
  });

  it("a notification without a channel routes to the server", () => {
    const m = montar();
    reagirAoEvento("notificacao", { guild: "7", push: true, origem: "papel" }, m.r);
    expect(m.notificacoes).toEqual([{ titulo: "Turma A", corpo: "Mencionaram um cargo seu.", tag: "servidor-7", url: "/canais?servidor=7" }]);
  });

  it.each([
    ["push off", { guild: "7", canal: "70", push: false }],
    ["no server", { canal: "70", push: true }],
  ])("%s: no notification, but mentions and unread counts go stale", (_caso, dados) => {
    const m = montar();
    m.dados.setQueryData(["mencoes"], []);
    m.dados.setQueryData(["guild", "7", "nao-lidas"], []);
    reagirAoEvento("notificacao", dados, m.r);
    expect(m.notificacoes).toEqual([]);
    expect(m.dados.getQueryState(["mencoes"])?.isInvalidated).toBe(true);
    if ("guild" in dados) expect(m.dados.getQueryState(["guild", "7", "nao-lidas"])?.isInvalidated).toBe(true);
  });
});

describe("other events", () => {
  it("message.created reaches the arrival listener as it came", () => {
    const m = montar();
    reagirAoEvento("message.created", { id: "9", canal: "70" }, m.r);
    expect(m.chegadas).toEqual([{ id: "9", canal: "70" }]);
  });

  it("evento.lembrete shows a toast and a notification", () => {
    const m = montar();
    const inicio = new Date(2026, 11, 31, 20, 5).toISOString();
    reagirAoEvento("evento.lembrete", { guild: "7", canal: "70", tema: "Sarau", inicio }, m.r);
    const texto = "Começa às 20:05: Sarau. Entre no canal de voz para ouvir.";
    expect(m.toasts).toEqual([texto]);
    expect(m.notificacoes).toEqual([{ titulo: "Evento em 10 minutos", corpo: texto, tag: "evento-Sarau", url: "/canais?servidor=7&canal=70" }]);
    reagirAoEvento("evento.lembrete", { tema: "Sarau", inicio }, m.r);
    expect(m.notificacoes[1]?.url).toBe("/canais");
    reagirAoEvento("evento.lembrete", { guild: "7", tema: "Sarau", comeca_em: inicio }, m.r);
    expect(m.toasts[2]).toBe(texto);
  });

  it.each(["guild.permissions_changed", "guild.updated", "member.removed"])("%s marks the server and the server list stale", (evento) => {
    const m = montar();
    m.dados.setQueryData(["guild", "7", "membros"], []);
    m.dados.setQueryData(["guild", "8", "membros"], []);
    reagirAoEvento(evento, { guild: "7" }, m.r);
    expect(m.dados.getQueryState(["guild", "7", "canais"])?.isInvalidated).toBe(true);
    expect(m.dados.getQueryState(["guild", "7", "membros"])?.isInvalidated).toBe(true);
    expect(m.dados.getQueryState(["servidores"])?.isInvalidated).toBe(true);
    expect(m.dados.getQueryState(["guild", "8", "membros"])?.isInvalidated).toBe(false);
  });

  it.each(["voz.estado", "message.updated", "dm.message", "evento.desconhecido"])("%s is passed on untouched", (evento) => {
    const m = montar();
    reagirAoEvento(evento, { x: 1 }, m.r);
    expect(m.outros).toEqual([[evento, { x: 1 }]]);
    expect(m.notificacoes).toEqual([]);
  });
});
