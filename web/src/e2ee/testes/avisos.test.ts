import { QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Notificacao } from "@/fundacao/ponte";
import { definirAoClicarNaNotificacao, mostrarNotificacao } from "@/fundacao/ponte";
import { OuvintesPorNome } from "@/nucleo";
import { definirGanchoDeChamada, reagirAMensagemDireta } from "../avisos";

vi.mock("next/navigation", () => ({ useRouter: () => ({ push: vi.fn() }) }));

describe("event registration by name", () => {
  it("hands each event to its name's listeners only, until removed; a throwing one does not stop the rest", () => {
    const o = new OuvintesPorNome();
    const vistos: string[] = [];
    const erro = vi.spyOn(console, "error").mockImplementation(() => {});
    o.adicionar("dm.message", () => {
      throw new Error("falhou");
    });
    const tirar = o.adicionar("dm.message", (d) => vistos.push(`a:${String(d)}`));
    o.adicionar("voz.estado", (d) => vistos.push(`v:${String(d)}`));
    o.avisar("dm.message", 1);
    o.avisar("voz.estado", 2);
    o.avisar("outro", 3);
    tirar();
    o.avisar("dm.message", 4);
    expect(vistos).toEqual(["a:1", "v:2"]);
    expect(erro).toHaveBeenCalledTimes(2);
    erro.mockRestore();
  });
});

describe('"dm.message"', () => {
  afterEach(() => definirGanchoDeChamada(null));

  function cena(conversa: Record<string, unknown> = {}, ajustes: Record<string, unknown> = {}) {
    const dados = new QueryClient();
    dados.setQueryData(["notificacoes"], { nao_perturbe: false, ...ajustes });
    dados.setQueryData(["dms"], [{ dm: "7", com: [{ conta: "2", nome: "Ana" }, { conta: "3", nome: "Bia" }], ...conversa }]);
    dados.setQueryData(["dm", "7"], { situacao: "dentro" });
    const notificadas: Notificacao[] = [];
    const previas: [string, string | null][] = [];
    const c = {
      dados,
      conta: "1",
      acesso: "tok",
      notificar: (n: Notificacao) => void notificadas.push(n),
      previa: async (dm: string, autor: string | null): Promise<string | null> => (previas.push([dm, autor]), "olá"),
    };
    return { dados, notificadas, previas, c };
  }

  it("marks the conversation stale and notifies another author's message with its preview", async () => {
    const m = cena();
    await reagirAMensagemDireta({ dm: "7", autor: "2" }, m.c);
    expect(m.dados.getQueryState(["dm", "7"])?.isInvalidated).toBe(true);
    expect(m.previas).toEqual([["7", "2"]]);
    expect(m.notificadas).toEqual([{ titulo: "Ana, Bia", corpo: "olá", tag: "dm-7", url: "/mensagens?dm=7" }]);
  });

  it.each([
    ["the account's own message", { dm: "7", autor: "1" }, {}, {}],
    ["do-not-disturb", { dm: "7", autor: "2" }, {}, { nao_perturbe: true }],
    ["a silenced conversation", { dm: "7", autor: "2" }, { silenciada: true }, {}],
    ["a pending request", { dm: "7", autor: "2" }, { pedido: true }, {}],
    ["a call signal", { dm: "7", autor: "2", chamada: true }, {}, {}],
  ])("notifies nothing for %s", async (_, evento, conversa, ajustes) => {
    const m = cena(conversa, ajustes);
    await reagirAMensagemDireta(evento, m.c);
    expect(m.notificadas).toEqual([]);
  });

  it("without a preview or a known conversation it says so plainly", async () => {
    const m = cena();
    m.dados.setQueryData(["dms"], []);
    m.c.previa = async () => null;
    await reagirAMensagemDireta({ dm: "7", autor: "2" }, m.c);
    expect(m.notificadas[0]).toMatchObject({ titulo: "Mensagem direta", corpo: "Nova mensagem." });
  });

  it("hands call signals and the current call's messages to the calls", async () => {
    const m = cena();
    const sinais: string[] = [];
    definirGanchoDeChamada({ dmDaChamada: () => "8", aoMudarDm: (dm) => sinais.push(dm) });
    await reagirAMensagemDireta({ dm: "7", autor: "2", chamada: true }, m.c);
    await reagirAMensagemDireta({ dm: "8", autor: "2" }, m.c);
    await reagirAMensagemDireta({ dm: "7", autor: "2" }, m.c);
    expect(sinais).toEqual(["7", "8"]);
  });
});

describe("a clicked browser notification", () => {
  afterEach(() => {
    definirAoClicarNaNotificacao(null);
    vi.unstubAllGlobals();
  });

  it("opens its route through the installed handler", async () => {
    const criadas: { onclick: (() => void) | null; close(): void }[] = [];
    class NotificacaoFalsa {
      static permission = "granted";
      onclick: (() => void) | null = null;
      constructor() {
        criadas.push(this);
      }
      close() {}
    }
    vi.stubGlobal("Notification", NotificacaoFalsa);
    const rotas: string[] = [];
    definirAoClicarNaNotificacao((r) => rotas.push(r));
    expect(await mostrarNotificacao({ titulo: "Ana", corpo: "oi", url: "/mensagens?dm=7", tag: "dm-7" })).toBe(true);
    criadas[0]!.onclick!();
    expect(rotas).toEqual(["/mensagens?dm=7"]);
  });
});
