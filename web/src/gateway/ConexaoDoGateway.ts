// The realtime gateway's I/O: one WebSocket, the session and queue timers and
// the queue's HTTP posts. Every decision is the client core's: each result is
// fed back to it as an input and its outputs are carried out in order.
import { cabeNaProfundidade, PROFUNDIDADE_MAXIMA } from "./jsonDeFora";

export type EstadoDaConexao = "ocioso" | "conectando" | "identificando" | "pronto" | "esperando" | "recusado";

/** What `despachar` of the client core's wrapper does: one input in, the outputs out. */
export interface Despachante {
  despachar(entrada: unknown): unknown[];
}

export interface EnderecosDoGateway {
  /** The socket URL (ENDERECO_DO_GATEWAY). */
  gateway: string;
  /** BASE_DA_API. */
  api: string;
}

export type SituacaoDoEnvio =
  | { tipo: "pendente" }
  | { tipo: "enviando" }
  | { tipo: "recuando" }
  | { tipo: "falhou"; dados: { tipo: "recusada"; dados: string } | { tipo: "desconhecida" } | { tipo: "sem_resposta" } };

export type AvisoDoGateway =
  | { tipo: "estado"; estado: EstadoDaConexao }
  | { tipo: "pronta"; conta: string }
  | { tipo: "evento"; evento: string; dados: unknown }
  | { tipo: "precisa_login" }
  | { tipo: "enfileirado"; nonce: string; canal: string; conteudo: string }
  | { tipo: "envio"; nonce: string; situacao: SituacaoDoEnvio }
  | { tipo: "confirmada"; nonce: string; mensagem: string };

/** Reason names of the gateway's close codes; any other code has none. */
export const MOTIVOS_DE_FECHAMENTO: Readonly<Record<number, string>> = {
  4001: "identify_demorou",
  4002: "credencial_invalida",
  4003: "sem_heartbeat",
  4004: "lento_demais",
  4005: "desligando",
  4006: "rapido_demais",
};

export function motivoDoFechamento(codigo: number): string | null {
  return MOTIVOS_DE_FECHAMENTO[codigo] ?? null;
}

/**
 * "retry-after" as milliseconds: a number of seconds, else an HTTP date
 * (time until then), never below 0; null when absent or unreadable.
 */
export function lerRetryAfter(valor: string | null, agora: number = Date.now()): number | null {
  if (valor === null) return null;
  const texto = valor.trim();
  if (texto === "") return null;
  const segundos = Number(texto);
  if (Number.isFinite(segundos)) return Math.max(0, segundos * 1000);
  const data = Date.parse(texto);
  if (Number.isNaN(data)) return null;
  return Math.max(0, data - agora);
}

// setTimeout fires at once for delays past 2^31 - 1 ms; a huge "retry-after"
// must not turn into a busy loop of queue ticks.
const MAIOR_ESPERA = 2 ** 31 - 1;

interface Saida {
  op: string;
  dados?: { tipo?: string; dados?: unknown; nonce?: string } & Record<string, unknown>;
}

interface EnvioPostado {
  nonce: string;
  canal: string;
  conteudo: string;
  responde_a: string | null;
  anexos?: string[];
}

export class ConexaoDoGateway {
  readonly nucleo: Despachante;
  readonly enderecos: EnderecosDoGateway;
  readonly avisar: (aviso: AvisoDoGateway) => void;
  socket: WebSocket | null = null;
  geracao = 0;
  tiqueDaSessao: ReturnType<typeof setTimeout> | null = null;
  tiqueDaFila: ReturnType<typeof setTimeout> | null = null;
  armadoEm = 0;
  encerrado = false;
  enfileirando: { canal: string; conteudo: string; nonce: string | null } | null = null;
  acesso: string | null = null;

  constructor(nucleo: Despachante, enderecos: EnderecosDoGateway, avisar: (aviso: AvisoDoGateway) => void) {
    this.nucleo = nucleo;
    this.enderecos = enderecos;
    this.avisar = avisar;
  }

  conectar(token: string, intents = 0): void {
    if (this.encerrado) return;
    this.acesso = token;
    this.alimentar({ op: "sessao", dados: { tipo: "conectar", dados: { token, intents } } });
  }

