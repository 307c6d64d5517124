import { describe, expect, it } from "vitest";
import {
  capacidadesDeModeracao, escreverMascara, gruposDoCanal, lerMascara, maiorPosicao, passoQueDecidiu,
  PERMISSOES, temPermissao, textoDaDecisao, type PassoDaPermissao,
} from "../permissoes";

describe("masks", () => {
  it.each<[string | null, bigint]>([
    ["4611686018427387904", 1n << 62n],
    ["18446744073709551615", (1n << 64n) - 1n],
    ["18446744073709551616", 0n],
    ["-1", 0n],
    ["1e3", 0n],
    ["", 0n],
    [null, 0n],
  ])("%j reads as %s", (texto, valor) => {
    expect(lerMascara(texto)).toBe(valor);
  });

  it("keeps bits past 2^53 exact both ways", () => {
    const texto = "4611686018427388417"; // ADMINISTRATOR | MANAGE_ROLES | VIEW_CHANNEL
    expect(BigInt(Number(texto))).not.toBe(BigInt(texto)); // a Number would round it
    expect(lerMascara(texto)).toBe(PERMISSOES.ADMINISTRATOR | PERMISSOES.MANAGE_ROLES | PERMISSOES.VIEW_CHANNEL);
    expect(escreverMascara(lerMascara(texto))).toBe(texto);
  });

  it("an administrator bit alone grants nothing else", () => {
    expect(temPermissao("4611686018427387904", "ADMINISTRATOR")).toBe(true);
    expect(temPermissao("4611686018427387904", "MANAGE_ROLES")).toBe(false);
    expect(temPermissao("512", "MANAGE_ROLES")).toBe(true);
  });
});

describe("channel groups", () => {
  it.each([
    ["categoria", ["Geral", "Texto", "Voz e vídeo"]],
    ["voz", ["Geral", "Voz e vídeo"]],
    ["palco", ["Geral", "Voz e vídeo"]],
    ["texto", ["Geral", "Texto"]],
    ["forum", ["Geral", "Texto"]],
  ])("%s", (tipo, titulos) => {
    const grupos = gruposDoCanal(tipo);
    expect(grupos.map((g) => g.titulo)).toEqual(titulos);
    expect(grupos[0]!.itens[0]).toMatchObject({ rotulo: "Ver o canal", dica: "Negado, o canal some da lista" });
  });
});

describe("capacidadesDeModeracao", () => {
  const KICK = String(PERMISSOES.KICK_MEMBERS);
  const ADMIN = String(PERMISSOES.ADMINISTRATOR);
  const membro = (conta: string, posicao: number, dono = false) => ({ conta, posicao, dono });
  it.each([
    { caso: "higher role with the bit", mascara: KICK, ator: membro("1", 5), alvo: membro("2", 3), expulsar: true, barrado: false },
    { caso: "equal position is not enough", mascara: KICK, ator: membro("1", 3), alvo: membro("2", 3), expulsar: false, barrado: true },
    { caso: "nobody outranks the owner", mascara: ADMIN, ator: membro("1", 99), alvo: membro("2", 0, true), expulsar: false, barrado: true },
    { caso: "the owner outranks everyone", mascara: "0", ator: membro("1", 0, true), alvo: membro("2", 50), expulsar: false, barrado: false },
    { caso: "administrator has every capability", mascara: ADMIN, ator: membro("1", 2), alvo: membro("2", 1), expulsar: true, barrado: false },
    { caso: "oneself is never barred", mascara: KICK, ator: membro("1", 5), alvo: membro("1", 5), expulsar: false, barrado: false },
    { caso: "no capability, no bar", mascara: "2", ator: membro("1", 1), alvo: membro("2", 9), expulsar: false, barrado: false },
  ])("$caso", ({ mascara, ator, alvo, expulsar, barrado }) => {
    const c = capacidadesDeModeracao(mascara, ator, alvo);
    expect(c.expulsar).toBe(expulsar);
    expect(c.barradoPelaHierarquia).toBe(barrado);
  });

  it("maps each capability to its bit", () => {
    const ator = { conta: "1", posicao: 2, dono: false };
    const alvo = { conta: "2", posicao: 1, dono: false };
    const c = capacidadesDeModeracao(String(PERMISSOES.MODERATE_MEMBERS | PERMISSOES.MOVE_MEMBERS), ator, alvo);
    expect(c).toEqual({ expulsar: false, banir: false, castigo: true, voz: true, mover: true, cargos: false, barradoPelaHierarquia: false });
  });

  it("the highest position of a member is the largest among its roles, 0 with none", () => {
    const papeis = [{ id: "10", posicao: 4 }, { id: "11", posicao: 9 }];
    expect(maiorPosicao(["10", "11", "sumiu"], papeis)).toBe(9);
    expect(maiorPosicao([], papeis)).toBe(0);
  });
});

describe("the deciding step", () => {
  const passo = (origem: string, concedeu: bigint, negou: bigint, papel?: string): PassoDaPermissao => ({
    origem, papel, concedeu: String(concedeu), negou: String(negou),
  });
  const ENVIAR = PERMISSOES.SEND_MESSAGES;
  const nomes = (id: string) => (id === "7" ? "Monitores" : null);
  it.each([
    { caso: "a later grant beats an earlier deny", passos: [passo("everyone", 0n, ENVIAR), passo("sobreposicao_de_membro", ENVIAR, 0n)], texto: "Liberado só para esta pessoa neste canal" },
    { caso: "a later deny beats an earlier grant", passos: [passo("papel", ENVIAR, 0n, "7"), passo("sobreposicao_everyone", 0n, ENVIAR)], texto: "Negado a todos neste canal" },
    { caso: "within one step the deny wins", passos: [passo("sobreposicao_de_papeis", ENVIAR, ENVIAR)], texto: "Negado a um cargo desta pessoa neste canal" },
    { caso: "a role by name", passos: [passo("everyone", 0n, 0n), passo("papel", ENVIAR, 0n, "7")], texto: "Pelo cargo Monitores" },
    { caso: "a deleted role", passos: [passo("papel", ENVIAR, 0n, "8")], texto: "Pelo cargo um cargo apagado" },
    { caso: "everyone grants", passos: [passo("everyone", ENVIAR, 0n)], texto: "Todo membro tem (@everyone)" },
    { caso: "everyone lacks", passos: [passo("everyone", 0n, ENVIAR)], texto: "O @everyone não tem" },
    { caso: "owner", passos: [passo("dono", (1n << 64n) - 1n, 0n)], texto: "Tem a posse do servidor: pode tudo" },
    { caso: "administrator", passos: [passo("administrador", ENVIAR, 0n)], texto: "Tem um cargo com Administrador: pode tudo" },
    { caso: "age band", passos: [passo("papel", ENVIAR, 0n, "7"), passo("faixa_etaria", 0n, ENVIAR)], texto: "A faixa etária da conta não permite (proteção de menor)" },
    { caso: "an unknown origin is shown as it came", passos: [passo("novidade", ENVIAR, 0n)], texto: "novidade" },
    { caso: "nobody touched the bit", passos: [passo("everyone", PERMISSOES.VIEW_CHANNEL, 0n)], texto: "Ninguém concedeu" },
  ])("$caso", ({ passos, texto }) => {
    expect(textoDaDecisao(passoQueDecidiu(passos, "SEND_MESSAGES"), nomes)).toBe(texto);
  });
});
