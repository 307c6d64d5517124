import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Campo } from "../Campo";
import { Dialogo, DialogoDeConfirmacao } from "../Dialogo";
import { Abas, Interruptor } from "../Escolhas";
import { Carregando, FalhaAoCarregar, SemAcesso, Vazio } from "../Estados";

afterEach(cleanup);

describe("status views", () => {
  it("loading is a polite status line", () => {
    render(<Carregando oQue="os membros" />);
    const linha = screen.getByRole("status");
    expect(linha.textContent).toBe("Carregando os membros…");
    expect(linha.getAttribute("aria-live")).toBe("polite");
  });

  it("failure says what did not load, with its detail and a retry only when asked", () => {
    const tentar = vi.fn();
    const { rerender } = render(<FalhaAoCarregar oQue="os cargos" detalhe="Sem conexão com o servidor." aoTentarDeNovo={tentar} />);
    expect(screen.getByRole("alert").textContent).toBe("Não consegui carregar os cargos.Sem conexão com o servidor.Tentar de novo");
    fireEvent.click(screen.getByRole("button", { name: "Tentar de novo" }));
    expect(tentar).toHaveBeenCalledOnce();
    rerender(<FalhaAoCarregar oQue="os cargos" />);
    expect(screen.queryByRole("button")).toBeNull();
  });

  it("no access and empty", () => {
    const { container } = render(<><SemAcesso oQue="este canal" /><Vazio titulo="Escolha um canal" linha="A conversa aparece aqui." /></>);
    expect(container.textContent).toBe(
      "Você não tem acesso a este canal.Peça a quem administra este servidor.Escolha um canalA conversa aparece aqui.",
    );
  });
});

function DialogoAberto({ aoMudar }: { aoMudar: (a: boolean) => void }) {
  const [aberto, setAberto] = useState(true);
  return (
    <Dialogo aberto={aberto} aoMudar={(a) => { setAberto(a); aoMudar(a); }} titulo="Mudar apelido" descricao="Como você aparece.">
      <Campo rotulo="Apelido" />
    </Dialogo>
  );
}

describe("Dialogo", () => {
  it("is a modal named by its title and described by its line; Escape and Fechar close it", () => {
    const aoMudar = vi.fn();
    render(<DialogoAberto aoMudar={aoMudar} />);
    const dialogo = screen.getByRole("dialog", { name: "Mudar apelido" });
    expect(document.getElementById(dialogo.getAttribute("aria-describedby")!)?.textContent).toBe("Como você aparece.");
    fireEvent.keyDown(dialogo, { key: "Escape" });
    expect(aoMudar).toHaveBeenLastCalledWith(false);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("the close button is named Fechar", () => {
    const aoMudar = vi.fn();
    render(<DialogoAberto aoMudar={aoMudar} />);
    fireEvent.click(screen.getByRole("button", { name: "Fechar" }));
    expect(aoMudar).toHaveBeenLastCalledWith(false);
  });
});

describe("DialogoDeConfirmacao", () => {
  it("with a word to type, the button says why it waits until the word is there", () => {
    const confirmar = vi.fn();
    render(<DialogoDeConfirmacao aberto aoMudar={() => {}} titulo="Apagar o servidor?" texto="Não tem volta."
      confirmar="Apagar" perigosa palavra="APAGAR" aoConfirmar={confirmar} />);
    const botao = screen.getByRole("button", { name: "Apagar" }) as HTMLButtonElement;
    expect(botao.disabled).toBe(true);
    expect(botao.title).toBe("Digite APAGAR para confirmar");
    fireEvent.change(screen.getByLabelText("Digite APAGAR para confirmar"), { target: { value: "apagar" } });
    expect(botao.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Digite APAGAR para confirmar"), { target: { value: "APAGAR " } });
    expect(botao.disabled).toBe(false);
    fireEvent.click(botao);
    expect(confirmar).toHaveBeenCalledOnce();
  });

  it("confirming leaves it open, and a failure shows in place", () => {
    const { rerender } = render(<DialogoDeConfirmacao aberto aoMudar={() => {}} titulo="Sair de Brejo?" texto="Você deixa de ver os canais."
      confirmar="Sair" aoConfirmar={() => {}} />);
    fireEvent.click(screen.getByRole("button", { name: "Sair" }));
    expect(screen.getByRole("alertdialog", { name: "Sair de Brejo?" })).toBeTruthy();
    rerender(<DialogoDeConfirmacao aberto aoMudar={() => {}} titulo="Sair de Brejo?" texto="Você deixa de ver os canais."
      confirmar="Sair" aoConfirmar={() => {}} erro="Sem conexão com o servidor. Tente de novo em instantes." />);
    expect(screen.getByRole("alert").textContent).toBe("Sem conexão com o servidor. Tente de novo em instantes.");
  });
});

describe("Campo", () => {
  it("labels its input and has it described by the hint and the failure", () => {
    render(<Campo rotulo="Nome do servidor" dica="Até 100 caracteres." erro="Nome curto demais." />);
    const entrada = screen.getByLabelText("Nome do servidor");
    expect(entrada.getAttribute("aria-invalid")).toBe("true");
    const descricoes = entrada.getAttribute("aria-describedby")!.split(" ").map((id) => document.getElementById(id)?.textContent);
    expect(descricoes).toEqual(["Até 100 caracteres.", "Nome curto demais."]);
    expect(screen.getByRole("alert").textContent).toBe("Nome curto demais.");
  });
});

describe("Interruptor and Abas", () => {
  it("a switch toggles, and a disabled one says why", () => {
    const mudar = vi.fn();
    const { rerender } = render(<Interruptor rotulo="Administrador" marcado={false} aoMudar={mudar} />);
    fireEvent.click(screen.getByRole("switch", { name: "Administrador" }));
    expect(mudar).toHaveBeenCalledWith(true);
    rerender(<Interruptor rotulo="Administrador" marcado={false} aoMudar={mudar} indisponivel="Só quem é dono muda isso" />);
    const chave = screen.getByRole("switch") as HTMLButtonElement;
    expect(chave.disabled).toBe(true);
    expect(chave.title).toBe("Só quem é dono muda isso");
    expect(screen.getByText("Indisponível: Só quem é dono muda isso")).toBeTruthy();
  });

  it("tabs show the chosen tab's panel", () => {
    render(<Abas rotulo="Seções" abas={[{ valor: "a", rotulo: "Geral", conteudo: "painel geral" }, { valor: "b", rotulo: "Texto", conteudo: "painel texto" }]} />);
    expect(screen.getByRole("tablist", { name: "Seções" })).toBeTruthy();
    expect(screen.getByRole("tabpanel").textContent).toBe("painel geral");
    fireEvent.mouseDown(screen.getByRole("tab", { name: "Texto" }), { button: 0 });
    expect(screen.getByRole("tabpanel").textContent).toBe("painel texto");
  });
});
