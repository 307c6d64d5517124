"use client";
// The floating call window on every page: it binds the call store to the
// session, reads a call-notification link, and shows the call.
import { useQuery } from "@tanstack/react-query";
import { useSearchParams } from "next/navigation";
import { useEffect, useRef, useState } from "react";
import { Avatar, Botao, DialogoDeConfirmacao, Icone } from "@/fundacao/kit";
import { CHAVE_DAS_DMS } from "./avisos";
import { useAcessoEConta } from "./sessao";
import { usarLigacao } from "./chamada";
import type { FaseDaLigacao } from "./ligacao";
import { rest } from "./rest";
import { duracaoDaLigacao } from "./sinais";
import { usarSala } from "./sala";
import { AVISO_SEM_WEBRTC, temWebRtc } from "./webrtc";

type Objeto = Record<string, unknown>;
const objeto = (v: unknown): Objeto => (v !== null && typeof v === "object" ? (v as Objeto) : {});

function nomesDaDm(lista: unknown, dm: string | null): string[] {
  const conversas = Array.isArray(lista) ? lista : Array.isArray(objeto(lista).itens) ? (objeto(lista).itens as unknown[]) : [];
  const c = objeto(conversas.find((x) => String(objeto(x).dm) === dm));
  return (Array.isArray(c.com) ? c.com : []).map((m) => objeto(m).nome).filter((n): n is string => typeof n === "string" && n !== "");
}

export function linhaDaFase(fase: FaseDaLigacao, agora: number): string {
  switch (fase.tipo) {
    case "tocando":
      return fase.video ? "Ligação de vídeo — tocando" : "Ligação de voz — tocando";
    case "chamando":
      return "Chamando…";
    case "conectando":
      return "Conectando…";
    case "em_curso":
      return `Em ligação · ${duracaoDaLigacao(agora - fase.desde)} · cifrada`;
    case "terminada":
      return fase.texto;
    default:
      return "";
  }
}

function Video({ fluxo, mudo, className }: { fluxo: MediaStream; mudo?: boolean; className: string }) {
  const ref = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    if (ref.current && ref.current.srcObject !== fluxo) ref.current.srcObject = fluxo;
  }, [fluxo]);
  return <video ref={ref} autoPlay playsInline muted={mudo} className={className} />;
}

function Audio({ fluxo }: { fluxo: MediaStream }) {
  const ref = useRef<HTMLAudioElement>(null);
  useEffect(() => {
    if (ref.current && ref.current.srcObject !== fluxo) ref.current.srcObject = fluxo;
  }, [fluxo]);
  return <audio ref={ref} autoPlay hidden />;
}

function useVideoVivo(fluxo: MediaStream | null): boolean {
  const [vivo, setVivo] = useState(false);
  useEffect(() => {
    if (!fluxo) return setVivo(false);
    const ver = () => setVivo(fluxo.getVideoTracks().some((t) => t.readyState === "live" && !t.muted));
    ver();
    const relogio = setInterval(ver, 500);
    fluxo.addEventListener("addtrack", ver);
    return () => {
      clearInterval(relogio);
      fluxo.removeEventListener("addtrack", ver);
    };
  }, [fluxo]);
  return vivo;
}

