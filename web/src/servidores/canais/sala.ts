// Where the room engine plugs in. The list and the card call these; until an
// engine registers itself, joining and calling do nothing and no room is held.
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

export function abrirConversaCom(conta: string): Promise<string> {
  return abridor ? abridor(conta) : Promise.reject(new Error("sem conversas"));
}
