// Form fields checked by the library before anything is sent.
import { carregar } from "./carregar";

export type CampoValidado =
  | "email"
  | "username"
  | "senha"
  | "nome_de_exibicao"
  | "nome_do_servidor"
  | "nome_do_canal"
  | "apelido"
  | "titulo_da_postagem"
  | "telefone"
  | "cpf"
  | "pronomes"
  | "sobre_mim"
  | "status_texto"
  | "status_emoji";

/**
 * The message to show under the field, or undefined. When the library cannot
 * load there is no local message (the server still validates), so a form is
 * never held back by it. An unknown field name still throws.
 */
export async function mensagemDoCampo(campo: CampoValidado, valor: string): Promise<string | undefined> {
  let modulo;
  try {
    modulo = await carregar();
  } catch {
    return undefined;
  }
  return modulo.validar_campo(campo, valor);
}

interface ContextoDeRefinamento {
  addIssue(problema: { code: "custom"; message: string }): void;
}

/** For a schema's asynchronous refinement: `z.string().superRefine(refinarCampo("email"))`. */
export function refinarCampo(campo: CampoValidado) {
  return async (valor: string, contexto: ContextoDeRefinamento): Promise<void> => {
    const mensagem = await mensagemDoCampo(campo, valor);
    if (mensagem !== undefined) contexto.addIssue({ code: "custom", message: mensagem });
  };
}
