import { describe, expect, it } from "vitest";
import {
  celulaDoCsv, csvDoRegistro, falhaDosTermos, FilaDeMascaras, fraseDaAcao, iniciaisDoServidor, lerSecaoDoServidor,
  moverPapel, nomeDoAtor, termosDoTexto, textoDosMembros, trocaDePosicoes, type Conhecidos, type EntradaDeAuditoria,
} from "../configuracoes/regras";
import { comModeracao, itensDeModeracao, type AcoesDeModeracao, type EntradaDaModeracao } from "../moderacao/itens";
import { corpoDaDenuncia } from "../moderacao/DialogoDeDenuncia";
import { dataDaProtecao } from "../moderacao/ProtecaoContraAssedio";
import { canaisAposAlternar, fraseDoBloqueio, linhaDoEscopo } from "../integracoes/regras";
import type { ItemDoMenu } from "../menu/itens";
import { PERMISSOES } from "../permissoes";
import type { Membro, Papel } from "../tipos";

const papel = (id: string, posicao: number): Papel => ({ id, nome: id, cor: null, posicao, permissoes: "0" });

describe("settings page", () => {
  it.each([
    ["cargos", "cargos"], ["registro", "registro"], ["visao", "visao"], ["Cargos", null], ["", null], [null, null], ["toString", null],
  ])("section %j reads as %j", (bruta, esperada) => {
    expect(lerSecaoDoServidor(bruta)).toBe(esperada);
  });

  it.each([["Brejo dos Sapos", "BD"], ["  lagoa  ", "L"], ["éden azul claro", "ÉA"], ["", ""]])("initials of %j", (nome, iniciais) => {
    expect(iniciaisDoServidor(nome)).toBe(iniciais);
  });

  it.each<[number, boolean, boolean, string]>([
    [1, false, false, "1 membro"],
    [1, true, false, "1+ membros"],
    [50, true, true, "50+ membros com esse nome"],
    [0, false, true, "0 membros com esse nome"],
  ])("%i loaded, more %s, searching %s", (n, mais, busca, inicio) => {
    expect(textoDosMembros(n, mais, busca)).toBe(`${inicio}. Clique em alguém para ver o perfil, mudar cargos, expulsar ou banir.`);
  });
});

describe("role moves", () => {
  it.each([
    [8, 3, { abaixo: 8, acima: 3 }],
    [5, 5, { abaixo: 6, acima: 5 }],
  ])("upper at %i, lower at %i", (u, l, depois) => {
    const [primeiro, segundo] = trocaDePosicoes(papel("U", u), papel("L", l));
    expect(primeiro).toEqual({ papel: "L", posicao: depois.abaixo, antes: l });
    expect(segundo).toEqual({ papel: "U", posicao: depois.acima, antes: u });
  });

  it("sends one change after the other and puts the first back when the second fails", async () => {
    const enviados: string[] = [];
    let emVoo = 0;
    const enviar = async (p: string, posicao: number) => {
      emVoo += 1;
      expect(emVoo).toBe(1);
      enviados.push(`${p}=${posicao}`);
      await new Promise((ok) => setTimeout(ok, 5));
      emVoo -= 1;
      if (p === "U" && posicao === 5) throw new Error("recusado");
    };
    await expect(moverPapel(trocaDePosicoes(papel("U", 9), papel("L", 5)), enviar)).rejects.toThrow("recusado");
    expect(enviados).toEqual(["L=9", "U=5", "L=5"]);

    enviados.length = 0;
    await moverPapel(trocaDePosicoes(papel("U", 4), papel("L", 2)), enviar);
    expect(enviados).toEqual(["L=4", "U=2"]);
  });
});

