import { describe, expect, it, vi } from "vitest";
import { reagirAVoz } from "../eventos-de-voz";
import { criarSalas } from "../participantes";
import { criarSala } from "../sala";

describe("the gateway's room events", () => {
  it("refetches the server's rooms on a gap and shows an applied list", () => {
    const listas = criarSalas();
    const sala = criarSala();
    const vozMudou = vi.spyOn(sala.getState(), "vozMudou");
    sala.setState({ vozMudou });
    const consultas = { invalidateQueries: vi.fn(async () => {}) };
    const avisar = vi.fn();
    const evento = (versao: number, extra: object) => ({ canal: "c", guild: "g", origem: "n", versao, ...extra });
    reagirAVoz("voz.estado", evento(1, { mudou: [], saiu: [] }), consultas, avisar, sala, listas);
    expect(consultas.invalidateQueries).toHaveBeenCalledWith({ queryKey: ["guild", "g", "voz"] });
    reagirAVoz("voz.estado", evento(2, { participantes: [{ conta: "1" }] }), consultas, avisar, sala, listas);
    expect(vozMudou).toHaveBeenCalledWith("c", [expect.objectContaining({ conta: "1" })]);
    expect(avisar).toHaveBeenCalledWith({ guild: "g", canal: "c", participantes: [expect.objectContaining({ conta: "1" })] });
    reagirAVoz("voz.estado", evento(2, { mudou: [], saiu: [] }), consultas, avisar, sala, listas);
    expect(consultas.invalidateQueries).toHaveBeenCalledTimes(1);
    expect(vozMudou).toHaveBeenCalledTimes(1);
    expect(avisar).toHaveBeenCalledTimes(1);
  });

  it("moves to another channel only from inside a room, and takes stage changes for the joined one", () => {
    const sala = criarSala();
    const entrar = vi.fn();
    const aplicarPalco = vi.fn();
    sala.setState({ entrar, aplicarPalco });
    const consultas = { invalidateQueries: vi.fn(async () => {}) };
    reagirAVoz("voice.move", { destino: "d2" }, consultas, () => {}, sala);
    expect(entrar).not.toHaveBeenCalled();
    sala.setState({ chamada: { canal: "c1", servidor: "g", nomeDoCanal: "geral", nomeDoServidor: "Brejo" }, situacao: { tipo: "dentro", podeFalar: true } });
    reagirAVoz("voice.move", { destino: "d2", nome: "palco" }, consultas, () => {}, sala);
    expect(entrar).toHaveBeenCalledWith({ canal: "d2", servidor: "g", nomeDoCanal: "palco", nomeDoServidor: "Brejo" });
    reagirAVoz("voz.palco", { canal: "c1", pode_falar: false }, consultas, () => {}, sala);
    expect(aplicarPalco).toHaveBeenCalledWith("c1", false);
  });
});
