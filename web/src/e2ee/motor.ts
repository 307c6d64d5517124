// The engine of the encrypted direct messages: this browser's device of each
// account, the MLS group of every conversation kept equal to the devices the
// server lists, and the local copy of every decrypted message.
//
// The device state is saved again right after every step the server has
// accepted (welcomes acknowledged, a group created, a commit posted, a
// message encrypted): a later failure must not put the device back in an
// epoch or a sending generation the others have already moved past.
import { com_prova } from "@/nucleo";
import type { aparelho, recebimento } from "../nucleo/gerado/tuq_e2ee_wasm";
import { carregarE2ee } from "./carregar";
import {
  apagarLinhasDaDm,
  chaves,
  comBanco,
  gravar,
  lerAparelho,
  lerTexto,
  linhasDaConta,
  linhasDaDm,
  type Banco,
} from "./banco";
import { PREFIXO_HISTORICO, TEXTO_ILEGIVEL, type MensagemLocal } from "./formatos";
import { entradasDoLote, lotesDoHistorico, TAMANHO_MAXIMO_DO_COFRE } from "./lotes";
import { idDoServidor, novoNonce } from "./ordem";
import { procurarPrevia } from "./previa";
import { comCodigo, rest, type AparelhosDaDm, type AparelhoDaConta, type PacoteDeAparelho } from "./rest";

export interface Sincronizacao {
  situacao: "dentro" | "esperando";
  mensagens: MensagemLocal[];
  codigo: string | null;
}

/** What a guarded work gets besides the device: a checkpoint and the open database. */
interface Sessao {
  acesso: string;
  conta: string;
  ap: aparelho;
  dispositivo: string;
  banco: Banco;
  /** Saves the device state now, with rows and values in the same transaction. */
  marco(o?: { linhas?: readonly MensagemLocal[]; valores?: Record<string, unknown> }): Promise<void>;
}

const EPOCA_OCUPADA = "MLS_EPOCH_TAKEN";
const PACOTES_POR_VEZ = 5;

function travar<T>(conta: string, f: () => Promise<T>): Promise<T> {
  const locks = globalThis.navigator?.locks;
  if (!locks) return Promise.reject(new Error("este navegador não tem Web Locks; as mensagens cifradas não funcionam aqui"));
  return locks.request(`pirela-e2ee-${conta}`, { mode: "exclusive" }, f) as Promise<T>;
}

async function enviarPacotes(acesso: string, ap: aparelho, dispositivo: string): Promise<void> {
  const pacotes = Array.from({ length: PACOTES_POR_VEZ }, () => ap.pacoteDeChave());
  try {
    await rest.publicarPacotes(acesso, dispositivo, pacotes);
  } catch (erro) {
    if (!comCodigo(erro, "INVALID_PAYLOAD")) throw erro;
  }
}

async function comSessao<T>(acesso: string, conta: string, trabalho: (s: Sessao) => Promise<T>): Promise<T> {
  return travar(conta, async () => {
    const modulo = await carregarE2ee();
    return comBanco(async (banco) => {
      let ap: aparelho | null = null;
      try {
        const linha = await lerAparelho(banco, conta);
        let dispositivo: string;
        if (linha) {
          dispositivo = linha.dispositivo;
          ap = modulo.aparelho.importar(linha.estado);
        } else {
          dispositivo = await rest.registrar(acesso);
          ap = new modulo.aparelho(dispositivo);
          // The server knows the device from here on: keep it even if the
          // upload fails (the pages publish key packages once per session).
          await gravar(banco, conta, { aparelho: { dispositivo, estado: ap.exportar() } });
          await enviarPacotes(acesso, ap, dispositivo);
          await gravar(banco, conta, { aparelho: { dispositivo, estado: ap.exportar() } });
        }
        const atual = ap;
        const s: Sessao = {
          acesso,
          conta,
          ap: atual,
          dispositivo,
          banco,
          marco: (o = {}) => gravar(banco, conta, { ...o, aparelho: { dispositivo, estado: atual.exportar() } }),
        };
        const r = await trabalho(s);
        await s.marco();
        return r;
      } finally {
        ap?.free();
      }
    });
  });
}

/** Runs `trabalho` with this browser's device of the account, under the account's lock. */
export function com_aparelho<T>(
  acesso: string,
  conta: string,
  trabalho: (ap: aparelho, dispositivo: string) => Promise<T> | T,
): Promise<T> {
  return comSessao(acesso, conta, async (s) => trabalho(s.ap, s.dispositivo));
}

