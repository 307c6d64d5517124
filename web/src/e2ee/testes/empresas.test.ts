import { afterEach, describe, expect, it, vi } from "vitest";
import { restDaLoja } from "../empresas/loja";
import {
  compradorDaNota, enderecoDePagamento, errosDaNota, filtrarEmpresas, horaDaEmpresa, idDaConsulta, NOTA_VAZIA,
  previaDaEmpresa, primeirasDosPedidos, progressoDoPedido, reais, rodapeDoPagamento, textoDaExpiracao, textoDosHorarios,
  trechosEmNegrito, type FormularioDaNota,
} from "../empresas/regras";
import type { ConversaDeEmpresa, MensagemDaEmpresa } from "../empresas/loja";

const nbsp = (t: string) => t.replace(/\u00a0/g, " ");

describe("money", () => {
  it.each([
    [0, "R$ 0,00"],
    [5, "R$ 0,05"],
    [1250, "R$ 12,50"],
    [123456789, "R$ 1.234.567,89"],
  ])("%d centavos read %s", (centavos, texto) => expect(nbsp(reais(centavos))).toBe(texto));
});

describe("opening hours", () => {
  const dia = (d: number, abre = "08:00", fecha = "18:00") => ({ dia: d, abre, fecha });
  it.each([
    ["Monday to Friday alike and Saturday apart", [dia(6, "09:00", "13:00"), ...[5, 1, 3, 2, 4].map((d) => dia(d))],
      "Seg a sex, 08:00 às 18:00 · sáb, 09:00 às 13:00"],
    ["a single day", [dia(0, "10:00", "16:00")], "Dom, 10:00 às 16:00"],
    ["a gap splits equal hours", [dia(1), dia(2), dia(4)], "Seg a ter, 08:00 às 18:00 · qui, 08:00 às 18:00"],
    ["other hours split neighbours", [dia(1), dia(2, "08:00", "12:00"), dia(3)],
      "Seg, 08:00 às 18:00 · ter, 08:00 às 12:00 · qua, 08:00 às 18:00"],
    ["the whole week", [0, 1, 2, 3, 4, 5, 6].map((d) => dia(d)), "Dom a sáb, 08:00 às 18:00"],
    ["none", [], ""],
  ])("%s", (_nome, horarios, texto) => expect(textoDosHorarios(horarios)).toBe(texto));
});

describe("order progress", () => {
  const feitos = (status: string, recebimento: string) => {
    const p = progressoDoPedido(status, recebimento);
    return p.tipo === "passos" ? p.passos.map((x) => `${x.rotulo}${x.feito ? "+" : ""}`).join(" ") : p.texto;
  };
  it.each([
    ["pago", "entrega", "Pago+ Em preparo Saiu Entregue"],
    ["preparo", "entrega", "Pago+ Em preparo+ Saiu Entregue"],
    ["saiu", "entrega", "Pago+ Em preparo+ Saiu+ Entregue"],
    ["pronto", "retirada", "Pago+ Em preparo+ Pronto+ Retirado"],
    ["concluido", "retirada", "Pago+ Em preparo+ Pronto+ Retirado+"],
    ["concluido", "entrega", "Pago+ Em preparo+ Saiu+ Entregue+"],
    ["aguardando-pagamento", "entrega", "Aguardando o pagamento"],
    ["expirado", "retirada", "O Pix expirou sem pagamento"],
    ["cancelado", "retirada", "Cancelado · o reembolso foi solicitado"],
    ["reembolsado", "retirada", "Reembolsado"],
    ["em-disputa", "retirada", "em-disputa"],
  ])("%s for %s", (status, recebimento, texto) => expect(feitos(status, recebimento)).toBe(texto));

  it("an order repeated in the conversation draws its card only the first time", () => {
    const m = (id: string, tipo: string, pedido?: string): MensagemDaEmpresa =>
      ({ id, tipo, autor_tipo: "sistema", nome_exibido: null, em: "", conteudo: pedido ? { pedido_id: pedido } : { texto: "oi" } });
    const lista = [m("1", "texto"), m("2", "pedido", "80"), m("3", "pedido", "81"), m("4", "pedido", "80"), m("5", "pedido")];
    expect([...primeirasDosPedidos(lista)]).toEqual(["2", "3"]);
  });
});

