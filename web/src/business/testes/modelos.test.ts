import { describe, expect, it } from "vitest";
import {
  avisoDoEditor, checarParaAprovacao, conteudoParaSalvar, corpoDaPrevia, limitesDoFormulario, nomeDaCopia, pedeDadoSensivel,
  rascunhoDe, taxa, type Modelo, type Rascunho,
} from "../modelos";

const EMPRESA = "Padaria Pão Quente";

function rascunho(mudar: Partial<Rascunho> = {}): Rascunho {
  return { ...rascunhoDe(null), nome: "pedido_pronto", corpo: "Olá {{1}}, seu pedido {{2}} está pronto.", exemplos: ["Ana", "1042"], ...mudar };
}

describe("checks before review", () => {
  it("a well-formed Utility template passes", () => {
    expect(checarParaAprovacao(rascunho(), EMPRESA)).toEqual({});
  });

  it.each([
    [{ nome: "Pedido" }, "nome", "Use só letras minúsculas, números e _ (3 a 64 caracteres)."],
    [{ nome: "ab" }, "nome", "Use só letras minúsculas, números e _ (3 a 64 caracteres)."],
    [{ corpo: "   " }, "corpo", "Escreva o corpo da mensagem."],
    [{ corpo: `Oi ${"x".repeat(1024)}` }, "corpo", "O corpo passa de 1.024 caracteres."],
    [{ corpo: "Olá {{1}}, pedido {{3}} pronto." }, "corpo", "As variáveis precisam ser sequenciais: {{1}}, {{2}}, {{3}}…"],
    [{ corpo: "Seu pedido saiu, {{1}} \n " }, "corpo", "A mensagem não pode começar nem terminar com uma variável."],
    [{ corpo: "{{1}}, seu pedido saiu." }, "corpo", "A mensagem não pode começar nem terminar com uma variável."],
    [{ exemplos: ["Ana", "  "] }, "exemplos", "Preencha um exemplo para cada variável."],
    [{ corpo: "Informe seu CPF: para seguir.", exemplos: [] }, "corpo", "Modelos não podem pedir senha, CPF ou dados de cartão."],
    [{ categoria: "autenticacao", botoes: [{ tipo: "url", texto: "Abrir", valor: "https://x.com" }] }, "botoes", "Modelos de Autenticação não podem ter links nem catálogo."],
    [{ botoes: [{ tipo: "resposta", texto: "a" }, { tipo: "resposta", texto: "b" }, { tipo: "resposta", texto: "c" }, { tipo: "catalogo", texto: "d" }] }, "botoes", "No máximo 3 botões."],
  ] as const)("%j fails on %s", (mudar, campo, texto) => {
    expect(checarParaAprovacao(rascunho(mudar as Partial<Rascunho>), EMPRESA)[campo]).toBe(texto);
  });

  it("Marketing must name the company, ignoring case, in the body or the footer", () => {
    const marketing = rascunho({ categoria: "marketing", corpo: "Promoção de {{1}} hoje!", exemplos: ["pães"] });
    expect(checarParaAprovacao(marketing, EMPRESA).corpo).toBe("Identifique a empresa (“Padaria Pão Quente”) no corpo ou no rodapé.");
    expect(checarParaAprovacao({ ...marketing, rodape: "padaria pão quente" }, EMPRESA)).toEqual({});
    expect(checarParaAprovacao({ ...marketing, corpo: "A PADARIA PÃO QUENTE tem {{1}} hoje!" }, EMPRESA)).toEqual({});
  });

  it.each([
    ["Troque suas senhas com frequência", false], ["Digite o CPF:", true], ["seu token", true], ["tokens", false],
    ["informe o numero do cartao", true], ["Código de segurança", true], ["codigo de seguranca", true], ["cvv2", false], ["o cvv.", true],
  ])("sensitive data in %j: %s", (texto, pede) => {
    expect(pedeDadoSensivel(texto)).toBe(pede);
  });

  it("form limits on a draft: header text, https links, three buttons counting the opt-out in Marketing", () => {
    expect(limitesDoFormulario(rascunho({ cabecalho: "texto", cabecalhoTexto: " " })).cabecalho).toBe("Escreva o texto do cabeçalho.");
    expect(limitesDoFormulario(rascunho({ botoes: [{ tipo: "url", texto: "Site", valor: "http://x.com" }] })).botoes).toBe("O link começa com https://.");
    const tres = [{ tipo: "resposta", texto: "a" }, { tipo: "resposta", texto: "b" }, { tipo: "resposta", texto: "c" }] as const;
    expect(limitesDoFormulario(rascunho({ botoes: [...tres] }))).toEqual({});
    expect(limitesDoFormulario(rascunho({ categoria: "marketing", botoes: [...tres] })).botoes)
      .toBe("No máximo 3 botões (em Marketing, contando o “Não quero promoções”).");
  });
});