export function publicar_pacotes(acesso: string, conta: string): Promise<void> {
  return comSessao(acesso, conta, (s) => enviarPacotes(acesso, s.ap, s.dispositivo));
}

const chaveDoGrupo = (dm: string, geracao: number) => `${dm}.${geracao}`;

async function publicarInfo(s: Sessao, dm: string, grupo: string, geracao: number): Promise<void> {
  try {
    await rest.publicarInfo(s.acesso, dm, {
      dispositivo: s.dispositivo,
      geracao,
      epoca: s.ap.epoca(grupo),
      group_info: s.ap.infoDoGrupo(grupo),
    });
  } catch (erro) {
    if (!comCodigo(erro, EPOCA_OCUPADA)) throw erro;
  }
}

/** Creates the group with those devices; a lost race leaves no group behind. */
async function criarGrupo(s: Sessao, dm: string, grupo: string, geracao: number, pacotes: PacoteDeAparelho[]): Promise<void> {
  try {
    const welcome = s.ap.abrirConversa(grupo, pacotes.map((p) => p.pacote));
    await rest.entregarWelcomes(s.acesso, dm, {
      geracao,
      epoca: s.ap.epoca(grupo),
      welcomes: pacotes.map((p) => ({ dispositivo: p.dispositivo, welcome })),
    });
  } catch (erro) {
    s.ap.esquecerConversa(grupo);
    if (comCodigo(erro, EPOCA_OCUPADA)) return;
    throw erro;
  }
  await s.marco();
  await publicarInfo(s, dm, grupo, geracao);
}

/**
 * Joins by an external commit; answers the commit's id, "welcome" when the
 * commit that took the epoch was a member adding this device, or null when
 * there is no way in yet.
 */
async function entrarDeFora(s: Sessao, dm: string, grupo: string, geracao: number): Promise<string | null> {
  for (let tentativa = 0; tentativa < 3; tentativa++) {
    const info = await rest.infoParaEntrar(s.acesso, dm, s.dispositivo);
    if (!info || info.geracao !== geracao) return null;
    let id: string;
    try {
      const commit = s.ap.entrarPorFora(info.group_info);
      id = await rest.commit(s.acesso, dm, {
        dispositivo: s.dispositivo,
        nonce: novoNonce(),
        geracao,
        epoca: info.epoca,
        commit,
        welcomes: [],
      });
    } catch (erro) {
      s.ap.esquecerConversa(grupo);
      if (!comCodigo(erro, EPOCA_OCUPADA)) throw erro;
      // Joining again from outside after a member added this device would
      // put it in the group twice: take the member's Welcome instead.
      await entrarPorWelcomes(s);
      if (s.ap.temConversa(grupo)) return "welcome";
      continue;
    }
    await s.marco();
    await publicarInfo(s, dm, grupo, geracao);
    return id;
  }
  return null;
}

/** Joins every group this device was invited to, then acknowledges the Welcomes. */
async function entrarPorWelcomes(s: Sessao): Promise<void> {
  const welcomes = await rest.welcomes(s.acesso, s.dispositivo);
  if (welcomes.length === 0) return;
  for (const w of welcomes) {
    try {
      s.ap.entrar(w.welcome);
    } catch {
      // A Welcome this device cannot use is acknowledged all the same.
    }
  }
  await rest.confirmarWelcomes(s.acesso, s.dispositivo, welcomes.map((w) => w.id));
  await s.marco();
}

function donos(info: AparelhosDaDm): Map<string, string> {
  return new Map(info.aparelhos.map((a) => [a.dispositivo, a.conta]));
}

/**
 * The rows one fetched message gives. The author is the account of the
 * device MLS authenticated; a server that names another device makes the
 * message unreadable rather than relabelled.
 */
function linhasDe(s: Sessao, dm: string, grupo: string, m: { id: string; dispositivo: string; payload: string }, contas: Map<string, string>): MensagemLocal[] {
  const ilegivel = [{ dm, id: m.id, autor: "", texto: TEXTO_ILEGIVEL }];
  let r: recebimento;
  try {
    r = s.ap.receber(grupo, m.payload);
  } catch {
    return ilegivel;
  }
  try {
    if (r.remetente !== m.dispositivo) return ilegivel;
    if (r.tipo === "texto") return [{ dm, id: m.id, autor: contas.get(r.remetente) ?? "", texto: r.texto ?? "" }];
    if (r.tipo === "entraram") {
      return r.entraram.map((d, n) => ({ dm, id: `${m.id}.${n}`, autor: contas.get(d) ?? "", texto: "aparelho_novo", aviso: true }));
    }
    return [];
  } finally {
    r.free();
  }
}

