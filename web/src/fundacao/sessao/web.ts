// Cookie-based session calls of a browser, to the page's own origin.

export type RespostaWeb = { status: number; corpo: unknown } | null;

/** POST/GET to "/api/v1/auth/…"; null when no answer came. */
export async function chamarAuth(caminho: string, metodo: "GET" | "POST", corpo?: unknown): Promise<RespostaWeb> {
  let resposta: Response;
  try {
    resposta = await fetch("/api/v1/auth/" + caminho, {
      method: metodo,
      credentials: "same-origin",
      ...(corpo !== undefined
        ? { headers: { "content-type": "application/json" }, body: JSON.stringify(corpo) }
        : {}),
    });
  } catch {
    return null;
  }
  let lido: unknown = null;
  try {
    lido = JSON.parse(await resposta.text());
  } catch {
    lido = null;
  }
  return { status: resposta.status, corpo: lido };
}

export function e2xx(status: number): boolean {
  return status >= 200 && status <= 299;
}

export function codigoDoCorpo(corpo: unknown): string | null {
  if (corpo !== null && typeof corpo === "object") {
    const code = (corpo as { code?: unknown }).code;
    if (typeof code === "string") return code;
  }
  return null;
}

const CHAVE_SEM_SALVAR = "tuq:sem-salvar";

export function gravarSemSalvar(lembrar: boolean): void {
  try {
    if (lembrar) sessionStorage.removeItem(CHAVE_SEM_SALVAR);
    else sessionStorage.setItem(CHAVE_SEM_SALVAR, "1");
  } catch {
    // storage refused: the choice lasts only as long as the cookie says
  }
}

export function lerSemSalvar(): boolean {
  try {
    return sessionStorage.getItem(CHAVE_SEM_SALVAR) === "1";
  } catch {
    return false;
  }
}
