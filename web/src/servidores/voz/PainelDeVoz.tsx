"use client";
// The pane of a voice or stage channel: the lobby outside the room, and the
// tiles (or the live stage) with the control bar inside it. The media are
// the room engine's; this draws its state and calls its operations.
import "./voz.css";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { apiPalco, explicarFalha, FalhaDaApi } from "@/fundacao/api";
import { Avatar, Botao, Dialogo, DialogoDeConfirmacao, Icone } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { usarSala, type Estatisticas } from "@/e2ee";
import { useMembros, usePode } from "../ganchos";
import { nomeDoMembro, type Membro, type OcupanteDaSala } from "../tipos";
import { useCanais, useSalasDeVoz } from "../canais/ganchos";
import { useMenuDaPessoaNaSala } from "../canais/PessoaNaSala";
import { MenuDeContexto } from "../menu/MenuDeContexto";
import type { Canal } from "../canais/modelo";
import { denunciar } from "../canais/sala";
import { SecaoDeEventos, useEventos } from "./Eventos";
import { useNucleo } from "@/nucleo";
import { ESTREITA_ATE, useLarguraDaJanela } from "../pagina/estado";
import {
  avisoDaQualidade, disporLadrilhos, EXPLICACOES, papelNoPalco, PLATEIA_MAXIMA, quemEstaAqui, rotuloDaBanda, rotuloDaPerda,
  situacaoDoCanal, TELAS_MAXIMAS, textoDaSituacao, VAO, validarTema, type Palco,
} from "./regras";

type Ocupante = OcupanteDaSala & { plateia?: number; assiste?: string | null; qualidade?: string; em_foco?: boolean; camera?: unknown };

// The engine has no call to stop watching yet: the screen is dropped from
// the page, and the node's stream ends with the room or the next "Assistir".
const pararDeAssistir = () => usarSala.setState({ assistindo: null });

export const chaveDoPalco = (canal: string) => ["palco", canal] as const;

function usePalco(canal: Canal) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chaveDoPalco(canal.id),
    queryFn: () => apiPalco.ver<Palco>(acesso!, canal.id),
    enabled: Boolean(acesso) && canal.tipo === "palco",
    staleTime: 60_000,
  });
}

function useNomes(servidor: string) {
  const membros = useMembros(servidor);
  const { conta: eu } = useSessao();
  const membro = (conta: string): Membro | undefined => membros.data?.find((m) => m.conta === conta);
  const nome = (conta: string) => {
    const m = membro(conta);
    return m ? nomeDoMembro(m) : "Alguém";
  };
  return { membro, nome, eu };
}

/** The voice or stage pane of "/canais". */
export function PainelDeVoz({ servidor, nomeDoServidor, canal }: { servidor: string; nomeDoServidor: string; canal: Canal }) {
  const situacaoDaSala = usarSala((s) => s.situacao);
  const canalDaChamada = usarSala((s) => s.chamada?.canal ?? null);
  const situacao = situacaoDoCanal(situacaoDaSala, canalDaChamada, canal.id);
  const salas = useSalasDeVoz(servidor);
  const ocupantes = (salas.data?.find((s) => s.canal === canal.id)?.participantes ?? []) as Ocupante[];
  const palco = usePalco(canal);
  const dentro = situacao.tipo === "dentro" || situacao.tipo === "reconectando";
  return (
    <section className="painel-de-voz" aria-label={canal.nome} data-canal={canal.id}>
      <p className="sr-only" role="status" data-situacao={situacao.tipo}>{textoDaSituacao(situacao)}</p>
      {situacao.tipo === "reconectando" ? <div className="painel-de-voz__aviso" role="alert">A conexão caiu. Reconectando…</div> : null}
      {dentro
        ? <Sala servidor={servidor} canal={canal} ocupantes={ocupantes} palco={palco.data ?? null} />
        : <Saguao servidor={servidor} nomeDoServidor={nomeDoServidor} canal={canal} ocupantes={ocupantes} palco={palco.data ?? null}
          falha={situacao.tipo === "falhou" ? situacao.motivo : null} entrando={situacao.tipo === "entrando"} />}
    </section>
  );
}

