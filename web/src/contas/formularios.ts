// Schemas of the account forms that are checked on the page alone.
import { z } from "zod";

const esquemaDaEntrada = z.object({
  email: z.string().trim().min(1, "Informe o e-mail."),
  senha: z.string().min(1, "Informe a senha."),
  codigo: z.string().regex(/^(\d{6})?$/, "O código tem 6 números."),
});

export type DadosDaEntrada = z.infer<typeof esquemaDaEntrada>;
export type ErrosDaEntrada = Partial<Record<keyof DadosDaEntrada, string>>;

/** The e-mail sign-in form, checked on submit. */
export function validarEntrada(valores: DadosDaEntrada): { dados: DadosDaEntrada | null; erros: ErrosDaEntrada } {
  const r = esquemaDaEntrada.safeParse(valores);
  if (r.success) return { dados: r.data, erros: {} };
  const erros: ErrosDaEntrada = {};
  for (const problema of r.error.issues) {
    const campo = problema.path[0] as keyof DadosDaEntrada;
    erros[campo] ??= problema.message;
  }
  return { dados: null, erros };
}
