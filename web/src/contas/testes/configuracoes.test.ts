import { describe, expect, it } from "vitest";
import {
  buscarSecoes, linkDoAutenticador, mascararEmailCurto, mascararEmailDoResumo, resumoDoTelefone, rotuloDoResumo,
  tabelaDasFaixas, verificarCodigoDoAutenticador, verificarCodigoDoResponsavel, verificarMinutos, verificarNascimento,
  verificarSilencio, verificarTrocaDeSenha, vistaDasConfiguracoes, agruparSegredo, expiracaoDoConsentimento,
} from "../configuracoes/regras";

describe("section search", () => {
  it.each([
    ["seguranca", ["Conta e segurança"]],
    ["VOZ", ["Voz e vídeo"]],
    ["  verificação ", ["Verificação de idade"]],
    ["coes", ["Notificações"]],
    ["xyz", []],
  ])("%j", (consulta, nomes) => {
    expect(buscarSecoes(consulta).map((s) => s.nome)).toEqual(nomes);
  });

  it("an empty query lists the twelve sections in order", () => {
    expect(buscarSecoes("   ").map((s) => s.chave)).toEqual([
      "perfil", "conta", "privacidade", "idade", "supervisao", "mensagens", "denuncias",
      "voz", "notificacoes", "aparencia", "chamadas", "educacional",
    ]);
  });
});

describe("what the page shows for secao and editar", () => {
  it.each([
    [null, null, false, { tipo: "secao", secao: "perfil" }],
    ["conta", null, false, { tipo: "secao", secao: "conta" }],
    ["perfil", "1", false, { tipo: "secao", secao: "perfil" }],
    [null, null, true, { tipo: "lista" }],
    ["perfil", null, true, { tipo: "lista" }],
    ["perfil", "1", true, { tipo: "editor" }],
    ["conta", "1", true, { tipo: "secao", secao: "conta" }],
  ] as const)("secao=%s editar=%s narrow=%s", (secao, editar, estreito, vista) => {
    expect(vistaDasConfiguracoes(secao, editar, estreito)).toEqual(vista);
  });
});

describe("masks", () => {
  it.each([
    ["ana@exemplo.com", "a••••@exemplo.com", "an***@exemplo.com"],
    ["sem-arroba", "sem-arroba", "—"],
    [null, "—", "—"],
    ["x@y", "x••••@y", "x***@y"],
  ])("e-mail %j", (email, curto, resumo) => {
    expect(mascararEmailCurto(email)).toBe(curto);
    expect(mascararEmailDoResumo(email)).toBe(resumo);
  });

  it.each([
    [{ final: "4321", encontravel: true }, "•••••-4321 · encontrável"],
    [{ final: "4321", encontravel: false }, "•••••-4321 · oculto"],
  ])("phone %j", (telefone, texto) => expect(resumoDoTelefone(telefone)).toBe(texto));

  it("the secret in groups of four, and only an otpauth: address as a link", () => {
    expect(agruparSegredo("JBSWY3DPEHPK3PXPAB")).toBe("JBSW Y3DP EHPK 3PXP AB");
    expect(linkDoAutenticador("otpauth://totp/Pirela:ana?secret=X")).toBe("otpauth://totp/Pirela:ana?secret=X");
    for (const uri of ["javascript:alert(1)", " otpauth://totp/x", "OTPAUTH://x", "https://x", "", null]) {
      expect(linkDoAutenticador(uri)).toBeNull();
    }
  });
});

describe("age bands", () => {
  it("the table from the shared defaults", () => {
    const tabela = tabelaDasFaixas();
    const linha = (recurso: string) => tabela.find((l) => l.recurso === recurso)!.celulas;
    expect(linha("Limite diário de uso")).toEqual([
      { selo: "Com responsável", texto: "3 h por dia" },
      { selo: "Permitido", texto: "Sem limite" },
      { selo: "Permitido", texto: "Sem limite" },
    ]);
    expect(linha("Mensagens diretas de quem não é amigo").map((c) => c.selo)).toEqual(["Com responsável", "Com responsável", "Permitido"]);
    expect(linha("Entrar em servidor público sem convite").map((c) => c.selo)).toEqual(["Com responsável", "Permitido", "Permitido"]);
    expect(linha("Canais classificados acima da faixa").map((c) => c.selo)).toEqual(["Oculto", "Oculto", "Permitido"]);
    expect(tabela.map((l) => l.recurso)).toEqual([
      "Mensagens diretas de quem não é amigo", "Aparecer em busca e recomendação", "Câmera e tela com adulto desconhecido",
      "Voz com adulto desconhecido", "Entrar em servidor público sem convite", "Canais classificados acima da faixa", "Limite diário de uso",
    ]);
  });

  it("follows the defaults it is given", () => {
    const base = { dm_apenas_amigos: false, perfil_descobrivel: true, camera_com_desconhecido: true, voz_com_desconhecido: true, servidor_publico: true };
    const tabela = tabelaDasFaixas({
      de13a15: { ...base, limite_diario_minutos: 90 },
      de16a17: { ...base, limite_diario_minutos: 120 },
      adulto: { ...base, limite_diario_minutos: null },
    });
    expect(tabela.at(-1)!.celulas.map((c) => c.texto)).toEqual(["1,5 h por dia", "2 h por dia", "Sem limite"]);
  });

  it.each([
    ["adulto", "Faixa 18+"],
    ["de16a17", "Faixa 16 a 17"],
    ["protegido", "Modo protegido"],
    ["outra", "Modo protegido"],
    [null, "Ainda não verificada — a conta segue o modo mais protegido"],
  ])("summary label of %j", (faixa, rotulo) => expect(rotuloDoResumo(faixa)).toBe(rotulo));

  it("a release lasts 364 days", () => {
    expect(expiracaoDoConsentimento(Date.UTC(2026, 0, 1))).toBe("2026-12-31T00:00:00.000Z");
  });
});

