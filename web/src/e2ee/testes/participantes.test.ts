import { describe, expect, it } from "vitest";
import { criarSalas, unirPorConta, type ParticipanteDeVoz } from "../participantes";

const p = (conta: string, extra: Partial<ParticipanteDeVoz> = {}) => ({ conta, mudo: false, ...extra });
const contas = (l: { conta: string }[]) => l.map((x) => x.conta);

describe("room participant lists", () => {
  it("answers each event as applied, stale or a gap", () => {
    const s = criarSalas();
    const cheia = (versao: number, origem = "n1", lista = [p("1"), p("2")]) => ({ canal: "c", guild: "g", origem, versao, participantes: lista });
    const mudanca = (versao: number, mudou: unknown[] = [], saiu: string[] = [], origem = "n1") => ({ canal: "c", guild: "g", origem, versao, mudou, saiu });
    const casos: [unknown, string][] = [
      [mudanca(1), "lacuna"], // nothing stored
      [cheia(5), "aplicada"],
      [cheia(5), "velha"],
      [cheia(4), "velha"],
      [mudanca(5), "velha"],
      [mudanca(7), "lacuna"],
      [mudanca(6, [p("2", { mudo: true }), p("3")], ["1"]), "aplicada"],
      [mudanca(7, [], [], "n2"), "lacuna"], // another producer
      [cheia(1, "n2"), "aplicada"], // a new producer starts over
    ];
    expect(casos.map(([e]) => s.aplicar_evento_de_voz(e).tipo)).toEqual(casos.map(([, t]) => t));
    const r = s.aplicar_evento_de_voz(mudanca(2, [p("9")], ["1"], "n2"));
    expect(r.tipo === "aplicada" && contas(r.sala.lista)).toEqual(["2", "9"]);
  });

  it("merges a change in place: leavers dropped, changed entries replaced once, newcomers appended", () => {
    const s = criarSalas();
    s.aplicar_evento_de_voz({ canal: "c", guild: "g", origem: "n", versao: 1, participantes: [p("1"), p("2"), p("3")] });
    const r = s.aplicar_evento_de_voz({
      canal: "c",
      origem: "n",
      versao: 2,
      mudou: [p("3", { falando: true }), p("4"), p("3", { camera: "cam" })],
      saiu: ["2"],
    });
    expect(r.tipo).toBe("aplicada");
    if (r.tipo !== "aplicada") return;
    expect(r.sala.lista.map((x) => [x.conta, x.falando, x.camera])).toEqual([
      ["1", false, null],
      ["3", true, null],
      ["3", false, "cam"],
      ["4", false, null],
    ]);
    expect(r.sala.versao).toBe(2);
  });

  it("applies a snapshot unless the same producer has that version, and forgets channels a snapshot lacks", () => {
    const s = criarSalas();
    const retrato = (canal: string, versao: number) => ({ canal, guild: "g", origem: "n", versao, participantes: [p("1")] });
    expect(s.aplicar_retrato(retrato("a", 3))).not.toBeNull();
    expect(s.aplicar_retrato(retrato("a", 3))).toBeNull();
    expect(s.aplicar_retrato(retrato("a", 2))).toBeNull();
    expect(s.aplicar_retrato(retrato("b", 1))).not.toBeNull();
    s.aplicar_retrato({ ...retrato("z", 1), guild: "outro" });
    expect(s.esquecer_salas("g", ["b"])).toEqual(["a"]);
    expect(s.sala("a")).toBeNull();
    expect(s.sala("z")).not.toBeNull();
  });

  it("shows an account listed twice as one entry", () => {
    const [u] = unirPorConta([
      p("1", { mudo: true, falando: true, camera: "c1" }) as ParticipanteDeVoz,
      p("1", { mudo: false, falando: false, camera: null }) as ParticipanteDeVoz,
    ]);
    expect(u).toMatchObject({ conta: "1", mudo: false, falando: true, camera: "c1" });
    expect(unirPorConta([p("1", { mudo: true }), p("1", { mudo: true })] as ParticipanteDeVoz[])[0]!.mudo).toBe(true);
  });
});