describe("invoice form", () => {
  const boa: FormularioDaNota = {
    nome: "Maria Souza", documento: "123.456.789-09", cep: "50050-000", logradouro: "Rua da Aurora", numero: "",
    complemento: " ", bairro: "Boa Vista", uf: "PE", municipio: "2611606",
  };
  it("a complete form has no errors and goes in digits, blanks as the service reads them", () => {
    expect(errosDaNota(boa)).toEqual({});
    expect(compradorDaNota(boa)).toEqual({
      nome: "Maria Souza", documento: "12345678909",
      endereco: { logradouro: "Rua da Aurora", numero: "S/N", complemento: null, bairro: "Boa Vista", cep: "50050000", municipio_ibge: "2611606", uf: "PE" },
    });
  });
  it.each<[string, Partial<FormularioDaNota>, keyof FormularioDaNota]>([
    ["a blank name", { nome: "  " }, "nome"],
    ["a name over 60", { nome: "a".repeat(61) }, "nome"],
    ["a document of 12 digits", { documento: "123456789012" }, "documento"],
    ["a document over 18 characters", { documento: "12.345.678/0001-90 " }, "documento"],
    ["a CEP of 7 digits", { cep: "5005000" }, "cep"],
    ["no street", { logradouro: "" }, "logradouro"],
    ["a district over 60", { bairro: "b".repeat(61) }, "bairro"],
    ["an unknown state", { uf: "XX" }, "uf"],
    ["no city", { municipio: "" }, "municipio"],
  ])("%s is refused", (_nome, mudanca, campo) => {
    expect(Object.keys(errosDaNota({ ...boa, ...mudanca }))).toEqual([campo]);
  });
  it("a CNPJ is taken and an empty form names every required field", () => {
    expect(errosDaNota({ ...boa, documento: "12.345.678/0001-90" })).toEqual({});
    expect(Object.keys(errosDaNota(NOTA_VAZIA)).sort()).toEqual(["bairro", "cep", "documento", "logradouro", "nome", "uf"]);
  });
});

describe("query values and outside addresses", () => {
  it.each([
    ["7001", "7001"],
    ["9223372036854775807", "9223372036854775807"],
    ["9223372036854775808", null],
    ["../me", null],
    ["7001/orders", null],
    ["7001?x=1", null],
    [" 7001", null],
    ["-1", null],
    ["", null],
    [null, null],
  ])("%j as an id is %j", (valor, id) => expect(idDaConsulta(valor)).toBe(id));

  it.each([
    ["https://pagamento.invalid/c/1", "https://pagamento.invalid/c/1"],
    ["javascript:alert(1)", null],
    ["data:text/html,x", null],
    ["/relativo", null],
    [null, null],
  ])("payment address %j", (url, esperado) => expect(enderecoDePagamento(url)).toBe(esperado));
});

describe("checkout texts", () => {
  it("the footer names a generic gateway when none is named", () => {
    expect(rodapeDoPagamento("PagaLeve", "Café da Lagoa")).toBe("Pagamento processado por PagaLeve. O pedido vai para o sistema da Café da Lagoa.");
    for (const g of [null, "", "  "]) expect(rodapeDoPagamento(g, "Loja")).toBe("Pagamento processado por gateway de pagamento. O pedido vai para o sistema da Loja.");
  });
  it.each([
    [15 * 60_000, "Expira em 15:00."],
    [61_000, "Expira em 1:01."],
    [9_400, "Expira em 0:09."],
    [-5_000, "Expira em 0:00."],
  ])("%d ms left reads %s", (resto, texto) => {
    const agora = Date.UTC(2026, 11, 31, 12);
    expect(textoDaExpiracao(new Date(agora + resto).toISOString(), agora)).toBe(texto);
  });
  it("without an expiry the Pix reads its usual validity", () => expect(textoDaExpiracao(null, 0)).toBe("Expira em 15 min."));
});