/** Fetches what came after the cursor, keeps the rows and moves the cursor with the state. */
async function buscar(s: Sessao, dm: string, grupo: string, info: AparelhosDaDm): Promise<MensagemLocal[]> {
  const locais = await linhasDaDm(s.banco, s.conta, dm);
  const ultima = locais.at(-1);
  const cursor = (await lerTexto(s.banco, chaves.cursor(s.conta, dm))) ?? (ultima ? idDoServidor(ultima.id) : null);
  const chegadas = await rest.mensagens(s.acesso, dm, cursor);
  if (chegadas.length === 0) return [];
  const guardadas = new Set(locais.map((l) => l.id));
  const contas = donos(info);
  const novas: MensagemLocal[] = [];
  for (const m of chegadas) {
    if (m.dispositivo === s.dispositivo || guardadas.has(m.id)) continue;
    guardadas.add(m.id);
    novas.push(...linhasDe(s, dm, grupo, m, contas));
  }
  await s.marco({ linhas: novas, valores: { [chaves.cursor(s.conta, dm)]: chegadas.at(-1)!.id } });
  return novas;
}

/** At most one commit that makes the group's members equal to the listed devices. */
async function reconciliar(s: Sessao, dm: string, grupo: string, info: AparelhosDaDm): Promise<MensagemLocal[]> {
  const membros = s.ap.identidades(grupo);
  const contas = donos(info);
  const removidos = membros.filter((d) => d !== s.dispositivo && !contas.has(d));
  let pacotes: PacoteDeAparelho[] = [];
  if (removidos.length === 0) {
    const faltam = [...contas.keys()].filter((d) => !membros.includes(d));
    if (faltam.length === 0) return [];
    pacotes = await rest.pacotesPara(s.acesso, dm, faltam);
    if (pacotes.length === 0) return [];
  }
  const adicao = removidos.length ? s.ap.remover(grupo, removidos) : s.ap.adicionar(grupo, pacotes.map((p) => p.pacote));
  let id: string;
  try {
    id = await rest.commit(s.acesso, dm, {
      dispositivo: s.dispositivo,
      nonce: novoNonce(),
      geracao: info.geracao,
      epoca: adicao.epoca,
      commit: adicao.commit,
      welcomes: pacotes.map((p) => ({ dispositivo: p.dispositivo, welcome: adicao.welcome })),
    });
  } catch (erro) {
    s.ap.descartarAdicao(grupo);
    if (comCodigo(erro, EPOCA_OCUPADA)) return [];
    throw erro;
  } finally {
    adicao.free();
  }
  s.ap.confirmarAdicao(grupo);
  const avisos: MensagemLocal[] = removidos.length
    ? [{ dm, id: `${id}.0`, autor: "", texto: "aparelho_saiu", aviso: true }]
    : pacotes.map((p, n) => ({ dm, id: `${id}.${n}`, autor: contas.get(p.dispositivo) ?? "", texto: "aparelho_novo", aviso: true }));
  await s.marco({ linhas: avisos });
  return avisos;
}

async function sincronizarDentro(s: Sessao, dm: string): Promise<Sincronizacao> {
  await entrarPorWelcomes(s);

  const info = await rest.aparelhos(s.acesso, dm);
  const grupo = chaveDoGrupo(dm, info.geracao);
  if (!s.ap.temConversa(grupo) && !info.grupo_existe) {
    const outros = info.aparelhos.filter((a) => a.dispositivo !== s.dispositivo).map((a) => a.dispositivo);
    const pacotes = outros.length ? await rest.pacotesPara(s.acesso, dm, outros) : [];
    await criarGrupo(s, dm, grupo, info.geracao, pacotes);
  }
  if (!s.ap.temConversa(grupo)) {
    const commit = await entrarDeFora(s, dm, grupo, info.geracao);
    if (commit === null) return { situacao: "esperando", mensagens: await linhasDaDm(s.banco, s.conta, dm), codigo: null };
    if (commit !== "welcome") {
      await s.marco({
        linhas: [{ dm, id: `${commit}.0`, autor: s.conta, texto: "este_aparelho_entrou", aviso: true }],
        valores: { [chaves.cursor(s.conta, dm)]: commit },
      });
    }
  }

  const novas = await buscar(s, dm, grupo, info);
  const avisos = await reconciliar(s, dm, grupo, info);
  if (avisos.length || !info.info_em_dia) await publicarInfo(s, dm, grupo, info.geracao);
  if (novas.length || avisos.length) void fazer_backup(s.acesso, s.conta).catch(() => {});
  return { situacao: "dentro", mensagens: await linhasDaDm(s.banco, s.conta, dm), codigo: s.ap.codigoDeVerificacao(grupo) };
}

