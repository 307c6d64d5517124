"use client";
// The microphone button of a composer and the recording line it turns into.
import "./composicao.css";
import { useEffect, useRef, useState } from "react";
import { IconeDoCelular } from "@/fundacao/kit";
import { gravarVoz, NOME_DA_MENSAGEM_DE_VOZ, SemMicrofone, tempoDeGravacao, VOZ_MAXIMA_MS, type Gravacao } from "../voz";
import type { ArquivoParaSubir } from "../anexos";

export function GravadorDeVoz({
  desabilitado,
  aoEnviar,
  aoFalhar,
}: {
  desabilitado?: boolean;
  aoEnviar: (arquivo: ArquivoParaSubir) => void;
  aoFalhar: (texto: string | null) => void;
}) {
  const [gravacao, setGravacao] = useState<Gravacao | null>(null);
  const [decorrido, setDecorrido] = useState(0);
  const atual = useRef<Gravacao | null>(null);

  const enviar = async (g: Gravacao) => {
    // The limit's tick and a press may both arrive: one send per recording.
    if (atual.current !== g) return;
    atual.current = null;
    setGravacao(null);
    const voz = await g.parar();
    if (voz) aoEnviar({ dados: voz.dados, nome: NOME_DA_MENSAGEM_DE_VOZ, tipo: voz.tipo || "audio/webm", voz: true, duracao_ms: voz.duracao_ms });
  };

  useEffect(() => {
    if (!gravacao) return;
    const id = setInterval(() => {
      const ms = performance.now() - gravacao.inicio;
      setDecorrido(ms);
      // At the limit the recording goes as if sent.
      if (ms >= VOZ_MAXIMA_MS) void enviar(gravacao);
    }, 250);
    return () => clearInterval(id);
  }, [gravacao]); // eslint-disable-line react-hooks/exhaustive-deps

  // Leaving the conversation drops a recording that was not sent.
  useEffect(() => () => atual.current?.cancelar(), []);

  if (!gravacao) {
    return (
      <button
        type="button"
        className="compositor__botao"
        aria-label="Gravar mensagem de voz"
        disabled={desabilitado}
        onClick={() => {
          aoFalhar(null);
          gravarVoz()
            .then((g) => {
              atual.current = g;
              setDecorrido(0);
              setGravacao(g);
            })
            .catch((e: unknown) => aoFalhar(e instanceof SemMicrofone ? e.message : new SemMicrofone().message));
        }}
      >
        <IconeDoCelular nome="microfone" />
      </button>
    );
  }
  return (
    <div className="compositor__gravando" role="status">
      <span>Gravando</span> <time>{tempoDeGravacao(decorrido)}</time>
      <button
        type="button"
        onClick={() => {
          atual.current = null;
          setGravacao(null);
          gravacao.cancelar();
        }}
      >
        Cancelar a gravação
      </button>
      <button type="button" onClick={() => void enviar(gravacao)}>
        Enviar mensagem de voz
      </button>
    </div>
  );
}
