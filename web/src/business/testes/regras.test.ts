import { describe, expect, it } from "vitest";
import {
  entradaDoDestino, grupoDaSecao, iniciais, NIVEIS, podeDarCargo, resolverDestino, rotuloDoCargo, TABELA_DE_PERMISSOES, temPermissao,
  type MinhasPermissoes,
} from "../regras";
import { avisoDosLugares, casaComABusca, linhaDosLugares, textoDasFilas, textoDoUltimoAcesso } from "../equipe";

function registro(permissoes: MinhasPermissoes["permissoes"], dois_fatores = true): MinhasPermissoes {
  return { cargo: "atendente", dois_fatores, permissoes };
}

describe("roles", () => {
  it("orders the seven roles by level and labels them", () => {
    expect(Object.entries(NIVEIS).map(([c, n]) => [rotuloDoCargo(c), n])).toEqual([
      ["Proprietário", 100], ["Administrador", 80], ["Gerente", 60], ["Marketing", 40],
      ["Financeiro", 40], ["Atendente", 30], ["Vendedor", 30],
    ]);
    expect(rotuloDoCargo("estagiario")).toBe("estagiario");
  });

  it.each([
    ["dono", "admin", true], ["admin", "admin", false], ["gerente", "atendente", true],
    ["marketing", "financeiro", false], ["atendente", "vendedor", false], ["admin", "chefe", false],
  ])("%s may give %s: %s", (de, para, pode) => {
    expect(podeDarCargo(de, para)).toBe(pode);
  });
});

describe("the permission test", () => {
  it.each([
    [{ "conv.ver": { ok: true } }, true],
    [{ "conv.ver": { ok: true, so_nas_filas: true } }, true],
    [{ "conv.ver": { ok: false, motivo: "exige_chave_de_acesso" } }, true],
    [{ "conv.ver": { ok: false, motivo: "outro" } }, false],
    [{ "conv.ver": { ok: false } }, false],
    [{ "pedido.ver": { ok: true } }, false],
    [{}, false],
  ])("%j → %s", (permissoes, esperado) => {
    expect(temPermissao(registro(permissoes as MinhasPermissoes["permissoes"]), "conv.ver")).toBe(esperado);
  });

  it("does not take a key from the object's prototype", () => {
    expect(temPermissao(registro({}), "constructor")).toBe(false);
    expect(temPermissao(null, "conv.ver")).toBe(false);
  });
});

describe("the section the address opens", () => {
  const atendente = registro({ "conv.ver": { ok: true, so_nas_filas: true }, "pedido.ver": { ok: true } });
  it.each([
    [null, null, atendente, { secao: "visao-geral" }],
    ["pedidos", null, atendente, { secao: "pedidos" }],
    ["caixa", null, atendente, { secao: "caixa" }],
    // Not permitted: the overview, never an error.
    ["equipe", null, atendente, { secao: "visao-geral" }],
    ["cnpj", null, atendente, { secao: "cnpj" }],
    // Without two-step verification only the inbox stays closed.
    ["caixa", null, registro(atendente.permissoes, false), { secao: "visao-geral" }],
    ["pedidos", null, registro(atendente.permissoes, false), { secao: "pedidos" }],
    ["vitrine", "links", registro({ "vitrine.catalogo": { ok: true } }), { secao: "vitrine", pagina: "catalogo" }],
    ["vitrine", "visao", registro({ "vitrine.metricas": { ok: true } }), { secao: "visao-geral" }],
    ["financas", null, atendente, "desconhecida"],
  ])("secao=%s pagina=%s", (secao, pagina, permissoes, esperado) => {
    const r = resolverDestino(permissoes, secao, pagina);
    if (esperado === "desconhecida") expect(r.desconhecida).toBe(true);
    else expect(r).toMatchObject({ desconhecida: false, pagina: null, ...(esperado as object) });
  });
});

describe("initials", () => {
  it.each([
    ["Padaria Pão Quente", "PP"], ["loja", "LO"], ["  @@ ## ", "B"], ["Ótica - Visão", "ÓV"], ["3M do Brasil", "3D"], ["x", "X"],
  ])("%j → %s", (nome, esperado) => {
    expect(iniciais(nome)).toBe(esperado);
  });
});