export function sincronizar_dm(acesso: string, conta: string, dm: string): Promise<Sincronizacao> {
  return comSessao(acesso, conta, (s) => sincronizarDentro(s, dm));
}

export function enviar_dm(acesso: string, conta: string, dm: string, texto: string, tipo?: string): Promise<void> {
  return comSessao(acesso, conta, async (s) => {
    const info = await rest.aparelhos(acesso, dm);
    const grupo = chaveDoGrupo(dm, info.geracao);
    // Sending neither joins nor reconciles: the caller synchronises first.
    if (!s.ap.temConversa(grupo)) throw new Error("conversa desconhecida neste aparelho");
    await buscar(s, dm, grupo, info);
    const payload = s.ap.cifrar(grupo, texto);
    // The sending generation is spent whether or not the answer comes back.
    await s.marco();
    const id = await rest.enviar(acesso, dm, { dispositivo: s.dispositivo, nonce: novoNonce(), payload, ...(tipo ? { tipo } : {}) });
    await s.marco({ linhas: [{ dm, id, autor: conta, texto }] });
    void fazer_backup(acesso, conta).catch(() => {});
  });
}

export function criar_dm(acesso: string, conta: string, alvo: string, antesDaProva?: () => void): Promise<{ dm: string }> {
  return comSessao(acesso, conta, async (s) => {
    const aberta = await com_prova(
      (cabecalhos) => rest.abrirDm(acesso, alvo, s.dispositivo, cabecalhos),
      (falha) => comCodigo(falha, "VERIFICATION_REQUIRED"),
      antesDaProva,
    );
    const grupo = chaveDoGrupo(aberta.dm, aberta.geracao);
    if (!aberta.grupo_existe && !s.ap.temConversa(grupo)) await criarGrupo(s, aberta.dm, grupo, aberta.geracao, aberta.pacotes);
    return { dm: aberta.dm };
  });
}

export async function reiniciar_dm(acesso: string, dm: string): Promise<void> {
  await rest.reiniciar(acesso, dm);
}

export function dispositivo_local(conta: string): Promise<string | null> {
  return comBanco(async (b) => (await lerAparelho(b, conta))?.dispositivo ?? null);
}

export function canal_da_conta(acesso: string, conta: string): Promise<string | null> {
  return comBanco(async (b) => {
    if (!(await lerAparelho(b, conta))) return null;
    const guardado = await lerTexto(b, chaves.canal(conta));
    if (guardado) return guardado;
    const dm = await rest.canalDaConta(acesso);
    await gravar(b, conta, { valores: { [chaves.canal(conta)]: dm } });
    return dm;
  });
}

/** The DM's local rows, in order. */
export function mensagens_da_dm(conta: string, dm: string): Promise<MensagemLocal[]> {
  return comBanco((b) => linhasDaDm(b, conta, dm));
}

/** Every local row of the account but its own channel's. */
export function mensagens_da_conta(conta: string): Promise<MensagemLocal[]> {
  return comBanco(async (b) => linhasDaConta(b, conta, await lerTexto(b, chaves.canal(conta))));
}

