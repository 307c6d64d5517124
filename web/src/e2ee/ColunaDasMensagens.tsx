"use client";
// The pieces around the conversation list: the row menu, the notification
// prompt, the contacts panel and the calls tab.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { useEffect, useRef, useState, type KeyboardEvent, type MouseEvent, type ReactNode, type TouchEvent } from "react";
import { apiConversas } from "@/fundacao/api";
import { Avatar, Botao, Dialogo, DialogoDeConfirmacao, lerPresenca, ROTULOS_DA_PRESENCA } from "@/fundacao/kit";
import { permissaoDeNotificacao } from "@/fundacao/ponte";
import { inscreverPush } from "@/fundacao/push/push";
import { useSessao } from "@/fundacao/sessao";
import { CHAVE_DAS_DMS } from "./avisos";
import { usarLigacao } from "./chamada";
import {
  gruposDeContatos,
  linhaDaLigacao,
  nomeDaConversa,
  registroDeLigacoes,
  type Contato,
  type ConversaResumo,
} from "./conversa";
import { mensagens_da_conta } from "./motor";
import { usarSala } from "./sala";

const TOQUE_LONGO_MS = 500;

/** Opens a row's menu by right click, the context-menu key, Shift+F10 or a 500 ms touch press. */
export function useMenuDaLinha(abrir: () => void) {
  const toque = useRef<ReturnType<typeof setTimeout> | null>(null);
  const parar = () => {
    if (toque.current) clearTimeout(toque.current);
    toque.current = null;
  };
  useEffect(() => parar, []);
  return {
    onContextMenu: (e: MouseEvent) => {
      e.preventDefault();
      abrir();
    },
    onKeyDown: (e: KeyboardEvent) => {
      if (e.key === "ContextMenu" || (e.key === "F10" && e.shiftKey)) {
        e.preventDefault();
        abrir();
      }
    },
    onTouchStart: (_: TouchEvent) => {
      parar();
      toque.current = setTimeout(abrir, TOQUE_LONGO_MS);
    },
    onTouchEnd: parar,
    onTouchMove: parar,
  };
}

export function MenuDaConversa({ conversa, aoFechar }: { conversa: ConversaResumo; aoFechar: () => void }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const [falhou, setFalhou] = useState(false);
  const mudar = async (p: { fixada: boolean } | { silenciada: boolean }) => {
    setFalhou(false);
    try {
      await apiConversas.preferirDm(acesso!, conversa.dm, p);
      await dados.invalidateQueries({ queryKey: CHAVE_DAS_DMS });
      aoFechar();
    } catch {
      setFalhou(true);
    }
  };
  return (
    <Dialogo aberto aoMudar={(a) => !a && aoFechar()} titulo={nomeDaConversa(conversa.com)} descricao="Só para você: a outra pessoa não fica sabendo.">
      <div className="mensagens__menu">
        <Botao onClick={() => void mudar({ fixada: !conversa.fixada })}>{conversa.fixada ? "Desafixar conversa" : "Fixar conversa"}</Botao>
        <Botao onClick={() => void mudar({ silenciada: !conversa.silenciada })}>
          {conversa.silenciada ? "Reativar notificações" : "Silenciar notificações"}
        </Botao>
      </div>
      {falhou && <p role="alert">Não consegui aplicar agora. Tente de novo.</p>}
    </Dialogo>
  );
}

export const CHAVE_DO_AGORA_NAO = "tuq.notificacoes-agora-nao";

/** Shown while the browser's permission is "default" and the user has not said "Agora não". */
export function AvisoDeNotificacoes() {
  const { acesso, situacao } = useSessao();
  const [permissao, setPermissao] = useState<string | null>(null);
  const [dispensado, setDispensado] = useState(true);
  useEffect(() => {
    setPermissao(permissaoDeNotificacao());
    try {
      setDispensado(localStorage.getItem(CHAVE_DO_AGORA_NAO) === "1");
    } catch {
      setDispensado(false);
    }
  }, []);
  if (situacao !== "dentro" || permissao !== "default" || dispensado) return null;
  return (
    <aside className="mensagens__notificacoes" aria-label="Notificações">
      <p>Ative as notificações para saber na hora das menções, das mensagens diretas e dos eventos dos seus servidores.</p>
      <div>
        <button
          type="button"
          onClick={() => {
            try {
              localStorage.setItem(CHAVE_DO_AGORA_NAO, "1");
            } catch {
              // the prompt just comes back next time
            }
            setDispensado(true);
          }}
        >
          Agora não
        </button>
        <button
          type="button"
          onClick={() => {
            void Notification.requestPermission().then((p) => {
              setPermissao(p);
              if (p === "granted" && acesso) void inscreverPush(acesso);
            });
          }}
        >
          Ativar notificações
        </button>
      </div>
    </aside>
  );
}