describe("the shipped permission table", () => {
  it("is version 1.0.0, with every key a group, a label and seven values", () => {
    expect(TABELA_DE_PERMISSOES.versao).toBe("1.0.0");
    expect(new Set(TABELA_DE_PERMISSOES.permissoes.map((p) => p.chave)).size).toBe(TABELA_DE_PERMISSOES.permissoes.length);
    for (const p of TABELA_DE_PERMISSOES.permissoes) {
      expect(TABELA_DE_PERMISSOES.grupos).toContain(p.grupo);
      expect(Object.keys(p.valores)).toEqual(TABELA_DE_PERMISSOES.cargos.map((c) => c.cargo));
      expect(Object.values(p.valores).every((v) => /^[SNQAXF]$/.test(v))).toBe(true);
    }
  });

  it.each([
    ["pedido.marcarPago", "XXXXXXX"], ["conta.excluir", "FXXXXXX"], ["conv.ver", "SSSQQNN"], ["pedido.reembolsar", "SSANNNS"],
  ])("%s reads %s", (chave, valores) => {
    const p = TABELA_DE_PERMISSOES.permissoes.find((x) => x.chave === chave)!;
    expect(Object.values(p.valores).join("")).toBe(valores);
  });
});

describe("team rules", () => {
  const membros = [{ nome: "Ana Souza", username: "ana.s" }, { nome: "Bruno", username: "bruno_ANA" }, { nome: "Caio", username: "caio" }];
  it.each([
    ["@ANA", ["ana.s", "bruno_ANA"]], ["souz", ["ana.s"]], ["", ["ana.s", "bruno_ANA", "caio"]], ["@", ["ana.s", "bruno_ANA", "caio"]],
  ])("search %j finds %j", (busca, esperado) => {
    expect(membros.filter((m) => casaComABusca(m, busca)).map((m) => m.username)).toEqual(esperado);
  });

  it.each([
    ["gerente", [], "Todas"], ["atendente", ["Vendas", "Suporte"], "Vendas, Suporte"], ["vendedor", [], "—"],
  ])("queues of a %s", (cargo, filas, texto) => {
    expect(textoDasFilas({ cargo, filas })).toBe(texto);
  });

  it.each([
    [1, "agora"], [5, "há 5 min"], [60 * 3 + 4, "há 3 h"], [60 * 30, "ontem"], [null, "—"],
  ])("last access %s minutes ago", (minutos, texto) => {
    const agora = Date.UTC(2026, 5, 10, 12);
    const ultimo = minutos === null ? null : new Date(agora - minutos * 60_000).toISOString();
    expect(textoDoUltimoAcesso({ status: "ativo", ultimo_acesso: ultimo }, agora)).toBe(texto);
    expect(textoDoUltimoAcesso({ status: "suspenso", ultimo_acesso: ultimo }, agora)).toBe("Suspenso");
  });

  it("seats: infinite on Enterprise; the form's seat line only when every seat is taken", () => {
    expect(linhaDosLugares({ plano: "enterprise", lugares: 0, lugares_em_uso: 12 }))
      .toBe("12 de ∞ lugares do Plano Enterprise · todos com verificação em 2 etapas obrigatória");
    expect(avisoDosLugares({ plano: "pro", lugares: 5, lugares_em_uso: 4 })).toBeNull();
    expect(avisoDosLugares({ plano: "pro", lugares: 5, lugares_em_uso: 5 })).toBe("Os 5 lugares do Plano Pro estão em uso.");
    expect(avisoDosLugares({ plano: "enterprise", lugares: 5, lugares_em_uso: 9 })).toBeNull();
  });
});

describe("the menu", () => {
  it.each([
    ["caixa", null, "Operação"], ["equipe", null, "Operação"], ["modelos", null, "Configuração"], ["campanhas", null, "Marketing"],
    ["vitrine", "redes", "Configuração"], ["vitrine", "links", "Vitrine"], ["visao-geral", null, null],
  ] as const)("%s %s is in the group %s", (secao, pagina, grupo) => {
    expect(grupoDaSecao(secao, pagina)).toBe(grupo);
  });

  it("an entry with two destinations leads to both, in order", () => {
    expect(entradaDoDestino("vitrine", "catalogo")?.destinos.map((d) => d.aba)).toEqual(["Produtos", "Publicação na Vitrine"]);
    expect(entradaDoDestino("catalogo")?.rotulo).toBe("Catálogo");
  });
});
