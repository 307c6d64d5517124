// One-to-one calls inside an encrypted conversation. The signals travel as
// DM messages, so the server never sees the session descriptions; the store
// is page-wide and every end passes through `encerrar`.
import { create } from "zustand";
import { lerSupressao } from "./ajustes-de-voz";
import type { MensagemLocal } from "./formatos";
import { microfone_da_conversa } from "./microfone";
import { politicaDeTransporte, servidoresIce } from "./rest-de-voz";
import { lerSinal, momentoDaMensagem, novoIdDeChamada, textoDoSinal, tipoDaMensagem, type SinalDeChamada } from "./sinais";

export const TEMPO_DE_TOQUE = 45_000;
export const TEMPO_DA_TERMINADA = 2_500;
export const ESPERA_DO_ICE = 5_000;

export type FaseDaLigacao =
  | { tipo: "nada" }
  | { tipo: "chamando"; video: boolean }
  | { tipo: "tocando"; video: boolean }
  | { tipo: "conectando"; video: boolean }
  | { tipo: "em_curso"; video: boolean; desde: number }
  | { tipo: "terminada"; texto: string };

export interface EstadoDaLigacao {
  fase: FaseDaLigacao;
  ligacao: { dm: string; id: string } | null;
  local: MediaStream | null;
  remoto: MediaStream | null;
  mudo: boolean;
  camera: boolean;
}

export const TEXTOS_DA_LIGACAO = {
  semMicrofone: "Preciso do microfone para ligar.",
  semMicrofoneECamera: "Preciso do microfone e da câmera para ligar.",
  semConexaoAoLigar: "Não consegui ligar: sem conexão com o servidor. Tente de novo.",
  atenderSemMicrofone: "Não consegui atender: o microfone foi recusado.",
  semConexaoAoAtender: "Não consegui atender: sem conexão com o servidor. Tente de novo.",
  naoAtendeu: "Não atendeu.",
  caiu: "A ligação caiu.",
  naoConectou: "A ligação não conectou.",
  emOutroAparelho: "Atendida em outro aparelho.",
  recusada: "Ligação recusada.",
  ocupado: "Ocupado em outra ligação.",
  perdida: "Ligação perdida.",
  encerrada: "Ligação encerrada.",
} as const;

/** The line shown when the other side ends a call. */
export function textoDoFimRecebido(motivo: string): string {
  if (motivo === "recusada") return TEXTOS_DA_LIGACAO.recusada;
  if (motivo === "ocupado") return TEXTOS_DA_LIGACAO.ocupado;
  if (motivo === "sem_resposta" || motivo === "cancelada") return TEXTOS_DA_LIGACAO.perdida;
  return TEXTOS_DA_LIGACAO.encerrada;
}

/** The media of one call: its peer connection and own streams. */
export interface MidiaDaLigacao {
  pc: RTCPeerConnection;
  local: MediaStream;
  remoto: MediaStream;
  parar(): void;
}

export interface DependenciasDaLigacao {
  sincronizar(acesso: string, conta: string, dm: string): Promise<{ mensagens: MensagemLocal[] }>;
  enviar(acesso: string, conta: string, dm: string, texto: string, tipo: string): Promise<void>;
  preparar(acesso: string, video: boolean): Promise<MidiaDaLigacao>;
  /** Leaves any voice room before a call starts. */
  sairDaSala(): void;
  agora(): number;
}

/** Thrown by media set-up so a refused microphone reads apart from a lost connection. */
export class FalhaDeMidia extends Error {}

/** Waits for gathering to finish, at most `ESPERA_DO_ICE`: the whole description goes in one signal. */
export function esperarIce(pc: RTCPeerConnection): Promise<void> {
  if (pc.iceGatheringState === "complete") return Promise.resolve();
  return new Promise((pronto) => {
    const fim = () => {
      clearTimeout(relogio);
      pc.removeEventListener("icegatheringstatechange", mudou);
      pronto();
    };
    const mudou = () => {
      if (pc.iceGatheringState === "complete") fim();
    };
    const relogio = setTimeout(fim, ESPERA_DO_ICE);
    pc.addEventListener("icegatheringstatechange", mudou);
  });
}

