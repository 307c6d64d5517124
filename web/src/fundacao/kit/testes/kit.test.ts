import { describe, expect, it } from "vitest";
import { buscarAvatares, CATALOGO_DE_AVATARES, imagemDoAvatar, urlDaFoto } from "../avatares";
import { EPOCA_DOS_IDS, instanteDoId } from "../constantes";
import { corDaSemente, corDoCargo, iniciais, tintaDoCargo } from "../cores";
import { criarDecisorDaPorta, nivelDasAmostras } from "../porta";
import { lerPresenca } from "../presenca";
import { CAMINHOS_DOS_ICONES } from "../icones";
import { CAMINHOS_DO_CELULAR } from "../IconesDoCelular";

const HEX = "a".repeat(64);

describe("iniciais", () => {
  it.each([
    ["  ana   maria  souza ", "AS"],
    ["bia", "B"],
    ["", "?"],
    ["   ", "?"],
    ["élio ñandu", "ÉÑ"],
  ])("%j gives %s", (nome, esperado) => expect(iniciais(nome)).toBe(esperado));
});

describe("role colours", () => {
  it.each([
    [0x2fb46e, "#2fb46e"],
    [1, "#000001"],
    [0xffffff, "#ffffff"],
    [0x1000000, undefined],
    [0, undefined],
    [-5, undefined],
    [null, undefined],
    [1.5, undefined],
  ])("corDoCargo(%j) is %j", (cor, esperado) => expect(corDoCargo(cor)).toBe(esperado));

  it("tinta mixes in oklab by --cargo-tinta", () => {
    expect(tintaDoCargo(0xff0000)).toBe("color-mix(in oklab, #ff0000 var(--cargo-tinta, 100%), var(--text))");
    expect(tintaDoCargo(0)).toBeUndefined();
  });
});

describe("corDaSemente", () => {
  // h = 31 * h + unit, kept to 32 bits; the colour is h mod 4. Worked out by hand:
  // "ab" = 31 * 97 + 98 = 3105; "🐙" takes only its first unit, 0xD83D = 55357.
  // The long seeds pass 2^53, where arithmetic that does not wrap loses the low bits.
  it.each([
    ["", "var(--qz-info-300)"],
    ["a", "var(--qz-ambar-400)"],
    ["ab", "var(--qz-ambar-400)"],
    ["🐙", "var(--qz-ambar-400)"],
    ["a🐙", "var(--qz-info-300)"],
    ["servidor-123456789012345", "var(--qz-girino-400)"], // h = 3306086399
    ["9876543210987654321", "var(--qz-rosa-bochecha)"], // h = 4211928570
    ["comunidade-pirela-2026", "var(--qz-rosa-bochecha)"], // h = 3499000622
  ])("%j gives %s", (semente, esperado) => expect(corDaSemente(semente)).toBe(esperado));
});

describe("avatar references", () => {
  it.each([
    [`foto:${HEX}.png`, { src: `https://api.teste/api/v1/avatars/${HEX}.png` }],
    [`foto:${HEX}.webp`, { src: `https://api.teste/api/v1/avatars/${HEX}.webp` }],
    [`foto:${"A".repeat(64)}.png`, undefined],
    [`foto:${HEX}.gif`, undefined],
    ["biblioteca:mecha", { src: "/avatares/mecha.svg" }],
    ["biblioteca:mecha~destaque-rosa", { src: "/avatares/sem-fundo/mecha.svg", fundo: "var(--perfil-rosa)" }],
    ["biblioteca:mecha~escuro", { src: "/avatares/sem-fundo/mecha.svg", fundo: "var(--qz-lagoa-950)" }],
    ["biblioteca:mecha~destaque-dourado", undefined],
    ["biblioteca:nao-existe", undefined],
    ["outra-coisa", undefined],
    [null, undefined],
  ])("%j", (ref, esperado) => expect(imagemDoAvatar(ref)).toEqual(esperado));

  it("urlDaFoto takes only the photo form", () => {
    expect(urlDaFoto(`${HEX}.jpg`)).toBe(`https://api.teste/api/v1/avatars/${HEX}.jpg`);
    expect(urlDaFoto("../x.jpg")).toBeUndefined();
  });
});

