import { afterEach, describe, expect, it, vi } from "vitest";
import {
  contar, corDaCapaEscolhida, expiracaoDoStatus, lerPerfilDaConta, montarSalvamento, moverNaGrade, patchDoServidor, proximoEmoji,
  rotuloDoEmoji, textoDasAlteracoes, valoresIniciais, EMOJIS_DO_STATUS,
} from "../perfil/regras";

const conta = (perfil: Record<string, unknown> = {}) => lerPerfilDaConta({
  conta: "1", username: "ana", nome_de_exibicao: "Ana", avatar: null, pode_subir_foto: true,
  perfil: { pronomes: "ela/dela", sobre: "oi", status: null, cor_destaque: "lagoa", capa_cor: null, capa_imagem: null, ...perfil },
});

afterEach(() => vi.useRealTimers());

describe("starting values", () => {
  it("reads the account with its defaults", () => {
    const bruta = lerPerfilDaConta({ conta: "1", username: "ana" });
    expect(valoresIniciais(bruta)).toEqual({
      nome_de_exibicao: "", pronomes: "", sobre: "", emoji: "", status: "", prazo: "nunca", cor: "girino", capa: null,
      mostrar_status: true, mostrar_servidores_em_comum: false, mostrar_desde: false,
    });
    expect(lerPerfilDaConta({ perfil: { cor_destaque: "roxo-neon", capa_cor: "ambar" } })).toMatchObject({ cor_destaque: "girino", capa_cor: "ambar" });
  });

  it("a stored expiry starts as 'manter', none as 'nunca'", () => {
    expect(valoresIniciais(conta({ status: { emoji: "🎧", texto: "ouvindo", ate: "2027-01-01T00:00:00Z" } })).prazo).toBe("manter");
    expect(valoresIniciais(conta({ status: { emoji: "🎧", texto: "ouvindo", ate: null } })).prazo).toBe("nunca");
  });
});

describe("save payload", () => {
  const agora = new Date(2026, 11, 30, 15, 20, 0); // a Wednesday, local time

  it("sends only the dirty fields; blank texts as null; the name trimmed", () => {
    const inicial = valoresIniciais(conta());
    expect(montarSalvamento(inicial, inicial, agora, null)).toEqual({ perfil: {} });
    expect(montarSalvamento(inicial, { ...inicial, nome_de_exibicao: "  Ana Lu ", pronomes: "  ", mostrar_desde: true }, agora, null)).toEqual({
      nome: "Ana Lu", perfil: { pronomes: null, mostrar_desde: true },
    });
    expect(montarSalvamento(inicial, { ...inicial, sobre: "", cor: "rosa", capa: "ambar" }, agora, null).perfil)
      .toEqual({ sobre: null, cor_destaque: "rosa", capa_cor: "ambar" });
  });

  it("only the expiry changed from 'manter' to 'nunca' sends the stored emoji and text with no expiry", () => {
    const p = conta({ status: { emoji: "🎧", texto: "ouvindo", ate: "2027-01-01T00:00:00.000Z" } });
    const inicial = valoresIniciais(p);
    expect(montarSalvamento(inicial, { ...inicial, prazo: "nunca" }, agora, p.status!.ate).perfil)
      .toEqual({ status: { emoji: "🎧", texto: "ouvindo", ate: null } });
    expect(montarSalvamento(inicial, { ...inicial, status: "jogando" }, agora, p.status!.ate).perfil.status)
      .toEqual({ emoji: "🎧", texto: "jogando", ate: "2027-01-01T00:00:00.000Z" });
  });

  it("clearing emoji and text sends a null status whatever the expiry", () => {
    const inicial = valoresIniciais(conta({ status: { emoji: "🎧", texto: "ouvindo", ate: "2027-01-01T00:00:00Z" } }));
    expect(montarSalvamento(inicial, { ...inicial, emoji: "", status: " ", prazo: "semana" }, agora, null).perfil).toEqual({ status: null });
  });

  it.each([
    // [now (local), expiry, the expected local end]
    ["1h", new Date(2026, 11, 30, 15, 20, 0), new Date(2026, 11, 30, 16, 20, 0)],
    ["hoje", new Date(2026, 11, 30, 15, 20, 0), new Date(2026, 11, 30, 23, 59, 59, 0)],
    ["semana", new Date(2026, 11, 30, 15, 20, 0), new Date(2027, 0, 3, 23, 59, 59, 0)],
    ["semana", new Date(2027, 0, 3, 23, 59, 59, 500), new Date(2027, 0, 3, 23, 59, 59, 0)],
    ["semana", new Date(2027, 0, 4, 0, 0, 0), new Date(2027, 0, 10, 23, 59, 59, 0)],
    ["semana", new Date(2027, 0, 2, 8, 0, 0), new Date(2027, 0, 3, 23, 59, 59, 0)],
  ] as const)("%s from %s", (prazo, de, ate) => {
    expect(expiracaoDoStatus(prazo, de, null)).toBe(ate.toISOString());
  });

  it("'manter' keeps the stored expiry and 'nunca' has none", () => {
    expect(expiracaoDoStatus("manter", agora, "2027-02-01T10:00:00Z")).toBe("2027-02-01T10:00:00Z");
    expect(expiracaoDoStatus("nunca", agora, "2027-02-01T10:00:00Z")).toBeNull();
  });
});

