import { QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { criarClienteDeDados } from "../../api/dados";
import { ProvedorDeSessao, useSessao } from "../ProvedorDeSessao";
import { nomeDoNavegador } from "../navegador";
import { esperaAteRenovar, esperaDoRecuo } from "../tempos";

type G = Record<string, unknown>;
const g = globalThis as unknown as G;

const resumo = (acesso = "tok", expira = Date.now() + 3_600_000) => ({
  acesso, conta: "42", acesso_expira_em: new Date(expira).toISOString(), expira_em: "2027-01-01T00:00:00Z",
});

function montar() {
  const cliente = criarClienteDeDados();
  const wrapper = ({ children }: { children: React.ReactNode }) => (
    <QueryClientProvider client={cliente}>
      <ProvedorDeSessao>{children}</ProvedorDeSessao>
    </QueryClientProvider>
  );
  const r = renderHook(() => useSessao(), { wrapper });
  return { ...r, cliente };
}

type Pedido = { url: string; init?: RequestInit };
function servidor(responder: (p: Pedido) => Response | null): Pedido[] {
  const pedidos: Pedido[] = [];
  vi.stubGlobal("fetch", vi.fn(async (url: string, init?: RequestInit) => {
    const p = { url, init };
    pedidos.push(p);
    const r = responder(p);
    if (!r) throw new TypeError("Failed to fetch");
    return r;
  }));
  return pedidos;
}

const json = (corpo: unknown, status = 200) => new Response(JSON.stringify(corpo), { status });

function desktop(invocar: (comando: string, args: unknown) => Promise<unknown>) {
  const chamadas: [string, unknown][] = [];
  g.__PIRELA_DESKTOP__ = true;
  g.__PIRELA_IPC__ = { invocar: (c: string, a: unknown) => { chamadas.push([c, a]); return invocar(c, a); } };
  return chamadas;
}

async function esperar(ms = 0) {
  await act(async () => { await vi.advanceTimersByTimeAsync(ms); });
}

beforeEach(() => {
  vi.useFakeTimers();
  sessionStorage.clear();
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  delete g.__PIRELA_DESKTOP__;
  delete g.__PIRELA_IPC__;
});

describe("renewal timing", () => {
  it.each([
    [1, 1000], [2, 2000], [3, 5000], [4, 10000], [5, 30000], [9, 30000],
  ])("back-off after %i failures is %i ms", (n, ms) => expect(esperaDoRecuo(n)).toBe(ms));

  const agora = 1_000_000_000_000;
  it.each([
    ["30 s left", agora + 30_000, 1000],
    ["2 min left", agora + 120_000, 60_000],
    ["40 days left", agora + 40 * 86_400_000, 2_147_483_647],
    ["already expired", agora - 5_000, 1000],
    ["not a number", Number.NaN, 60_000],
  ])("%s", (_caso, expiraEm, ms) => expect(esperaAteRenovar(expiraEm, agora)).toBe(ms));
});

describe("ProvedorDeSessao", () => {
  it("throws outside the provider", () => {
    expect(() => renderHook(() => useSessao())).toThrow("useSessao fora do ProvedorDeSessao");
  });

  it("desktop: a first renewal answered SEM_SESSAO signs out at once", async () => {
    desktop(async () => { throw { codigo: "SEM_SESSAO" }; });
    const { result } = montar();
    expect(result.current.situacao).toBe("verificando");
    await esperar();
    expect(result.current.situacao).toBe("fora");
  });

  it("desktop: a passing failure keeps the state and retries on the back-off", async () => {
    let vezes = 0;
    desktop(async () => { vezes++; if (vezes < 3) throw { codigo: "SEM_REDE" }; return resumo(); });
    const { result } = montar();
    await esperar();
    expect(result.current.situacao).toBe("verificando");
    await esperar(1000);
    expect(vezes).toBe(2);
    await esperar(2000);
    expect(vezes).toBe(3);
    expect(result.current.situacao).toBe("dentro");
    expect(result.current.acesso).toBe("tok");
  });

  it("browser: no answer keeps verificando; renewals after 1, 2, 5, 10, 30 s and at once when online", async () => {
    const pedidos = servidor(() => null);
    const { result } = montar();
    await esperar();
    const marcas: number[] = [];
    const inicio = Date.now();
    let vistos = pedidos.length;
    for (let t = 0; t < 80_000; t += 500) {
      await esperar(500);
      if (pedidos.length !== vistos) { marcas.push(Date.now() - inicio); vistos = pedidos.length; }
    }
    expect(marcas).toEqual([1000, 3000, 8000, 18000, 48000, 78000]);
    expect(result.current.situacao).toBe("verificando");
    await act(async () => { window.dispatchEvent(new Event("online")); await vi.advanceTimersByTimeAsync(0); });
    expect(pedidos.length).toBe(vistos + 1);
    expect(pedidos.every((p) => p.url === "/api/v1/auth/refresh" && p.init?.method === "POST" && p.init.body === undefined)).toBe(true);
  });

  it("browser: a token expiring in 30 s is renewed after 1 s", async () => {
    const pedidos = servidor(() => json(resumo("t", Date.now() + 30_000)));
    const { result } = montar();
    await esperar();
    expect(result.current.situacao).toBe("dentro");
    expect(pedidos).toHaveLength(1);
    await esperar(999);
    expect(pedidos).toHaveLength(1);
    await esperar(1);
    expect(pedidos).toHaveLength(2);
  });

  it("browser: signing in without staying signed in marks the tab and the next renewal asks lembrar=0", async () => {
    const pedidos = servidor((p) => (p.url.includes("refresh") && pedidos.length === 1 ? json({ code: "UNAUTHORIZED" }, 401) : json(resumo("t", Date.now() + 120_000))));
    const { result } = montar();
    await esperar();
    expect(result.current.situacao).toBe("fora");
    let falha: unknown = "x";
    await act(async () => { falha = await result.current.entrar("a@b.c", "s", "012345", false); });
    expect(falha).toBeNull();
    expect(sessionStorage.getItem("tuq:sem-salvar")).toBe("1");
    const login = pedidos[1]!;
    expect(login.url).toBe("/api/v1/auth/login");
    expect(JSON.parse(login.init!.body as string)).toMatchObject({ email: "a@b.c", senha: "s", lembrar: false, plataforma: "web", codigo_mfa: 12345 });
    await esperar(60_000);
    expect(pedidos[2]!.url).toBe("/api/v1/auth/refresh?lembrar=0");
  });

  it.each([
    { caso: "401 with a non-JSON body", resposta: () => new Response("nope", { status: 401 }), esperado: { codigo: null, texto: "Não consegui entrar agora. Tente de novo em instantes.", pedeCodigo: false } },
    { caso: "MFA_REQUIRED", resposta: () => json({ code: "MFA_REQUIRED", message: "x" }, 401), esperado: { codigo: "MFA_REQUIRED", texto: "Informe o código do seu aplicativo autenticador.", pedeCodigo: true } },
    { caso: "UNAUTHORIZED", resposta: () => json({ code: "UNAUTHORIZED" }, 401), esperado: { codigo: "UNAUTHORIZED", texto: "E-mail ou senha não conferem.", pedeCodigo: false } },
    { caso: "no answer", resposta: () => null, esperado: { codigo: null, texto: "Sem conexão com o servidor.", pedeCodigo: false } },
  ])("browser sign-in failure: $caso", async ({ resposta, esperado }) => {
    const pedidos = servidor((p) => (p.url.includes("refresh") ? json({}, 401) : resposta()));
    const { result } = montar();
    await esperar();
    let falha: unknown;
    await act(async () => { falha = await result.current.entrar("a@b.c", "s"); });
    expect(falha).toEqual(esperado);
    const corpo = JSON.parse(pedidos[1]!.init!.body as string);
    expect("codigo_mfa" in corpo).toBe(false);
  });

  it("desktop sign-in: SEM_REDE words the network; other codes go through the table", async () => {
    let codigo = "SEM_REDE";
    const chamadas = desktop(async (c) => { if (c === "sessao_renovar") throw { codigo: "SEM_SESSAO" }; throw { codigo }; });
    const { result } = montar();
    await esperar();
    let falha: unknown;
    await act(async () => { falha = await result.current.entrar("a@b.c", "s", "007"); });
    expect(falha).toEqual({ codigo: null, texto: "Sem conexão com o servidor.", pedeCodigo: false });
    expect(JSON.stringify(chamadas[1]![1])).toBe('{"email":"a@b.c","senha":"s","codigoMfa":7}');
    codigo = "RATE_LIMITED";
    await act(async () => { falha = await result.current.entrar("a@b.c", "s"); });
    expect(falha).toMatchObject({ codigo: "RATE_LIMITED", texto: "Tentativas demais. Espere um pouco e tente de novo." });
  });

  it("signing out empties the query cache", async () => {
    desktop(async (c) => (c === "sessao_sair" ? Promise.reject({ codigo: "SEM_REDE" }) : resumo()));
    const { result, cliente } = montar();
    await esperar();
    cliente.setQueryData(["eu"], { nome: "ana" });
    await act(async () => { await result.current.sair(); });
    expect(result.current.situacao).toBe("fora");
    expect(cliente.getQueryData(["eu"])).toBeUndefined();
  });

  it.each([
    { caso: "desktop sends no command", noDesktop: true },
    { caso: "browser still posts the logout", noDesktop: false },
  ])("sair while verificando: $caso", async ({ noDesktop }) => {
    const chamadas = noDesktop ? desktop(() => new Promise(() => {})) : [];
    const pedidos = servidor((p) => (p.url.includes("refresh") ? (null as unknown as Response) : new Response(null, { status: 204 })));
    const { result } = montar();
    await act(async () => { await result.current.sair(); });
    expect(result.current.situacao).toBe("fora");
    if (noDesktop) expect(chamadas.map(([c]) => c)).toEqual(["sessao_renovar"]);
    else expect(pedidos.map((p) => p.url)).toContain("/api/v1/auth/logout");
  });

  it.each([
    { caso: "pending (null)", responde: async () => null, esperado: "pendente" },
    { caso: "expired", responde: async () => { throw { codigo: "VENCIDO" }; }, esperado: "vencido" },
    { caso: "other failure", responde: async () => { throw "boom"; }, esperado: "pendente" },
    { caso: "signed in", responde: async () => resumo(), esperado: null },
  ])("desktop pairing outcome: $caso", async ({ responde, esperado }) => {
    desktop((c) => (c === "sessao_renovar" ? Promise.reject({ codigo: "SEM_SESSAO" }) : responde()));
    const { result } = montar();
    await esperar();
    let r: unknown;
    await act(async () => { r = await result.current.entrarPeloPareamento("X Y", true); });
    expect(r).toBe(esperado);
  });

  it("browser pairing: code URI-encoded, 202 pending, 410 expired", async () => {
    let status = 202;
    const pedidos = servidor((p) => (p.url.includes("refresh") ? json({}, 401) : json({}, status)));
    const { result } = montar();
    await esperar();
    let r: unknown;
    await act(async () => { r = await result.current.entrarPeloPareamento("a/b c", false); });
    expect(r).toBe("pendente");
    expect(pedidos[1]!.url).toBe("/api/v1/auth/pairing/a%2Fb%20c");
    status = 410;
    await act(async () => { r = await result.current.entrarPeloPareamento("a/b c", false); });
    expect(r).toBe("vencido");
  });
});

describe("nomeDoNavegador", () => {
  it.each([
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Safari/537.36 Edg/120", "Edge no Windows"],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Safari/537.36", "Chrome no Linux"],
    ["Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 Chrome/120 Mobile Safari/537.36 OPR/80", "Opera no Android"],
    ["Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 Version/17.0 Mobile Safari/604.1", "Safari no iPhone"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 14.0; rv:121.0) Gecko/20100101 Firefox/121.0", "Firefox no macOS"],
    ["curl/8.0", "Navegador"],
  ])("%s", (ua, nome) => expect(nomeDoNavegador(ua)).toBe(nome));
});

