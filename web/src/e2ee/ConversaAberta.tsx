"use client";
// One open conversation: the decrypted history with its actions applied, and
// the composer that sends text through the engine.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { apiConversas } from "@/fundacao/api";
import { Botao, DialogoDeConfirmacao } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { CHAVE_DAS_DMS, chaveDaDm } from "./avisos";
import {
  aplicarAcoes,
  itensDaConversa,
  marcaDeLeitura,
  nomeDaConversa,
  rotuloDaReacao,
  textoDaAcao,
  type Acao,
  type ConversaResumo,
  type MensagemMostrada,
} from "./conversa";
import { lerAnexos, TEXTO_ILEGIVEL } from "./formatos";
import { enviar_dm, reiniciar_dm, sincronizar_dm } from "./motor";
import { compararIds } from "./ordem";

export const INTERVALO_DA_CONVERSA_MS = 30_000;
const FIM_DISTANCIA_PX = 24;

const hora = (t: number) => {
  const d = new Date(t);
  return `${String(d.getHours()).padStart(2, "0")}:${String(d.getMinutes()).padStart(2, "0")}`;
};

export function ConversaAberta({ dm, resumo }: { dm: string; resumo: ConversaResumo | null | undefined }) {
  const { acesso, conta } = useSessao();
  const dados = useQueryClient();
  // Until the list says whether this is a request, nothing is marked read.
  const marcar = !!resumo && !resumo.pedido;
  const conversa = useQuery({
    queryKey: [...chaveDaDm(dm), marcar],
    queryFn: () => sincronizar_dm(acesso!, conta!, dm),
    enabled: !!acesso && !!conta && resumo !== undefined,
    refetchInterval: INTERVALO_DA_CONVERSA_MS,
  });
  const nome = resumo ? nomeDaConversa(resumo.com) : "Conversa";
  const nomes = useMemo(() => new Map((resumo?.com ?? []).map((p) => [p.conta, p.nome])), [resumo]);
  const mostradas = useMemo(() => aplicarAcoes(conversa.data?.mensagens ?? []), [conversa.data]);
  const itens = itensDaConversa(mostradas, conta ?? "", (c) => nomes.get(c) ?? null, Date.now());
  const esperando = conversa.data?.situacao === "esperando";

  // The timeline stays at the bottom while it is there, and sending forces it.
  const fita = useRef<HTMLOListElement>(null);
  const noFim = useRef(true);
  useEffect(() => {
    const f = fita.current;
    if (f && noFim.current) f.scrollTop = f.scrollHeight;
  }, [itens.length, conversa.dataUpdatedAt]);

  // The read mark follows the last message; a failed one goes again on the next refresh.
  const marcada = useRef<string | null>(null);
  const marcando = useRef(false);
  useEffect(() => {
    if (!acesso || !conversa.data || marcando.current) return;
    const ate = marcaDeLeitura(conversa.data.mensagens, marcada.current, !marcar);
    if (!ate) return;
    marcando.current = true;
    apiConversas
      .marcarDmLida(acesso, dm, { ate })
      .then(() => {
        marcada.current = ate;
        void dados.invalidateQueries({ queryKey: CHAVE_DAS_DMS });
      })
      .catch(() => {})
      .finally(() => {
        marcando.current = false;
      });
  }, [acesso, conversa.data, dados, dm, marcar]);

  // What the conversation took in changes the list's line for it.
  useEffect(() => {
    if (conversa.dataUpdatedAt) void dados.invalidateQueries({ queryKey: ["previas"] });
  }, [conversa.dataUpdatedAt, dados]);

  const [recomecar, setRecomecar] = useState(false);
  const [falhaAoRecomecar, setFalhaAoRecomecar] = useState(false);

  const enviado = async () => {
    noFim.current = true;
    await dados.invalidateQueries({ queryKey: chaveDaDm(dm) });
    void dados.invalidateQueries({ queryKey: CHAVE_DAS_DMS });
  };

  // Edits, deletions and reactions are messages of their own.
  const [falhaDaAcao, setFalhaDaAcao] = useState(false);
  const [editando, setEditando] = useState<string | null>(null);
  const [apagar, setApagar] = useState<MensagemMostrada | null>(null);
  const aplicar = async (a: Acao): Promise<boolean> => {
    setFalhaDaAcao(false);
    try {
      await enviar_dm(acesso!, conta!, dm, textoDaAcao(a), "controle");
      await enviado();
      return true;
    } catch {
      setFalhaDaAcao(true);
      return false;
    }
  };
  const podeAgir = conversa.data?.situacao === "dentro" && !resumo?.pedido;

  return (
    <section className="conversa" aria-label={nome}>
      <header className="conversa__topo">
        <Link href="/" className="conversa__voltar">
          Voltar às conversas
        </Link>
        <div>
          <h2>{nome}</h2>
          <p className="conversa__sub">Mensagem direta · criptografada de ponta a ponta</p>
        </div>
      </header>
      {conversa.isError && !conversa.data && (
        <p role="alert">Não consegui buscar as mensagens. Tentando de novo…</p>
      )}
      {conversa.isPending ? (
        <p role="status">Carregando…</p>
      ) : (
        <ol
          ref={fita}
          className="conversa__fita"
          aria-label="Mensagens"
          onScroll={(e) => {
            const f = e.currentTarget;
            noFim.current = f.scrollHeight - f.scrollTop - f.clientHeight < FIM_DISTANCIA_PX;
          }}
        >
          {itens.map((item) => {
            if (item.tipo !== "mensagem") {
              return (
                <li key={item.id} id={`dm-msg-${item.id}`} className="conversa__aviso">
                  {item.texto}
                  {item.tipo === "sinal" && <time> · {hora(item.instante)}</time>}
                </li>
              );
            }
            const m = item.m;
            const propria = m.autor === conta;
            const texto = m.editada ?? lerAnexos(m.texto).texto;
            const lida = propria && !!resumo?.lido_ate && compararIds(resumo.lido_ate, m.id.split(".")[0]!) >= 0;
            return (
              <li key={item.id} id={`dm-msg-${item.id}`} className={`conversa__mensagem${item.compacta ? " conversa__mensagem--compacta" : ""}${propria ? " conversa__mensagem--propria" : ""}`}>
                {item.dia && <p className="conversa__dia">{item.dia}</p>}
                {resumo?.grupo && !propria && !item.compacta && <p className="conversa__autor">{nomes.get(m.autor) ?? "Alguém"}</p>}
                {m.apagada ? (
                  <p className="conversa__apagada">Mensagem apagada</p>
                ) : editando === m.id ? (
                  <EdicaoNoLugar
                    original={texto}
                    cancelar={() => setEditando(null)}
                    salvar={async (novo) => {
                      if (await aplicar({ tipo: "editar", alvo: m.id, texto: novo })) setEditando(null);
                    }}
                  />
                ) : (
                  <p className={`conversa__texto${m.texto === TEXTO_ILEGIVEL ? " conversa__texto--ilegivel" : ""}`}>
                    {texto}
                    {m.editada !== undefined && <span className="conversa__editada"> (editado)</span>}
                  </p>
                )}
                {m.reacoes.size > 0 && (
                  <div className="conversa__reacoes" role="group" aria-label="Reações">
                    {[...m.reacoes].map(([emoji, quem]) => {
                      const minha = quem.has(conta ?? "");
                      return (
                        <button
                          key={emoji}
                          type="button"
                          aria-pressed={minha}
                          aria-label={rotuloDaReacao(emoji, quem, conta ?? "", (c) => nomes.get(c) ?? "alguém")}
                          disabled={!podeAgir}
                          onClick={() => void aplicar({ tipo: "reagir", alvo: m.id, emoji, sim: !minha })}
                        >
                          {emoji} {quem.size}
                        </button>
                      );
                    })}
                  </div>
                )}
                {podeAgir && propria && !m.apagada && editando !== m.id && m.texto !== TEXTO_ILEGIVEL && (
                  <div role="toolbar" aria-label="Ações da mensagem" className="conversa__acoes">
                    {texto.trim() !== "" && (
                      <button type="button" onClick={() => setEditando(m.id)}>
                        Editar mensagem
                      </button>
                    )}
                    <button type="button" onClick={() => setApagar(m)}>
                      Apagar mensagem
                    </button>
                  </div>
                )}
                <small className="conversa__hora">
                  <time>{hora(item.instante)}</time>
                  {propria && <span> · {lida ? "Lida" : "Enviada"}</span>}
                </small>
              </li>
            );
          })}
        </ol>
      )}
      {falhaDaAcao && <p role="alert">Não consegui aplicar agora. Tente de novo.</p>}
      <DialogoDeConfirmacao
        aberto={apagar !== null}
        aoMudar={(aberto) => !aberto && setApagar(null)}
        titulo="Apagar mensagem?"
        texto="Ela some para todos da conversa, nos aparelhos de cada um, e fica a linha “Mensagem apagada”."
        confirmar="Apagar"
        perigosa
        aoConfirmar={() => {
          const alvo = apagar;
          setApagar(null);
          if (alvo) void aplicar({ tipo: "apagar", alvo: alvo.id });
        }}
      />
      {esperando ? (
        <div className="conversa__esperando" role="status">
          <p>
            Este navegador ainda não está na conversa cifrada. Ele entra sozinho assim que um aparelho que já está nela abrir esta
            conversa.
          </p>
          <p>
            Se nenhum aparelho da conversa existe mais (todos foram trocados ou limpos), recomece: a conversa continua com os
            aparelhos de agora.
          </p>
          <Botao onClick={() => setRecomecar(true)}>Recomeçar a conversa cifrada</Botao>
          <DialogoDeConfirmacao
            aberto={recomecar}
            aoMudar={(aberto) => {
              setRecomecar(aberto);
              if (!aberto) setFalhaAoRecomecar(false);
            }}
            titulo="Recomeçar a conversa cifrada?"
            texto="A conversa ganha chaves novas, com os aparelhos de agora. O que cada um já leu continua no aparelho dele; o que ainda não foi lido por ninguém não chega mais."
            confirmar="Recomeçar"
            erro={falhaAoRecomecar ? "Não consegui aplicar agora. Tente de novo." : null}
            aoConfirmar={() => {
              setFalhaAoRecomecar(false);
              reiniciar_dm(acesso!, dm)
                .then(async () => {
                  setRecomecar(false);
                  await dados.invalidateQueries({ queryKey: chaveDaDm(dm) });
                })
                .catch(() => setFalhaAoRecomecar(true));
            }}
          />
        </div>
      ) : resumo?.pedido ? (
        <RespostaAoPedido dm={dm} nome={nome} />
      ) : (
        <>
          {resumo?.aguardando && (
            <p className="conversa__aguardando" role="status">
              Pedido enviado. {nome} vê as mensagens em “Pedidos de mensagem” e decide se quer conversar. Até lá, dá para mandar
              até 5 mensagens.
            </p>
          )}
          <Compositor
          nome={nome}
          pronto={conversa.data?.situacao === "dentro"}
          enviar={async (texto) => {
            await enviar_dm(acesso!, conta!, dm, texto);
            await enviado();
          }}
          />
        </>
      )}
    </section>
  );
}

