// The REST calls of the encrypted messages. Paths with a query or an extra
// header go through montarCaminho, so an id never adds a segment.
import { apiConversas, chamarApi, FalhaDaApi, montarCaminho } from "@/fundacao/api";

export interface AparelhoDaDm {
  dispositivo: string;
  conta: string;
}

export interface AparelhosDaDm {
  geracao: number;
  grupo_existe: boolean;
  info_em_dia: boolean;
  aparelhos: AparelhoDaDm[];
}

export interface PacoteDeAparelho {
  dispositivo: string;
  pacote: string;
}

export interface MensagemDoServidor {
  id: string;
  dispositivo: string;
  autor: string;
  payload: string;
}

export interface InfoDoGrupo {
  geracao: number;
  epoca: number;
  group_info: string;
}

export interface EntregaDeWelcome {
  dispositivo: string;
  welcome: string;
}

export interface DmAberta {
  dm: string;
  geracao: number;
  grupo_existe: boolean;
  pacotes: PacoteDeAparelho[];
}

export interface AparelhoDaConta {
  id: string;
  desde: string;
}

export function comCodigo(erro: unknown, codigo: string): boolean {
  return erro instanceof FalhaDaApi && erro.codigo === codigo;
}

const texto = (v: unknown): string => (typeof v === "string" ? v : typeof v === "number" || typeof v === "bigint" ? String(v) : "");
const lista = (v: unknown): Record<string, unknown>[] =>
  Array.isArray(v) ? v.filter((x): x is Record<string, unknown> => x !== null && typeof x === "object") : [];

function pacotes(v: unknown): PacoteDeAparelho[] {
  return lista(v)
    .map((p) => ({ dispositivo: texto(p.dispositivo), pacote: texto(p.pacote) }))
    .filter((p) => p.dispositivo !== "" && p.pacote !== "");
}

function json(corpo: unknown, cabecalhos: Record<string, string> = {}): RequestInit {
  return { method: "POST", headers: { ...cabecalhos, "content-type": "application/json" }, body: JSON.stringify(corpo) };
}