function Saguao({ servidor, nomeDoServidor, canal, ocupantes, palco, falha, entrando }: {
  servidor: string; nomeDoServidor: string; canal: Canal; ocupantes: Ocupante[]; palco: Palco | null; falha: string | null; entrando: boolean;
}) {
  const { nome, membro } = useNomes(servidor);
  const nomes = ocupantes.map((o) => nome(o.conta));
  return (
    <div className="saguao">
      {palco?.aberto ? <p className="saguao__palco"><Icone nome="megaphone" tamanho={16} /> Palco ao vivo: {palco.tema ?? ""} · você entra ouvindo</p> : null}
      <div className="saguao__rostos" aria-hidden={ocupantes.length === 0 || undefined}>
        {ocupantes.slice(0, 5).map((o) => (
          <Avatar key={o.conta} nome={nome(o.conta)} tamanho={56} imagem={membro(o.conta)?.avatar ?? null} semente={o.conta} falando={Boolean(o.falando)} />
        ))}
      </div>
      <h2 className="saguao__nome">{canal.nome}</h2>
      <p className="saguao__quem">{quemEstaAqui(nomes)}</p>
      {falha ? <p className="saguao__falha" role="alert">{falha}</p> : null}
      <Botao variante="principal" ocupado={entrando}
        onClick={() => usarSala.getState().entrar({ canal: canal.id, servidor, nomeDoCanal: canal.nome, nomeDoServidor })}>
        Entrar na voz
      </Botao>
      <p className="saguao__nota">Chamadas são cifradas no trajeto. Qualquer participante pode interromper e denunciar.</p>
      <EventosDoCanal servidor={servidor} canal={canal} />
    </div>
  );
}

/** The channel's events, shown when it has some or the account moderates it. */
function useEventosDoCanal(servidor: string, canal: Canal) {
  const eventos = useEventos(servidor);
  const { pode } = usePode(servidor, { canal: canal.id });
  const modera = pode("MODERATE_MEMBERS");
  const n = (eventos.data ?? []).filter((e) => e.canal === canal.id).length;
  return { n, modera, mostrar: n > 0 || modera };
}

function EventosDoCanal({ servidor, canal }: { servidor: string; canal: Canal }) {
  const { modera, mostrar } = useEventosDoCanal(servidor, canal);
  return mostrar ? <SecaoDeEventos servidor={servidor} canal={canal} modera={modera} /> : null;
}

/** A "voz.palco" record replaces the cached stage of its channel. */
export function usePalcoAoVivo() {
  const { aoEvento } = useNucleo();
  const dados = useQueryClient();
  useEffect(() => aoEvento("voz.palco", (d) => {
    const p = d as Partial<Palco> | null;
    if (p && typeof p.canal === "string" && typeof p.aberto === "boolean" && Array.isArray(p.no_palco) && Array.isArray(p.maos)) {
      dados.setQueryData(chaveDoPalco(p.canal), p as Palco);
    }
  }), [aoEvento, dados]);
}

type Ladrilho = { tipo: "tela"; conta: string } | { tipo: "pessoa"; ocupante: Ocupante };

function fluxoDaCamera(cameras: readonly MediaStream[], camera: unknown): MediaStream | null {
  if (typeof camera !== "string" && typeof camera !== "number") return null;
  const id = String(camera);
  const porTrilha = cameras.find((f) => f.getVideoTracks().some((t) => t.id === id));
  if (porTrilha) return porTrilha;
  const i = /^\d+$/.test(id) ? Number(id) : -1;
  const f = cameras[i];
  return f && f.getVideoTracks().length > 0 ? f : null;
}

