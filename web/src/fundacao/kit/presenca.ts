export type Presenca = "online" | "ausente" | "nao-perturbe" | "offline";

export const ROTULOS_DA_PRESENCA: Record<Presenca, string> = {
  online: "Online",
  ausente: "Ausente",
  "nao-perturbe": "Não perturbe",
  offline: "Offline",
};

/** The service's presence value as a state, or null when it names none. */
export function lerPresenca(valor: unknown): Presenca | null {
  switch (valor) {
    case "online": return "online";
    case "idle": case "ausente": return "ausente";
    case "dnd": case "nao-perturbe": case "nao_perturbe": return "nao-perturbe";
    case "offline": return "offline";
    default: return null;
  }
}