  /**
   * A renewed access token: posts use it from now on, and a queue paused by
   * a sign-in problem resumes with it. Identify and resume keep the token
   * given at conectar.
   */
  trocarAcesso(token: string): void {
    if (this.encerrado) return;
    this.acesso = token;
    this.alimentar({ op: "acesso_renovado", dados: { token } });
  }

  desconectar(): void {
    if (this.encerrado) return;
    this.acesso = null;
    this.alimentar({ op: "sessao", dados: { tipo: "desconectar" } });
  }

  presenca(status: string): void {
    this.alimentar({ op: "sessao", dados: { tipo: "presenca", dados: { status } } });
  }

  /** Queues a message; answers its nonce, or null on a closed shell. */
  enviar(canal: string, texto: string, respondeA?: string, anexos?: string[]): string | null {
    if (this.encerrado) return null;
    const dados: Record<string, unknown> = { canal, conteudo: texto };
    if (respondeA !== undefined) dados.responde_a = respondeA;
    if (anexos && anexos.length > 0) dados.anexos = anexos;
    this.enfileirando = { canal, conteudo: texto, nonce: null };
    try {
      this.alimentar({ op: "enfileirar", dados });
      return this.enfileirando.nonce;
    } finally {
      this.enfileirando = null;
    }
  }

  reenviar(nonce: string): void {
    this.alimentar({ op: "reenviar", dados: { nonce } });
  }

  descartar(nonce: string): void {
    this.alimentar({ op: "descartar", dados: { nonce } });
  }

  encerrar(): void {
    this.encerrado = true;
    this.geracao += 1;
    if (this.tiqueDaSessao !== null) clearTimeout(this.tiqueDaSessao);
    if (this.tiqueDaFila !== null) clearTimeout(this.tiqueDaFila);
    this.tiqueDaSessao = null;
    this.tiqueDaFila = null;
    const s = this.socket;
    this.socket = null;
    s?.close();
  }

  /** Feeds one input and carries out its outputs; a closed shell feeds nothing. */
  alimentar(entrada: unknown): unknown[] {
    if (this.encerrado) return [];
    const saidas = this.nucleo.despachar(entrada);
    for (const s of saidas) this.executar(s as Saida);
    return saidas;
  }

  private executar(s: Saida): void {
    const d = s.dados ?? {};
    if (s.op === "enfileirado") {
      const nonce = String(d.nonce);
      if (this.enfileirando) {
        this.enfileirando.nonce = nonce;
        this.avisar({ tipo: "enfileirado", nonce, canal: this.enfileirando.canal, conteudo: this.enfileirando.conteudo });
      }
      return;
    }
    if (s.op === "sessao") {
      switch (d.tipo) {
        case "abrir":
          return this.abrir();
        case "enviar":
          if (this.socket?.readyState === WebSocket.OPEN) this.socket.send(JSON.stringify(d.dados));
          return;
        case "fechar":
          this.socket?.close();
          return;
        case "aguardar":
          return this.armarSessao(Number(d.dados));
        case "entregar":
          return this.entregar(d.dados as { tipo: string; dados?: unknown });
      }
      return;
    }
    if (s.op === "fila") {
      switch (d.tipo) {
        case "enviar":
          void this.postar(d.dados as EnvioPostado);
          return;
        case "aguardar":
          return this.armarFila(Number(d.dados));
        case "mudou": {
          const m = d.dados as { nonce: string; situacao: SituacaoDoEnvio };
          this.avisar({ tipo: "envio", nonce: m.nonce, situacao: m.situacao });
          return;
        }
        case "confirmada": {
          const m = d.dados as { nonce: string; mensagem: string };
          this.avisar({ tipo: "confirmada", nonce: m.nonce, mensagem: m.mensagem });
          return;
        }
        case "pedir_login":
          this.avisar({ tipo: "precisa_login" });
          return;
      }
    }
  }

  private entregar(e: { tipo: string; dados?: unknown }): void {
    switch (e.tipo) {
      case "estado":
        this.avisar({ tipo: "estado", estado: e.dados as EstadoDaConexao });
        return;
      case "pronta":
        this.avisar({ tipo: "pronta", conta: String((e.dados as { conta: unknown }).conta) });
        return;
      case "evento": {
        const ev = e.dados as { evento: string; dados: unknown };
        this.avisar({ tipo: "evento", evento: ev.evento, dados: ev.dados });
        return;
      }
      case "precisa_login":
        this.avisar({ tipo: "precisa_login" });
        return;
    }
  }