function Sala({ servidor, canal, ocupantes, palco }: { servidor: string; canal: Canal; ocupantes: Ocupante[]; palco: Palco | null }) {
  const { nome, eu } = useNomes(servidor);
  const assistindo = usarSala((s) => s.assistindo);
  const transmitindo = usarSala((s) => s.transmitindo);
  const [expandido, setExpandido] = useState<string | null>(null);
  const ao_vivo = Boolean(palco?.aberto);
  const eu_ocupante = ocupantes.find((o) => o.conta === eu);
  const vendoOutra = assistindo && assistindo !== eu ? assistindo : null;

  const pessoas = [...ocupantes];
  if (pessoas.length >= 3) {
    const foco = pessoas.findIndex((o) => o.em_foco);
    if (foco > 0) pessoas.unshift(...pessoas.splice(foco, 1));
  }
  const telas = ocupantes.filter((o) => o.transmitindo || (o.conta === eu && transmitindo)).map((o) => o.conta);
  if (transmitindo && eu && !telas.includes(eu)) telas.unshift(eu);
  const todos: Ladrilho[] = [...telas.map((conta) => ({ tipo: "tela" as const, conta })), ...pessoas.map((ocupante) => ({ tipo: "pessoa" as const, ocupante }))];
  const chave = (l: Ladrilho) => (l.tipo === "tela" ? `tela:${l.conta}` : `pessoa:${l.ocupante.conta}`);
  const mostrados = expandido ? todos.filter((l) => chave(l) === expandido) : todos;

  return (
    <div className="sala">
      {vendoOutra ? (
        <div className="sala__assistindo">
          <span className="selo-ao-vivo">AO VIVO</span>
          <span title="Transmissão protegida: vista por até 25 pessoas, todas maiores de idade confirmadas. Nada é gravado pelo Pirela.">
            Tela de {nome(vendoOutra)} · protegida, nada é gravado
          </span>
          <Botao onClick={() => {
            pararDeAssistir();
            denunciar({ tipo: "conta", id: vendoOutra, nome: nome(vendoOutra) });
          }}>Interromper e denunciar</Botao>
        </div>
      ) : null}
      <AvisoDeConexao qualidade={eu_ocupante?.qualidade} />
      {ao_vivo && palco ? <PalcoAoVivo servidor={servidor} canal={canal} palco={palco} ocupantes={ocupantes} /> : (
        <Ladrilhos quantos={mostrados.length}>
          {mostrados.length === 0 ? <p className="sala__vazia">Chegando na sala…</p> : mostrados.map((l) => (l.tipo === "tela"
            ? <LadrilhoDaTela key={chave(l)} servidor={servidor} conta={l.conta} plateia={ocupantes.find((o) => o.conta === l.conta)?.plateia ?? 0}
              expandido={expandido === chave(l)} aoExpandir={(e) => setExpandido(e ? chave(l) : null)} />
            : <LadrilhoDaPessoa key={chave(l)} servidor={servidor} canal={canal} ocupante={l.ocupante}
              expandido={expandido === chave(l)} aoExpandir={(e) => setExpandido(e ? chave(l) : null)} />))}
        </Ladrilhos>
      )}
      <BarraDeControles servidor={servidor} canal={canal} palco={palco} ocupantes={ocupantes} />
    </div>
  );
}

function Ladrilhos({ quantos, children }: { quantos: number; children: React.ReactNode }) {
  const caixa = useRef<HTMLDivElement>(null);
  const [tamanho, setTamanho] = useState({ w: 0, h: 0 });
  const estreita = useLarguraDaJanela() <= ESTREITA_ATE;
  useLayoutEffect(() => {
    const el = caixa.current;
    if (!el) return;
    const medir = () => setTamanho({ w: el.clientWidth, h: el.clientHeight });
    medir();
    const o = new ResizeObserver(medir);
    o.observe(el);
    return () => o.disconnect();
  }, []);
  const d = disporLadrilhos(quantos, tamanho.w, tamanho.h, estreita);
  return (
    <div ref={caixa} className={`ladrilhos${estreita ? " ladrilhos--estreita" : ""}`}
      style={{ gridTemplateColumns: `repeat(${d.colunas}, ${d.largura}px)`, gridAutoRows: `${d.altura}px`, gap: VAO }}
      data-colunas={d.colunas} data-largura={d.largura} data-altura={d.altura}>
      {children}
    </div>
  );
}

function Video({ fluxo, espelhado, rotulo }: { fluxo: MediaStream; espelhado?: boolean; rotulo: string }) {
  const ref = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    if (ref.current && ref.current.srcObject !== fluxo) ref.current.srcObject = fluxo;
  }, [fluxo]);
  return <video ref={ref} autoPlay playsInline muted aria-label={rotulo} className={`ladrilho__video${espelhado ? " ladrilho__video--espelho" : ""}`} />;
}

const telaCheia = (el: HTMLElement | null) => void el?.requestFullscreen?.().catch(() => {});

