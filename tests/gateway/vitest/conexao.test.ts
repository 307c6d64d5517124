// Pieces of the connection shell that need no socket.
import { ConexaoDoGateway, lerRetryAfter, motivoDoFechamento } from "@/gateway/ConexaoDoGateway";

describe("lerRetryAfter", () => {
  const agora = Date.parse("2026-12-31T10:00:00Z");
  it.each([
    ["seconds", "5", 5000],
    ["zero", "0", 0],
    ["fraction", "1.5", 1500],
    ["negative seconds", "-3", 0],
    ["HTTP date ahead", "Thu, 31 Dec 2026 10:00:10 GMT", 10000],
    ["HTTP date past", "Thu, 31 Dec 2026 09:00:00 GMT", 0],
    ["garbage", "logo", null],
    ["empty", "", null],
    ["absent", null, null],
  ])("%s", (_caso, valor, esperado) => {
    expect(lerRetryAfter(valor as string | null, agora)).toBe(esperado);
  });
});

describe("motivoDoFechamento", () => {
  it.each([
    [4001, "identify_demorou"],
    [4002, "credencial_invalida"],
    [4003, "sem_heartbeat"],
    [4004, "lento_demais"],
    [4005, "desligando"],
    [4006, "rapido_demais"],
    [4000, null],
    [4007, null],
    [1000, null],
    [1006, null],
  ])("%i", (codigo, motivo) => {
    expect(motivoDoFechamento(codigo)).toBe(motivo);
  });
});

describe("ConexaoDoGateway without a usable socket", () => {
  // A recording stand-in for the library: the shell must report a failed open.
  it("an address the browser refuses is a failed open, not a hang", async () => {
    const entradas: unknown[] = [];
    const nucleo = {
      despachar(e: unknown): unknown[] {
        entradas.push(e);
        const op = (e as { op: string }).op;
        if (op === "sessao") return [{ op: "sessao", dados: { tipo: "abrir" } }];
        return [];
      },
    };
    const c = new ConexaoDoGateway(nucleo, { gateway: "não é um endereço", api: "https://api.teste/api/v1" }, () => {});
    c.conectar("t", 61);
    await vi.waitFor(() => expect(entradas).toContainEqual({ op: "fechou", dados: { motivo: null } }));
    c.encerrar();
  });

  it("a closed shell feeds nothing", () => {
    const despachar = vi.fn(() => []);
    const c = new ConexaoDoGateway({ despachar }, { gateway: "ws://127.0.0.1:9/gateway", api: "x" }, () => {});
    c.encerrar();
    c.conectar("t", 61);
    expect(c.enviar("1", "oi")).toBeNull();
    c.presenca("online");
    expect(despachar).not.toHaveBeenCalled();
  });
});