describe("browser-only sign-ins", () => {
  it.each([
    { caso: "UNAUTHORIZED words the SMS code", status: 401, corpo: { code: "UNAUTHORIZED" }, esperado: { codigo: "UNAUTHORIZED", texto: "O código não confere, ou venceu. Peça outro.", pedeCodigo: false } },
    { caso: "MFA_REQUIRED asks for the code", status: 401, corpo: { code: "MFA_REQUIRED" }, esperado: { codigo: "MFA_REQUIRED", texto: "Informe o código do seu aplicativo autenticador.", pedeCodigo: true } },
    { caso: "a session signs in", status: 200, corpo: resumo(), esperado: null },
  ])("entrarPeloCelular: $caso", async ({ status, corpo, esperado }) => {
    const pedidos = servidor((p) => (p.url.includes("refresh") ? json({}, 401) : json(corpo, status)));
    const { result } = montar();
    await esperar();
    let r: unknown;
    await act(async () => { r = await result.current.entrarPeloCelular("+5511999990000", "123456", false, "0042"); });
    expect(r).toEqual(esperado);
    expect(sessionStorage.getItem("tuq:sem-salvar")).toBe("1");
    const corpoEnviado = JSON.parse(pedidos[1]!.init!.body as string);
    expect(pedidos[1]!.url).toBe("/api/v1/auth/phone");
    expect(corpoEnviado).toMatchObject({ numero: "+5511999990000", codigo: "123456", lembrar: false, plataforma: "web", codigo_mfa: 42 });
    expect(result.current.situacao).toBe(esperado === null ? "dentro" : "fora");
  });

  function credenciais(get: () => Promise<unknown>) {
    Object.defineProperty(navigator, "credentials", { configurable: true, value: { get } });
  }

  it.each([
    { caso: "options refused", opcoes: 503, credencial: async () => null, login: 200, texto: "Passkey indisponível agora." },
    { caso: "the user cancels", opcoes: 200, credencial: async () => null, login: 200, texto: "Entrada com passkey cancelada." },
    { caso: "the browser throws", opcoes: 200, credencial: async () => { throw new DOMException("x", "NotAllowedError"); }, login: 200, texto: "Entrada com passkey cancelada." },
    { caso: "the server refuses the assertion", opcoes: 200, credencial: null, login: 400, texto: "Não deu para usar essa passkey. Tente de novo." },
    { caso: "signed in", opcoes: 200, credencial: null, login: 200, texto: null },
  ])("entrarComPasskey: $caso", async ({ opcoes, credencial, login, texto }) => {
    const bytes = (n: number) => new Uint8Array([n, n + 1]).buffer;
    credenciais(credencial ?? (async () => ({
      rawId: bytes(1),
      response: { clientDataJSON: bytes(3), authenticatorData: bytes(5), signature: bytes(251) },
    })));
    const pedidos = servidor((p) => {
      if (p.url.includes("refresh")) return json({}, 401);
      if (p.url.endsWith("/passkey/options")) return json({ desafio: "AAEC", rp_id: "pirela.com.br" }, opcoes);
      return json(login === 200 ? resumo() : { code: "BAD" }, login);
    });
    const { result } = montar();
    await esperar();
    let r: unknown;
    await act(async () => { r = await result.current.entrarComPasskey(); });
    expect(r).toEqual(texto === null ? null : { codigo: null, texto, pedeCodigo: false });
    if (credencial === null) {
      const enviado = JSON.parse(pedidos.find((p) => p.url === "/api/v1/auth/passkey")!.init!.body as string);
      expect(enviado).toMatchObject({
        desafio: "AAEC", credencial: "AQI", client_data_json: "AwQ", authenticator_data: "BQY", assinatura: "-_w",
        lembrar: true, plataforma: "web",
      });
    }
  });
});

