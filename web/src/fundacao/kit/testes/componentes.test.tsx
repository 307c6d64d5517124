import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { Avatar } from "../Avatar";
import { Botao } from "../Botao";
import { Icone } from "../Icone";

afterEach(cleanup);

describe("Icone", () => {
  it("with a label is an image named and titled by it", () => {
    render(<Icone nome="mic" rotulo="Microfone" tamanho={24} />);
    const svg = screen.getByRole("img", { name: "Microfone" });
    expect(svg.querySelector("title")?.textContent).toBe("Microfone");
    expect(svg.getAttribute("width")).toBe("24");
    expect(svg.getAttribute("stroke-width")).toBe("1.75");
    expect(svg.getAttribute("viewBox")).toBe("0 0 24 24");
  });

  it("without a label is hidden and not focusable, 20 px by default", () => {
    const { container } = render(<Icone nome="mic" />);
    const svg = container.querySelector("svg")!;
    expect(svg.getAttribute("aria-hidden")).toBe("true");
    expect(svg.getAttribute("focusable")).toBe("false");
    expect(svg.getAttribute("width")).toBe("20");
    expect(svg.querySelectorAll("path")).toHaveLength(1);
  });
});

describe("Avatar", () => {
  it.each([
    { caso: "presence in the label", props: { nome: "Ana Souza", presenca: "nao-perturbe" as const }, rotulo: "Ana Souza, Não perturbe" },
    { caso: "no presence", props: { nome: "Ana Souza" }, rotulo: "Ana Souza" },
  ])("$caso", ({ props, rotulo }) => {
    render(<Avatar {...props} />);
    expect(screen.getByRole("img", { name: rotulo })).toBeTruthy();
  });

  it("draws initials when the reference has no image, and the library picture when it has", () => {
    const { container, rerender } = render(<Avatar nome="ana souza" imagem="biblioteca:nao-existe" semente="x" />);
    expect(container.textContent).toBe("AS");
    rerender(<Avatar nome="ana souza" imagem="biblioteca:mecha~destaque-rosa" />);
    const img = container.querySelector("img")!;
    expect(img.getAttribute("src")).toBe("/avatares/sem-fundo/mecha.svg");
    expect(img.getAttribute("loading")).toBe("lazy");
    expect(img.style.background).toBe("var(--perfil-rosa)");
  });

  it.each([
    [22, 14], [40, 18], [72, 28], [116, 41],
  ])("a %i px avatar has a %i px presence badge", (tamanho, lado) => {
    const { container } = render(<Avatar nome="a" tamanho={tamanho} presenca="online" />);
    const selo = container.querySelector('svg[viewBox="0 0 26 26"]')!;
    expect(selo.getAttribute("width")).toBe(String(lado));
  });
});

describe("Botao", () => {
  it.each([
    { caso: "usable", props: {}, texto: "Salvar", desabilitado: false, titulo: "", motivo: null },
    { caso: "busy", props: { ocupado: true }, texto: "Em andamento…", desabilitado: true, titulo: "", motivo: null },
    { caso: "unavailable", props: { indisponivel: "Sem permissão." }, texto: "Salvar", desabilitado: true, titulo: "Sem permissão.", motivo: "Indisponível: Sem permissão." },
  ])("$caso", ({ props, texto, desabilitado, titulo, motivo }) => {
    render(<Botao {...props}>Salvar</Botao>);
    const b = screen.getByRole("button") as HTMLButtonElement;
    expect(b.textContent).toBe(texto);
    expect(b.disabled).toBe(desabilitado);
    expect(b.title).toBe(titulo);
    const descrito = b.getAttribute("aria-describedby");
    expect(descrito ? document.getElementById(descrito)?.textContent : null).toBe(motivo);
  });
});