export async function importar_do_canal(acesso: string, conta: string, canal: string): Promise<number> {
  let s = await sincronizar_dm(acesso, conta, canal);
  if (s.situacao === "esperando") {
    await reiniciar_dm(acesso, canal);
    s = await sincronizar_dm(acesso, conta, canal);
  }
  const entradas: MensagemLocal[] = [];
  for (const l of s.mensagens) {
    if (l.aviso || l.autor !== conta || !l.texto.startsWith(PREFIXO_HISTORICO)) continue;
    const prefixo = PREFIXO_HISTORICO + "\n";
    if (!l.texto.startsWith(prefixo)) continue;
    try {
      const lote = JSON.parse(l.texto.slice(prefixo.length)) as { mensagens?: unknown } | null;
      entradas.push(...entradasDoLote(lote?.mensagens, canal));
    } catch {
      // A batch that does not parse brings nothing.
    }
  }
  if (entradas.length) await comBanco((b) => gravar(b, conta, { linhas: entradas }));
  if (s.situacao === "dentro" && s.mensagens.some((l) => l.aviso && l.texto === "aparelho_novo")) {
    const historico = await comBanco((b) => linhasDaConta(b, conta, canal));
    for (const lote of lotesDoHistorico(historico)) {
      await enviar_dm(acesso, conta, canal, `${PREFIXO_HISTORICO}\n${JSON.stringify({ mensagens: lote })}`);
    }
  }
  await comBanco((b) => apagarLinhasDaDm(b, conta, canal));
  return entradas.length;
}

// Backup: the history outside the account channel, sealed under the recovery key.

export function fazer_backup(acesso: string, conta: string): Promise<boolean> {
  return travar(conta, async () => {
    const modulo = await carregarE2ee();
    const dados = await comBanco(async (b) => {
      const chave = await lerTexto(b, chaves.recuperacao(conta));
      if (!chave) return null;
      return { chave, linhas: await linhasDaConta(b, conta, await lerTexto(b, chaves.canal(conta))) };
    });
    if (!dados) return true;
    const cofre = modulo.selarHistorico(dados.chave, JSON.stringify(dados.linhas));
    if (cofre.length > TAMANHO_MAXIMO_DO_COFRE) return false;
    await rest.guardarCofre(acesso, cofre);
    return true;
  });
}

export async function nova_chave(acesso: string, conta: string): Promise<string> {
  const chave = (await carregarE2ee()).novaChaveDeRecuperacao();
  await comBanco((b) => gravar(b, conta, { valores: { [chaves.recuperacao(conta)]: chave } }));
  await fazer_backup(acesso, conta);
  return chave;
}

export async function estado_do_backup(acesso: string, conta: string): Promise<{ chaveAqui: boolean; cofreNoServidor: boolean }> {
  const chaveAqui = (await comBanco((b) => lerTexto(b, chaves.recuperacao(conta)))) !== null;
  return { chaveAqui, cofreNoServidor: (await rest.lerCofre(acesso)) !== null };
}

export async function restaurar_backup(acesso: string, conta: string, chave: string): Promise<number> {
  const cofre = await rest.lerCofre(acesso);
  if (cofre === null) throw new Error("sem cofre");
  const texto = (await carregarE2ee()).abrirHistorico(chave, cofre);
  const lista: unknown = JSON.parse(texto);
  const linhas: MensagemLocal[] = [];
  for (const l of Array.isArray(lista) ? lista : []) {
    if (l === null || typeof l !== "object") continue;
    const o = l as Record<string, unknown>;
    if (typeof o.dm !== "string" || typeof o.id !== "string" || typeof o.autor !== "string" || typeof o.texto !== "string") continue;
    linhas.push({ dm: o.dm, id: o.id, autor: o.autor, texto: o.texto, ...(o.aviso === true ? { aviso: true as const } : {}) });
  }
  await comBanco((b) => gravar(b, conta, { linhas, valores: { [chaves.recuperacao(conta)]: chave.trim() } }));
  return linhas.length;
}

// The settings pages' list of the account's devices and their removal.
export const listar_aparelhos = (acesso: string): Promise<AparelhoDaConta[]> => rest.aparelhosDaConta(acesso);
export const remover_aparelho = async (acesso: string, id: string): Promise<void> => {
  await rest.removerAparelho(acesso, id);
};

/** The line a DM notification shows: the newest incoming message, decrypted here. */
export function previa_para_notificacao(acesso: string, conta: string, dm: string, autor: string | null): Promise<string | null> {
  return procurarPrevia(() => sincronizar_dm(acesso, conta, dm), conta, autor);
}

/** The verification code the user confirmed for this DM on this device, or null. */
export function ler_conferido(conta: string, dm: string): Promise<string | null> {
  return comBanco((b) => lerTexto(b, chaves.conferido(conta, dm)));
}

export function gravar_conferido(conta: string, dm: string, codigo: string): Promise<void> {
  return comBanco((b) => gravar(b, conta, { valores: { [chaves.conferido(conta, dm)]: codigo } }));
}