function Compositor({ nome, pronto, enviar }: { nome: string; pronto: boolean; enviar: (texto: string) => Promise<void> }) {
  const [texto, setTexto] = useState("");
  const [falha, setFalha] = useState(false);
  const [enviando, setEnviando] = useState(false);
  const [largo, setLargo] = useState(() => typeof window === "undefined" || window.innerWidth >= 760);
  useEffect(() => {
    const medir = () => setLargo(window.innerWidth >= 760);
    window.addEventListener("resize", medir);
    return () => window.removeEventListener("resize", medir);
  }, []);

  const mandar = async () => {
    const limpo = texto.trim();
    if (limpo === "" || !pronto || enviando) return;
    setEnviando(true);
    setFalha(false);
    try {
      await enviar(limpo);
      setTexto("");
    } catch {
      // The text stays in the box for another try.
      setFalha(true);
    } finally {
      setEnviando(false);
    }
  };
  const tecla = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (e.key === "Enter" && (e.ctrlKey || e.metaKey) && !e.nativeEvent.isComposing) {
      e.preventDefault();
      void mandar();
    }
  };

  return (
    <form
      className="compositor"
      onSubmit={(e) => {
        e.preventDefault();
        void mandar();
      }}
    >
      {falha && <p role="alert">Não consegui enviar. Sua mensagem continua no campo — tente de novo.</p>}
      <textarea
        aria-label={largo ? `Conversar em @${nome}` : "Mensagem"}
        placeholder={largo ? `Conversar em @${nome}` : "Mensagem"}
        value={texto}
        rows={1}
        onChange={(e) => setTexto(e.target.value)}
        onKeyDown={tecla}
      />
      <button type="submit" disabled={!pronto || enviando || texto.trim() === ""}>
        Enviar
      </button>
      <p className="compositor__dica">Enter quebra linha · Ctrl+Enter envia</p>
    </form>
  );
}

