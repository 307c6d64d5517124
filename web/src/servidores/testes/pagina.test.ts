import { describe, expect, it } from "vitest";
import { FalhaDaApi, SemRede } from "@/fundacao/api";
import { idadeDaMensagem, verboDaMencao } from "../pagina/CaixaDeMencoes";
import { lerBusca } from "../pagina/Retomar";
import { silenciadoAte } from "../pagina/notificacoes";
import { rotuloDaIdade, textoDaFalha } from "../pagina/PaginaDosCanais";

const AGORA = Date.parse("2026-12-31T12:00:00Z");
const MIN = 60_000;

describe("a mention's age and wording", () => {
  it.each([
    [89_000, "agora"],
    [91_000, "há 2 min"],
    [59 * MIN, "há 59 min"],
    [60 * MIN, "há 1 hora"],
    [23 * 60 * MIN, "há 23 horas"],
    [24 * 60 * MIN, "há 1 dia"],
    [29 * 24 * 60 * MIN, "há 29 dias"],
  ])("%i ms ago reads %s", (atras, texto) => {
    expect(idadeDaMensagem(AGORA - atras, AGORA)).toBe(texto);
  });

  it("past 30 days shows the date", () => {
    expect(idadeDaMensagem(Date.parse("2026-11-01T12:00:00Z"), AGORA)).toBe("01/11/2026");
  });

  it.each([["direta", "falou com você"], ["papel", "mencionou seu cargo"], ["everyone", "avisou a todos"], ["outro", "avisou a todos"]])(
    "%s → %s", (origem, verbo) => expect(verboDaMencao(origem)).toBe(verbo));
});

describe("the switcher's search text", () => {
  it.each([
    ["prova de:42 tem:arquivo em:10", { termo: "prova", comAnexo: true, autor: "42", canal: "10" }],
    ["a", { termo: "a", comAnexo: false, autor: undefined, canal: undefined }],
    ["tem:imagem", { termo: "", comAnexo: true, autor: undefined, canal: undefined }],
  ])("%s", (texto, esperado) => expect(lerBusca(texto)).toEqual(esperado));
});

describe("the red bar and silencing", () => {
  const falha = (status: number, traceId: string | null) =>
    new FalhaDaApi({ codigo: status >= 500 ? "INTERNAL" : "NOT_FOUND", status, traceId, tentarEm: null, mensagem: null });
  it.each([
    ["no answer", new SemRede(), "Sem conexão com o servidor."],
    ["a service failure with a trace id", falha(500, "tr-9"), "Falha nossa. Código para o suporte: tr-9"],
    ["a service failure without one", falha(500, null), "Tente de novo em instantes."],
    ["anything else", falha(404, "tr-1"), "Tente de novo em instantes."],
  ])("%s", (_caso, erro, texto) => expect(textoDaFalha(erro)).toBe(texto));

  it.each([
    [{ silenciado_ate: "2026-12-31T13:00:00Z" }, Date.parse("2026-12-31T13:00:00Z")],
    [{ silenciado_ate: "2026-12-31T11:00:00Z" }, null],
    [{ silenciado_ate: null }, null],
    [undefined, null],
  ])("%o → %s", (p, ate) => expect(silenciadoAte(p, AGORA)).toBe(ate));
});

it.each([["adulto", "Idade verificada 18+"], ["de16a17", "Idade verificada · 16–17"], ["de13a15", "Idade verificada · 13–15"], ["protegido", "Modo protegido"], [null, "Modo protegido"]])(
  "the drawer's age label for %s", (faixa, rotulo) => expect(rotuloDaIdade(faixa)).toBe(rotulo));