describe("mask queue", () => {
  function montar(falhar: (mascara: string) => boolean = () => false) {
    const enviados: string[] = [];
    const falhas: unknown[] = [];
    let assentou = 0;
    let emVoo = 0;
    const fila = new FilaDeMascaras(
      async (_p, mascara) => {
        emVoo += 1;
        if (emVoo > 1) throw new Error("dois ao mesmo tempo");
        enviados.push(mascara);
        await new Promise((ok) => setTimeout(ok, 5));
        emVoo -= 1;
        if (falhar(mascara)) throw new Error(`recusou ${mascara}`);
      },
      (e) => falhas.push(e),
      async () => {
        assentou += 1;
      },
    );
    return { fila, enviados, falhas, assentou: () => assentou };
  }

  it("two quick toggles build on each other and go one after the other", async () => {
    const { fila, enviados, falhas, assentou } = montar();
    fila.mudar("7", "3", PERMISSOES.MANAGE_ROLES, true);
    fila.mudar("7", "3", PERMISSOES.KICK_MEMBERS, true);
    expect(fila.mascara("7", "3")).toBe(3n | 512n | 1024n);
    fila.mudar("7", "3", 1n, false);
    await fila.assentada();
    expect(enviados).toEqual(["515", "1539", "1538"]);
    expect(falhas).toEqual([]);
    expect(assentou()).toBe(1);
    // Settled: the stored mask rules again.
    expect(fila.mascara("7", "9")).toBe(9n);
  });

  it("bit 62 stays exact, and a failure is reported while later changes still go", async () => {
    const { fila, enviados, falhas } = montar((m) => m === "4611686018427387904");
    fila.mudar("7", "0", PERMISSOES.ADMINISTRATOR, true);
    fila.mudar("7", "0", PERMISSOES.BAN_MEMBERS, true);
    await fila.assentada();
    expect(enviados).toEqual(["4611686018427387904", "4611686018427389952"]);
    expect(falhas).toHaveLength(1);
  });

  it("roles have queues of their own", async () => {
    const enviados: string[] = [];
    const fila = new FilaDeMascaras(async (p, m) => {
      enviados.push(`${p}:${m}`);
    }, () => {}, async () => {});
    fila.mudar("a", "0", 1n, true);
    fila.mudar("b", "2", 1n, true);
    await fila.assentada();
    expect(enviados.sort()).toEqual(["a:1", "b:3"]);
  });
});

describe("AutoMod terms", () => {
  const linhas = (n: number) => Array.from({ length: n }, (_, i) => `termo${i}`).join("\n");

  it.each<[string, string | null]>([
    [linhas(100), null],
    [linhas(100) + "\n\n   \n", null],
    [linhas(101), "No máximo 100 termos."],
    ["ok\na", "Cada termo tem de 2 a 40 caracteres."],
    ["x".repeat(40), null],
    ["x".repeat(41), "Cada termo tem de 2 a 40 caracteres."],
    // Two code points, four UTF-16 units.
    ["🐸🐸", null],
    ["🐸", "Cada termo tem de 2 a 40 caracteres."],
  ])("%#", (texto, falha) => {
    expect(falhaDosTermos(termosDoTexto(texto))).toBe(falha);
  });

  it("terms are the trimmed lines without blanks", () => {
    expect(termosDoTexto("  golpe \r\n\n pix fácil\n")).toEqual(["golpe", "pix fácil"]);
  });
});

const membro = (conta: string, nome: string, extra: Partial<Membro> = {}): Membro =>
  ({ conta, username: nome, nome_de_exibicao: nome, apelido: null, avatar: null, papeis: [], ...extra });

const CONHECIDOS: Conhecidos = {
  membros: [membro("2", "Rã", { apelido: "Rãzinha" }), membro("3", "Girino")],
  apps: [{ id: "a1", nome: "Sapobot", bot: "900" }],
};

const entrada = (acao: string, extra: Partial<EntradaDeAuditoria> = {}): EntradaDeAuditoria =>
  ({ id: "1", acao, ator: "2", alvo: "3", detalhe: {}, motivo: null, em: "2026-06-01T12:00:00Z", ...extra });