describe("business list", () => {
  const linha = (c: Partial<ConversaDeEmpresa>): ConversaDeEmpresa =>
    ({ conta: "1", nome_fantasia: "Café da Lagoa", handle: "cafedalagoa", verificada: true, nao_lidas: 0, ultima: null, ...c });
  it("search matches the name or the handle, with or without @", () => {
    const lista = [linha({ conta: "1" }), linha({ conta: "2", nome_fantasia: "Doces da Vila", handle: "docesdavila" })];
    expect(filtrarEmpresas(lista, "LAGOA").map((c) => c.conta)).toEqual(["1"]);
    expect(filtrarEmpresas(lista, "@docesd").map((c) => c.conta)).toEqual(["2"]);
    expect(filtrarEmpresas(lista, "").length).toBe(2);
  });
  it("the preview marks the customer's own text and drops bold marks, else shows the handle", () => {
    expect(previaDaEmpresa(linha({ ultima: { em: "", autor_tipo: "cliente", texto: "Quero *dois*" } }))).toBe("Você: Quero dois");
    expect(previaDaEmpresa(linha({ ultima: { em: "", autor_tipo: "empresa", texto: "*Oferta*" } }))).toBe("Oferta");
    expect(previaDaEmpresa(linha({}))).toBe("@cafedalagoa");
  });
  it("the time is hours today, else the short weekday", () => {
    const agora = new Date(2026, 11, 31, 15, 0).getTime();
    expect(horaDaEmpresa(new Date(2026, 11, 31, 9, 5).toISOString(), agora)).toBe("09:05");
    expect(horaDaEmpresa(new Date(2026, 11, 29, 9, 5).toISOString(), agora)).toBe("Ter");
  });
  it("single asterisks make bold spans", () => {
    expect(trechosEmNegrito("Leve *2 cafés* e pague *1*")).toEqual([
      { texto: "Leve ", negrito: false }, { texto: "2 cafés", negrito: true }, { texto: " e pague ", negrito: false }, { texto: "1", negrito: true },
    ]);
  });
});

describe("store calls", () => {
  afterEach(() => vi.unstubAllGlobals());
  it("ids are one encoded segment each and the promotion choice records where it came from", async () => {
    const pedidos: [string, RequestInit][] = [];
    vi.stubGlobal("fetch", vi.fn(async (url: string, opcoes: RequestInit) => {
      pedidos.push([url, opcoes]);
      return new Response("{}", { status: 200, headers: { "content-type": "application/json" } });
    }));
    await restDaLoja.mudarItem("t", "70/01", "5?x", 2);
    await restDaLoja.marketing("t", "7001", true);
    await restDaLoja.marketing("t", "7001", false);
    await restDaLoja.municipios("t", "PE");
    expect(pedidos.map(([u]) => u.replace("https://api.teste/api/v1", ""))).toEqual([
      "/business/70%2F01/cart/items/5%3Fx", "/business/7001/me/marketing", "/business/7001/me/marketing",
      "/localities/municipalities?uf=PE",
    ]);
    expect(JSON.parse(String(pedidos[0]![1].body))).toEqual({ qtd: 2, obs: null });
    expect(JSON.parse(String(pedidos[1]![1].body))).toEqual({ aceito: true, origem: "app-ficha-empresa", texto: "Receber promoções (ficha da empresa)" });
    expect(JSON.parse(String(pedidos[2]![1].body))).toEqual({ aceito: false, origem: "app-ficha-empresa" });
  });
});