  private abrir(): void {
    this.geracao += 1;
    const geracao = this.geracao;
    const atual = () => geracao === this.geracao && !this.encerrado;
    let socket: WebSocket;
    try {
      socket = new WebSocket(this.enderecos.gateway);
    } catch {
      // A refused address (bad URL, blocked by policy) is a failed open: back
      // off and try again rather than stay "conectando" for ever.
      this.socket = null;
      setTimeout(() => {
        if (atual()) this.alimentar({ op: "fechou", dados: { motivo: null } });
      }, 0);
      return;
    }
    this.socket = socket;
    socket.onopen = () => {
      if (atual()) this.alimentar({ op: "abriu" });
    };
    socket.onmessage = (ev: MessageEvent) => {
      if (!atual() || typeof ev.data !== "string") return;
      // The input wraps the frame in one more level. Thrown like any other bad frame.
      if (!cabeNaProfundidade(ev.data, PROFUNDIDADE_MAXIMA - 1))
        throw new Error(`quadro aninhado além de ${PROFUNDIDADE_MAXIMA - 1} níveis`);
      this.alimentar({ op: "quadro", dados: JSON.parse(ev.data) as unknown });
    };
    socket.onclose = (ev: CloseEvent) => {
      if (atual()) this.alimentar({ op: "fechou", dados: { motivo: motivoDoFechamento(ev.code) } });
    };
    socket.onerror = () => {
      if (atual()) this.alimentar({ op: "fechou", dados: { motivo: null } });
    };
  }

  private armarSessao(ms: number): void {
    if (this.tiqueDaSessao !== null) clearTimeout(this.tiqueDaSessao);
    this.tiqueDaSessao = setTimeout(() => {
      this.tiqueDaSessao = null;
      this.alimentar({ op: "tique_da_sessao" });
    }, Math.min(ms, MAIOR_ESPERA));
  }

  private armarFila(ms: number): void {
    if (this.tiqueDaFila !== null) clearTimeout(this.tiqueDaFila);
    const armadoEm = performance.now();
    this.armadoEm = armadoEm;
    this.tiqueDaFila = setTimeout(() => {
      this.tiqueDaFila = null;
      this.alimentar({ op: "tique_da_fila", dados: { decorrido_ms: Math.ceil(performance.now() - armadoEm) } });
    }, Math.min(ms, MAIOR_ESPERA));
  }

  private async postar(m: EnvioPostado): Promise<void> {
    const cabecalhos: Record<string, string> = { "content-type": "application/json" };
    if (this.acesso) cabecalhos.authorization = `Bearer ${this.acesso}`;
    let resposta: Response;
    try {
      resposta = await fetch(`${this.enderecos.api}/channels/${m.canal}/messages`, {
        method: "POST",
        headers: cabecalhos,
        credentials: "same-origin",
        body: JSON.stringify({ conteudo: m.conteudo, nonce: m.nonce, responde_a: m.responde_a ?? null, anexos: m.anexos ?? [] }),
      });
    } catch {
      this.alimentar({ op: "falhou_rede", dados: { nonce: m.nonce } });
      return;
    }
    const corpo = await lerCorpo(resposta);
    if (resposta.ok) {
      const id = (corpo as { id?: unknown } | null)?.id;
      if (typeof id === "string" && /^[0-9]+$/.test(id)) {
        this.alimentar({ op: "confirmado", dados: { nonce: m.nonce, mensagem: id } });
      } else {
        // A success whose body names no message: shown as an unknown failure
        // (a retry reuses the nonce) rather than left in flight for ever.
        this.alimentar({ op: "recusado", dados: { nonce: m.nonce, codigo: null, espera_ms: null } });
      }
      return;
    }
    const codigo = (corpo as { code?: unknown } | null)?.code;
    this.alimentar({
      op: "recusado",
      dados: {
        nonce: m.nonce,
        codigo: typeof codigo === "string" ? codigo : null,
        espera_ms: lerRetryAfter(resposta.headers.get("retry-after")),
      },
    });
  }
}

async function lerCorpo(resposta: Response): Promise<unknown> {
  try {
    return (await resposta.json()) as unknown;
  } catch {
    return null;
  }
}
