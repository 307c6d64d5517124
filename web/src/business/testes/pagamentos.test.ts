import { describe, expect, it, vi } from "vitest";
import { FalhaDaApi } from "@/fundacao/api";
import { comPasskey, conferirCupom, conferirEntrega, fimDoDia, idadeDoWebhook, origemDoServico } from "../pagamentos";

const falha = (codigo: string) => new FalhaDaApi({ codigo, status: 403, traceId: null, tentarEm: null, mensagem: null });

describe("the passkey step-up of a gateway change", () => {
  it("asks once and repeats the change once when confirmed", async () => {
    const acao = vi.fn().mockRejectedValueOnce(falha("PASSKEY_REQUIRED")).mockResolvedValueOnce("ok");
    const confirmar = vi.fn().mockResolvedValue(true);
    await expect(comPasskey(acao, confirmar, true)).resolves.toBe("ok");
    expect([acao.mock.calls.length, confirmar.mock.calls.length]).toEqual([2, 1]);
  });

  it.each([
    ["refused", async () => false, true],
    ["failed", async () => { throw new Error("cancelado"); }, true],
    ["unsupported", async () => true, false],
  ])("a %s passkey leaves the first failure", async (_, confirmar, pode) => {
    const primeira = falha("PASSKEY_REQUIRED");
    const acao = vi.fn().mockRejectedValue(primeira);
    await expect(comPasskey(acao, confirmar, pode)).rejects.toBe(primeira);
    expect(acao).toHaveBeenCalledTimes(1);
  });

  it("a second PASSKEY_REQUIRED is not retried again", async () => {
    const acao = vi.fn().mockRejectedValue(falha("PASSKEY_REQUIRED"));
    await expect(comPasskey(acao, async () => true, true)).rejects.toBeInstanceOf(FalhaDaApi);
    expect(acao).toHaveBeenCalledTimes(2);
  });

  it("any other failure is not a step-up", async () => {
    const confirmar = vi.fn();
    await expect(comPasskey(() => Promise.reject(falha("FORBIDDEN")), confirmar, true)).rejects.toBeInstanceOf(FalhaDaApi);
    expect(confirmar).not.toHaveBeenCalled();
  });
});

describe("delivery", () => {
  const atual = { taxa_centavos: 500, raio_km: 5, pedido_minimo: 0 };
  const base = { retirada: true, entrega: true, cupons: false, taxa: "5,90", raio: "10", minimo: "" };
  it("sends cents, a whole radius and 0 for an empty minimum", () => {
    expect(conferirEntrega(base, atual).corpo).toEqual({ retirada: true, entrega: true, cupons: false, taxa_centavos: 590, raio_km: 10, pedido_minimo: 0 });
  });

  it.each([
    [{ raio: "0" }, null], [{ raio: "200" }, null], [{ raio: "201" }, "raio"], [{ raio: "2,5" }, "raio"], [{ raio: "" }, "raio"],
    [{ taxa: "5.90" }, "taxa"], [{ minimo: "abc" }, "minimo"], [{ retirada: false, entrega: false }, "geral"],
  ])("%j", (mudanca, campo) => {
    const r = conferirEntrega({ ...base, ...mudanca }, atual);
    if (campo === null) expect(r.corpo).not.toBeNull();
    else expect([r.corpo, Object.keys(r.erros)]).toEqual([null, [campo]]);
  });

  it("with delivery off the amounts keep their saved values", () => {
    expect(conferirEntrega({ ...base, entrega: false, raio: "999" }, atual).corpo).toMatchObject({ taxa_centavos: 500, raio_km: 5 });
  });
});

describe("coupons", () => {
  const base = { codigo: "natal10", tipo: "percentual" as const, valor: "10", validade: "", limite: "" };
  it("upper-cases the code and sends nulls for no validity and no limit", () => {
    expect(conferirCupom(base).corpo).toEqual({ codigo: "NATAL10", tipo: "percentual", valor: 10, validade: null, limite_uso: null });
  });

  it.each([
    [{ codigo: "ab" }, "codigo"], [{ codigo: "NATAL 10" }, "codigo"], [{ valor: "0" }, "valor"], [{ valor: "101" }, "valor"],
    [{ valor: "100" }, null], [{ valor: "" }, "valor"], [{ tipo: "valor", valor: "5.90" }, "valor"], [{ tipo: "valor", valor: "x" }, "valor"],
    [{ limite: "1234567" }, "limite"], [{ limite: "12" }, null],
  ])("%j", (mudanca, campo) => {
    const r = conferirCupom({ ...base, ...mudanca } as typeof base);
    if (campo === null) expect(r.corpo).not.toBeNull();
    else expect([r.corpo, Object.keys(r.erros)]).toEqual([null, [campo]]);
  });

  it("a fixed amount goes in cents and the day ends at 23:59:59 local", () => {
    const r = conferirCupom({ ...base, tipo: "valor", valor: "5,90", validade: "2027-01-15" });
    expect(r.corpo).toMatchObject({ valor: 590, validade: fimDoDia("2027-01-15") });
    const d = new Date(r.corpo!.validade! * 1000);
    expect([d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()]).toEqual([15, 23, 59, 59]);
  });
});

describe("the connection texts", () => {
  const agora = Date.parse("2026-12-31T12:00:00Z");
  it.each([[null, "nenhum webhook ainda"], ["2026-12-31T11:59:30Z", "último webhook agora"], ["2026-12-31T11:45:00Z", "último webhook há 15 min"]])(
    "%s", (em, esperado) => expect(idadeDoWebhook(em, agora)).toBe(esperado));

  it.each([["https://pirela.com.br/api/v1", "https://pirela.com.br"], ["/api/v1", "https://pagina.test"], ["http://127.0.0.1:9000/api/v1/", "http://127.0.0.1:9000"]])(
    "origin of %s", (base, esperado) => expect(origemDoServico(base, "https://pagina.test")).toBe(esperado));
});
