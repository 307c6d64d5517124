import { afterEach, describe, expect, it, vi } from "vitest";
import { apiNativa, codigoDoErro, noDesktop } from "../ponte";
import { avisoDeSalvo, baixarArquivo } from "../arquivos";

type G = Record<string, unknown>;
const g = globalThis as unknown as G;

function simularDesktop() {
  const chamadas: unknown[][] = [];
  const invocar = vi.fn(async (...args: unknown[]) => {
    chamadas.push(args);
    return "/home/ana/Downloads/x.txt";
  });
  g.__PIRELA_DESKTOP__ = true;
  g.__PIRELA_IPC__ = { invocar };
  return chamadas;
}

afterEach(() => {
  delete g.__PIRELA_DESKTOP__;
  delete g.__PIRELA_IPC__;
});

describe("codigoDoErro", () => {
  it.each([
    [{ codigo: "SEM_REDE" }, "SEM_REDE"],
    [{ codigo: "VENCIDO", outro: 1 }, "VENCIDO"],
    ["Command sessao_entrar not allowed by ACL", "INDISPONIVEL"],
    [{ codigo: 7 }, "INDISPONIVEL"],
    [null, "INDISPONIVEL"],
    [undefined, "INDISPONIVEL"],
    [new Error("x"), "INDISPONIVEL"],
    [{}, "INDISPONIVEL"],
  ])("%j reads %s", (erro, esperado) => {
    expect(codigoDoErro(erro)).toBe(esperado);
  });
});

describe("noDesktop", () => {
  it("is read anew on every use", () => {
    expect(noDesktop()).toBe(false);
    g.__PIRELA_DESKTOP__ = true;
    expect(noDesktop()).toBe(true);
    g.__PIRELA_DESKTOP__ = 0;
    expect(noDesktop()).toBe(false);
  });
});

describe("apiNativa argument shapes", () => {
  it.each([
    { caso: "entrar with MFA", chamar: () => apiNativa.entrar("a@b.c", "s", 12345), comando: "sessao_entrar", args: { email: "a@b.c", senha: "s", codigoMfa: 12345 } },
    { caso: "entrar without MFA sends null", chamar: () => apiNativa.entrar("a@b.c", "s"), comando: "sessao_entrar", args: { email: "a@b.c", senha: "s", codigoMfa: null } },
    { caso: "renovar", chamar: () => apiNativa.renovar(), comando: "sessao_renovar", args: {} },
    { caso: "sair", chamar: () => apiNativa.sair("tok"), comando: "sessao_sair", args: { acesso: "tok" } },
    { caso: "notificar", chamar: () => apiNativa.notificar("T", "C", "/mensagens?dm=1"), comando: "notificar_nativo", args: { titulo: "T", corpo: "C", url: "/mensagens?dm=1" } },
    { caso: "abreComOSistema", chamar: () => apiNativa.abreComOSistema(), comando: "abrir_com_o_sistema", args: {} },
    { caso: "definirAbreComOSistema", chamar: () => apiNativa.definirAbreComOSistema(false), comando: "definir_abrir_com_o_sistema", args: { ligar: false } },
    { caso: "pareamentoCriar", chamar: () => apiNativa.pareamentoCriar("App do Pirela no computador", true), comando: "pareamento_criar", args: { dispositivo: "App do Pirela no computador", lembrar: true } },
    { caso: "pareamentoDesfecho", chamar: () => apiNativa.pareamentoDesfecho("ABC"), comando: "pareamento_desfecho", args: { codigo: "ABC" } },
    { caso: "jogoAberto", chamar: () => apiNativa.jogoAberto(["a.exe", "B.EXE"]), comando: "jogo_aberto", args: { executaveis: ["a.exe", "B.EXE"] } },
    { caso: "atualizacaoVerificar", chamar: () => apiNativa.atualizacaoVerificar(), comando: "atualizacao_verificar", args: {} },
    { caso: "atualizacaoInstalar", chamar: () => apiNativa.atualizacaoInstalar(), comando: "atualizacao_instalar", args: {} },
  ])("$caso", async ({ chamar, comando, args }) => {
    const chamadas = simularDesktop();
    await chamar();
    expect(chamadas).toHaveLength(1);
    expect(chamadas[0]![0]).toBe(comando);
    // Exact JSON: an absent field and a null one must not be confused.
    expect(JSON.stringify(chamadas[0]![1])).toBe(JSON.stringify(args));
  });

  it("rejects with INDISPONIVEL when the flag is set but the IPC object is missing", async () => {
    g.__PIRELA_DESKTOP__ = true;
    const erro = await apiNativa.renovar().catch((e: unknown) => e);
    expect(codigoDoErro(erro)).toBe("INDISPONIVEL");
  });
});

