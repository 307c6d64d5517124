"use client";
// The room's status at the foot of the channel column: the joined room with
// its quick controls, or the room a reload interrupted.
import Link from "next/link";
import { useEffect, useState } from "react";
import { Botao, Dialogo, Icone } from "@/fundacao/kit";
import { usarSala } from "@/e2ee";

export function EstadoDaSala({ servidor }: { servidor: string | null }) {
  const s = usarSala();
  const { interrompida, chamada, situacao } = s;
  // Opening another server's channels dismisses the interrupted room.
  useEffect(() => {
    if (interrompida && servidor && interrompida.servidor !== servidor) usarSala.getState().dispensarInterrompida();
  }, [interrompida, servidor]);
  const ativa = situacao.tipo === "entrando" || situacao.tipo === "dentro" || situacao.tipo === "reconectando";
  if (ativa && chamada) {
    const rotulo = situacao.tipo === "dentro" ? "Voz conectada" : situacao.tipo === "reconectando" ? "Reconectando…" : "Conectando…";
    const fechado = s.calado || s.surdo;
    return (
      <section className="estado-da-sala" aria-label="Chamada em curso">
        <strong role="status">{rotulo}</strong>
        <Link href={`/canais?${new URLSearchParams({ servidor: chamada.servidor, canal: chamada.canal }).toString()}`}>
          {`${chamada.nomeDoCanal} / ${chamada.nomeDoServidor}`}
        </Link>
        <div className="estado-da-sala__botoes">
          <Botao onClick={() => s.alternarMudo()}>{fechado ? "Ligar o microfone" : "Desligar o microfone"}</Botao>
          <Botao onClick={() => s.sair()}>Desconectar</Botao>
        </div>
        {s.minhaCamera ? <p>Câmera ligada · <button type="button" onClick={() => void s.desligarCamera()}>Desligar</button></p> : null}
        {s.transmitindo ? <p>Compartilhando a tela · <button type="button" onClick={() => void s.pararTela()}>Parar</button></p> : null}
      </section>
    );
  }
  if (interrompida && situacao.tipo !== "falhou") {
    return (
      <section className="estado-da-sala" aria-label="Chamada interrompida">
        <strong>Você saiu da chamada ao recarregar</strong>
        <span>{`${interrompida.nomeDoCanal} / ${interrompida.nomeDoServidor}`}</span>
        <div className="estado-da-sala__botoes">
          <Botao variante="principal" onClick={() => usarSala.getState().entrar(interrompida)}>Voltar para a sala</Botao>
          <Botao onClick={() => usarSala.getState().dispensarInterrompida()}>Dispensar</Botao>
        </div>
      </section>
    );
  }
  return null;
}

/**
 * On narrow screens the status sits behind a round phone button in the
 * channel list's header, and opens in a dialog.
 */
export function BotaoDaChamada({ servidor }: { servidor: string | null }) {
  const { interrompida, chamada, situacao } = usarSala();
  const [aberto, setAberto] = useState(false);
  const ativa = situacao.tipo === "entrando" || situacao.tipo === "dentro" || situacao.tipo === "reconectando";
  const rotulo = ativa && chamada ? `Em chamada: ${chamada.nomeDoCanal} / ${chamada.nomeDoServidor}`
    : interrompida && situacao.tipo !== "falhou" ? "Chamada interrompida" : null;
  useEffect(() => {
    if (rotulo === null) setAberto(false);
  }, [rotulo]);
  if (rotulo === null) return null;
  return (
    <>
      <button type="button" className={`botao-da-chamada${ativa ? " botao-da-chamada--ativa" : ""}`} aria-label={rotulo} title={rotulo}
              onClick={() => setAberto(true)}>
        <Icone nome="phone" tamanho={18} />
      </button>
      <Dialogo titulo="Chamada em curso" aberto={aberto} aoMudar={setAberto}>
        <EstadoDaSala servidor={servidor} />
      </Dialogo>
    </>
  );
}