describe("what a save sends", () => {
  it("adds the opt-out last in Marketing, keeps only the examples used, sends url values only on links", () => {
    const r = rascunho({
      categoria: "marketing", corpo: "Oi {{1}}, Padaria Pão Quente aqui.", exemplos: ["Ana", "sobra"], rodape: "  ", cabecalho: "imagem",
      botoes: [{ tipo: "catalogo", texto: "Ver catálogo", valor: "lixo" }, { tipo: "url", texto: "Site", valor: "https://p.com" }],
    });
    expect(conteudoParaSalvar(r)).toEqual({
      nome: "pedido_pronto", categoria: "marketing", idioma: "pt_BR", cabecalho: { tipo: "imagem", valor: "" },
      corpo: "Oi {{1}}, Padaria Pão Quente aqui.", exemplos: ["Ana"], rodape: null,
      botoes: [{ tipo: "catalogo", texto: "Ver catálogo" }, { tipo: "url", texto: "Site", valor: "https://p.com" }, { tipo: "descadastro", texto: "Não quero promoções" }],
    });
    expect(conteudoParaSalvar(rascunho({ cabecalho: "nenhum" })).cabecalho).toBeNull();
  });

  it("the preview fills variables with trimmed examples and keeps empty ones as written", () => {
    expect(corpoDaPrevia("Oi {{1}}, pedido {{2}}", [" Ana ", " "])).toBe("Oi Ana, pedido {{2}}");
    expect(corpoDaPrevia("", [])).toBe("O corpo da mensagem aparece aqui.");
  });
});

describe("editor states", () => {
  const modelo = (mudar: Partial<Modelo>): Modelo => ({
    id: "t1", nome: "x", versao: 1, categoria: "utilidade", idioma: "pt_BR", status: "rascunho", arquivado: false,
    motivo_reprovacao: null, revisado_por: null, recurso: false, atualizado_em: "", cabecalho: null, corpo: "", exemplos: [], rodape: null, botoes: [],
    ...mudar,
  });
  it.each([
    [modelo({}), null],
    [modelo({ status: "reprovado" }), null],
    [modelo({ status: "aprovado", arquivado: true }), "Modelo arquivado: não se edita nem se envia. Desarquive na lista para usar de novo."],
    [modelo({ status: "em-analise" }), "Em análise: a revisão automática responde em instantes, e o modelo não se edita."],
    [modelo({ status: "em-analise", recurso: true }), "Em revisão humana: o recurso está com a equipe do Pirela, e o modelo não se edita."],
    [modelo({ status: "pausado" }), "Modelo pausado: não se envia, nem por campanha. Retome para usar de novo."],
  ])("%#", (m, aviso) => {
    expect(avisoDoEditor(m, true)).toBe(aviso);
  });

  it("a role without template rights only reads", () => {
    expect(avisoDoEditor(null, false)).toBe("O seu cargo vê os modelos, mas não cria nem edita.");
  });
});

describe("campaign rates and copies", () => {
  it.each([[0, 0, "—"], [3, 1000, "0,3%"], [99, 1000, "9,9%"], [123, 1000, "12%"], [1, 3, "33%"], [1000, 1000, "100%"]])(
    "%i of %i → %s", (parte, enviadas, texto) => {
      expect(taxa(parte, enviadas)).toBe(texto);
    });

  it("a copy's name is cut to 80 characters", () => {
    expect(nomeDaCopia("Natal")).toBe("Natal (cópia)");
    expect(nomeDaCopia("x".repeat(80))).toHaveLength(80);
  });
});