export const rest = {
  async registrar(acesso: string): Promise<string> {
    const r = await apiConversas.registrarDispositivo<{ id?: unknown }>(acesso, {});
    const id = texto(r?.id);
    if (id === "") throw new Error("o servidor não deu um id ao aparelho");
    return id;
  },
  publicarPacotes: (acesso: string, dispositivo: string, lista: string[]) =>
    apiConversas.publicarPacotes(acesso, dispositivo, { pacotes: lista }),
  async welcomes(acesso: string, dispositivo: string): Promise<{ id: string; welcome: string }[]> {
    const r = await apiConversas.meusWelcomes(acesso, dispositivo);
    return lista(r).map((w) => ({ id: texto(w.id), welcome: texto(w.welcome) }));
  },
  confirmarWelcomes: (acesso: string, dispositivo: string, ids: string[]) =>
    apiConversas.confirmarWelcomes(acesso, dispositivo, { ids }),
  async aparelhos(acesso: string, dm: string): Promise<AparelhosDaDm> {
    const r = ((await apiConversas.aparelhosDaDm(acesso, dm)) ?? {}) as Record<string, unknown>;
    return {
      geracao: Number(r.geracao ?? 0),
      grupo_existe: r.grupo_existe === true,
      info_em_dia: r.info_em_dia === true,
      aparelhos: lista(r.aparelhos).map((a) => ({ dispositivo: texto(a.dispositivo), conta: texto(a.conta) })),
    };
  },
  async pacotesPara(acesso: string, dm: string, dispositivos: string[]): Promise<PacoteDeAparelho[]> {
    return pacotes(await apiConversas.pacotesParaDm(acesso, dm, { dispositivos }));
  },
  entregarWelcomes: (acesso: string, dm: string, corpo: { geracao: number; epoca: number; welcomes: EntregaDeWelcome[] }) =>
    apiConversas.entregarWelcomes(acesso, dm, corpo),
  async commit(
    acesso: string,
    dm: string,
    corpo: { dispositivo: string; nonce: string; geracao: number; epoca: number; commit: string; welcomes: EntregaDeWelcome[] },
  ): Promise<string> {
    const r = await apiConversas.commit<{ id?: unknown }>(acesso, dm, corpo);
    const id = texto(r?.id);
    if (id === "") throw new Error("o servidor não deu um id ao commit");
    return id;
  },
  /** The GroupInfo to join from outside, or null when there is none. */
  async infoParaEntrar(acesso: string, dm: string, dispositivo: string): Promise<InfoDoGrupo | null> {
    const consulta = new URLSearchParams({ dispositivo });
    try {
      const r = ((await chamarApi(`${montarCaminho("/dms/{}/mls/group-info", [dm])}?${consulta}`, acesso)) ?? {}) as Record<
        string,
        unknown
      >;
      return { geracao: Number(r.geracao), epoca: Number(r.epoca), group_info: texto(r.group_info) };
    } catch (erro) {
      if (erro instanceof FalhaDaApi && erro.status === 404) return null;
      throw erro;
    }
  },
  publicarInfo: (acesso: string, dm: string, corpo: { dispositivo: string; geracao: number; epoca: number; group_info: string }) =>
    apiConversas.publicarInfo(acesso, dm, corpo),
  async mensagens(acesso: string, dm: string, depois: string | null): Promise<MensagemDoServidor[]> {
    const consulta = new URLSearchParams({ limite: "200" });
    if (depois !== null) consulta.set("depois", depois);
    const r = await chamarApi(`${montarCaminho("/dms/{}/messages", [dm])}?${consulta}`, acesso);
    return lista(r).map((m) => ({ id: texto(m.id), dispositivo: texto(m.dispositivo), autor: texto(m.autor), payload: texto(m.payload) }));
  },
  async enviar(acesso: string, dm: string, corpo: { dispositivo: string; nonce: string; payload: string; tipo?: string }): Promise<string> {
    const r = await apiConversas.enviarCifrada<{ id?: unknown }>(acesso, dm, corpo);
    const id = texto(r?.id);
    if (id === "") throw new Error("o servidor não deu um id à mensagem");
    return id;
  },
  reiniciar: (acesso: string, dm: string) => apiConversas.recomecar(acesso, dm, {}),
  async canalDaConta(acesso: string): Promise<string> {
    const r = await apiConversas.canalDaConta<{ dm?: unknown }>(acesso, {});
    const dm = texto(r?.dm);
    if (dm === "") throw new Error("o servidor não deu o canal da conta");
    return dm;
  },
  async lerCofre(acesso: string): Promise<string | null> {
    const r = (await apiConversas.lerCofre(acesso)) as Record<string, unknown> | null | undefined;
    return typeof r?.cofre === "string" ? r.cofre : null;
  },
  guardarCofre: (acesso: string, cofre: string) => apiConversas.guardarCofre(acesso, { cofre }),
  /** POST /users/@me/dms, with the proof header when one is given. */
  async abrirDm(acesso: string, alvo: string, dispositivo: string, cabecalhos: Record<string, string>): Promise<DmAberta> {
    const r = ((await chamarApi(montarCaminho("/users/@me/dms", []), acesso, json({ alvo, dispositivo }, cabecalhos))) ??
      {}) as Record<string, unknown>;
    const dm = texto(r.dm);
    if (dm === "") throw new Error("o servidor não deu a conversa");
    return { dm, geracao: Number(r.geracao ?? 0), grupo_existe: r.grupo_existe === true, pacotes: pacotes(r.pacotes) };
  },
  async aparelhosDaConta(acesso: string): Promise<AparelhoDaConta[]> {
    return lista(await apiConversas.meusAparelhos(acesso)).map((a) => ({ id: texto(a.id), desde: texto(a.desde) }));
  },
  removerAparelho: (acesso: string, id: string) => apiConversas.revogarAparelho(acesso, id),
  ajustesDeNotificacao: (acesso: string) => chamarApi(montarCaminho("/users/@me/notification-settings", []), acesso),
  minhasDms: (acesso: string) => apiConversas.minhasDms(acesso),
};
