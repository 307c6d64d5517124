import { describe, expect, it } from "vitest";
import { enderecoDeAutorizacao, eventosVisiveis, seloDoCrm, textoDaEntrega, textoDaResposta, textoDaSaude, textoSemFiscal } from "../crm";

describe("CRM texts", () => {
  it.each([["hubspot", "HS"], ["webhook", "{ }"], ["moskit", "MO"]])("badge of %s", (id, esperado) => expect(seloDoCrm(id)).toBe(esperado));

  it.each([
    [null, "—"], [{ falhas_7d: 2, na_fila: 5, ultimo_envio: null }, "Com falhas · 2 nos últimos 7 dias"],
    [{ falhas_7d: 0, na_fila: 5, ultimo_envio: null }, "Enviando · 5 na fila"], [{ falhas_7d: 0, na_fila: 0, ultimo_envio: null }, "Funcionando"],
  ])("health %j", (s, esperado) => expect(textoDaSaude(s)).toBe(esperado));

  it.each([[0, "Todo produto publicado tem os dados fiscais da nota."], [1, "1 produto publicado não tem"], [3, "3 produtos publicados não têm"]])(
    "%i without tax data", (n, inicio) => expect(textoSemFiscal(n, "Vemra").startsWith(inicio)).toBe(true));

  it.each([["https://crm.exemplo/oauth?x=1", "https://crm.exemplo/oauth?x=1"], ["http://crm.exemplo/oauth", null], ["javascript:alert(1)", null], [42, null]])(
    "authorisation %j", (url, esperado) => expect(enderecoDeAutorizacao(url)).toBe(esperado));
});

describe("events and deliveries", () => {
  it("the native CRM lists only events of no module or of an active one", () => {
    const eventos = [{ id: "a", modulo: null }, { id: "b", modulo: "vendas" }, { id: "c", modulo: "leads" }];
    expect(eventosVisiveis(eventos, true, new Set(["leads"])).map((e) => e.id)).toEqual(["a", "c"]);
    expect(eventosVisiveis(eventos, false, new Set()).map((e) => e.id)).toEqual(["a", "b", "c"]);
  });

  const hora = () => "10:05";
  it.each([
    [{ estado: "entregue", http: 200, tentativas: 1, proxima_em: null, erro: null }, "Entregue", "200"],
    [{ estado: "dlq", http: 500, tentativas: 8, proxima_em: null, erro: "timeout" }, "Falhou de vez · timeout", "500"],
    [{ estado: "pendente", http: null, tentativas: 2, proxima_em: "2026-12-31T10:05:00Z", erro: null }, "Na fila · nova tentativa 10:05", "…"],
    [{ estado: "pendente", http: null, tentativas: 0, proxima_em: null, erro: null }, "Na fila", "…"],
    [{ estado: "dlq", http: null, tentativas: 8, proxima_em: null, erro: null }, "Falhou de vez", "—"],
  ])("%j", (e, estado, resposta) => {
    expect(textoDaEntrega(e, hora)).toBe(estado);
    expect(textoDaResposta(e)).toBe(resposta);
  });
});
