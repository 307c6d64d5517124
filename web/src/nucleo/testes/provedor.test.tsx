import { act, cleanup, render } from "@testing-library/react";
import { useEffect } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ProvedorDeNucleo, useNucleo, type MudancaDeVoz, type ValorDoNucleo } from "../ProvedorDeNucleo";

afterEach(cleanup);

describe("the voice listeners of useNucleo", () => {
  it("get every applied voice change until they are removed, even when one of them throws", () => {
    const vistas: MudancaDeVoz[] = [];
    const erro = vi.spyOn(console, "error").mockImplementation(() => {});
    let nucleo: ValorDoNucleo | null = null;
    let tirar = () => {};
    function Ouvinte() {
      const valor = useNucleo();
      nucleo = valor;
      useEffect(() => {
        const fora = valor.aoMudarVoz(() => {
          throw new Error("quebrado");
        });
        tirar = valor.aoMudarVoz((m) => vistas.push(m));
        return fora;
      }, [valor]);
      return null;
    }
    render(
      <ProvedorDeNucleo>
        <Ouvinte />
      </ProvedorDeNucleo>,
    );
    const mudanca = { guild: "g", canal: "c", participantes: [{ conta: "1" }] };
    act(() => nucleo!.avisarVoz(mudanca));
    expect(vistas).toEqual([mudanca]);
    expect(erro).toHaveBeenCalledOnce();
    tirar();
    act(() => nucleo!.avisarVoz({ guild: "g", canal: "c", participantes: [] }));
    expect(vistas).toEqual([mudanca]);
    erro.mockRestore();
  });
});