function LadrilhoDaPessoa({ servidor, canal, ocupante: o, expandido, aoExpandir }: {
  servidor: string; canal: Canal; ocupante: Ocupante; expandido: boolean; aoExpandir(e: boolean): void;
}) {
  const { nome, membro, eu } = useNomes(servidor);
  const canais = useCanais(servidor);
  // The same room menu as on the person in the channel list.
  const menu = useMenuDaPessoaNaSala(servidor, canal, o, membro(o.conta), canais.data ?? []);
  const minhaCamera = usarSala((s) => s.minhaCamera);
  const cameras = usarSala((s) => s.cameras);
  const ocultos = usarSala((s) => s.ocultosPorMim);
  const sou = o.conta === eu;
  const fluxo = sou ? minhaCamera : ocultos.has(o.conta) ? null : fluxoDaCamera(cameras, o.camera);
  const ref = useRef<HTMLDivElement>(null);
  const rotulo = `${nome(o.conta)}${sou ? " (você)" : ""}${sou && minhaCamera ? " · câmera" : ""}`;
  const qualidade = !sou && o.qualidade === "instavel" ? "conexão instável" : !sou && o.qualidade === "ruim" ? "conexão ruim" : null;
  return (
    <MenuDeContexto rotulo={`Opções de ${nome(o.conta)} na sala`} itens={menu.itens} cabecalho={menu.cabecalho}>
    <div ref={ref} className="ladrilho" data-conta={o.conta}>
      {fluxo ? <Video fluxo={fluxo} espelhado={sou} rotulo={`Câmera de ${nome(o.conta)}`} />
        : <Avatar nome={nome(o.conta)} tamanho={72} imagem={membro(o.conta)?.avatar ?? null} semente={o.conta} falando={Boolean(o.falando)} />}
      <div className="ladrilho__rotulo">
        {o.mudo || o.silenciada ? <Icone nome="micoff" tamanho={14} rotulo="Microfone desligado" /> : null}
        {o.surdo || o.ensurdecida ? <Icone nome="headphones" tamanho={14} rotulo="Áudio desativado" /> : null}
        <span>{rotulo}</span>
        {qualidade ? <span className="ladrilho__qualidade">{qualidade}</span> : null}
      </div>
      {fluxo ? (
        <div className="ladrilho__acoes">
          <button type="button" onClick={() => aoExpandir(!expandido)}>{expandido ? "Recolher câmera" : "Expandir câmera"}</button>
          <button type="button" onClick={() => telaCheia(ref.current)}>Câmera em tela cheia</button>
        </div>
      ) : null}
      {menu.dialogos}
    </div>
    </MenuDeContexto>
  );
}

function LadrilhoDaTela({ servidor, conta, plateia, expandido, aoExpandir }: {
  servidor: string; conta: string; plateia: number; expandido: boolean; aoExpandir(e: boolean): void;
}) {
  const { nome, eu } = useNomes(servidor);
  const minhaTela = usarSala((s) => s.minhaTela);
  const tela = usarSala((s) => s.tela);
  const assistindo = usarSala((s) => s.assistindo);
  const volume = usarSala((s) => s.volumeDaTela);
  const [aviso, setAviso] = useState<string | null>(null);
  const [abrindo, setAbrindo] = useState(false);
  const ref = useRef<HTMLDivElement>(null);
  const sou = conta === eu;
  const fluxo = sou ? minhaTela : assistindo === conta ? tela : null;
  const n = nome(conta);
  const assistir = async () => {
    setAbrindo(true);
    const r = await usarSala.getState().assistir(conta);
    setAbrindo(false);
    setAviso(r === "ok" ? null : r === "cheia" ? `A transmissão de ${n} chegou ao limite de 25 pessoas.`
      : r === "parou" ? `${n} parou de compartilhar a tela.` : "Não consegui abrir a transmissão. Tente de novo.");
  };
  return (
    <div ref={ref} className="ladrilho ladrilho--tela" data-tela={conta}>
      <div className="ladrilho__selos">
        <span className="selo-ao-vivo">AO VIVO</span>
        <span>{sou ? "Sua tela · Ao vivo" : n}</span>
      </div>
      {fluxo ? (
        <>
          <Video fluxo={fluxo} rotulo={sou ? "Sua tela" : `Tela de ${n}`} />
          <div className="ladrilho__acoes">
            <button type="button" onClick={() => aoExpandir(!expandido)}>{expandido ? "Recolher" : "Expandir"}</button>
            <button type="button" onClick={() => telaCheia(ref.current)}>Tela cheia</button>
            {!sou ? <button type="button" onClick={pararDeAssistir}>Parar de assistir</button> : null}
            {!sou ? (
              <input type="range" min={0} max={200} step={5} value={Math.round(volume * 100)} aria-label={`Volume da tela de ${n}, só para você`}
                onChange={(e) => usarSala.getState().mudarVolumeDaTela(Number(e.target.value) / 100)} />
            ) : null}
          </div>
        </>
      ) : (
        <div className="ladrilho__convite">
          <strong>{sou ? "Sua tela" : `Tela de ${n}`}</strong>
          <span>{n} está compartilhando a tela</span>
          <span>{plateia} de 25 assistindo</span>
          {plateia >= PLATEIA_MAXIMA ? <span className="ladrilho__cheia">Transmissão cheia</span>
            : <Botao ocupado={abrindo} onClick={() => void assistir()}>Assistir</Botao>}
          {aviso ? <span role="alert">{aviso}</span> : null}
        </div>
      )}
    </div>
  );
}

