import { describe, expect, it } from "vitest";
import { agruparMembros, casaComBusca, comParticipantes, posicaoDoCartao, presencaDe } from "../membros/grupos";
import type { Presenca } from "@/fundacao/kit";
import type { Membro, Papel } from "../tipos";

const m = (conta: string, extra: Partial<Membro> = {}): Membro => ({
  conta, username: conta, nome_de_exibicao: conta, apelido: null, avatar: null, papeis: [], presenca: "online", ...extra,
});
const PAPEIS: Papel[] = [
  { id: "e", nome: "@everyone", cor: null, posicao: 0, permissoes: "0" },
  { id: "mod", nome: "Moderação", cor: 0xff0000, posicao: 5, permissoes: "0" },
  { id: "mon", nome: "Monitoria", cor: null, posicao: 2, permissoes: "0" },
];

describe("member groups", () => {
  it("orders Fundador, roles by position, Membros, Bots, Offline, names sorted inside", () => {
    const membros = [
      m("zeca", { papeis: ["e"] }), m("ana", { papeis: ["mon", "mod"] }), m("bia", { papeis: ["mon"] }),
      m("dono", { dono: true, presenca: null }), m("robo", { bot: true, presenca: null }),
      m("caio", { papeis: ["mod"], presenca: null }), m("Álvaro", { papeis: ["mod"] }),
    ];
    const grupos = agruparMembros(membros, PAPEIS, {}, null);
    expect(grupos.map((g) => [g.titulo, g.membros.map((x) => x.membro.conta)])).toEqual([
      ["Fundador", ["dono"]], ["Moderação", ["Álvaro", "ana"]], ["Monitoria", ["bia"]], ["Membros", ["zeca"]],
      ["Bots", ["robo"]], ["Offline", ["caio"]],
    ]);
  });

  it.each([
    ["stored presence", m("a", { presenca: "idle" }), {}, null, "ausente"],
    ["live presence wins", m("a", { presenca: "online" }), { a: "offline" }, null, "offline"],
    ["oneself counts as online", m("eu", { presenca: null }), {}, "eu", "online"],
    ["unless live says otherwise", m("eu", { presenca: null }), { eu: "nao-perturbe" }, "eu", "nao-perturbe"],
    ["no presence is offline", m("a", { presenca: null }), {}, null, "offline"],
  ] as [string, Membro, Record<string, Presenca>, string | null, Presenca][])("%s", (_caso, membro, vivas, eu, esperado) => {
    expect(presencaDe(membro, vivas, eu)).toBe(esperado);
  });

  it("searches nickname, display name and username ignoring case and accents", () => {
    const joao = m("j", { apelido: "Jão", nome_de_exibicao: "João Silva", username: "jsilva" });
    expect(["jao", "SILVA", "jsil", "joão"].map((b) => casaComBusca(joao, b))).toEqual([true, true, true, true]);
    expect(casaComBusca(joao, "maria")).toBe(false);
  });
});

describe("the member card's place", () => {
  it.each([
    ["from the list: left of the pointer", { x: 900, y: 300 }, "lista", { largura: 1200, altura: 800 }, { x: 536, y: 188 }],
    ["from a room: right of the pointer, kept inside", { x: 1100, y: 300 }, "voz", { largura: 1200, altura: 800 }, { x: 848, y: 188 }],
    ["near the left and top edges", { x: 100, y: 20 }, "lista", { largura: 1200, altura: 800 }, { x: 12, y: 12 }],
    ["near the bottom", { x: 900, y: 790 }, "lista", { largura: 1200, altura: 800 }, { x: 536, y: 188 }],
    ["a 520 px window: the top wins", { x: 600, y: 500 }, "lista", { largura: 720, altura: 520 }, { x: 236, y: 12 }],
  ] as const)("%s", (_caso, ponteiro, origem, janela, esperado) => {
    expect(posicaoDoCartao(ponteiro, origem, janela)).toEqual(esperado);
  });
});

describe("live room occupants", () => {
  const salas = [{ canal: "1", participantes: [{ conta: "a" }] }, { canal: "2", participantes: [{ conta: "b" }] }];
  it.each([
    ["replaces a room in place", "1", [{ conta: "c" }], [{ canal: "1", participantes: [{ conta: "c" }] }, salas[1]]],
    ["adds a room that filled", "3", [{ conta: "d" }], [...salas, { canal: "3", participantes: [{ conta: "d" }] }]],
    ["drops a room that emptied", "1", [], [salas[1]]],
    ["an unknown empty room changes nothing", "9", [], salas],
  ] as const)("%s", (_caso, canal, participantes, esperado) => {
    expect(comParticipantes(salas, canal, [...participantes])).toEqual(esperado);
  });
});
