import { afterEach, describe, expect, it, vi } from "vitest";
import { baixarEnderecoDaApi } from "../api";
import { BASE_DA_API } from "@/fundacao/config";
import { converterFicha, decimalDoTexto, valoresDaFicha, type ValoresDaFicha } from "../ficha";
import { erroDoLinkDoVideo } from "../videos";

const vazia = valoresDaFicha(null);
const converter = (m: Partial<ValoresDaFicha>) => converterFicha({ ...vazia, ...m }, []);

describe("the technical sheet", () => {
  it("keeps only the digits of a GTIN and turns kg and cm into grams and millimetres", () => {
    const r = converter({ gtin: "789 1234-56789 0", peso: "2,4", altura: "28,5", largura: "1.020", comprimento: "3", preco_de: "1.234,50", promocao_ate: "2027-01-31" });
    expect(r.falha).toBeNull();
    expect(r.ficha).toMatchObject({
      gtin: "7891234567890", peso_g: 2400, medidas_mm: { altura: 285, largura: 10200, comprimento: 30 },
      preco_de_centavos: 123450, promocao_ate: "2027-01-31T23:59:59-03:00", unidade: "UN", ncm: null, mpn: null,
    });
  });

  it.each([
    [{ gtin: "12345678901" }, "gtin", "O código de barras: 8, 12, 13 ou 14 dígitos."],
    [{ tipo_fiscal: "servico", unidade: "KG" }, "unidade", "Serviço usa UN, H, DIA ou MES; hora, dia e mês não servem para mercadoria."],
    [{ unidade: "DIA" }, "unidade", "Serviço usa UN, H, DIA ou MES; hora, dia e mês não servem para mercadoria."],
    [{ altura: "10", largura: "10" }, "comprimento", "Informe altura, largura e comprimento juntos (a cubagem do frete usa os três)."],
    [{ altura: "10", largura: "0", comprimento: "5" }, "largura", "Medidas em cm, como 28,5."],
    [{ peso: "2.4" }, "peso", "Peso em kg, como 2,4."],
    [{ preco_de: "199.90" }, "preco_de", "Preço “de” como 199,90."],
    [{ garantia: "1234" }, "garantia", "Garantia em meses, como 12."],
    [{ ncm: "1234" }, "ncm", "NCM: 8 dígitos."],
  ] as const)("refuses %o at its field", (m, campo, mensagem) => {
    expect(converter(m as Partial<ValoresDaFicha>)).toEqual({ ficha: null, falha: { campo, mensagem } });
  });

  it("a service takes H and its own codes; goods drop them", () => {
    expect(converter({ tipo_fiscal: "servico", unidade: "H", servico_c_trib_nac: "01.07.01" }).ficha).toMatchObject({ unidade: "H", servico_c_trib_nac: "010701" });
    expect(converter({ servico_c_trib_nac: "010701", unidade: "KG" }).ficha).toMatchObject({ unidade: "KG", servico_c_trib_nac: null });
  });

  it("rows with empty name and value are dropped; a stored sheet reads back", () => {
    const r = converter({ especificacoes: [{ grupo: "Tela", nome: "", valor: "" }, { grupo: "Tela", nome: "Tamanho", valor: "6,1 pol" }] });
    expect(r.ficha?.especificacoes).toEqual([{ grupo: "Tela", nome: "Tamanho", valor: "6,1 pol" }]);
    const volta = valoresDaFicha(r.ficha && { ...r.ficha, peso_g: 2400, medidas_mm: { altura: 285, largura: 100, comprimento: 30 } });
    expect([volta.peso, volta.altura, volta.largura]).toEqual(["2,4", "28,5", "10"]);
    expect([decimalDoTexto("1.234,5"), decimalDoTexto("12.34"), decimalDoTexto("")]).toEqual([1234.5, null, null]);
  });
});

describe("videos", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("a video link must be https", () => {
    expect([erroDoLinkDoVideo("http://youtu.be/x"), erroDoLinkDoVideo(" https://youtu.be/x ")]).toEqual(["Use um link https do vídeo.", null]);
  });

  it("an uploaded video is read with the token only from the API's own host", async () => {
    const buscar = vi.fn(async () => new Response(new Blob(["mp4"], { type: "video/mp4" })));
    vi.stubGlobal("fetch", buscar);
    await expect(baixarEnderecoDaApi("tok", "https://outro.exemplo/v.mp4")).rejects.toMatchObject({ codigo: "ENDERECO_DE_FORA" });
    expect(buscar).not.toHaveBeenCalled();
    const proprio = new URL("videos/v1.mp4", new URL(BASE_DA_API.replace(/\/?$/, "/"), window.location.href)).href;
    const bytes = await baixarEnderecoDaApi("tok", proprio);
    expect(bytes.type).toBe("video/mp4");
    const [, opcoes] = buscar.mock.calls[0] as unknown as [string, RequestInit];
    expect(new Headers(opcoes.headers).get("authorization")).toBe("Bearer tok");
  });
});
