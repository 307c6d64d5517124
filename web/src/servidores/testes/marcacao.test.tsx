import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { NoDeMarcacao } from "@/nucleo";
import { CONTEXTO_VAZIO, ProvedorDeAutores } from "../marcacao/ContextoDeAutores";
import { ConteudoMarcado, EmojiEmTexto, soEmojiGrande } from "../marcacao/ConteudoMarcado";
import { emojiDoServico, hostDoLink } from "../marcacao/emojis";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const t = (dados: string): NoDeMarcacao => ({ tipo: "texto", dados });
const e = (dados: string): NoDeMarcacao => ({ tipo: "emoji", dados });
const SOL = "qz_por_do_sol_synthwave";

describe("large-emoji rule", () => {
  it.each<[string, NoDeMarcacao[], boolean]>([
    ["six emoji between spaces", [e(SOL), t(" "), e(SOL), t(" "), e(SOL), t(" "), e(SOL), t(" "), e(SOL), t(" "), e(SOL)], true],
    ["a seventh", Array.from({ length: 7 }, () => e(SOL)), false],
    ["one emoji", [e(SOL)], true],
    ["an emoji and a word", [e(SOL), t(" oi")], false],
    ["only blank text", [t("  ")], false],
    ["empty", [], false],
    ["an emoji and a line break", [e(SOL), { tipo: "quebra_de_linha" }], false],
  ])("%s", (_caso, nos, grande) => {
    expect(soEmojiGrande(nos)).toBe(grande);
  });

  it("applies at every level: two emoji alone inside bold are large, the words around stay text", () => {
    const { container } = render(<ConteudoMarcado nos={[t("olha "), { tipo: "negrito", dados: [e(SOL), t(" "), e(SOL)] }]} />);
    const imagens = [...container.querySelectorAll("strong img")];
    expect(imagens.map((i) => [i.getAttribute("width"), i.getAttribute("src")])).toEqual([
      ["48", "/emojis/png-128/por-do-sol-synthwave.png"], ["48", "/emojis/png-128/por-do-sol-synthwave.png"],
    ]);
    expect(container.textContent).toBe("olha ");
  });
});

describe("service emoji", () => {
  it("a former shortcode draws the current emoji, titled with the current shortcode", () => {
    render(<ConteudoMarcado nos={[t("a "), e("qz_arquivo_paranormal")]} />);
    const img = screen.getByRole("img", { name: "Visita Extraterrestre" });
    expect(img.getAttribute("title")).toBe("Visita Extraterrestre :qz_visita_extraterrestre:");
    expect(img.getAttribute("src")).toBe("/emojis/png-64/visita-extraterrestre.png");
    expect(img.getAttribute("width")).toBe("22");
  });

  it("an unknown shortcode is its text between colons", () => {
    const { container } = render(<ConteudoMarcado nos={[t("a "), e("qz_nao_existe")]} />);
    expect(container.textContent).toBe("a :qz_nao_existe:");
  });

  it("lookup strips one colon at each end", () => {
    expect(emojiDoServico(`:${SOL}:`)?.shortcode).toBe(SOL);
    expect(emojiDoServico(`::${SOL}::`)).toBeNull();
  });

  it.each<[string, boolean]>([
    [`:${SOL}:`, true],
    [`:qz_arquivo_paranormal:`, true],
    [SOL, false],
    [`:${SOL}: `, false],
    [":qz_Maiuscula:", false],
    [":qz_nao_existe:", false],
  ])("EmojiEmTexto %j draws an image: %s", (texto, imagem) => {
    const { container } = render(<EmojiEmTexto texto={texto} tamanho={24} />);
    const img = container.querySelector("img");
    expect(img !== null).toBe(imagem);
    if (img) expect(img.getAttribute("width")).toBe("24");
    else expect(container.textContent).toBe(texto);
  });
});

describe("hostDoLink", () => {
  it.each([
    ["https://escola.exemplo.br/a?b=1", "escola.exemplo.br"],
    ["http://exemplo.com:8080/x", "exemplo.com:8080"],
    ["mailto:ana@dominio.com.br", "dominio.com.br"],
    ["mailto:semarroba", "semarroba"],
    ["não é endereço", "não é endereço"],
  ])("%s -> %s", (endereco, host) => {
    expect(hostDoLink(endereco)).toBe(host);
  });
});