describe("checks before any request", () => {
  it.each([
    ["14", "No mínimo 15 minutos."],
    ["721", "No máximo 720 minutos (12 horas)."],
    [" 15 ", 15],
    ["720", 720],
    ["12345", "Informe os minutos, só com números."],
    ["1,5", "Informe os minutos, só com números."],
    ["", "Informe os minutos, só com números."],
  ])("daily limit %j", (texto, esperado) => {
    const r = verificarMinutos(texto);
    expect(r.ok ? r.valor : r.erro).toBe(esperado);
  });

  it.each([
    ["22:00", "22:00", { fim: "O começo e o fim não podem ser o mesmo horário." }],
    ["23:30", "06:00", {}],
    ["00:00", "23:59", {}],
    ["24:00", "7:00", { inicio: "Use o formato 22:00.", fim: "Use o formato 07:00." }],
    ["22h", "07:60", { inicio: "Use o formato 22:00.", fim: "Use o formato 07:00." }],
  ])("quiet hours %s to %s", (inicio, fim, erros) => expect(verificarSilencio(inicio, fim)).toEqual(erros));

  it.each([
    ["123 456-789", "123456789"],
    ["12-34-56", "123456"],
    ["12345", null],
    ["1".repeat(21), null],
    ["12a456", null],
  ])("guardian code %j", (texto, digitos) => {
    const r = verificarCodigoDoResponsavel(texto);
    expect(r.ok ? r.valor : r.erro).toBe(digitos ?? "Confira o código: são só números.");
  });

  it.each([
    ["2010-05-31", true],
    ["31/05/2010", false],
    ["2010-5-31", false],
    ["", false],
  ])("birth date %j", (texto, aceito) => {
    expect(verificarNascimento(texto)).toEqual(aceito ? { ok: true, valor: texto } : { ok: false, erro: "Informe a data de nascimento." });
  });

  it.each([
    ["123-456", 123456],
    [" 123 456 ", 123456],
    ["012345", 12345],
    ["12345", null],
    ["1234567", null],
  ])("authenticator code %j", (texto, numero) => {
    const r = verificarCodigoDoAutenticador(texto);
    expect(r.ok ? r.valor : r.erro).toBe(numero ?? "O código tem 6 dígitos.");
  });

  describe("password change", () => {
    const dados = { atual: "velha", nova: "uma senha nova comprida", repetir: "uma senha nova comprida", codigo: "" };
    it.each([
      ["two-step off, no code", dados, false, undefined, {}, { atual: "velha", nova: dados.nova }],
      ["two-step on, code with a hyphen", { ...dados, codigo: "123-456" }, true, undefined, {}, { atual: "velha", nova: dados.nova, codigo: 123456 }],
      ["two-step on, no code", dados, true, undefined, { codigo: "Informe o código do app autenticador." }, null],
      ["short code", { ...dados, codigo: "123" }, false, undefined, { codigo: "O código tem 6 dígitos." }, null],
      ["everything wrong", { atual: "", nova: "curta", repetir: "outra", codigo: "" }, false, "Pelo menos 12 caracteres.",
        { atual: "Informe a senha atual.", nova: "Pelo menos 12 caracteres.", repetir: "As duas senhas não são iguais." }, null],
    ] as const)("%s", (_, valores, mfa, erroDaSenha, erros, corpo) => {
      expect(verificarTrocaDeSenha(valores, mfa, erroDaSenha)).toEqual({ erros, corpo });
    });
  });
});