describe("salvar_arquivo", () => {
  it("sends the raw bytes with the percent-encoded name in x-nome", async () => {
    const chamadas = simularDesktop();
    const resultado = await baixarArquivo("relatório final/2026.txt", new Uint8Array([1, 2, 3]));
    expect(resultado).toEqual({ onde: "pasta", caminho: "/home/ana/Downloads/x.txt" });
    const [comando, bytes, opcoes] = chamadas[0]!;
    expect(comando).toBe("salvar_arquivo");
    expect(Array.from(bytes as Uint8Array)).toEqual([1, 2, 3]);
    expect(opcoes).toEqual({ headers: { "x-nome": "relat%C3%B3rio%20final%2F2026.txt" } });
  });

  it.each([
    ["/home/ana/Downloads/foto.png", "Salvo em Downloads: foto.png"],
    ["C:\\Users\\Ana\\Downloads\\nota (1).pdf", "Salvo em Downloads: nota (1).pdf"],
    ["/tmp/Baixados/a.txt", "Salvo em Baixados: a.txt"],
    ["semseparador.txt", "Salvo em Downloads: semseparador.txt"],
  ])("notice for %s", (caminho, aviso) => {
    expect(avisoDeSalvo(caminho)).toBe(aviso);
  });
});

describe("notifications", () => {
  it("on the desktop they go to notificar_nativo whatever the web view says", async () => {
    const { mostrarNotificacao, permissaoDeNotificacao } = await import("../notificacoes");
    const chamadas = simularDesktop();
    expect(permissaoDeNotificacao()).toBe("granted");
    expect(await mostrarNotificacao({ titulo: "Ana", corpo: "oi", url: "/mensagens?dm=1", tag: "dm-1" })).toBe(true);
    expect(chamadas).toEqual([["notificar_nativo", { titulo: "Ana", corpo: "oi", url: "/mensagens?dm=1" }, undefined]]);
  });

  it("is dropped when the focused, visible page already shows the route", async () => {
    const { mostrarNotificacao } = await import("../notificacoes");
    const chamadas = simularDesktop();
    history.replaceState(null, "", "/mensagens?dm=1&x=2");
    vi.spyOn(document, "hasFocus").mockReturnValue(true);
    expect(await mostrarNotificacao({ titulo: "Ana", corpo: "oi", url: "/mensagens?dm=1" })).toBe(false);
    expect(chamadas).toHaveLength(0);
    expect(await mostrarNotificacao({ titulo: "Ana", corpo: "oi", url: "/mensagens?dm=2" })).toBe(true);
    vi.restoreAllMocks();
  });

  it("reads the desktop's \"/index.html\" as \"/\"", async () => {
    const { jaEstaNaRota } = await import("../notificacoes");
    vi.spyOn(document, "hasFocus").mockReturnValue(true);
    history.replaceState(null, "", "/index.html?dm=1");
    expect(jaEstaNaRota("/?dm=1")).toBe(true);
    expect(jaEstaNaRota("/mensagens")).toBe(false);
    vi.restoreAllMocks();
  });

  it("in a browser without notifications the permission reads indisponivel", async () => {
    const { permissaoDeNotificacao } = await import("../notificacoes");
    vi.stubGlobal("Notification", undefined);
    expect(permissaoDeNotificacao()).toBe("indisponivel");
    vi.unstubAllGlobals();
  });
});

describe("browser download", () => {
  it("downloads through an object URL revoked after 60 seconds, with no notice", async () => {
    vi.useFakeTimers();
    const criar = vi.spyOn(URL, "createObjectURL").mockReturnValue("blob:x/1");
    const revogar = vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
    const cliques: string[] = [];
    const original = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function (this: HTMLAnchorElement) { cliques.push(`${this.download}|${this.href}`); };
    try {
      expect(await baixarArquivo("nota.txt", new Uint8Array([65]), "text/plain")).toEqual({ onde: "navegador" });
      expect(cliques).toEqual(["nota.txt|blob:x/1"]);
      expect(criar).toHaveBeenCalledOnce();
      vi.advanceTimersByTime(59_999);
      expect(revogar).not.toHaveBeenCalled();
      vi.advanceTimersByTime(1);
      expect(revogar).toHaveBeenCalledWith("blob:x/1");
    } finally {
      HTMLAnchorElement.prototype.click = original;
      vi.restoreAllMocks();
      vi.useRealTimers();
    }
  });
});