describe("late renewals", () => {
  it("a first renewal refused after the user already signed in does not sign them out", async () => {
    let soltar: (r: Response) => void = () => {};
    vi.stubGlobal("fetch", vi.fn((url: string) => {
      if (url.includes("refresh")) return new Promise<Response>((ok) => { soltar = ok; });
      return Promise.resolve(json(resumo("novo")));
    }));
    const { result } = montar();
    await esperar();
    await act(async () => { await result.current.entrar("a@b.c", "s"); });
    expect(result.current.situacao).toBe("dentro");
    await act(async () => { soltar(json({ code: "UNAUTHORIZED" }, 401)); await vi.advanceTimersByTimeAsync(0); });
    expect(result.current.situacao).toBe("dentro");
    expect(result.current.acesso).toBe("novo");
  });

  it("a renewal that succeeds after the user signed out does not sign them back in", async () => {
    let soltar: (v: unknown) => void = () => {};
    let vezes = 0;
    desktop((c) => {
      if (c !== "sessao_renovar") return Promise.resolve(null);
      vezes++;
      return vezes === 1 ? Promise.resolve(resumo("t", Date.now() + 30_000)) : new Promise((ok) => { soltar = ok; });
    });
    const { result } = montar();
    await esperar();
    expect(result.current.situacao).toBe("dentro");
    await esperar(1000); // the expiry timer starts the second renewal
    expect(vezes).toBe(2);
    await act(async () => { await result.current.sair(); });
    await act(async () => { soltar(resumo("velho")); await vi.advanceTimersByTimeAsync(0); });
    expect(result.current.situacao).toBe("fora");
  });
});