function textoDaPresenca(c: Contato): string {
  const p = lerPresenca(c.presenca);
  if (p === "online") {
    const a = c.atividade as { nome?: unknown } | null | undefined;
    return typeof a?.nome === "string" && a.nome !== "" ? `Jogando ${a.nome}` : ROTULOS_DA_PRESENCA.online;
  }
  return p ? ROTULOS_DA_PRESENCA[p] : ROTULOS_DA_PRESENCA.offline;
}

/** From 1,100 px wide, beside the main area without an open conversation. */
export function PainelDeContatos({ lista }: { lista: readonly ConversaResumo[] }) {
  const { online, offline } = gruposDeContatos(lista);
  const grupo = (titulo: string, contatos: Contato[]): ReactNode =>
    contatos.length > 0 && (
      <section aria-label={titulo}>
        <h3>
          {titulo} — {contatos.length}
        </h3>
        <ul>
          {contatos.map((c) => (
            <li key={c.conta}>
              <Avatar nome={c.nome} tamanho={32} presenca={lerPresenca(c.presenca) ?? "offline"} semente={c.conta} imagem={c.avatar ?? undefined} />
              <span>
                <strong>{c.nome}</strong>
                <small>{textoDaPresenca(c)}</small>
              </span>
            </li>
          ))}
        </ul>
      </section>
    );
  return (
    <aside className="mensagens__contatos" aria-label="Contatos">
      {online.length + offline.length === 0 ? (
        <p>Quem conversar com você aparece aqui, com quem está online primeiro.</p>
      ) : (
        <>
          {grupo("Online", online)}
          {grupo("Offline", offline)}
        </>
      )}
    </aside>
  );
}

/**
 * Calling from a DM: inside a voice room it first asks, since the call ends
 * the room's. `dialogo` is the confirmation to render.
 */
export function useLigarDaDm(): { pedir: (dm: string, video: boolean) => void; dialogo: ReactNode } {
  const ligar = usarLigacao((s) => s.ligar);
  const naSala = usarSala((s) => s.situacao.tipo !== "fora");
  const [confirmar, setConfirmar] = useState<{ dm: string; video: boolean } | null>(null);
  const pedir = (dm: string, video: boolean) => (naSala ? setConfirmar({ dm, video }) : void ligar(dm, video));
  const dialogo = (
    <DialogoDeConfirmacao
      aberto={confirmar !== null}
      aoMudar={(a) => !a && setConfirmar(null)}
      titulo="Ligar encerra a chamada da sala"
      texto="Você sai da sala de voz para fazer esta ligação."
      confirmar="Ligar"
      aoConfirmar={() => {
        const c = confirmar;
        setConfirmar(null);
        if (c) void ligar(c.dm, c.video);
      }}
    />
  );
  return { pedir, dialogo };
}

export const INTERVALO_DAS_LIGACOES_MS = 30_000;

/** The calls tab: the room the user is in, and the log of DM calls. */
export function AbaDasChamadas({ lista }: { lista: readonly ConversaResumo[] }) {
  const { conta } = useSessao();
  const sala = usarSala((s) => (s.situacao.tipo === "fora" ? null : s.chamada));
  const fase = usarLigacao((s) => s.fase.tipo);
  const { pedir, dialogo } = useLigarDaDm();
  const dms = new Set(lista.map((c) => c.dm));
  const porDm = new Map(lista.map((c) => [c.dm, c]));
  const registro = useQuery({
    queryKey: ["ligacoes", conta, [...dms].join(",")],
    queryFn: async () => registroDeLigacoes(await mensagens_da_conta(conta!), conta!, dms),
    enabled: !!conta,
    refetchInterval: INTERVALO_DAS_LIGACOES_MS,
  });
  const livre = fase === "nada" || fase === "terminada";
  const agora = Date.now();
  return (
    <section className="mensagens__chamadas" aria-label="Chamadas">
      {sala && (
        <Link className="mensagens__na-sala" href={`/canais?${new URLSearchParams({ servidor: sala.servidor, canal: sala.canal })}`}>
          Em chamada · {sala.nomeDoServidor}
        </Link>
      )}
      {registro.isPending ? (
        <p role="status">Carregando…</p>
      ) : registro.data && registro.data.length > 0 ? (
        <ul>
          {registro.data.map((l) => {
            const c = porDm.get(l.dm)!;
            const nome = nomeDaConversa(c.com);
            const podeLigar = livre && !c.grupo && !c.pedido && c.com.length === 1;
            return (
              <li key={l.id} className={l.direcao === "perdida" ? "mensagens__ligacao--perdida" : undefined}>
                <span>
                  <strong>{nome}</strong>
                  <small>{linhaDaLigacao(l, agora)}</small>
                </span>
                {podeLigar && (
                  <button type="button" aria-label={`Ligar para ${nome}`} onClick={() => pedir(l.dm, l.video)}>
                    Ligar
                  </button>
                )}
              </li>
            );
          })}
        </ul>
      ) : (
        <p>Nenhuma ligação ainda. Ligue pelo topo de uma conversa.</p>
      )}
      <p className="mensagens__rodape">
        As salas de voz ficam nos servidores. <Link href="/canais">Abrir servidores</Link>
      </p>
      {dialogo}
    </section>
  );
}
