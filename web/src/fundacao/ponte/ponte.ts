// The page's only road to the native side. Everything that differs on the
// desktop hangs on noDesktop().

export interface OpcoesDaChamada {
  headers?: Record<string, string>;
}

interface ObjetoDoIpc {
  invocar(comando: string, argumentos?: unknown, opcoes?: OpcoesDaChamada): Promise<unknown>;
}

// Names the shell gives its injected flag and object.
const FLAG_DO_DESKTOP = "__PIRELA_DESKTOP__";
const OBJETO_DO_IPC = "__PIRELA_IPC__";

function global(): Record<string, unknown> {
  return globalThis as unknown as Record<string, unknown>;
}

/** Read anew on every use: the shell sets the flag before any page script. */
export function noDesktop(): boolean {
  return Boolean(global()[FLAG_DO_DESKTOP]);
}

export function invocarComando<T = unknown>(
  comando: string,
  argumentos: unknown = {},
  opcoes?: OpcoesDaChamada,
): Promise<T> {
  const ipc = global()[OBJETO_DO_IPC] as ObjetoDoIpc | undefined;
  if (!ipc || typeof ipc.invocar !== "function") {
    // Thrown, not rejected: callers catch both and read "INDISPONIVEL".
    throw new Error("ponte nativa ausente");
  }
  return ipc.invocar(comando, argumentos, opcoes) as Promise<T>;
}

/** The command's error code, or "INDISPONIVEL" for anything else. */
export function codigoDoErro(erro: unknown): string {
  if (erro !== null && typeof erro === "object") {
    const codigo = (erro as { codigo?: unknown }).codigo;
    if (typeof codigo === "string") return codigo;
  }
  return "INDISPONIVEL";
}

export interface ResumoDaSessao {
  acesso: string;
  acesso_expira_em: string;
  expira_em: string;
  conta: string;
}

export interface CodigoDePareamento {
  codigo: string;
  vale_por_s: number;
}

export interface ResumoDaAtualizacao {
  versao: string;
  notas?: string | null;
}

// An async wrapper turns a synchronous throw into a rejection.
async function chamar<T>(comando: string, argumentos: unknown = {}): Promise<T> {
  return invocarComando<T>(comando, argumentos);
}

export const apiNativa = {
  entrar: (email: string, senha: string, codigoMfa: number | null = null) =>
    chamar<ResumoDaSessao>("sessao_entrar", { email, senha, codigoMfa }),
  renovar: () => chamar<ResumoDaSessao>("sessao_renovar", {}),
  sair: (acesso: string) => chamar<null>("sessao_sair", { acesso }),
  notificar: (titulo: string, corpo: string, url: string) =>
    chamar<null>("notificar_nativo", { titulo, corpo, url }),
  abreComOSistema: () => chamar<boolean>("abrir_com_o_sistema", {}),
  definirAbreComOSistema: (ligar: boolean) => chamar<boolean>("definir_abrir_com_o_sistema", { ligar }),
  pareamentoCriar: (dispositivo: string, lembrar: boolean) =>
    chamar<CodigoDePareamento>("pareamento_criar", { dispositivo, lembrar }),
  pareamentoDesfecho: (codigo: string) => chamar<ResumoDaSessao | null>("pareamento_desfecho", { codigo }),
  jogoAberto: (executaveis: string[]) => chamar<string | null>("jogo_aberto", { executaveis }),
  atualizacaoVerificar: () => chamar<ResumoDaAtualizacao | null>("atualizacao_verificar", {}),
  atualizacaoInstalar: () => chamar<null>("atualizacao_instalar", {}),
};

/** The device name of desktop pairing requests. */
export const DISPOSITIVO_DO_DESKTOP = "App do Pirela no computador";

/** An in-app route: starts with "/" and not with "//". */
export function eRotaInterna(rota: unknown): rota is string {
  return typeof rota === "string" && rota.startsWith("/") && !rota.startsWith("//");
}
