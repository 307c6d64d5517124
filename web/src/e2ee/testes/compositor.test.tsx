import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Compositor } from "../Compositor";

afterEach(cleanup);

function ComTexto({ enviarTexto = () => {} }: { enviarTexto?: () => void }) {
  const [texto, setTexto] = useState("");
  return (
    <Compositor
      nome="Bruna"
      pronto
      texto={texto}
      mudarTexto={setTexto}
      resposta={null}
      cancelarResposta={() => {}}
      membros={[
        { id: "2", nome: "Bruna", tipo: "pessoa" },
        { id: "3", nome: "Breno", tipo: "pessoa" },
        { id: "4", nome: "Carla", tipo: "pessoa" },
      ]}
      enviando={null}
      falha={null}
      enviarTexto={enviarTexto}
      escolherArquivos={() => {}}
      enviarVoz={() => {}}
      falhar={() => {}}
      foco={0}
    />
  );
}

describe("the DM composer", () => {
  it("suggests the members after \"@\", moves with the arrows (wrapping) and inserts with Enter instead of sending", () => {
    const enviarTexto = vi.fn();
    render(<ComTexto enviarTexto={enviarTexto} />);
    const caixa = screen.getByRole("textbox") as HTMLTextAreaElement;
    fireEvent.change(caixa, { target: { value: "oi @br", selectionStart: 6 } });
    const lista = screen.getByRole("listbox", { name: "Membros e cargos" });
    expect(Array.from(lista.querySelectorAll("[role=option]")).map((o) => o.textContent)).toEqual(["@Breno", "@Bruna"]);
    fireEvent.keyDown(caixa, { key: "ArrowUp" });
    expect(screen.getByRole("option", { selected: true }).textContent).toBe("@Bruna");
    fireEvent.keyDown(caixa, { key: "Enter", ctrlKey: true });
    expect(caixa.value).toBe("oi @Bruna ");
    expect(enviarTexto).not.toHaveBeenCalled();
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it("Escape closes the list until the trigger changes; the microphone shows only while the text is empty", () => {
    render(<ComTexto />);
    const caixa = screen.getByRole("textbox") as HTMLTextAreaElement;
    expect(screen.getByRole("button", { name: "Gravar mensagem de voz" })).toBeTruthy();
    fireEvent.change(caixa, { target: { value: "@c", selectionStart: 2 } });
    expect(screen.getByRole("listbox")).toBeTruthy();
    fireEvent.keyDown(caixa, { key: "Escape" });
    expect(screen.queryByRole("listbox")).toBeNull();
    fireEvent.change(caixa, { target: { value: "@ca", selectionStart: 3 } });
    expect(screen.getByRole("listbox")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Gravar mensagem de voz" })).toBeNull();
    expect(screen.getByRole("button", { name: "Enviar" })).toBeTruthy();
    expect(screen.getByText("Enter quebra linha · Ctrl+Enter envia")).toBeTruthy();
  });
});