describe("audit log", () => {
  it.each<[Partial<EntradaDeAuditoria>, string]>([
    [{ ator: null }, "Sistema"],
    [{ ator: "2", nome_do_ator: "Dona Rã" }, "Dona Rã"],
    [{ ator: "2" }, "Rãzinha"],
    [{ ator: "900" }, "Sapobot"],
    [{ ator: "77" }, "alguém que saiu"],
  ])("actor %j", (extra, nome) => {
    expect(nomeDoAtor(entrada("member.kicked", extra), CONHECIDOS)).toBe(nome);
  });

  it.each<[string, Partial<EntradaDeAuditoria>, string]>([
    ["member.banned", {}, "baniu Girino"],
    ["member.banned", { alvo: null }, "baniu alguém"],
    ["member.timeout", { alvo: "77", nome_do_alvo: "Cobra" }, "pôs Cobra de castigo"],
    ["voice.moved", { alvo: "77" }, "moveu alguém que saiu para outro canal de voz"],
    ["guild.icon_changed", { detalhe: { depois: "x" } }, "mudou o ícone do servidor"],
    ["guild.icon_changed", { detalhe: { depois: null } }, "removeu o ícone do servidor"],
    ["guild.icon_changed", { detalhe: null }, "removeu o ícone do servidor"],
    ["guild.ownership_transferred", {}, "transferiu a propriedade do servidor para Girino"],
    ["app.installed", { alvo: "a1" }, "instalou Sapobot"],
    ["app.removed", { alvo: "zz" }, "removeu um app"],
    ["app.removed", { alvo: null }, "removeu um app"],
    ["app.channels_changed", { alvo: null }, "mudou em quais canais o app fica ativo"],
    ["app.command_answered", { detalhe: { comando: "dado", instalado_por: "Rã" } }, "respondeu a /dado · instalado por Rã"],
    ["app.command_answered", { detalhe: { comando: 3 } }, "respondeu a /comando"],
    ["forum.post_resolved", { detalhe: { resolvido: true } }, "marcou uma postagem do fórum como resolvida"],
    ["forum.post_resolved", { detalhe: {} }, "reabriu uma postagem do fórum"],
    ["guild.automod_changed", {}, "mudou as regras do AutoMod"],
    ["algo.novo", {}, "algo.novo"],
  ])("%s %j", (acao, extra, frase) => {
    expect(fraseDaAcao(entrada(acao, extra), CONHECIDOS)).toBe(frase);
  });

  it.each([
    ["=1+1", "\"'=1+1\""],
    ["-x", "\"'-x\""],
    ["@sapo", "\"'@sapo\""],
    ["\tx", "\"'\tx\""],
    ["diz \"oi\"", "\"diz \"\"oi\"\"\""],
    ["a;b", "\"a;b\""],
    ["", "\"\""],
  ])("cell %j", (valor, celula) => {
    expect(celulaDoCsv(valor)).toBe(celula);
  });

  it("the export has a byte-order mark, a header and CR LF lines", () => {
    const csv = csvDoRegistro([
      entrada("member.banned", { motivo: "=HYPERLINK(\"x\")" }),
      entrada("invite.revoked", { ator: null }),
    ], CONHECIDOS);
    const [cabecalho, primeira, segunda, ...resto] = csv.split("\r\n");
    expect(resto).toEqual([]);
    expect(cabecalho).toBe("\uFEFF\"Quando\";\"Autor\";\"Ação\";\"Motivo\";\"Código\"");
    expect(primeira).toMatch(/^"\d\d\/\d\d\/2026 \d\d:\d\d";"Rãzinha";"baniu Girino";"'=HYPERLINK\(""x""\)";"member\.banned"$/);
    expect(segunda).toMatch(/;"Sistema";"revogou um convite";"";"invite\.revoked"$/);
  });
});

describe("member menu moderation", () => {
  const acoes: AcoesDeModeracao = {
    apelido: () => {}, castigo: () => {}, tirarCastigo: () => {}, expulsar: () => {}, banir: () => {},
  };
  const base: EntradaDaModeracao = {
    mascara: PERMISSOES.MODERATE_MEMBERS | PERMISSOES.KICK_MEMBERS | PERMISSOES.BAN_MEMBERS,
    ator: { conta: "1", dono: false, posicao: 5 },
    alvo: { conta: "3", dono: false, posicao: 1, bot: false, emCastigo: false },
    nome: "Girino",
    servidor: "Brejo",
  };
  const rotulos = (itens: ItemDoMenu[]) => itens.map((i) =>
    i.tipo === "separador" ? `--${i.titulo ?? ""}` : i.tipo === "nota" ? `nota: ${i.texto}`
    : i.tipo === "submenu" ? `${i.rotulo} [${i.itens.length}]`
    : i.tipo === "deslizante" ? i.rotulo : `${i.rotulo}${i.indisponivel ? ` (${i.indisponivel})` : ""}${i.perigosa ? " !" : ""}`);

  it.each<[string, Partial<EntradaDaModeracao>, string[]]>([
    ["every permission", {}, [
      "--Moderação em Brejo", "Mudar apelido", "Castigo (silenciar no texto) [6]", "--", "Expulsar Girino !", "Banir Girino !"
    ]],
    ["a target in time-out, server not loaded", { alvo: { ...base.alvo, emCastigo: true }, servidor: null }, [
      "--Moderação", "Mudar apelido", "Castigo (silenciar no texto) [6]", "Tirar castigo", "--", "Expulsar Girino !", "Banir Girino !"
    ]],
    ["a bot", { alvo: { ...base.alvo, bot: true } }, ["--Moderação em Brejo", "Remover Girino !", "Banir Girino !"]],
    ["a target above", { alvo: { ...base.alvo, posicao: 5 } }, [
      "--", "Moderação (Você não pode moderar quem tem cargo igual ou acima do seu.)",
    ]],
    ["the owner as target", { alvo: { ...base.alvo, dono: true } }, [
      "--", "Moderação (Você não pode moderar quem tem cargo igual ou acima do seu.)",
    ]],
    ["the actor owns the server", { ator: { conta: "1", dono: true, posicao: 0 }, mascara: PERMISSOES.BAN_MEMBERS }, [
      "--Moderação em Brejo", "Banir Girino !",
    ]],
    ["no moderation permission", { mascara: PERMISSOES.SEND_MESSAGES }, [
      "--", "nota: Opções de moderação aparecem só para quem tem permissão.",
    ]],
    ["oneself", { alvo: { ...base.alvo, conta: "1" } }, []],
  ])("%s", (_caso, extra, esperado) => {
    expect(rotulos(itensDeModeracao({ ...base, ...extra }, acoes))).toEqual(esperado);
  });

  it("goes right before the menu's closing report, or at the end without one", () => {
    const fazer = () => {};
    const moderacao: ItemDoMenu[] = [{ tipo: "separador", titulo: "Moderação" }, { rotulo: "Banir Bia", fazer }];
    const menu: ItemDoMenu[] = [{ rotulo: "Ver perfil", fazer }, { tipo: "separador" }, { rotulo: "Denunciar Bia", fazer }];
    expect(rotulos(comModeracao(menu, moderacao))).toEqual(["Ver perfil", "--Moderação", "Banir Bia", "--", "Denunciar Bia"]);
    expect(rotulos(comModeracao(menu.slice(0, 1), moderacao))).toEqual(["Ver perfil", "--Moderação", "Banir Bia"]);
  });
});

