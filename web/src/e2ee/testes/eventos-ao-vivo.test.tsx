import { cleanup, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

const nucleo = vi.hoisted(() => ({
  ouvintes: new Map<string, (d: unknown) => void>(),
}));
vi.mock("@/nucleo", () => ({
  useNucleo: () => ({
    aoEvento: (nome: string, ouvinte: (d: unknown) => void) => {
      nucleo.ouvintes.set(nome, ouvinte);
      return () => nucleo.ouvintes.delete(nome);
    },
  }),
}));

import { usarAoVivo } from "../ao-vivo";
import { useEventosAoVivo } from "../eventos-ao-vivo";
import { listasDasSalas } from "../sala";

describe("the live store on the gateway", () => {
  afterEach(() => cleanup());

  it("listens while signed in, with the account as the user, and empties the store and the room lists on sign-out", () => {
    const { rerender } = renderHook(({ conta }: { conta: string | null }) => useEventosAoVivo(conta), { initialProps: { conta: "1" as string | null } });
    expect([...nucleo.ouvintes.keys()].sort()).toEqual(["message.deleted", "message.reaction", "message.updated", "presence.updated"]);
    nucleo.ouvintes.get("message.reaction")!({ id: "9", emoji: "👍", total: 1, conta: "1", reagiu: true });
    nucleo.ouvintes.get("message.updated")!({ id: "9", conteudo: "novo" });
    listasDasSalas.aplicar_evento_de_voz({ canal: "22", guild: "100", origem: "n", versao: 1, participantes: [{ conta: "3" }] });
    expect(usarAoVivo.getState().reacoes["9"]).toEqual([{ emoji: "👍", total: 1, eu_reagi: true }]);

    // Another account starts from an empty store.
    rerender({ conta: "2" });
    expect(usarAoVivo.getState().reacoes).toEqual({});
    nucleo.ouvintes.get("message.updated")!({ id: "9", conteudo: "de novo" });
    rerender({ conta: null });
    expect(nucleo.ouvintes.size).toBe(0);
    expect([usarAoVivo.getState().reacoes, usarAoVivo.getState().editadas]).toEqual([{}, {}]);
    expect(listasDasSalas.sala("22")).toBeNull();
  });
});