function AvisoDeConexao({ qualidade }: { qualidade: unknown }) {
  const [detalhes, setDetalhes] = useState(false);
  const [e, setE] = useState<Estatisticas | null>(null);
  useEffect(() => {
    if (!detalhes) return;
    let vivo = true;
    const ler = () => void usarSala.getState().estatisticas().then((x) => { if (vivo && x) setE(x); });
    ler();
    const t = setInterval(ler, 2000);
    return () => {
      vivo = false;
      clearInterval(t);
    };
  }, [detalhes]);
  const aviso = avisoDaQualidade(qualidade);
  return (
    <div className="aviso-de-conexao">
      {aviso ? <p className="aviso-de-conexao__texto" role="status">{aviso}</p> : null}
      <button type="button" className="aviso-de-conexao__botao" aria-expanded={detalhes} onClick={() => { setDetalhes(!detalhes); setE(null); }}>
        {detalhes ? "Esconder detalhes da conexão" : "Detalhes da conexão"}
      </button>
      {detalhes ? (e ? (
        <dl className="aviso-de-conexao__numeros">
          <dt>Ida e volta</dt><dd>{e.rttMs === null ? "—" : `${e.rttMs} ms`}</dd>
          <dt>Perda do áudio que chega</dt><dd>{rotuloDaPerda(e.perda)}</dd>
          <dt>Banda de envio</dt><dd>{rotuloDaBanda(e.bandaDeEnvio)}</dd>
          <dt>Caminho</dt><dd>{e.peloRelay ? "Pelo relay — a qualidade pode ser menor" : "Direto"}</dd>
        </dl>
      ) : <p>Medindo…</p>) : null}
    </div>
  );
}

