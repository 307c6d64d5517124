// A test bench: one channel's rows as a conversation view would draw them,
// fed by the channel client and the live store, against the stand-in API and
// gateway. Channel 10 of server 100; "?tema=claro" shows the light theme.
import "@/fundacao/tema/tokens.css";
import "@/fundacao/tema/base.css";
import { useQuery } from "@tanstack/react-query";
import { useEffect, useMemo, useState } from "react";
import { createRoot } from "react-dom/client";
import { ProvedorDeDados, chavesDeConsulta, explicarFalha } from "@/fundacao/api";
import { ProvedorDeToast, useToast } from "@/fundacao/layout";
import { PortaoDaSessao, ProvedorDeSessao, useSessao } from "@/fundacao/sessao";
import { ProvedorDeNucleo, useNucleo } from "@/nucleo";
import { CONTEXTO_VAZIO, ProvedorDeAutores, type ContextoDeAutores } from "@/servidores";
import {
  LinhaDaMensagem, clienteDoCanal, compararIds, lerReacoes, lerSituacao, usarAoVivo, useEventosAoVivo, useMensagemAoVivo,
  type AnexoDoCanal, type AutorDaLinha, type Reacao,
} from "@/e2ee";

const q = new URLSearchParams(window.location.search);
document.documentElement.setAttribute("data-theme", q.get("tema") === "claro" ? "light" : "dark");

const CANAL = "10";
const SERVIDOR = "100";

const AUTORES: Record<string, AutorDaLinha> = {
  "1": { conta: "1", nome: "Sapo", cor: 0x2fb46e },
  "2": { conta: "2", nome: "Rã" },
  "3": { conta: "3", nome: "Girino" },
  "4": { conta: "4", nome: "Perereca" },
  "5": { conta: "5", nome: "Robozinho", bot: true },
  "6": { conta: "6", nome: "Cobra" },
};

const AUTORIA: ContextoDeAutores = {
  ...CONTEXTO_VAZIO,
  servidor: SERVIDOR,
  nomeDe: (c) => AUTORES[c]?.nome ?? "Alguém que saiu",
  cargoDe: (p) => (p === "103" ? { nome: "Monitoria", cor: null } : p === "102" ? { nome: "Moderação", cor: 0x2fb46e } : null),
  canalDe: (c) => (c === "10" ? { nome: "geral" } : null),
};

const CANDIDATOS = {
  pessoas: [
    ...Object.values(AUTORES).map((a) => ({ id: a.conta, nome: a.nome, tipo: "pessoa" as const })),
    { id: "103", nome: "Monitoria", tipo: "cargo" as const },
  ],
  canais: [{ id: "10", nome: "geral", tipo: "canal" as const }],
};

interface Mensagem {
  id: string;
  autor: string;
  conteudo: string;
  anexos?: AnexoDoCanal[];
  embed?: unknown;
  reacoes?: Reacao[];
  responde_a?: string | null;
  editada_em?: string | null;
  flags?: number;
}

declare global {
  interface Window {
    __cartoes: string[];
    __comandos: string[];
    __subir(tamanho: number, nome: string, cancelar?: boolean): Promise<{ resposta?: unknown; erro?: string; progresso: number[] }>;
  }
}
window.__cartoes = [];
window.__comandos = [];

function Linha({ m, anterior, lista }: { m: Mensagem; anterior: Mensagem | null; lista: readonly Mensagem[] }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const vivo = useMensagemAoVivo(m.id, m.conteudo, lerReacoes(m.reacoes));
  const apagadas = usarAoVivo((s) => s.apagadas);
  if (vivo.apagada || (m.flags ?? 0) & 1) return null;
  const respondida = m.responde_a ? lista.find((x) => x.id === m.responde_a) : undefined;
  const aoVivo = usarAoVivo.getState;
  return (
    <LinhaDaMensagem id={m.id} canal={CANAL} servidor={SERVIDOR} autor={AUTORES[m.autor]} conteudo={vivo.conteudo}
      agrupada={!!anterior && anterior.autor === m.autor && !m.responde_a}
      editada={vivo.editada || !!m.editada_em} reacoes={vivo.reacoes} respondeA={m.responde_a ?? null}
      citacao={respondida ? (apagadas.has(respondida.id) ? "apagada" : { id: respondida.id, autor: respondida.autor, conteudo: respondida.conteudo }) : null}
      encaminhada={((m.flags ?? 0) & 8) !== 0} anexos={m.anexos} embed={m.embed} candidatos={CANDIDATOS}
      aoComando={(b) => window.__comandos.push(b.comando ?? b.rotulo)}
      aoAbrirCartao={(c) => window.__cartoes.push(c)}
      aoReagir={(emoji, sim) => {
        aoVivo().reagiLocal(m.id, emoji, sim);
        clienteDoCanal.reagir(acesso!, CANAL, m.id, emoji, sim).catch(() => aoVivo().reagiLocal(m.id, emoji, !sim));
      }}
      aoResponder={() => {}}
      aoEditar={m.autor === "1" ? (c) => clienteDoCanal.editar(acesso!, CANAL, m.id, c).then(
        () => aoVivo().mensagemEditada(m.id, c),
        (e: unknown) => {
          toast(explicarFalha(e, "editar esta mensagem"));
          throw e;
        },
      ) : undefined}
      aoApagar={() => clienteDoCanal.apagar(acesso!, CANAL, m.id).then(() => aoVivo().mensagemApagada(m.id))}
      aoDenunciar={() => {}} />
  );
}

