import { act, cleanup, renderHook } from "@testing-library/react";
import { renderToString } from "react-dom/server";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useConsultaDeMidia } from "../useConsultaDeMidia";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

/** A matchMedia whose answer the test sets, with the listeners it holds in view. */
function midiaFalsa(casa: boolean) {
  const ouvintes = new Set<EventListener>();
  const matchMedia = vi.fn((media: string) => ({
    media,
    get matches() { return casa; },
    addEventListener: (_: string, ouvinte: EventListener) => ouvintes.add(ouvinte),
    removeEventListener: (_: string, ouvinte: EventListener) => ouvintes.delete(ouvinte),
  }));
  vi.stubGlobal("matchMedia", matchMedia);
  return {
    matchMedia,
    ouvintes,
    mudar(agora: boolean) {
      casa = agora;
      act(() => ouvintes.forEach((ouvinte) => ouvinte(new Event("change"))));
    },
  };
}

describe("useConsultaDeMidia", () => {
  it("follows the query live and lets go of its listener on unmount", () => {
    const midia = midiaFalsa(true);
    const { result, unmount } = renderHook(() => useConsultaDeMidia("(max-width: 767.98px)"));
    expect(result.current).toBe(true);
    expect(midia.matchMedia).toHaveBeenCalledWith("(max-width: 767.98px)");
    midia.mudar(false);
    expect(result.current).toBe(false);
    midia.mudar(true);
    expect(result.current).toBe(true);
    expect(midia.ouvintes.size).toBe(1);
    unmount();
    expect(midia.ouvintes.size).toBe(0);
  });

  it("a new query is the one read and followed", () => {
    const midia = midiaFalsa(false);
    const { rerender, unmount } = renderHook(({ consulta }) => useConsultaDeMidia(consulta), {
      initialProps: { consulta: "(max-width: 759.98px)" },
    });
    rerender({ consulta: "(max-width: 399.98px)" });
    expect(midia.matchMedia).toHaveBeenLastCalledWith("(max-width: 399.98px)");
    expect(midia.ouvintes.size).toBe(1);
    unmount();
    expect(midia.ouvintes.size).toBe(0);
  });

  it("is false in the static render, even where the query would match", () => {
    midiaFalsa(true);
    function Marca() {
      return <span>{useConsultaDeMidia("(max-width: 767.98px)") ? "casa" : "não casa"}</span>;
    }
    expect(renderToString(<Marca />)).toBe("<span>não casa</span>");
  });

  it("is false, and throws nothing, where the browser has no matchMedia", () => {
    vi.stubGlobal("matchMedia", undefined);
    const { result, unmount } = renderHook(() => useConsultaDeMidia("(max-width: 767.98px)"));
    expect(result.current).toBe(false);
    unmount();
  });
});
