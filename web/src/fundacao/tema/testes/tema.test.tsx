import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { definirTema, SCRIPT_DO_TEMA } from "../tema";
import { useTema } from "../useTema";

afterEach(() => {
  cleanup();
  localStorage.clear();
  document.documentElement.setAttribute("data-theme", "dark");
  vi.restoreAllMocks();
});

describe("theme", () => {
  it.each([
    ["escuro", "dark"],
    ["claro", "light"],
    ["sistema", null],
  ] as const)("definirTema(%s) sets data-theme %j, stores it and announces it", (tema, atributo) => {
    const { result } = renderHook(() => useTema());
    act(() => definirTema(tema));
    expect(document.documentElement.getAttribute("data-theme")).toBe(atributo);
    expect(localStorage.getItem("pirela.tema")).toBe(tema);
    expect(result.current).toBe(tema);
  });

  it("a storage failure still applies the theme", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => { throw new DOMException("cheio", "QuotaExceededError"); });
    definirTema("claro");
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
  });

  it.each([
    ["claro", "light"],
    ["sistema", null],
    ["escuro", "dark"],
    ["lixo", "dark"],
    [null, "dark"],
  ])("the start script with %j stored leaves data-theme %j", (guardado, atributo) => {
    if (guardado !== null) localStorage.setItem("pirela.tema", guardado);
    new Function(SCRIPT_DO_TEMA)();
    expect(document.documentElement.getAttribute("data-theme")).toBe(atributo);
  });

  it("the start script keeps the dark theme when storage throws", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => { throw new DOMException("negado", "SecurityError"); });
    new Function(SCRIPT_DO_TEMA)();
    expect(document.documentElement.getAttribute("data-theme")).toBe("dark");
  });
});