function EdicaoNoLugar({ original, cancelar, salvar }: { original: string; cancelar: () => void; salvar: (texto: string) => void }) {
  const [texto, setTexto] = useState(original);
  const guardar = () => {
    const limpo = texto.trim();
    // A blank text is no edit; an unchanged one sends nothing.
    if (limpo === "") return;
    if (limpo === original.trim()) return cancelar();
    salvar(limpo);
  };
  return (
    <div className="conversa__edicao">
      <textarea
        aria-label="Editar mensagem"
        autoFocus
        value={texto}
        rows={Math.min(8, texto.split("\n").length + 1)}
        onChange={(e) => setTexto(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === "Escape") {
            e.preventDefault();
            cancelar();
          } else if (e.key === "Enter" && (e.ctrlKey || e.metaKey) && !e.nativeEvent.isComposing) {
            e.preventDefault();
            guardar();
          }
        }}
      />
      <button type="button" onClick={guardar}>
        Salvar
      </button>
      <small>Ctrl+Enter salva · Esc cancela</small>
    </div>
  );
}

function RespostaAoPedido({ dm, nome }: { dm: string; nome: string }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const roteador = useRouter();
  const [falha, setFalha] = useState(false);
  const [ocupado, setOcupado] = useState(false);
  const responder = async (aceitar: boolean) => {
    setOcupado(true);
    setFalha(false);
    try {
      if (aceitar) await apiConversas.aceitarPedido(acesso!, dm);
      else await apiConversas.recusarPedido(acesso!, dm);
      await dados.invalidateQueries({ queryKey: CHAVE_DAS_DMS });
      if (!aceitar) roteador.push("/mensagens");
    } catch {
      setFalha(true);
    } finally {
      setOcupado(false);
    }
  };
  return (
    <div className="conversa__pedido">
      <p>
        <strong>{nome}</strong> quer conversar com você. {nome} não vê que você leu até você aceitar.
      </p>
      <p className="conversa__sub">Recusar apaga o pedido: {nome} não pode mandar outro e não fica sabendo.</p>
      {falha && <p role="alert">Não consegui aplicar agora. Tente de novo.</p>}
      <div className="conversa__acoes-do-pedido">
        <Botao variante="principal" ocupado={ocupado} onClick={() => void responder(true)}>
          Aceitar
        </Botao>
        <Botao ocupado={ocupado} onClick={() => void responder(false)}>
          Recusar
        </Botao>
      </div>
    </div>
  );
}