describe("avatar catalogue", () => {
  it("holds 22 classics and 76 themed avatars in the seven categories", () => {
    expect(CATALOGO_DE_AVATARES).toHaveLength(98);
    const porCategoria = new Map<string, number>();
    for (const e of CATALOGO_DE_AVATARES) porCategoria.set(e.categoria, (porCategoria.get(e.categoria) ?? 0) + 1);
    expect(Object.fromEntries(porCategoria)).toEqual({
      classicos: 22, "anos-80": 13, "anos-90": 13, "anos-2000": 13, "anos-2010": 14, "anos-2020": 13, "brasil-e-datas": 8, originais: 2,
    });
    expect(CATALOGO_DE_AVATARES.filter((e) => e.categoria !== "classicos").every((e) => /^mundo-\d\d-/.test(e.id))).toBe(true);
    expect(CATALOGO_DE_AVATARES.find((e) => e.id === "mecha")?.legenda).toBe("Clássicos · Anos 90");
  });

  it("a search ignores accents and the chosen category", () => {
    const nomes = buscarAvatares("robo", "anos-2020").map((e) => e.nome);
    expect(nomes).toEqual(expect.arrayContaining(["Robô retrô", "Robô de entrega", "Robôs Gigantes"]));
    expect(buscarAvatares("ROBÔ gigantes").map((e) => e.nome)).toEqual(["Robôs Gigantes"]);
  });

  it("no words and a category narrows to that category", () => {
    expect(buscarAvatares("  ", "originais").map((e) => e.id)).toEqual(["mundo-75-neo-brejo", "mundo-76-sete-brejos"]);
    expect(buscarAvatares("")).toHaveLength(98);
  });
});

describe("presence", () => {
  it.each([
    ["online", "online"], ["idle", "ausente"], ["ausente", "ausente"], ["dnd", "nao-perturbe"],
    ["nao_perturbe", "nao-perturbe"], ["nao-perturbe", "nao-perturbe"], ["offline", "offline"], ["invisivel", null], [undefined, null],
  ])("%j maps to %j", (valor, esperado) => expect(lerPresenca(valor)).toBe(esperado));
});

describe("identifiers", () => {
  it("upper bits zero stand for the epoch", () => {
    expect(instanteDoId("4194303")).toBe(EPOCA_DOS_IDS);
    expect(new Date(instanteDoId("0")).toISOString()).toBe("2026-01-01T00:00:00.000Z");
    expect(instanteDoId(String(1000n << 22n))).toBe(EPOCA_DOS_IDS + 1000);
    expect(instanteDoId("9223372036854775807")).toBe(EPOCA_DOS_IDS + 2199023255551);
  });
});

describe("voice gate", () => {
  it("measures the level in dB, silence at -100", () => {
    expect(nivelDasAmostras(new Float32Array(8))).toBe(-100);
    expect(nivelDasAmostras(new Float32Array(8).fill(1))).toBeCloseTo(0);
    expect(nivelDasAmostras(new Float32Array(8).fill(0.1))).toBeCloseTo(-20);
    expect(nivelDasAmostras(new Float32Array(8).fill(1e-9))).toBe(-100);
  });

  it("stays open through pauses shorter than 300 ms and closes after", () => {
    const porta = criarDecisorDaPorta(-50);
    const estados: boolean[] = [];
    // speech, a 280 ms pause, speech, then a long pause (20 ms ticks)
    const niveis = [...Array(5).fill(-20), ...Array(14).fill(-80), ...Array(3).fill(-20), ...Array(20).fill(-80)];
    niveis.forEach((n, i) => estados.push(porta.passo(n, i * 20)));
    expect(estados.slice(0, 22).every(Boolean)).toBe(true);
    const primeiraFechada = estados.indexOf(false);
    // quiet starts at tick 22 (440 ms); closed once 300 ms have passed (tick 37)
    expect(primeiraFechada).toBe(37);
    porta.mudarLimiar(-90);
    expect(porta.passo(-80, 2000)).toBe(true);
  });
});

describe("icons", () => {
  it("has the 76 names, and the phone set its 25", () => {
    expect(Object.keys(CAMINHOS_DOS_ICONES)).toHaveLength(76);
    expect(Object.keys(CAMINHOS_DO_CELULAR)).toHaveLength(25);
  });
});
