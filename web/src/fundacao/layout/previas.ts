// The encrypted-messages area plugs its preview reader in here, so a push can
// show the latest message of a conversation. Until then there is no preview.
type LeitorDePrevia = (dm: string, acesso: string) => Promise<string | null>;

let leitor: LeitorDePrevia | null = null;

export function definirLeitorDePrevia(novo: LeitorDePrevia | null): void {
  leitor = novo;
}

export async function previaDaConversa(dm: string, acesso: string): Promise<string | null> {
  return leitor ? leitor(dm, acesso) : null;
}
