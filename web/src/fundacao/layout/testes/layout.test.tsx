import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { jogoDoExecutavel, linhaDeAtividade } from "../AtividadeDeJogo";
import { linhaDaAtualizacao } from "../AtualizacaoDoDesktop";
import { escolherTema, saudacaoEsperaNaRota } from "../boasVindas";
import { ProvedorDeToast, useToast } from "../ProvedorDeToast";
import { origemDoEndereco, rotaDoCaminho, traduzirRota } from "../rotas";
import { destinoDoPerfil, enderecoDaSecao, rotaDaSecao } from "../secoes";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  localStorage.clear();
});

describe("traduzirRota", () => {
  it.each([
    ["/p/123", "", { tipo: "interna", rota: "/vitrine/produto?id=123" }],
    ["/p/123/", "?janela=2&x=1", { tipo: "interna", rota: "/vitrine/produto?id=123&janela=2" }],
    ["/produtos/caf%C3%A9-com-p%C3%A3o/", "", { tipo: "interna", rota: "/vitrine/produto?slug=caf%C3%A9-com-p%C3%A3o" }],
    ["/produtos/a%2Fb", "", { tipo: "interna", rota: "/vitrine/produto?slug=a%2Fb" }],
    ["/produtos/%E0%A4%A", "", null],
    ["/p/1/extra", "", null],
    ["/p/", "", null],
    ["/guias", "", { tipo: "externa", endereco: "https://api.teste/guias" }],
    ["/guias/melhores/fones", "?pagina=2", { tipo: "externa", endereco: "https://api.teste/guias/melhores/fones?pagina=2" }],
    ["/transparencia", "a=1", { tipo: "externa", endereco: "https://api.teste/transparencia?a=1" }],
    ["/guiasx", "", null],
    ["/reviewsantigas/1", "", null],
    ["/mensagens", "", null],
  ])("%s %s", (caminho, consulta, esperado) => {
    expect(traduzirRota(caminho, consulta)).toEqual(esperado);
  });

  it("the decoded slug is the text", () => {
    const r = traduzirRota("/produtos/caf%C3%A9/", "");
    expect(r?.tipo === "interna" && new URLSearchParams(r.rota.split("?")[1]).get("slug")).toBe("café");
  });

  it("origemDoEndereco", () => {
    expect(origemDoEndereco("https://a.b:8443/x?y")).toBe("https://a.b:8443");
    expect(origemDoEndereco("não é url")).toBeNull();
  });
});

describe("the desktop's start page", () => {
  it.each([
    ["/index.html", "/"],
    ["/index", "/"],
    ["", "/"],
    ["/", "/"],
    ["/mensagens", "/mensagens"],
    ["/x/index.html", "/x/index.html"],
  ])("%j is the route %j", (caminho, rota) => {
    expect(rotaDoCaminho(caminho)).toBe(rota);
  });

  it("a settings section opened from \"/index.html\" returns to \"/\"", () => {
    history.replaceState(null, "", "/index.html?dm=5");
    expect(rotaDaSecao("mensagens")).toBe("/configuracoes?secao=mensagens&de=%2F%3Fdm%3D5");
    history.replaceState(null, "", "/");
  });
});

describe("profile redirect", () => {
  it.each([
    ["/mensagens", "perfil=voz&dm=5", "/configuracoes?secao=voz&de=%2Fmensagens%3Fdm%3D5"],
    ["/canais", "perfil=conta", "/configuracoes?secao=conta&de=%2Fcanais"],
    ["/configuracoes", "perfil=voz", "/configuracoes?secao=voz"],
    ["/canais", "perfil=desconhecida", null],
    ["/canais", "x=1", null],
  ])("%s?%s", (caminho, consulta, esperado) => {
    expect(destinoDoPerfil(caminho, consulta)).toBe(esperado);
  });

  it.each([
    ["//evil.example", "/configuracoes?secao=voz"],
    ["https://evil.example", "/configuracoes?secao=voz"],
    ["/configuracoes?secao=conta", "/configuracoes?secao=voz"],
    ["/me", "/configuracoes?secao=voz&de=%2Fme"],
    ["/\\evil.example", "/configuracoes?secao=voz"],
    ["/\t/evil.example", "/configuracoes?secao=voz"],
    ["/canais\n", "/configuracoes?secao=voz"],
    ["/canais/\u007f", "/configuracoes?secao=voz"],
    ["/configuracoesx", "/configuracoes?secao=voz"],
    ["/canais?busca=a%5Cb", "/configuracoes?secao=voz&de=%2Fcanais%3Fbusca%3Da%255Cb"],
  ])("return path %s", (de, esperado) => expect(enderecoDaSecao("voz", de)).toBe(esperado));
});

