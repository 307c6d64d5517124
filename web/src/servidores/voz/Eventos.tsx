"use client";
// Scheduled events of a channel or of the whole server: interest, the
// moderators' create and cancel.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { apiEventos, explicarFalha } from "@/fundacao/api";
import { Botao, Dialogo } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { useMembros } from "../ganchos";
import { nomeDoMembro } from "../tipos";
import type { Canal } from "../canais/modelo";
import { emOrdem, inicioDoEvento, interesse, validarInicio, validarTema, type Evento } from "./regras";

export const chaveDosEventos = (servidor: string) => ["eventos", servidor] as const;

export function useEventos(servidor: string | null) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chaveDosEventos(servidor ?? ""),
    queryFn: () => apiEventos.listar<Evento[]>(acesso!, servidor!),
    enabled: Boolean(acesso && servidor),
    staleTime: 60_000,
  });
}

/** "Eventos agendados": one channel's events, or every event with its channel's name. */
export function SecaoDeEventos({ servidor, canal, canais, modera }: {
  servidor: string; canal: Canal | null; canais?: readonly Canal[]; modera: boolean;
}) {
  const eventos = useEventos(servidor);
  const [marcar, setMarcar] = useState(false);
  const lista = emOrdem((eventos.data ?? []).filter((e) => !canal || e.canal === canal.id));
  return (
    <section className="eventos" aria-label="Eventos agendados">
      <h3>Eventos agendados</h3>
      {modera && canal ? <Botao onClick={() => setMarcar(true)}>Marcar evento</Botao> : null}
      {lista.length === 0 ? <p>Nenhum evento marcado neste canal.</p> : (
        <ul className="eventos__lista">
          {lista.map((e) => (
            <ItemDoEvento key={e.id} servidor={servidor} e={e} modera={modera}
              nomeDoCanal={canal ? null : (canais?.find((c) => c.id === e.canal)?.nome ?? "um canal")} />
          ))}
        </ul>
      )}
      {canal ? <DialogoMarcarEvento aberto={marcar} aoMudar={setMarcar} servidor={servidor} canal={canal.id} /> : null}
    </section>
  );
}

function ItemDoEvento({ servidor, e, modera, nomeDoCanal }: { servidor: string; e: Evento; modera: boolean; nomeDoCanal: string | null }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const toast = useToast();
  const membros = useMembros(servidor);
  const nomes = (e.quem ?? []).map((c) => {
    const m = membros.data?.find((x) => x.conta === c);
    return m ? nomeDoMembro(m) : "Alguém";
  });
  const depois = () => dados.invalidateQueries({ queryKey: chaveDosEventos(servidor) });
  const alternar = () =>
    void (e.eu ? apiEventos.tirarInteresse(acesso!, e.id) : apiEventos.marcarInteresse(acesso!, e.id, {}))
      .then(() => toast(e.eu ? "Interesse retirado." : "Você vai receber um lembrete 10 minutos antes."))
      .catch((x: unknown) => toast(explicarFalha(x, "marcar interesse")))
      .finally(depois);
  const cancelar = () => void apiEventos.cancelar(acesso!, e.id).catch((x: unknown) => toast(explicarFalha(x, "cancelar o evento"))).finally(depois);
  return (
    <li className="evento" aria-label={e.tema}>
      <strong>{e.tema}</strong>
      <span className="campo__dica">{inicioDoEvento(e.comeca_em, new Date())}{nomeDoCanal ? ` · em ${nomeDoCanal}` : ""} · {interesse(e.interessados)}</span>
      {nomes.length > 0 ? <span className="campo__dica">Interessados: {nomes.join(", ")}</span> : null}
      <div className="evento__acoes">
        <Botao aria-pressed={e.eu} onClick={alternar}>{e.eu ? "Tenho interesse ✓" : "Tenho interesse"}</Botao>
        {modera ? <Botao onClick={cancelar}>Cancelar evento</Botao> : null}
      </div>
    </li>
  );
}

function DialogoMarcarEvento({ aberto, aoMudar, servidor, canal }: { aberto: boolean; aoMudar(a: boolean): void; servidor: string; canal: string }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const toast = useToast();
  const [tema, setTema] = useState("");
  const [inicio, setInicio] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const [ocupado, setOcupado] = useState(false);
  const marcar = async () => {
    const t = validarTema(tema, "evento");
    if ("erro" in t) return setErro(t.erro);
    const i = validarInicio(inicio, Date.now());
    if ("erro" in i) return setErro(i.erro);
    setOcupado(true);
    try {
      await apiEventos.criar(acesso!, servidor, { canal, tema: t.tema, comeca_em: i.comeca_em });
      void dados.invalidateQueries({ queryKey: chaveDosEventos(servidor) });
      toast("Evento marcado.");
      setTema(""); setInicio(""); setErro(null);
      aoMudar(false);
    } catch (e) {
      setErro(explicarFalha(e, "marcar o evento"));
    } finally {
      setOcupado(false);
    }
  };
  return (
    <Dialogo aberto={aberto} aoMudar={aoMudar} titulo="Marcar evento"
      descricao="Quem marcar interesse recebe um lembrete 10 minutos antes. Na hora, você abre o palco."
      rodape={<Botao variante="principal" ocupado={ocupado} onClick={() => void marcar()}>Marcar evento</Botao>}>
      <label className="campo"><span className="campo__rotulo">Tema</span>
        <input className="campo__entrada" value={tema} onChange={(e) => { setTema(e.target.value); setErro(null); }} /></label>
      <label className="campo"><span className="campo__rotulo">Começa em</span>
        <input className="campo__entrada" type="datetime-local" value={inicio} onChange={(e) => { setInicio(e.target.value); setErro(null); }} />
        <span className="campo__dica">No horário do seu aparelho.</span></label>
      {erro ? <p className="campo__erro" role="alert">{erro}</p> : null}
    </Dialogo>
  );
}

/** The channel list's button for the server's events, and their dialog. */
export function BotaoDosEventos({ servidor, canais }: { servidor: string; canais: readonly Canal[] }) {
  const eventos = useEventos(servidor);
  const [aberto, setAberto] = useState(false);
  const lista = emOrdem(eventos.data ?? []);
  if (lista.length === 0) return null;
  const primeiro = lista[0]!;
  return (
    <>
      <button type="button" className="botao-dos-eventos" onClick={() => setAberto(true)}>
        <strong>{lista.length === 1 ? "1 evento" : `${lista.length} eventos`}</strong>
        <span>{primeiro.tema} · {inicioDoEvento(primeiro.comeca_em, new Date())}</span>
      </button>
      <Dialogo aberto={aberto} aoMudar={setAberto} titulo="Eventos do servidor" descricao="Marque interesse para receber um lembrete 10 minutos antes.">
        <SecaoDeEventos servidor={servidor} canal={null} canais={canais} modera={false} />
      </Dialogo>
    </>
  );
}
