import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { BarraDeSelecao, CaixaDeSelecao, useSelecao, ZonaDeSoltar } from "../componentes/Conversas";
import { AvisoDeLinkDoApp, MensagemDeModelo } from "../componentes/Conteudos";
import { PreviaDeEmojis, SeletorDeEmoji } from "../componentes/SeletorDeEmoji";
import { PreviaDeTexto } from "../componentes/Anexos";

afterEach(() => {
  cleanup();
  localStorage.clear();
});

// What a browser's drag carries; the page tests drive the real one.
function arrasto(tipo: string, arquivos: File[] = []) {
  const e = new Event(tipo, { bubbles: true, cancelable: true });
  Object.defineProperty(e, "dataTransfer", { value: { types: ["Files"], files: arquivos, dropEffect: "none" } });
  return e;
}
const soltarEm = (el: Element, e: Event) => act(() => void el.dispatchEvent(e));

describe("the drop zone", () => {
  it("keeps its notice through nested enters and leaves, and hands the dropped files over", () => {
    const aoSoltar = vi.fn();
    render(
      <ZonaDeSoltar alvo="Bruna" ativa aoSoltar={aoSoltar}>
        <p>fora</p>
        <p>dentro</p>
      </ZonaDeSoltar>,
    );
    const [fora, dentro] = [screen.getByText("fora"), screen.getByText("dentro")];
    const arquivo = new File(["oi"], "nota.txt", { type: "text/plain" });
    soltarEm(fora, arrasto("dragenter", [arquivo]));
    soltarEm(dentro, arrasto("dragenter", [arquivo]));
    soltarEm(fora, arrasto("dragleave", [arquivo]));
    expect(screen.getByText("Solte para anexar em Bruna")).toBeTruthy();
    expect(screen.getByText("Fotos, vídeos, áudios e documentos")).toBeTruthy();
    const soltar = arrasto("drop", [arquivo]);
    soltarEm(dentro, soltar);
    expect(soltar.defaultPrevented).toBe(true);
    expect(aoSoltar).toHaveBeenCalledWith([arquivo]);
    expect(screen.queryByText("Solte para anexar em Bruna")).toBeNull();
  });

  it("while sending is impossible still holds the drop, so it never becomes a navigation", () => {
    const aoSoltar = vi.fn();
    render(
      <ZonaDeSoltar alvo="Bruna" ativa={false} aoSoltar={aoSoltar}>
        <p>aqui</p>
      </ZonaDeSoltar>,
    );
    const alvo = screen.getByText("aqui");
    alvo.dispatchEvent(arrasto("dragenter", [new File(["x"], "x")]));
    expect(screen.queryByText(/Solte para anexar/)).toBeNull();
    const soltar = arrasto("drop", [new File(["x"], "x")]);
    soltarEm(alvo, soltar);
    expect(soltar.defaultPrevented).toBe(true);
    expect(aoSoltar).not.toHaveBeenCalled();
  });
});

function ComSelecao() {
  const s = useSelecao();
  const ids = ["1", "2"];
  return (
    <>
      <button type="button" onClick={() => s.iniciar("dm-7", "1")}>
        Selecionar
      </button>
      {s.chave &&
        ids.map((id) => <CaixaDeSelecao key={id} rotulo={`Mensagem ${id}`} marcada={s.ids.has(id)} aoMudar={() => s.alternar("dm-7", id)} />)}
      <BarraDeSelecao quantidade={s.ids.size} aoCancelar={s.limpar} acoes={[{ rotulo: "Copiar", aoClicar: () => {} }, { rotulo: "Apagar", aoClicar: () => {}, motivo: "só as suas" }]} />
    </>
  );
}

describe("the selection", () => {
  it("counts, shows a disabled action's reason, ends with the last one off, and clears on Escape", () => {
    render(<ComSelecao />);
    fireEvent.click(screen.getByText("Selecionar"));
    expect(screen.getByRole("toolbar", { name: "Mensagens selecionadas" }).textContent).toContain("1 selecionada");
    expect((screen.getByText("Apagar — só as suas") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByLabelText("Mensagem 2"));
    expect(screen.getByText("2 selecionadas")).toBeTruthy();
    fireEvent.click(screen.getByLabelText("Mensagem 1"));
    fireEvent.click(screen.getByLabelText("Mensagem 2"));
    expect(screen.queryByRole("toolbar")).toBeNull();
    fireEvent.click(screen.getByText("Selecionar"));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("toolbar")).toBeNull();
  });
});

