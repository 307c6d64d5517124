// Query keys shared by several pages. A refresh of a prefix refreshes every
// key that begins with it, so server and channel keys nest under their id.
export const chavesDeConsulta = {
  eu: ["eu"] as const,
  meusServidores: ["servidores"] as const,
  guild: {
    tudo: (id: string) => ["guild", id] as const,
    canais: (id: string) => ["guild", id, "canais"] as const,
    voz: (id: string) => ["guild", id, "voz"] as const,
    membros: (id: string) => ["guild", id, "membros"] as const,
    papeis: (id: string) => ["guild", id, "papeis"] as const,
    convites: (id: string) => ["guild", id, "convites"] as const,
    membrosPaginados: (id: string, texto: string) => ["guild", id, "membros", "paginas", texto] as const,
    membrosPorConta: (id: string, contas: readonly string[]) => ["guild", id, "membros", "contas", contas] as const,
    explicar: (id: string, conta: string, canal: string | null) => ["guild", id, "explicar", conta, canal] as const,
    naoLidas: (id: string) => ["guild", id, "nao-lidas"] as const,
  },
  canal: {
    tudo: (id: string) => ["canal", id] as const,
    mensagens: (id: string) => ["canal", id, "mensagens"] as const,
    fixadas: (id: string) => ["canal", id, "fixadas"] as const,
    threads: (id: string) => ["canal", id, "threads"] as const,
    reacoes: (id: string, mensagem: string, emoji: string) => ["canal", id, "reacoes", mensagem, emoji] as const,
  },
  permissoes: (servidor: string, canal: string | null, conta: string) => ["permissoes", servidor, canal, conta] as const,
  contaEducacional: ["conta-educacional"] as const,
  mencoes: ["mencoes"] as const,
  busca: (a: unknown, b: unknown) => ["busca", a, b] as const,
  dispositivos: ["dispositivos"] as const,
  notificacoes: ["notificacoes"] as const,
  privacidade: ["privacidade"] as const,
  mfa: ["mfa"] as const,
};
