// What the page does with the gateway's room events: the participant lists,
// a move to another channel, and stage permission for the joined room.
import type { QueryClient } from "@tanstack/react-query";
import { chavesDeConsulta } from "@/fundacao/api";
import type { MudancaDeVoz } from "@/nucleo";
import { usarAoVivo } from "./ao-vivo";
import { listasDasSalas, usarSala } from "./sala";

type Objeto = Record<string, unknown>;
const objeto = (v: unknown): Objeto => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Objeto) : {});
const texto = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : typeof v === "number" ? String(v) : null);

export function reagirAVoz(
  nome: string,
  dados: unknown,
  consultas: Pick<QueryClient, "invalidateQueries">,
  avisarVoz: (mudanca: MudancaDeVoz) => void,
  sala = usarSala,
  listas = listasDasSalas,
  aoVivo = usarAoVivo,
): void {
  const e = objeto(dados);
  if (nome === "voz.estado") {
    const r = listas.aplicar_evento_de_voz(dados);
    // A missed change: the server's snapshot of the rooms is fetched again.
    if (r.tipo === "lacuna" && r.guild) void consultas.invalidateQueries({ queryKey: chavesDeConsulta.guild.voz(r.guild) });
    else if (r.tipo === "aplicada") {
      const unidos = sala.getState().vozMudou(r.canal, r.sala.lista);
      aoVivo.getState().vozMudou(r.canal, unidos ?? r.sala.lista);
      avisarVoz({ guild: r.sala.guild || null, canal: r.canal, participantes: r.sala.lista });
    }
    return;
  }
  if (nome === "voice.move") {
    const destino = texto(e.destino) ?? texto(e.canal);
    const { chamada, situacao } = sala.getState();
    if (!destino || !chamada || situacao.tipo === "fora" || destino === chamada.canal) return;
    sala.getState().entrar({ ...chamada, canal: destino, nomeDoCanal: texto(e.nome) ?? "" });
    return;
  }
  if (nome === "voz.palco") {
    const canal = texto(e.canal);
    const podeFalar = e.pode_falar ?? e.podeFalar;
    if (canal && typeof podeFalar === "boolean") sala.getState().aplicarPalco(canal, podeFalar);
  }
}