describe("small rules", () => {
  it("the emoji button cycles through the list and back to empty", () => {
    let e = "";
    const vistos: string[] = [];
    for (let i = 0; i <= EMOJIS_DO_STATUS.length; i++) vistos.push((e = proximoEmoji(e)));
    expect(vistos).toEqual([...EMOJIS_DO_STATUS, ""]);
    expect(rotuloDoEmoji("")).toBe("Escolher emoji do status");
    expect(rotuloDoEmoji("🐸")).toBe("Emoji do status: 🐸. Trocar");
  });

  it("counters count code points", () => {
    expect(contar("🐸🐸a")).toBe(3);
    expect(contar("ação")).toBe(4);
  });

  it("the accent chosen as cover colour follows the accent", () => {
    expect(corDaCapaEscolhida("lagoa", "lagoa")).toBeNull();
    expect(corDaCapaEscolhida("rosa", "lagoa")).toBe("rosa");
  });

  it("a server's draft sends only what changed, blank as null", () => {
    expect(patchDoServidor({ apelido: "a", sobre: "b" }, { apelido: "a", sobre: "b" })).toBeNull();
    expect(patchDoServidor({ apelido: "a", sobre: "b" }, { apelido: "", sobre: "b" })).toEqual({ apelido: null });
    expect(patchDoServidor({ apelido: "", sobre: "" }, { apelido: "Lu", sobre: "oi" })).toEqual({ apelido: "Lu", sobre: "oi" });
    expect(textoDasAlteracoes(1)).toBe("Você tem alterações não salvas.");
    expect(textoDasAlteracoes(3)).toBe("Você tem alterações não salvas em 3 servidores.");
  });

  it.each([
    // [from, key, row length, total, to]
    [-1, "ArrowRight", 4, 10, 0],
    [0, "ArrowRight", 4, 10, 1],
    [0, "ArrowLeft", 4, 10, 0],
    [1, "ArrowDown", 4, 10, 5],
    [8, "ArrowDown", 4, 10, 9],
    [5, "ArrowUp", 4, 10, 1],
    [5, "Home", 4, 10, 0],
    [2, "End", 4, 10, 9],
    [2, "a", 4, 10, undefined],
    [0, "ArrowDown", 4, 0, undefined],
  ] as const)("grid from %d by %s", (de, tecla, linha, total, para) => {
    expect(moverNaGrade(de, tecla, linha, total)).toBe(para);
  });
});
