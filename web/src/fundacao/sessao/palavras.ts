export interface FalhaDeEntrada {
  codigo: string | null;
  texto: string;
  pedeCodigo: boolean;
}

export const SEM_CONEXAO = "Sem conexão com o servidor.";

const TEXTOS: Record<string, string> = {
  MFA_REQUIRED: "Informe o código do seu aplicativo autenticador.",
  EMAIL_NOT_VERIFIED:
    "Confirme seu e-mail pelo link que enviamos. Se não chegou, confira o spam: um novo link sai a cada 10 minutos.",
  RATE_LIMITED: "Tentativas demais. Espere um pouco e tente de novo.",
  UNAUTHORIZED: "E-mail ou senha não conferem.",
};

const TEXTO_PADRAO = "Não consegui entrar agora. Tente de novo em instantes.";

/** Words a sign-in failure code; the API's own message is never shown. */
export function falhaDeEntrada(codigo: string | null): FalhaDeEntrada {
  return {
    codigo,
    texto: (codigo !== null ? TEXTOS[codigo] : undefined) ?? TEXTO_PADRAO,
    pedeCodigo: codigo === "MFA_REQUIRED",
  };
}

export function semConexao(): FalhaDeEntrada {
  return { codigo: null, texto: SEM_CONEXAO, pedeCodigo: false };
}

export function falhaSemCodigo(texto: string): FalhaDeEntrada {
  return { codigo: null, texto, pedeCodigo: false };
}

/** Codes of a desktop renewal that mean "try again later", not "signed out". */
export const CODIGOS_PASSAGEIROS = new Set(["SEM_REDE", "INDISPONIVEL", "UNAVAILABLE", "INTERNAL", "RATE_LIMITED"]);