export function TelaDaLigacao() {
  const { acesso, conta } = useAcessoEConta();
  const consulta = useSearchParams();
  const dmDoLink = consulta?.get("ligacao") === "1" ? consulta.get("dm") : null;
  const e = usarLigacao();
  const [agora, setAgora] = useState(() => Date.now());
  const [confirmar, setConfirmar] = useState(false);
  const [semWebRtc, setSemWebRtc] = useState(false);
  const sala = usarSala((s) => s.chamada);
  const naSala = usarSala((s) => s.situacao.tipo === "dentro" || s.situacao.tipo === "reconectando" || s.situacao.tipo === "entrando");

  useEffect(() => {
    usarLigacao.getState().definir_sessao(acesso, conta);
  }, [acesso, conta]);

  useEffect(() => {
    if (!acesso || !conta || !dmDoLink) return;
    if (!temWebRtc()) return setSemWebRtc(true);
    void usarLigacao.getState().ao_mudar_dm(dmDoLink);
  }, [acesso, conta, dmDoLink]);

  const emCurso = e.fase.tipo === "em_curso";
  useEffect(() => {
    if (!emCurso) return;
    setAgora(Date.now());
    const relogio = setInterval(() => setAgora(Date.now()), 1000);
    return () => clearInterval(relogio);
  }, [emCurso]);

  const dm = e.ligacao?.dm ?? null;
  const dms = useQuery({ queryKey: CHAVE_DAS_DMS, queryFn: () => rest.minhasDms(acesso!), enabled: !!acesso && dm !== null });
  const remotoComVideo = useVideoVivo(e.remoto);

  if (semWebRtc && e.fase.tipo === "nada") {
    return (
      <section role="dialog" aria-modal="false" aria-label="Ligação" className="tela-da-ligacao">
        <p role="status">{AVISO_SEM_WEBRTC}</p>
        <Botao onClick={() => setSemWebRtc(false)}>Fechar</Botao>
      </section>
    );
  }
  if (e.fase.tipo === "nada" || !e.ligacao) return null;

  const nomes = nomesDaDm(dms.data, dm);
  const nome = nomes.length ? nomes.join(", ") : "Alguém";
  const f = e.fase;
  const temCamera = !!e.local?.getVideoTracks().length;
  const operacoes = usarLigacao.getState();
  const atender = () => {
    if (naSala) setConfirmar(true);
    else void operacoes.atender();
  };
  const textoDaSala = `Você está em ${sala?.nomeDoCanal || "uma sala de voz"}${sala?.nomeDoServidor ? ` · ${sala.nomeDoServidor}` : ""}. Só dá para estar numa chamada por vez.`;

  return (
    <section role="dialog" aria-modal="false" aria-label={`Ligação com ${nome}`} className="tela-da-ligacao">
      {remotoComVideo && e.remoto ? (
        <div className="tela-da-ligacao__videos">
          <Video fluxo={e.remoto} className="tela-da-ligacao__remoto" />
          {e.local && e.camera && temCamera ? <Video fluxo={e.local} mudo className="tela-da-ligacao__local" /> : null}
        </div>
      ) : e.remoto ? (
        <Audio fluxo={e.remoto} />
      ) : null}
      <div className="tela-da-ligacao__quem">
        <Avatar nome={nomes[0] ?? "Alguém"} tamanho={48} />
        <div>
          <p className="tela-da-ligacao__nome">{nome}</p>
          <p className="tela-da-ligacao__status" role="status">
            {linhaDaFase(f, agora)}
          </p>
        </div>
      </div>
      <div className="tela-da-ligacao__botoes">
        {f.tipo === "tocando" ? (
          <>
            <Botao onClick={() => operacoes.recusar()}>Recusar</Botao>
            <Botao variante="principal" onClick={atender}>
              <Icone nome={f.video ? "video" : "phone"} /> Atender
            </Botao>
          </>
        ) : null}
        {f.tipo === "conectando" || f.tipo === "em_curso" ? (
          <>
            <Botao onClick={() => operacoes.alternarMudo()}>
              <Icone nome={e.mudo ? "micoff" : "mic"} /> {e.mudo ? "Ligar o microfone" : "Desligar o microfone"}
            </Botao>
            {temCamera ? (
              <Botao onClick={() => operacoes.alternarCamera()}>
                <Icone nome="video" /> {e.camera ? "Desligar a câmera" : "Ligar a câmera"}
              </Botao>
            ) : null}
          </>
        ) : null}
        {f.tipo !== "tocando" && f.tipo !== "terminada" ? (
          <Botao onClick={() => operacoes.desligar()}>
            <Icone nome="hangup" /> Desligar
          </Botao>
        ) : null}
      </div>
      <DialogoDeConfirmacao
        aberto={confirmar}
        aoMudar={setConfirmar}
        titulo="Atender encerra a chamada da sala"
        texto={textoDaSala}
        confirmar="Atender"
        aoConfirmar={() => {
          setConfirmar(false);
          void operacoes.atender();
        }}
      />
    </section>
  );
}
