// What the report dialog gets for a message of a direct conversation: the
// server's id of the message and its decrypted text, from this device.
import type { AnexoCifrado } from "./formatos";
import { idDoServidor } from "./ordem";

export function alvoDaDenuncia(dm: string, m: { id: string; autor: string }, texto: string, anexos: readonly AnexoCifrado[]) {
  return {
    tipo: "mensagem_direta" as const,
    dm,
    id: idDoServidor(m.id),
    autor: m.autor,
    texto,
    anexos: anexos.map((a) => ({ nome: a.nome, tipo: a.tipo })),
  };
}