export async function preparar_midia(acesso: string, video: boolean): Promise<MidiaDaLigacao> {
  const ice = await servidoresIce(acesso);
  let mic;
  try {
    mic = await microfone_da_conversa(lerSupressao());
  } catch (e) {
    throw new FalhaDeMidia(String(e));
  }
  let camera: MediaStream | null = null;
  if (video) {
    try {
      camera = await navigator.mediaDevices.getUserMedia({ video: { width: { ideal: 1280 }, height: { ideal: 720 } } });
    } catch (e) {
      mic.parar();
      throw new FalhaDeMidia(String(e));
    }
  }
  const local = new MediaStream([mic.trilha, ...(camera?.getVideoTracks() ?? [])]);
  const remoto = new MediaStream();
  const pc = new RTCPeerConnection({ iceServers: ice, iceTransportPolicy: politicaDeTransporte() });
  for (const t of local.getTracks()) pc.addTrack(t, local);
  if (!video) pc.addTransceiver("video", { direction: "recvonly" });
  pc.addEventListener("track", (e) => {
    if (!remoto.getTracks().includes(e.track)) remoto.addTrack(e.track);
  });
  return {
    pc,
    local,
    remoto,
    parar() {
      pc.close();
      camera?.getTracks().forEach((t) => t.stop());
      mic.parar();
    },
  };
}

export interface OperacoesDaLigacao {
  ligar(dm: string, video: boolean): Promise<void>;
  atender(): Promise<void>;
  recusar(): void;
  desligar(): void;
  alternarMudo(): void;
  alternarCamera(): void;
  dispensar(): void;
  definir_sessao(acesso: string | null, conta: string | null): void;
  ao_mudar_dm(dm: string): Promise<void>;
}

export type LojaDaLigacao = EstadoDaLigacao & OperacoesDaLigacao;

const INICIAL: EstadoDaLigacao = { fase: { tipo: "nada" }, ligacao: null, local: null, remoto: null, mudo: false, camera: false };

const ocupada = (f: FaseDaLigacao) => f.tipo !== "nada" && f.tipo !== "terminada";

