// Where the other areas plug into the servers page: the room engine, the
// opening of direct conversations, the open channel composer and the report
// dialog. Until one registers, its items fail politely.
export interface MotorDaSala {
  /** Joins a voice room (double click on a room, "Entrar" on the card). */
  entrar(sala: { canal: string; servidor: string; nomeDoCanal: string; nomeDoServidor: string }): void;
  /** The room the account is in now, or null. */
  salaAtual(): string | null;
  /** Starts a call in an open conversation, with or without video. */
  ligar(conversa: string, video: boolean): void;
}

let motor: MotorDaSala | null = null;

export function definirMotorDaSala(m: MotorDaSala | null): void {
  motor = m;
}

export function motorDaSala(): MotorDaSala | null {
  return motor;
}

/** Opens (or creates) the direct conversation with an account; answers its id. */
export type AbridorDeConversa = (conta: string) => Promise<string>;

let abridor: AbridorDeConversa | null = null;

export function definirAbridorDeConversa(a: AbridorDeConversa | null): void {
  abridor = a;
}

export function temAbridorDeConversa(): boolean {
  return abridor !== null;
}

export function abrirConversaCom(conta: string): Promise<string> {
  return abridor ? abridor(conta) : Promise.reject(new Error("sem conversas"));
}

/** Appends "@{nome}" for an account to the open channel composer. */
export type InseridorDeMencao = (mencao: { conta: string; nome: string }) => void;

let inseridor: InseridorDeMencao | null = null;

/** The channel composer registers while it is open; answers the function that removes it. */
export function definirInseridorDeMencao(i: InseridorDeMencao): () => void {
  inseridor = i;
  return () => {
    if (inseridor === i) inseridor = null;
  };
}

/** False when no channel composer is open. */
export function mencionar(mencao: { conta: string; nome: string }): boolean {
  if (!inseridor) return false;
  inseridor(mencao);
  return true;
}

/** What a report from the servers page is about. */
export type AlvoDaDenuncia = { tipo: "conta" | "canal" | "servidor"; id: string; nome: string };

export type AbridorDeDenuncia = (alvo: AlvoDaDenuncia) => void;

let denuncia: AbridorDeDenuncia | null = null;

/** The report dialog's owner registers how to open it; answers the function that removes it. */
export function definirDenuncia(a: AbridorDeDenuncia): () => void {
  denuncia = a;
  return () => {
    if (denuncia === a) denuncia = null;
  };
}

/** False when no report dialog is there to open. */
export function denunciar(alvo: AlvoDaDenuncia): boolean {
  if (!denuncia) return false;
  denuncia(alvo);
  return true;
}
