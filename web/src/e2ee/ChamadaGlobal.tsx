"use client";
// The room's page-wide part: it binds the room engine to the session, plays
// the voices on every page, takes the gateway's room events and rejoins a
// room interrupted by a reload.
import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { useNucleo } from "@/nucleo";
import { lerDispositivosDeVoz } from "./ajustes-de-voz";
import { useEventosAoVivo } from "./eventos-ao-vivo";
import { useAcessoEConta } from "./sessao";
import { rotear_saida } from "./microfone";
import { reagirAVoz } from "./eventos-de-voz";
import { usarSala } from "./sala";

async function microfonePermitido(): Promise<boolean> {
  try {
    const p = await navigator.permissions.query({ name: "microphone" as PermissionName });
    return p.state === "granted";
  } catch {
    return false;
  }
}

export function ChamadaGlobal() {
  const { acesso, conta } = useAcessoEConta();
  const { aoEvento, avisarVoz } = useNucleo();
  const dados = useQueryClient();
  const remoto = usarSala((s) => s.remoto);
  const surdo = usarSala((s) => s.surdo);
  const audio = useRef<HTMLAudioElement>(null);
  const tinhaSessao = useRef(false);
  useEventosAoVivo(conta);

  useEffect(() => {
    usarSala.getState().definir_sessao_da_sala(acesso, conta);
    if (acesso && !tinhaSessao.current) {
      tinhaSessao.current = true;
      const { interrompida, situacao } = usarSala.getState();
      if (interrompida && situacao.tipo === "fora") {
        void microfonePermitido().then((sim) => {
          const agora = usarSala.getState();
          if (sim && agora.interrompida && agora.situacao.tipo === "fora") agora.entrar(agora.interrompida);
        });
      }
    }
    if (!acesso && tinhaSessao.current) {
      tinhaSessao.current = false;
      usarSala.getState().sair();
    }
  }, [acesso, conta]);

  useEffect(() => {
    if (!conta) return;
    const fora = [
      aoEvento("voz.estado", (d) => reagirAVoz("voz.estado", d, dados, avisarVoz)),
      aoEvento("voice.move", (d) => reagirAVoz("voice.move", d, dados, avisarVoz)),
      aoEvento("voz.palco", (d) => reagirAVoz("voz.palco", d, dados, avisarVoz)),
    ];
    return () => fora.forEach((f) => f());
  }, [aoEvento, avisarVoz, conta, dados]);

  // Playback the system refused is tried again at the next pointer press.
  useEffect(() => {
    const el = audio.current;
    if (!el) return;
    el.srcObject = remoto;
    if (!remoto) return;
    void rotear_saida(el, lerDispositivosDeVoz().altoFalante);
    let ouvindo = false;
    const tentar = () => {
      window.removeEventListener("pointerdown", tentar);
      usarSala.getState().acordarSaida();
      void el.play().catch(() => {});
    };
    el.play().catch(() => {
      ouvindo = true;
      window.addEventListener("pointerdown", tentar, { once: true });
    });
    const acordar = () => usarSala.getState().acordarSaida();
    window.addEventListener("pointerdown", acordar);
    return () => {
      if (ouvindo) window.removeEventListener("pointerdown", tentar);
      window.removeEventListener("pointerdown", acordar);
    };
  }, [remoto]);

  return <audio ref={audio} autoPlay hidden muted={surdo} />;
}