function BarraDeControles({ servidor, canal, palco, ocupantes }: { servidor: string; canal: Canal; palco: Palco | null; ocupantes: Ocupante[] }) {
  const { eu } = useNomes(servidor);
  const s = usarSala();
  const { pode } = usePode(servidor, { canal: canal.id });
  const [explicar, setExplicar] = useState<null | "tela" | "camera">(null);
  const [antes, setAntes] = useState(false);
  const [abrirPalco, setAbrirPalco] = useState(false);
  const [aviso, setAviso] = useState<string | null>(null);
  const [cameras, setCameras] = useState<MediaDeviceInfo[]>([]);
  const [verEventos, setVerEventos] = useState(false);
  const eventos = useEventosDoCanal(servidor, canal);
  const ao_vivo = Boolean(palco?.aberto);
  const ouvinte = papelNoPalco(palco, eu) === "ouvinte";
  const fechado = s.calado || s.surdo;
  const telasDeOutros = ocupantes.filter((o) => o.transmitindo && o.conta !== eu).length;
  useEffect(() => {
    if (!s.minhaCamera || !navigator.mediaDevices?.enumerateDevices) return;
    void navigator.mediaDevices.enumerateDevices().then((d) => setCameras(d.filter((x) => x.kind === "videoinput"))).catch(() => {});
  }, [s.minhaCamera]);
  const supressao = s.supressao === "desligada" ? "Supressão de ruído desligada"
    : s.supressaoEmUso === "navegador" ? "Supressão de ruído do navegador — este navegador não roda a do Pirela"
      : s.supressaoEmUso === "pirela" ? "Supressão de ruído do Pirela ligada" : "Supressão de ruído ligada";
  const compartilhar = () => {
    if (s.transmitindo) return void s.pararTela();
    if (!s.podeTransmitir) return setExplicar("tela");
    if (telasDeOutros >= TELAS_MAXIMAS) return setAviso("Já há 3 telas compartilhadas nesta sala. Espere uma terminar.");
    setAviso(null);
    setAntes(true);
  };
  const rotuloDoMicrofone = ao_vivo && ouvinte ? "Microfone fechado: você está ouvindo o palco" : fechado ? "Microfone fechado" : "Microfone aberto";
  return (
    <div className="barra-de-controles" role="toolbar" aria-label="Controles da conversa">
      <button type="button" className="controle" aria-label={rotuloDoMicrofone} title={rotuloDoMicrofone} aria-pressed={fechado}
        disabled={ao_vivo && ouvinte} onClick={() => s.alternarMudo()}>
        <Icone nome={fechado || (ao_vivo && ouvinte) ? "micoff" : "mic"} />
      </button>
      <button type="button" className="controle" aria-pressed={s.supressao !== "desligada"} onClick={() => void s.alternarSupressao()}
        aria-label={s.supressao === "desligada" ? "Supressão de ruído desligada" : "Supressão de ruído ligada"}>
        <Icone nome="wave" />
      </button>
      {!ao_vivo && (s.podeLigarCamera || s.semCamera) ? (
        <button type="button" className="controle" aria-label={s.minhaCamera ? "Desligar a câmera" : "Ligar a câmera"}
          onClick={() => (s.minhaCamera ? void s.desligarCamera() : s.podeLigarCamera ? void s.ligarCamera() : setExplicar("camera"))}>
          <Icone nome="video" />
        </button>
      ) : null}
      {!ao_vivo && (s.podeTransmitir || s.semTela) ? (
        <button type="button" className="controle" aria-label={s.transmitindo ? "Parar de compartilhar a tela" : "Compartilhar tela"} onClick={compartilhar}>
          <Icone nome="screen" />
        </button>
      ) : null}
      {canal.tipo === "palco" && !ao_vivo && pode("MODERATE_MEMBERS") ? <Botao onClick={() => setAbrirPalco(true)}>Abrir palco</Botao> : null}
      {!ao_vivo && eventos.mostrar ? (
        <Botao onClick={() => setVerEventos(true)}>{eventos.n > 0 ? `Eventos do canal (${eventos.n})` : "Eventos do canal"}</Botao>
      ) : null}
      <Botao className="controle--sair" onClick={() => s.sair()}>Sair da conversa</Botao>
      {s.minhaCamera && cameras.length >= 2 ? (
        <label className="barra-de-controles__camera">Câmera
          <select onChange={(e) => void s.trocarCamera(e.target.value)} value={s.minhaCamera.getVideoTracks()[0]?.getSettings().deviceId ?? ""}>
            {cameras.map((c, i) => <option key={c.deviceId} value={c.deviceId}>{c.label || `Câmera ${i + 1}`}</option>)}
          </select>
        </label>
      ) : null}
      <p className="barra-de-controles__estado">
        {supressao}
        {s.transmitindo ? <><br />{s.telaComSom ? "Você está compartilhando a tela com a sala, com o som." : "Você está compartilhando a tela com a sala, sem som."}</> : null}
      </p>
      {aviso ? <p role="alert" className="barra-de-controles__aviso">{aviso}</p> : null}
      <DialogoDeExplicacao de={explicar} motivo={explicar === "tela" ? s.semTela : s.semCamera} aoFechar={() => setExplicar(null)} />
      <DialogoAntesDeCompartilhar aberto={antes} aoMudar={setAntes} />
      <DialogoAbrirPalco aberto={abrirPalco} aoMudar={setAbrirPalco} canal={canal.id} />
      <Dialogo aberto={verEventos} aoMudar={setVerEventos} titulo="Eventos do canal">
        <SecaoDeEventos servidor={servidor} canal={canal} modera={eventos.modera} />
      </Dialogo>
    </div>
  );
}

function DialogoDeExplicacao({ de, motivo, aoFechar }: { de: null | "tela" | "camera"; motivo: string | null; aoFechar(): void }) {
  return (
    <Dialogo aberto={de !== null} aoMudar={(a) => { if (!a) aoFechar(); }}
      titulo={de === "camera" ? "Câmera não está disponível aqui" : "Compartilhar tela não está disponível aqui"}
      rodape={<Botao variante="principal" onClick={aoFechar}>Entendi</Botao>}>
      <p>{(motivo && EXPLICACOES[motivo]) ?? EXPLICACOES.idade_nao_verificada}</p>
      {motivo === "idade_nao_verificada" ? <Link href="/configuracoes?secao=idade">Ver a verificação de idade</Link> : null}
    </Dialogo>
  );
}

