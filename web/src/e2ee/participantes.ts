// The merge of the room participant lists that arrive from the REST API and
// the realtime gateway, one list per channel.

export interface ParticipanteDeVoz {
  conta: string;
  falando: boolean;
  mudo: boolean;
  silenciada: boolean;
  ensurdecida: boolean;
  transmitindo: boolean;
  camera: string | null;
  voz: number | null;
  [campo: string]: unknown;
}

export interface ListaDaSala {
  guild: string;
  origem: string;
  versao: number;
  lista: ParticipanteDeVoz[];
}

export type ResultadoDoEvento = { tipo: "aplicada"; canal: string; sala: ListaDaSala } | { tipo: "velha" } | { tipo: "lacuna"; guild: string | null };

type Objeto = Record<string, unknown>;
const objeto = (v: unknown): Objeto => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Objeto) : {});
const texto = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : typeof v === "number" ? String(v) : null);

export function lerParticipante(v: unknown): ParticipanteDeVoz | null {
  const p = objeto(v);
  const conta = texto(p.conta);
  if (!conta) return null;
  return {
    ...p,
    conta,
    falando: p.falando === true,
    mudo: p.mudo === true,
    silenciada: p.silenciada === true,
    ensurdecida: p.ensurdecida === true,
    transmitindo: p.transmitindo === true,
    camera: texto(p.camera),
    voz: typeof p.voz === "number" ? p.voz : null,
  };
}

const lista = (v: unknown): ParticipanteDeVoz[] =>
  (Array.isArray(v) ? v : []).map(lerParticipante).filter((p): p is ParticipanteDeVoz => p !== null);

export function criarSalas() {
  const salas = new Map<string, ListaDaSala>();

  function aplicar_evento_de_voz(evento: unknown): ResultadoDoEvento {
    const e = objeto(evento);
    const canal = texto(e.canal);
    const origem = texto(e.origem);
    const versao = typeof e.versao === "number" ? e.versao : null;
    const guild = texto(e.guild);
    if (!canal || origem === null || versao === null) return { tipo: "velha" };
    const atual = salas.get(canal);
    if (Array.isArray(e.participantes) || Array.isArray(e.lista)) {
      if (atual && atual.origem === origem && versao <= atual.versao) return { tipo: "velha" };
      const sala = { guild: guild ?? atual?.guild ?? "", origem, versao, lista: lista(e.participantes ?? e.lista) };
      salas.set(canal, sala);
      return { tipo: "aplicada", canal, sala };
    }
    const lacuna = { tipo: "lacuna", guild: guild ?? atual?.guild ?? null } as const;
    if (!atual || atual.origem !== origem) return lacuna;
    if (versao <= atual.versao) return { tipo: "velha" };
    if (versao !== atual.versao + 1) return lacuna;
    const mudou = lista(e.mudou);
    const saiu = new Set((Array.isArray(e.saiu) ? e.saiu : []).map(texto).filter((c): c is string => !!c));
    const antes = new Set(atual.lista.map((p) => p.conta));
    const trocados = new Set<string>();
    const nova: ParticipanteDeVoz[] = [];
    for (const p of atual.lista) {
      if (saiu.has(p.conta)) continue;
      if (mudou.some((m) => m.conta === p.conta)) {
        if (!trocados.has(p.conta)) nova.push(...mudou.filter((m) => m.conta === p.conta));
        trocados.add(p.conta);
        continue;
      }
      nova.push(p);
    }
    nova.push(...mudou.filter((m) => !antes.has(m.conta)));
    const sala = { guild: atual.guild, origem, versao, lista: nova };
    salas.set(canal, sala);
    return { tipo: "aplicada", canal, sala };
  }

  function aplicar_retrato(retrato: unknown): ListaDaSala | null {
    const r = objeto(retrato);
    const canal = texto(r.canal);
    const origem = texto(r.origem);
    if (!canal || origem === null || typeof r.versao !== "number") return null;
    const atual = salas.get(canal);
    if (atual && atual.origem === origem && atual.versao >= r.versao) return null;
    const sala = { guild: texto(r.guild) ?? atual?.guild ?? "", origem, versao: r.versao, lista: lista(r.participantes) };
    salas.set(canal, sala);
    return sala;
  }

  function esquecer_salas(guild: string, canaisVivos: Iterable<string>): string[] {
    const vivos = new Set(canaisVivos);
    const caidos: string[] = [];
    for (const [canal, sala] of salas) {
      if (sala.guild === guild && !vivos.has(canal)) {
        salas.delete(canal);
        caidos.push(canal);
      }
    }
    return caidos;
  }

  /** Forgets every channel, as on sign-out. */
  const limpar = () => salas.clear();

  return { aplicar_evento_de_voz, aplicar_retrato, esquecer_salas, limpar, sala: (canal: string) => salas.get(canal) ?? null };
}

/** One entry per account: any of the flags, muted only when every entry is, the latest camera. */
export function unirPorConta(lista: ParticipanteDeVoz[]): ParticipanteDeVoz[] {
  const porConta = new Map<string, ParticipanteDeVoz>();
  for (const p of lista) {
    const a = porConta.get(p.conta);
    if (!a) {
      porConta.set(p.conta, { ...p });
      continue;
    }
    porConta.set(p.conta, {
      ...a,
      ...p,
      falando: a.falando || p.falando,
      silenciada: a.silenciada || p.silenciada,
      ensurdecida: a.ensurdecida || p.ensurdecida,
      transmitindo: a.transmitindo || p.transmitindo,
      mudo: a.mudo && p.mudo,
      camera: p.camera ?? a.camera,
      voz: a.voz ?? p.voz,
    });
  }
  return [...porConta.values()];
}