describe("game activity", () => {
  const jogos = [
    { id: "a", executaveis: ["Jogo.EXE", "launcher.exe"] },
    { id: "b", executaveis: ["jogo.exe"] },
    { id: "c", executaveis: ["outro.exe"] },
  ];
  it.each([
    ["jogo.exe", "a"],
    ["outro.exe", "c"],
    ["LAUNCHER.EXE", "a"],
    ["nada.exe", null],
    [null, null],
  ])("%s is %s", (exe, id) => expect(jogoDoExecutavel(jogos, exe)).toBe(id));

  it("activity line", () => {
    expect(linhaDeAtividade("Brejo Kart")).toBe("Jogando Brejo Kart");
    expect(linhaDeAtividade("")).toBeNull();
    expect(linhaDeAtividade(undefined)).toBeNull();
  });
});

describe("update notice line", () => {
  it.each([
    [true, true, true, "Baixando e instalando… o Pirela fecha e abre de novo sozinho."],
    [false, true, true, "A atualização não terminou. Tente de novo em instantes."],
    [false, false, true, "Dá para atualizar quando a chamada acabar: o Pirela fecha durante a instalação."],
    [false, false, false, "O Pirela fecha e abre de novo sozinho, em menos de um minuto."],
  ])("instalando %s, falhou %s, chamada %s", (i, f, c, texto) => expect(linhaDaAtualizacao(i, f, c)).toBe(texto));
});

describe("welcome greeting", () => {
  it.each([
    ["/mensagens", null, false],
    ["/seguranca", null, true],
    ["/seguranca/x", null, true],
    ["/parear", null, true],
    ["/configuracoes", null, true],
    ["/configuracoes", "conta", true],
    ["/configuracoes", "supervisao", true],
    ["/configuracoes", "voz", false],
  ])("%s secao=%s waits: %s", (caminho, secao, espera) => expect(saudacaoEsperaNaRota(caminho, secao)).toBe(espera));

  it("classic when asked for, else even odds of the other two", () => {
    expect(escolherTema(() => 0.1)).toBe("neo-brejo");
    expect(escolherTema(() => 0.9)).toBe("sete-brejos");
    localStorage.setItem("pirela.boas-vindas.classico", "1");
    expect(escolherTema(() => 0.1)).toBe("classico");
  });
});

describe("toast", () => {
  function Botao({ texto, opcoes }: { texto: string; opcoes?: Parameters<ReturnType<typeof useToast>>[1] }) {
    const mostrar = useToast();
    return <button onClick={() => mostrar(texto, opcoes)}>{`mostrar ${texto}`}</button>;
  }

  it("a second toast replaces the first and restarts the 3,800 ms timer", () => {
    vi.useFakeTimers();
    render(<ProvedorDeToast><Botao texto="um" /><Botao texto="dois" /></ProvedorDeToast>);
    act(() => screen.getByText("mostrar um").click());
    expect(screen.getByRole("status").textContent).toContain("um");
    act(() => vi.advanceTimersByTime(3000));
    act(() => screen.getByText("mostrar dois").click());
    expect(screen.getByRole("status").textContent).not.toContain("um");
    act(() => vi.advanceTimersByTime(3000));
    expect(screen.getByRole("status").textContent).toContain("dois");
    act(() => vi.advanceTimersByTime(800));
    expect(screen.getByRole("status").textContent).toBe("");
  });

  it("the same text twice counts as a new toast; the action runs and hides it", () => {
    vi.useFakeTimers();
    const fazer = vi.fn();
    render(<ProvedorDeToast><Botao texto="x" opcoes={{ duracaoMs: 1000, acao: { rotulo: "Desfazer", fazer } }} /></ProvedorDeToast>);
    act(() => screen.getByText("mostrar x").click());
    act(() => vi.advanceTimersByTime(900));
    act(() => screen.getByText("mostrar x").click());
    act(() => vi.advanceTimersByTime(900));
    expect(screen.getByRole("status").textContent).toContain("x");
    act(() => screen.getByText("Desfazer").click());
    expect(fazer).toHaveBeenCalledOnce();
    expect(screen.getByRole("status").textContent).toBe("");
  });
});