export function criarLigacao(dep: DependenciasDaLigacao) {
  return create<LojaDaLigacao>((set, get) => {
    let sessao: { acesso: string; conta: string } | null = null;
    let midia: MidiaDaLigacao | null = null;
    let relogio: ReturnType<typeof setTimeout> | null = null;
    let volta: ReturnType<typeof setTimeout> | null = null;
    let oferta: { sdp: string; video: boolean } | null = null;
    const vistos = new Set<string>();

    const limparRelogio = () => {
      if (relogio) clearTimeout(relogio);
      relogio = null;
    };
    const mesma = (id: string) => get().ligacao?.id === id;

    async function enviar(dm: string, s: SinalDeChamada, com = sessao): Promise<void> {
      if (!com) throw new Error("sem sessão");
      await dep.enviar(com.acesso, com.conta, dm, textoDoSinal(s), tipoDaMensagem(s));
    }

    function soltarMidia() {
      limparRelogio();
      midia?.parar();
      midia = null;
      oferta = null;
    }

    function terminar(texto: string) {
      const id = get().ligacao?.id;
      set({ fase: { tipo: "terminada", texto }, local: null, remoto: null, mudo: false });
      if (volta) clearTimeout(volta);
      volta = setTimeout(() => {
        volta = null;
        if (get().fase.tipo === "terminada" && get().ligacao?.id === id) set({ fase: { tipo: "nada" }, ligacao: null });
      }, TEMPO_DA_TERMINADA);
    }

    function encerrar(motivo: string, mandar: boolean, texto: string, com = sessao) {
      const { fase, ligacao } = get();
      if (!ligacao || !ocupada(fase)) return;
      const duracao = fase.tipo === "em_curso" ? Math.max(0, dep.agora() - fase.desde) : undefined;
      soltarMidia();
      terminar(texto);
      if (mandar) {
        const fim: SinalDeChamada = duracao === undefined ? { tipo: "fim", id: ligacao.id, motivo } : { tipo: "fim", id: ligacao.id, motivo, duracao_ms: duracao };
        void enviar(ligacao.dm, fim, com).catch(() => {});
      }
    }

    function vigiar(m: MidiaDaLigacao, id: string) {
      m.pc.addEventListener("connectionstatechange", () => {
        if (!mesma(id) || midia !== m) return;
        const f = get().fase;
        if (m.pc.connectionState === "connected" && f.tipo === "conectando") {
          set({ fase: { tipo: "em_curso", video: f.video, desde: dep.agora() } });
        } else if (m.pc.connectionState === "failed") {
          encerrar("encerrada", true, TEXTOS_DA_LIGACAO.caiu);
        }
      });
    }

    async function ligar(dm: string, video: boolean) {
      if (ocupada(get().fase) || !sessao) return;
      dep.sairDaSala();
      const id = novoIdDeChamada();
      vistos.add(id);
      if (volta) clearTimeout(volta);
      set({ fase: { tipo: "chamando", video }, ligacao: { dm, id }, camera: video, mudo: false, local: null, remoto: null });
      const falhar = (texto: string) => {
        if (!mesma(id)) return;
        soltarMidia();
        terminar(texto);
      };
      let m: MidiaDaLigacao;
      try {
        m = await dep.preparar(sessao.acesso, video);
      } catch (e) {
        if (e instanceof FalhaDeMidia) falhar(video ? TEXTOS_DA_LIGACAO.semMicrofoneECamera : TEXTOS_DA_LIGACAO.semMicrofone);
        else falhar(TEXTOS_DA_LIGACAO.semConexaoAoLigar);
        return;
      }
      if (!mesma(id) || get().fase.tipo !== "chamando") {
        m.parar();
        return;
      }
      midia = m;
      vigiar(m, id);
      set({ local: m.local, remoto: m.remoto });
      try {
        await m.pc.setLocalDescription(await m.pc.createOffer());
        await esperarIce(m.pc);
        if (!mesma(id) || midia !== m) return;
        await enviar(dm, { tipo: "oferta", id, sdp: m.pc.localDescription!.sdp, video });
      } catch {
        falhar(TEXTOS_DA_LIGACAO.semConexaoAoLigar);
        return;
      }
      if (!mesma(id) || get().fase.tipo !== "chamando") return;
      relogio = setTimeout(() => {
        if (mesma(id) && get().fase.tipo === "chamando") encerrar("sem_resposta", true, TEXTOS_DA_LIGACAO.naoAtendeu);
      }, TEMPO_DE_TOQUE);
    }

    async function atender() {
      const { fase, ligacao } = get();
      if (fase.tipo !== "tocando" || !ligacao || !oferta || !sessao) return;
      const pedido = oferta;
      limparRelogio();
      dep.sairDaSala();
      set({ fase: { tipo: "conectando", video: pedido.video }, camera: pedido.video, mudo: false });
      let m: MidiaDaLigacao;
      try {
        m = await dep.preparar(sessao.acesso, pedido.video);
      } catch (e) {
        encerrar("encerrada", true, e instanceof FalhaDeMidia ? TEXTOS_DA_LIGACAO.atenderSemMicrofone : TEXTOS_DA_LIGACAO.semConexaoAoAtender);
        return;
      }
      if (!mesma(ligacao.id) || get().fase.tipo !== "conectando") {
        m.parar();
        return;
      }
      midia = m;
      vigiar(m, ligacao.id);
      set({ local: m.local, remoto: m.remoto });
      try {
        await m.pc.setRemoteDescription({ type: "offer", sdp: pedido.sdp });
        await m.pc.setLocalDescription(await m.pc.createAnswer());
        await esperarIce(m.pc);
        if (!mesma(ligacao.id) || midia !== m) return;
        await enviar(ligacao.dm, { tipo: "resposta", id: ligacao.id, sdp: m.pc.localDescription!.sdp });
      } catch {
        encerrar("encerrada", true, TEXTOS_DA_LIGACAO.semConexaoAoAtender);
      }
    }

    function tocar(dm: string, id: string, s: { sdp: string; video: boolean }, idade: number) {
      oferta = s;
      if (volta) clearTimeout(volta);
      set({ fase: { tipo: "tocando", video: s.video }, ligacao: { dm, id }, camera: s.video, mudo: false, local: null, remoto: null });
      relogio = setTimeout(
        () => {
          if (mesma(id) && get().fase.tipo === "tocando") encerrar("sem_resposta", false, TEXTOS_DA_LIGACAO.perdida);
        },
        Math.max(1_000, TEMPO_DE_TOQUE - idade),
      );
    }

    async function ao_mudar_dm(dm: string) {
      const com = sessao;
      if (!com) return;
      let linhas: MensagemLocal[];
      try {
        linhas = (await dep.sincronizar(com.acesso, com.conta, dm)).mensagens;
      } catch {
        return;
      }
      if (sessao !== com) return;
      const sinais = linhas
        .filter((l) => !l.aviso)
        .map((l) => ({ linha: l, sinal: lerSinal(l.texto) }))
        .filter((x): x is { linha: MensagemLocal; sinal: SinalDeChamada } => x.sinal !== null);

      const atual = get().ligacao;
      if (atual && atual.dm === dm) {
        for (const { linha, sinal } of sinais) {
          if (sinal.id !== atual.id) continue;
          const fase = get().fase;
          const deOutro = linha.autor !== com.conta;
          if (sinal.tipo === "resposta" && fase.tipo === "chamando" && deOutro && midia) {
            limparRelogio();
            set({ fase: { tipo: "conectando", video: fase.video } });
            const m = midia;
            try {
              await m.pc.setRemoteDescription({ type: "answer", sdp: sinal.sdp });
            } catch {
              if (midia === m) encerrar("encerrada", true, TEXTOS_DA_LIGACAO.naoConectou);
            }
            continue;
          }
          if (fase.tipo === "tocando" && sinal.tipo !== "oferta" && !deOutro) {
            encerrar("encerrada", false, TEXTOS_DA_LIGACAO.emOutroAparelho);
            return;
          }
          if (sinal.tipo === "fim" && deOutro && ocupada(fase)) {
            encerrar(sinal.motivo, false, textoDoFimRecebido(sinal.motivo));
            return;
          }
        }
      }

      for (const { linha, sinal } of sinais) {
        if (sinal.tipo !== "oferta" || linha.autor === com.conta || vistos.has(sinal.id)) continue;
        vistos.add(sinal.id);
        if (sinais.some((x) => x.sinal.id === sinal.id && x.sinal !== sinal)) continue;
        let idade: number;
        try {
          idade = dep.agora() - momentoDaMensagem(linha.id.split(".")[0]!);
        } catch {
          continue;
        }
        if (idade > TEMPO_DE_TOQUE) continue;
        if (ocupada(get().fase)) {
          void enviar(dm, { tipo: "fim", id: sinal.id, motivo: "ocupado" }, com).catch(() => {});
          continue;
        }
        tocar(dm, sinal.id, sinal, Math.max(0, idade));
        return;
      }
    }

    return {
      ...INICIAL,
      ligar,
      atender,
      ao_mudar_dm,
      recusar() {
        if (get().fase.tipo === "tocando") encerrar("recusada", true, TEXTOS_DA_LIGACAO.recusada);
      },
      desligar() {
        const f = get().fase;
        if (!ocupada(f)) return;
        encerrar(f.tipo === "chamando" ? "cancelada" : "encerrada", true, TEXTOS_DA_LIGACAO.encerrada);
      },
      alternarMudo() {
        const mudo = !get().mudo;
        midia?.local.getAudioTracks().forEach((t) => (t.enabled = !mudo));
        set({ mudo });
      },
      alternarCamera() {
        const camera = !get().camera;
        midia?.local.getVideoTracks().forEach((t) => (t.enabled = camera));
        set({ camera });
      },
      dispensar() {
        if (get().fase.tipo !== "terminada") return;
        if (volta) clearTimeout(volta);
        volta = null;
        set({ fase: { tipo: "nada" }, ligacao: null });
      },
      definir_sessao(acesso, conta) {
        const nova = acesso && conta ? { acesso, conta } : null;
        if (nova && sessao && nova.acesso === sessao.acesso && nova.conta === sessao.conta) return;
        const antes = sessao;
        if (antes && (!nova || nova.conta !== antes.conta)) {
          const f = get().fase;
          if (ocupada(f)) {
            encerrar(f.tipo === "chamando" ? "cancelada" : "encerrada", true, TEXTOS_DA_LIGACAO.encerrada, antes);
          }
          vistos.clear();
        }
        sessao = nova;
      },
    };
  });
}