describe("nodes", () => {
  const contexto = {
    ...CONTEXTO_VAZIO,
    nomeDe: (c: string) => (c === "9" ? "Bia" : "Alguém"),
    cargoDe: (p: string) => (p === "5" ? { nome: "Monitores", cor: 0x00ff00 } : null),
    canalDe: (c: string) => (c === "3" ? { nome: "geral" } : null),
    servidor: "100",
  };

  it("mentions of people, roles and channels, present and missing", () => {
    const { container } = render(
      <ProvedorDeAutores valor={contexto}>
        <ConteudoMarcado nos={[
          { tipo: "mencao", dados: "9" }, t(" "), { tipo: "mencao_papel", dados: "5" }, t(" "),
          { tipo: "mencao_papel", dados: "6" }, t(" "), { tipo: "mencao_canal", dados: "3" }, t(" "), { tipo: "mencao_canal", dados: "4" },
        ]} />
      </ProvedorDeAutores>,
    );
    expect(container.textContent).toBe("@Bia @Monitores @cargo removido #geral #canal indisponível");
    expect(screen.getByRole("link", { name: "#geral" }).getAttribute("href")).toBe("/canais?servidor=100&canal=3");
  });

  it("a channel mention outside any server is unavailable", () => {
    const { container } = render(
      <ProvedorDeAutores valor={{ ...contexto, servidor: null }}>
        <ConteudoMarcado nos={[{ tipo: "mencao_canal", dados: "3" }]} />
      </ProvedorDeAutores>,
    );
    expect(container.textContent).toBe("#canal indisponível");
  });

  it("a spoiler is a button until clicked, then stays revealed", () => {
    const { container } = render(<ConteudoMarcado nos={[{ tipo: "spoiler", dados: [t("segredo")] }]} />);
    fireEvent.click(screen.getByRole("button", { name: "Revelar spoiler" }));
    expect(screen.queryByRole("button")).toBeNull();
    expect(container.textContent).toBe("Spoiler revelado: segredo");
  });

  it("block, heading levels, lists and quote", () => {
    const { container } = render(<ConteudoMarcado nos={[
      { tipo: "bloco", dados: { lingua: null, codigo: "x = 1" } },
      { tipo: "titulo", dados: { nivel: 1, filhos: [t("Um")] } },
      { tipo: "titulo", dados: { nivel: 3, filhos: [t("Três")] } },
      { tipo: "lista", dados: { ordenada: true, itens: [[t("a")], [t("b")]] } },
      { tipo: "citacao", dados: [t("dito")] },
    ]} />);
    expect(container.querySelector(".marcado-bloco__topo")?.textContent).toBe("textocódigo");
    expect(container.querySelector("pre")?.textContent).toBe("x = 1");
    expect([...container.querySelectorAll("h3, h5")].map((h) => h.tagName)).toEqual(["H3", "H5"]);
    expect(container.querySelectorAll("ol > li")).toHaveLength(2);
    expect(container.querySelector("blockquote")?.textContent).toBe("dito");
  });

  it("text is never parsed as markup", () => {
    const { container } = render(<ConteudoMarcado nos={[t("<b>oi</b><img src=x onerror=alert(1)>")]} />);
    expect(container.querySelector("b, img")).toBeNull();
    expect(container.textContent).toBe("<b>oi</b><img src=x onerror=alert(1)>");
  });

  it("a mailto link is titled with the domain and opens through window.open with no opener or referrer", () => {
    const abrir = vi.fn();
    vi.stubGlobal("open", abrir);
    render(
      <ProvedorDeAutores valor={{ ...contexto, confiaveis: new Set(["dominio.com.br"]) }}>
        <ConteudoMarcado nos={[{ tipo: "link", dados: { texto: "escreva", url: "mailto:ana@dominio.com.br" } }]} />
      </ProvedorDeAutores>,
    );
    const link = screen.getByRole("link", { name: "escreva" });
    expect(link.getAttribute("title")).toBe("dominio.com.br");
    fireEvent.click(link);
    expect(abrir).toHaveBeenCalledWith("mailto:ana@dominio.com.br", "_blank", "noopener,noreferrer");
  });
});