function DialogoAntesDeCompartilhar({ aberto, aoMudar }: { aberto: boolean; aoMudar(a: boolean): void }) {
  const [entendi, setEntendi] = useState(false);
  const fechar = () => {
    setEntendi(false);
    aoMudar(false);
  };
  return (
    <Dialogo aberto={aberto} aoMudar={(a) => (a ? aoMudar(true) : fechar())} titulo="Antes de compartilhar sua tela"
      rodape={<>
        <Botao onClick={fechar}>Cancelar</Botao>
        <Botao variante="principal" indisponivel={entendi ? null : "Marque “Entendi” para continuar."}
          onClick={() => { fechar(); void usarSala.getState().compartilharTela(); }}>Compartilhar tela</Botao>
      </>}>
      <ul className="antes-de-compartilhar">
        <li>Só quem está nesta chamada vê — até 25 pessoas —, e este servidor não tem membros com menos de 18 anos.</li>
        <li>Um selo “Ao vivo” aparece para todos, e qualquer participante pode interromper e denunciar.</li>
        <li>O Pirela não grava a transmissão.</li>
        <li>Bots e integrações não podem retransmitir, espelhar ou gravar o vídeo.</li>
      </ul>
      <label><input type="checkbox" checked={entendi} onChange={(e) => setEntendi(e.target.checked)} /> Entendi e sigo as Diretrizes da Comunidade</label>
    </Dialogo>
  );
}

/** Every stage operation answers the new stage, which replaces the cached one. */
function useOperacaoDoPalco(canal: string) {
  const dados = useQueryClient();
  const { acesso } = useSessao();
  return async (fazer: (acesso: string) => Promise<Palco>) => {
    const novo = await fazer(acesso!);
    dados.setQueryData(chaveDoPalco(canal), novo);
    return novo;
  };
}

function DialogoAbrirPalco({ aberto, aoMudar, canal }: { aberto: boolean; aoMudar(a: boolean): void; canal: string }) {
  const [tema, setTema] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const [ocupado, setOcupado] = useState(false);
  const operar = useOperacaoDoPalco(canal);
  const abrir = async () => {
    const v = validarTema(tema, "palco");
    if ("erro" in v) return setErro(v.erro);
    setOcupado(true);
    try {
      await operar((a) => apiPalco.abrir<Palco>(a, canal, { tema: v.tema }));
      setTema("");
      setErro(null);
      aoMudar(false);
    } catch (e) {
      setErro(explicarFalha(e, "abrir o palco"));
    } finally {
      setOcupado(false);
    }
  };
  return (
    <Dialogo aberto={aberto} aoMudar={aoMudar} titulo="Abrir palco"
      descricao="Você apresenta. Quem estiver ou entrar no canal passa a ouvir, e fala quando você trouxer ao palco."
      rodape={<Botao variante="principal" ocupado={ocupado} onClick={() => void abrir()}>Abrir palco</Botao>}>
      <label className="campo">
        <span className="campo__rotulo">Tema</span>
        <input className="campo__entrada" value={tema} onChange={(e) => { setTema(e.target.value); setErro(null); }} />
      </label>
      {erro ? <p className="campo__erro" role="alert">{erro}</p> : null}
    </Dialogo>
  );
}