function Canal() {
  const { acesso, conta } = useSessao();
  // The upload, driven from the test.
  window.__subir = async (tamanho, nome, cancelar = false) => {
    const progresso: number[] = [];
    const controle = new AbortController();
    const envio = clienteDoCanal.subirAnexo(acesso!, CANAL, new Blob([new Uint8Array(tamanho)]), nome, {
      aoProgredir: (f) => progresso.push(f),
      sinal: controle.signal,
    });
    if (cancelar) controle.abort();
    try {
      return { resposta: await envio, progresso };
    } catch (e) {
      return { erro: `${(e as Error).name}: ${(e as Error).message}`, progresso };
    }
  };
  const { emVoo, enviar, reenviar, descartar, aoChegar } = useNucleo();
  useEventosAoVivo(conta ?? null);
  const pagina = useQuery({
    queryKey: chavesDeConsulta.canal.mensagens(CANAL),
    queryFn: async () => {
      const lista = ((await clienteDoCanal.mensagens(acesso!, CANAL)) as Mensagem[]).slice().reverse();
      usarAoVivo.getState().semearReacoes(lista);
      return lista;
    },
  });
  const [chegadas, setChegadas] = useState<Mensagem[]>([]);
  useEffect(() => aoChegar((m) => {
    const msg = m as Mensagem & { canal: string };
    if (msg.canal === CANAL) setChegadas((l) => [...l.filter((x) => x.id !== msg.id), msg]);
  }), [aoChegar]);
  const lista = useMemo(() => {
    const carregadas = pagina.data ?? [];
    const novas = chegadas.filter((c) => !carregadas.some((x) => x.id === c.id));
    return [...carregadas, ...novas].sort((a, b) => compararIds(a.id, b.id));
  }, [pagina.data, chegadas]);
  const [texto, setTexto] = useState("");
  if (pagina.isPending) return <p>Carregando…</p>;
  return (
    <main className="banca-do-canal" style={{ maxWidth: 760, padding: "16px 0", background: "var(--bg-chat)", minHeight: "100vh" }}>
      <section aria-label="Mensagens de #geral">
        {lista.map((m, i) => <Linha key={m.id} m={m} anterior={i > 0 ? lista[i - 1]! : null} lista={lista} />)}
        {emVoo.filter((v) => v.canal === CANAL).map((v) => (
          <LinhaDaMensagem key={v.nonce} canal={CANAL} conteudo={v.conteudo} situacao={lerSituacao(v.situacao)}
            aoReenviar={() => reenviar(v.nonce)} aoDescartar={() => descartar(v.nonce)} />
        ))}
      </section>
      <form style={{ padding: "8px 16px" }} onSubmit={(e) => {
        e.preventDefault();
        if (texto.trim()) enviar(CANAL, texto);
        setTexto("");
      }}>
        <input aria-label="Conversar em #geral" value={texto} onChange={(e) => setTexto(e.target.value)} />
        <button type="submit">Enviar</button>
      </form>
    </main>
  );
}

createRoot(document.getElementById("raiz")!).render(
  <ProvedorDeDados>
    <ProvedorDeSessao>
      <ProvedorDeToast>
        <PortaoDaSessao>
          <ProvedorDeNucleo>
            <ProvedorDeAutores valor={AUTORIA}>
              <Canal />
            </ProvedorDeAutores>
          </ProvedorDeNucleo>
        </PortaoDaSessao>
      </ProvedorDeToast>
    </ProvedorDeSessao>
  </ProvedorDeDados>,
);