describe("report bodies", () => {
  it.each<[Parameters<typeof corpoDaDenuncia>[0], object]>([
    [{ tipo: "conta", id: "7", nome: "Bia" }, { alvo_tipo: "conta", alvo_id: "7", categoria: "spam" }],
    [{ tipo: "servidor", id: "100", nome: "Brejo" }, { alvo_tipo: "servidor", alvo_id: "100", categoria: "spam" }],
    [{ tipo: "palco", canal: "22", tema: "Show" }, { alvo_tipo: "canal", alvo_id: "22", categoria: "spam", comentario: "Palco ao vivo: Show" }],
    [{ tipo: "transmissao", conta: "4", nomeDoCanal: "Sala" },
      { alvo_tipo: "conta", alvo_id: "4", categoria: "spam", comentario: "Transmissão de tela no canal de voz Sala." }],
    [{ tipo: "mensagem", id: "55", canal: "10" }, { alvo_tipo: "mensagem", alvo_id: "55", categoria: "spam", alvo_canal: "10" }],
    [{ tipo: "mensagem", id: "55" }, { alvo_tipo: "mensagem", alvo_id: "55", categoria: "spam" }],
    [{ tipo: "mensagem_direta", dm: "9", id: "55", autor: "4", texto: "oi", anexos: [{ nome: "a.png", tipo: "image/png" }, { nome: "b", tipo: "text/plain" }] },
      { alvo_tipo: "conta", alvo_id: "4", categoria: "spam", evidencia: "[mensagem direta 9 · mensagem 55]\noi\n[anexos: a.png (image/png), b (text/plain)]" }],
  ])("%j", (alvo, corpo) => {
    expect(corpoDaDenuncia(alvo, "spam")).toEqual(corpo);
  });
});

describe("apps", () => {
  it.each<[string[] | null, string, string[]]>([
    [null, "10", ["10"]],
    [["10"], "10", []],
    [["10"], "21", ["10", "21"]],
  ])("channels %j toggling %s", (antes, canal, depois) => {
    expect(canaisAposAlternar(antes, canal)).toEqual(depois);
  });

  it("a blocked app names every forbidden scope, and an unknown scope reads as its key", () => {
    const app = {
      id: "x", nome: "Espião", descricao: "", desenvolvedor: "Fulano", verificado: false, instalavel: false, bot: "9",
      escopos: [
        { escopo: "comandos", necessario: true, proibido: false },
        { escopo: "ler_dm", necessario: false, proibido: true, motivo: "DM é privada." },
        { escopo: "gravar_audio", necessario: false, proibido: true },
      ],
    };
    expect(fraseDoBloqueio(app)).toBe("Este app pede ler mensagens diretas e gravar chamadas. Isso é proibido no Pirela, por isso ele não pode ser instalado.");
    expect(linhaDoEscopo(app.escopos[1]!)).toBe("Bloqueado pela plataforma. DM é privada.");
    expect(linhaDoEscopo({ escopo: "novo", necessario: false, proibido: false })).toBe("Opcional");
    expect(linhaDoEscopo({ escopo: "novo", necessario: true, proibido: false })).toBe("Necessário");
    expect(linhaDoEscopo({ escopo: "voz", necessario: false, proibido: false })).toBe("Só áudio: nenhum bot recebe câmera ou tela");
  });
});

describe("harassment protection", () => {
  const agora = new Date(2026, 6, 10, 22, 0);
  it.each<[Date, RegExp]>([
    [new Date(2026, 6, 10, 23, 30), /^23:30$/],
    [new Date(2026, 6, 11, 0, 15), /^amanhã às 00:15$/],
    [new Date(2026, 6, 13, 8, 5), /^13\/07 08:05$/],
  ])("until %s", (ate, texto) => {
    expect(dataDaProtecao(ate, agora)).toMatch(texto);
  });
});