function PalcoAoVivo({ servidor, canal, palco, ocupantes }: { servidor: string; canal: Canal; palco: Palco; ocupantes: Ocupante[] }) {
  const { nome, membro, eu } = useNomes(servidor);
  const toast = useToast();
  const { pode } = usePode(servidor, { canal: canal.id });
  const operar = useOperacaoDoPalco(canal.id);
  const [menor, setMenor] = useState<string | null>(null);
  const [encerrar, setEncerrar] = useState(false);
  const papel = papelNoPalco(palco, eu);
  const conduz = pode("MODERATE_MEMBERS") || papel === "apresentador";
  const apresentador = palco.no_palco.find((p) => p.papel === "apresentador");
  const falando = new Set(ocupantes.filter((o) => o.falando).map((o) => o.conta));
  const noPalco = new Set(palco.no_palco.map((p) => p.conta));
  const ouvindo = ocupantes.filter((o) => !noPalco.has(o.conta));
  const maoLevantada = Boolean(eu && palco.maos.includes(eu));
  const tentar = (fazer: (a: string) => Promise<Palco>, verbo: string) => void operar(fazer).catch((e: unknown) => toast(explicarFalha(e, verbo)));
  const trazer = async (conta: string, aprovar: boolean) => {
    try {
      await operar((a) => apiPalco.subir<Palco>(a, canal.id, conta, { aprovar_menor: aprovar }));
      setMenor(null);
    } catch (e) {
      const codigo = e instanceof FalhaDaApi ? e.codigo : null;
      if (codigo === "MINOR_APPROVAL_REQUIRED" && !aprovar) setMenor(conta);
      else if (codigo === "STAGE_FULL") toast("O palco está cheio. Alguém precisa descer antes.");
      else toast(explicarFalha(e, "trazer ao palco"));
    }
  };
  return (
    <div className="palco">
      <p className="palco__selo">Palco ao vivo · Áudio</p>
      <h2 className="palco__tema">{palco.tema ?? ""}</h2>
      {apresentador ? <p>Apresentado por {nome(apresentador.conta)}</p> : null}
      <section aria-label="No palco">
        <h3>No palco</h3>
        <ul className="palco__pessoas">
          {palco.no_palco.map((p) => (
            <li key={p.conta}>
              <Avatar nome={nome(p.conta)} tamanho={48} imagem={membro(p.conta)?.avatar ?? null} semente={p.conta} falando={falando.has(p.conta)} />
              <span>{nome(p.conta)}</span>
              <span className="campo__dica">{p.papel === "apresentador" ? "Apresentando" : "Falando"}{falando.has(p.conta) ? " · falando agora" : ""}</span>
              {conduz && p.papel === "orador" ? (
                <Botao onClick={() => tentar((a) => apiPalco.descer<Palco>(a, canal.id, p.conta), "tirar do palco")}>Tirar do palco</Botao>
              ) : null}
            </li>
          ))}
        </ul>
      </section>
      <section aria-label={`Ouvindo · ${ouvindo.length}`}>
        <h3>Ouvindo · {ouvindo.length}</h3>
        {ouvindo.length === 0 ? <p>Ninguém ouvindo ainda.</p> : (
          <ul className="palco__ouvintes">{ouvindo.map((o) => <li key={o.conta}>{nome(o.conta)}</li>)}</ul>
        )}
      </section>
      {conduz && palco.maos.length > 0 ? (
        <section aria-label={`Pediram para falar · ${palco.maos.length}`}>
          <h3>Pediram para falar · {palco.maos.length}</h3>
          <ul>
            {palco.maos.map((conta) => (
              <li key={conta} data-conta={conta}>
                <span>{nome(conta)}</span>
                <Botao onClick={() => void trazer(conta, false)}>Trazer ao palco</Botao>
                <Botao onClick={() => tentar((a) => apiPalco.recusarMao<Palco>(a, canal.id, conta), "recusar o pedido")}>Recusar</Botao>
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      <div className="palco__meus">
        {papel === "ouvinte" ? (maoLevantada
          ? <Botao onClick={() => tentar((a) => apiPalco.baixarMao<Palco>(a, canal.id), "baixar a mão")}>Mão levantada — aguardando moderação</Botao>
          : <Botao onClick={() => tentar((a) => apiPalco.levantarMao<Palco>(a, canal.id, {}), "pedir para falar")}>Pedir para falar</Botao>) : null}
        {papel === "orador" && eu ? <Botao onClick={() => tentar((a) => apiPalco.descer<Palco>(a, canal.id, eu), "sair do palco")}>Sair do palco</Botao> : null}
        <Botao onClick={() => { if (!denunciar({ tipo: "canal", id: canal.id, nome: canal.nome })) toast("Não consegui abrir a denúncia agora."); }}>Denunciar palco</Botao>
        {conduz ? <Botao onClick={() => setEncerrar(true)}>Encerrar palco</Botao> : null}
      </div>
      <p className="palco__nota">Palcos são só áudio, e nada é gravado. Quem está ouvindo não fala até ser trazido ao palco pela moderação.</p>
      <DialogoDeConfirmacao aberto={menor !== null} aoMudar={(a) => { if (!a) setMenor(null); }} titulo="Trazer um menor ao palco?"
        texto={`${menor ? nome(menor) : ""} é menor de idade, ou ainda não tem a idade confirmada. No palco, a voz dela chega a todo mundo que está ouvindo. A sua aprovação fica registrada.`}
        confirmar="Aprovar e trazer ao palco" aoConfirmar={() => { if (menor) void trazer(menor, true); }} />
      <DialogoDeConfirmacao aberto={encerrar} aoMudar={setEncerrar} titulo="Encerrar o palco?"
        texto="O canal volta a ser uma sala de voz comum: quem tem permissão volta a poder falar. Ninguém é desconectado." confirmar="Encerrar palco"
        aoConfirmar={() => {
          setEncerrar(false);
          tentar((a) => apiPalco.encerrar<Palco>(a, canal.id), "encerrar o palco");
        }} />
    </div>
  );
}
