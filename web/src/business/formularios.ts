// The console's forms that are checked on the page before anything is sent.
import { z } from "zod";
import { refinarCampo } from "@/nucleo";

type Erros<K extends string> = Partial<Record<K, string>>;

async function validar<S extends z.ZodType<Record<string, unknown>>>(esquema: S, valores: unknown) {
  const r = await esquema.safeParseAsync(valores);
  if (r.success) return { dados: r.data as z.infer<S>, erros: {} };
  const erros: Record<string, string> = {};
  for (const problema of r.error.issues) {
    const campo = String(problema.path[0]);
    erros[campo] ??= problema.message;
  }
  return { dados: null, erros };
}

const handle = z.string().transform((v) => v.trim().replace(/^@/, "")).pipe(z.string().superRefine(refinarCampo("username")));

const esquemaDaCriacao = z.object({
  handle,
  nome_fantasia: z.string().trim().min(1, "Informe o nome fantasia.").max(80, "O nome fantasia tem até 80 caracteres."),
  cnpj: z.string().transform((v) => v.replace(/\D/g, "")),
});

export type DadosDaCriacao = z.infer<typeof esquemaDaCriacao>;

/** The new company: the at sign dropped, the name trimmed, only the CNPJ's digits. */
export async function validarCriacao(valores: { handle: string; nome_fantasia: string; cnpj: string }):
  Promise<{ dados: DadosDaCriacao | null; erros: Erros<"handle" | "nome_fantasia" | "cnpj"> }> {
  return validar(esquemaDaCriacao, valores);
}

const esquemaDoConvite = z.object({
  handle,
  cargo: z.string().min(1, "Escolha o cargo."),
  filas: z.array(z.string()),
});

export type DadosDoConvite = z.infer<typeof esquemaDoConvite>;

export async function validarConvite(valores: { handle: string; cargo: string; filas: string[] }):
  Promise<{ dados: DadosDoConvite | null; erros: Erros<"handle" | "cargo" | "filas"> }> {
  return validar(esquemaDoConvite, valores);
}