describe("the emoji picker", () => {
  it("loads, searches, remembers a choice and closes on Escape", async () => {
    const aoEscolher = vi.fn();
    const aoFechar = vi.fn();
    const { unmount } = render(<SeletorDeEmoji aoEscolher={aoEscolher} aoFechar={aoFechar} />);
    expect(screen.getByText("Carregando emojis…")).toBeTruthy();
    await screen.findByRole("region", { name: "Carinhas e emoções" }, { timeout: 10_000 });
    expect(screen.getByText("Nenhum emoji usado ainda.")).toBeTruthy();
    expect(screen.getByRole("region", { name: "Sapos do Pirela" })).toBeTruthy();
    const busca = screen.getByLabelText("Buscar emoji (ex.: sapo, festa, coração)");
    fireEvent.change(busca, { target: { value: "xyzzy" } });
    expect(screen.getByText("Nenhum emoji com esse nome.")).toBeTruthy();
    fireEvent.change(busca, { target: { value: "sapo" } });
    fireEvent.click(screen.getAllByRole("button", { name: "sapo" })[0]!);
    expect(aoEscolher).toHaveBeenCalledWith("🐸");
    expect(JSON.parse(localStorage.getItem("tuq.emojis-recentes")!)).toEqual(["🐸"]);
    fireEvent.keyDown(busca, { key: "Escape" });
    expect(aoFechar).toHaveBeenCalled();
    unmount();
    render(<SeletorDeEmoji aoEscolher={aoEscolher} aoFechar={aoFechar} />);
    await screen.findByRole("region", { name: "Recentes" });
  });

  it("previews the service's emoji in the composer's text only when there is one", () => {
    const { container, rerender } = render(<PreviaDeEmojis texto="oi" />);
    expect(container.textContent).toBe("");
    rerender(<PreviaDeEmojis texto="oi :qz_frevo:" />);
    expect(screen.getByText("Como a mensagem vai ficar")).toBeTruthy();
    expect(screen.getByRole("img").getAttribute("src")).toBe("/emojis/png-64/frevo.png");
  });
});

describe("app buttons", () => {
  it("open only http(s) links, after the warning, without opener", () => {
    const abrir = vi.spyOn(window, "open").mockImplementation(() => null);
    const aoResponder = vi.fn();
    render(
      <MensagemDeModelo
        modelo={{
          cabecalho: "Olá",
          corpo: "corpo",
          rodape: "rodapé",
          botoes: [
            { tipo: "link", rotulo: "Site", url: "https://loja.exemplo/x" },
            { tipo: "link", rotulo: "Script", url: "javascript:alert(1)" },
            { tipo: "resposta", rotulo: "Quero" },
          ],
        }}
        aoResponder={aoResponder}
      />,
    );
    expect((screen.getByText("Script") as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByText("Quero") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByText("Site"));
    expect(screen.getByText("Este botão é de um app e leva a um site de fora. Confira o endereço antes de continuar.")).toBeTruthy();
    fireEvent.click(screen.getByText("Abrir loja.exemplo"));
    expect(abrir).toHaveBeenCalledWith("https://loja.exemplo/x", "_blank", "noopener,noreferrer");
    abrir.mockRestore();
  });

  it("the warning goes back without opening", () => {
    const aoFechar = vi.fn();
    render(<AvisoDeLinkDoApp url="https://a.exemplo/" aoFechar={aoFechar} />);
    expect(screen.getByText("Você está saindo do Pirela")).toBeTruthy();
    fireEvent.click(screen.getByText("Voltar"));
    expect(aoFechar).toHaveBeenCalled();
  });
});

describe("the text preview", () => {
  function Previa({ linhas, tamanho }: { linhas: number; tamanho: number }) {
    const [bytes] = useState(() => new TextEncoder().encode(Array.from({ length: linhas }, (_, i) => `l${i}`).join("\n")));
    return <PreviaDeTexto nome="registro.log" tamanho={tamanho} bytes={bytes} aoBaixar={() => {}} />;
  }
  it("shows 12 lines, expands with the count, and says when the file goes on", async () => {
    render(<Previa linhas={20} tamanho={100_000} />);
    expect(screen.getByText(/registro\.log/)).toBeTruthy();
    expect(screen.getByText(/log · 98 KB/)).toBeTruthy();
    expect(document.querySelector("pre")!.textContent!.split("\n")).toHaveLength(12);
    fireEvent.click(screen.getByText("Expandir (20)"));
    await waitFor(() => expect(document.querySelector("pre")!.textContent!.split("\n")).toHaveLength(20));
    expect(screen.getByText("A prévia mostra o começo; baixe para ver o arquivo inteiro.")).toBeTruthy();
    fireEvent.click(screen.getByText("Recolher"));
  });
});
