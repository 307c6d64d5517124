"use client";
// One open conversation: the decrypted history with its actions applied, the
// composer, and what acts on messages (replies, forwarding, selection, data,
// verification of the conversation's code).
import { useQuery, useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { apiConversas, FalhaDaApi } from "@/fundacao/api";
import { Avatar, Botao, DialogoDeConfirmacao, IconeDoCelular, lerPresenca } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { useNucleo } from "@/nucleo";
import { ConteudoMarcado, DialogoDeDenuncia } from "@/servidores";
import { denunciar_midia, subir_anexos_da_dm, type ArquivoParaSubir } from "./anexos";
import { CHAVE_DAS_DMS, chaveDaDm } from "./avisos";
import { useLigarDaDm } from "./ColunaDasMensagens";
import { usarLigacao } from "./chamada";
import { AnexosDaDm } from "./componentes/Anexos";
import { BarraDeSelecao, CaixaDeSelecao, useFimDaFita, useSelecao, ZonaDeSoltar } from "./componentes/Conversas";
import { EmojiMostrado, SeletorDeEmoji } from "./componentes/SeletorDeEmoji";
import { Compositor, type RespostaEmCurso } from "./Compositor";
import {
  aplicarAcoes,
  avisoDeApagadas,
  avisoDeCopia,
  escolherArquivos,
  estadoDaVerificacao,
  itensDaConversa,
  marcaDeLeitura,
  nomeDaConversa,
  perguntaDeApagar,
  rotuloDaReacao,
  textoDaAcao,
  textoParaCopiar,
  trechoDaResposta,
  type Acao,
  type ConversaResumo,
  type MensagemMostrada,
} from "./conversa";
import { alvoDaDenuncia } from "./denuncia";
import { DialogoDeEncaminhar, DialogoDosDados, DialogoDeVerificacao, type ParaEncaminhar } from "./DialogosDaConversa";
import { anexoEmTexto, lerAnexos, previaDaMensagem, TEXTO_ILEGIVEL } from "./formatos";
import { enviar_dm, ler_conferido, reiniciar_dm, sincronizar_dm } from "./motor";
import { compararIds } from "./ordem";

export const INTERVALO_DA_CONVERSA_MS = 30_000;

const hora = (t: number) => {
  const d = new Date(t);
  return `${String(d.getHours()).padStart(2, "0")}:${String(d.getMinutes()).padStart(2, "0")}`;
};

const PRESENCA_NA_CONVERSA: Record<string, string> = { online: "online", ausente: "ausente", "nao-perturbe": "não perturbe" };

const FALHA_DO_TEXTO = "Não consegui enviar. Sua mensagem continua no campo — tente de novo.";

export function ConversaAberta({ dm, resumo }: { dm: string; resumo: ConversaResumo | null | undefined }) {
  const { acesso, conta } = useSessao();
  const dados = useQueryClient();
  const { marcar: marcarTexto } = useNucleo();
  // Until the list says whether this is a request, nothing is marked read.
  const marcar = !!resumo && !resumo.pedido;
  const conversa = useQuery({
    queryKey: [...chaveDaDm(dm), marcar],
    queryFn: () => sincronizar_dm(acesso!, conta!, dm),
    enabled: !!acesso && !!conta && resumo !== undefined,
    refetchInterval: INTERVALO_DA_CONVERSA_MS,
  });
  const conferido = useQuery({
    queryKey: ["dm-conferido", dm],
    queryFn: () => ler_conferido(conta!, dm),
    enabled: !!conta,
    staleTime: 0,
  });
  const nome = resumo ? nomeDaConversa(resumo.com) : "Conversa";
  const nomes = useMemo(() => new Map((resumo?.com ?? []).map((p) => [p.conta, p.nome])), [resumo]);
  const nomeDe = useCallback((c: string) => (c === conta ? "Você" : (nomes.get(c) ?? "Alguém")), [conta, nomes]);
  const mostradas = useMemo(() => aplicarAcoes(conversa.data?.mensagens ?? []), [conversa.data]);
  const itens = itensDaConversa(mostradas, conta ?? "", (c) => nomes.get(c) ?? null, Date.now());
  const esperando = conversa.data?.situacao === "esperando";
  const codigo = conversa.data?.codigo ?? null;
  const verificacao = estadoDaVerificacao(codigo, conferido.data);
  const membros = useMemo(
    () => (resumo?.com ?? []).map((p) => ({ id: p.conta, nome: p.nome, tipo: "pessoa" as const })),
    [resumo],
  );

  const fita = useFimDaFita<HTMLOListElement>();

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
    fita.fixar();
    await dados.invalidateQueries({ queryKey: chaveDaDm(dm) });
    void dados.invalidateQueries({ queryKey: CHAVE_DAS_DMS });
  };

  // Edits, deletions and reactions are messages of their own.
  const [falhaDaAcao, setFalhaDaAcao] = useState(false);
  const [editando, setEditando] = useState<string | null>(null);
  const [apagar, setApagar] = useState<MensagemMostrada[] | null>(null);
  const [reagindo, setReagindo] = useState<string | null>(null);
  const [aviso, setAviso] = useState<string | null>(null);
  const aplicar = async (...acoes: Acao[]): Promise<boolean> => {
    setFalhaDaAcao(false);
    try {
      for (const a of acoes) await enviar_dm(acesso!, conta!, dm, textoDaAcao(a), "controle");
      await enviado();
      return true;
    } catch {
      setFalhaDaAcao(true);
      return false;
    }
  };
  const podeAgir = conversa.data?.situacao === "dentro" && !resumo?.pedido;

  // The composer's state lives here: a drop on the timeline sends with it.
  // A text handed over by another screen (a member card) fills the box once.
  const [texto, setTexto] = useState(() => {
    try {
      const chave = `pirela.rascunho.${dm}`;
      const rascunho = sessionStorage.getItem(chave);
      sessionStorage.removeItem(chave);
      return rascunho ?? "";
    } catch {
      return "";
    }
  });
  const [resposta, setResposta] = useState<RespostaEmCurso | null>(null);
  const [enviando, setEnviando] = useState<"texto" | "arquivos" | null>(null);
  const [falhaDoEnvio, setFalhaDoEnvio] = useState<string | null>(null);
  const [foco, setFoco] = useState(0);
  const podeEnviar = podeAgir && !esperando && enviando === null;
  const extras = () => ({ resposta: resposta ? { id: resposta.id, autor: resposta.autor, trecho: resposta.trecho } : null });

  const enviarTexto = async () => {
    const limpo = texto.trim();
    if (limpo === "" || !podeEnviar) return;
    setEnviando("texto");
    setFalhaDoEnvio(null);
    try {
      await enviar_dm(acesso!, conta!, dm, anexoEmTexto(limpo, [], extras()));
      setTexto("");
      setResposta(null);
    } catch {
      // The text stays in the box for another try.
      setFalhaDoEnvio(FALHA_DO_TEXTO);
      return;
    } finally {
      // The composer is free again before the history refreshes.
      setEnviando(null);
    }
    await enviado();
  };
  const enviarArquivos = async (arquivos: ArquivoParaSubir[]) => {
    if (!podeEnviar) return;
    fita.fixar();
    setEnviando("arquivos");
    setFalhaDoEnvio(null);
    try {
      let anexos;
      try {
        anexos = await subir_anexos_da_dm(acesso!, dm, arquivos);
      } catch (e) {
        // A failed upload sends no message.
        setFalhaDoEnvio(e instanceof FalhaDaApi && e.mensagem ? e.mensagem : "Não consegui enviar o arquivo.");
        return;
      }
      try {
        await enviar_dm(acesso!, conta!, dm, anexoEmTexto(texto.trim(), anexos, extras()));
      } catch {
        setFalhaDoEnvio(FALHA_DO_TEXTO);
        return;
      }
      setTexto("");
      setResposta(null);
    } finally {
      setEnviando(null);
    }
    await enviado();
  };
  const escolher = (lista: File[]) => {
    const r = escolherArquivos(lista);
    if ("erro" in r) return setFalhaDoEnvio(r.erro);
    void enviarArquivos(r.arquivos.map((f) => ({ dados: f, nome: f.name, tipo: f.type })));
  };

  const selecao = useSelecao();
  const chaveDaSelecao = `dm:${dm}`;
  const selecionadas = selecao.chave === chaveDaSelecao ? mostradas.filter((m) => selecao.ids.has(m.id)) : [];
  const selecionando = selecionadas.length > 0;
  const textoMostrado = (m: MensagemMostrada) => m.editada ?? lerAnexos(m.texto).texto;
  const [encaminhar, setEncaminhar] = useState<ParaEncaminhar[] | null>(null);
  const [dadosDe, setDadosDe] = useState<MensagemMostrada | null>(null);
  const [denunciar, setDenunciar] = useState<MensagemMostrada | null>(null);
  const [verificar, setVerificar] = useState(false);
  const paraEncaminhar = (m: MensagemMostrada): ParaEncaminhar => {
    const lido = lerAnexos(m.texto);
    return { texto: m.editada ?? lido.texto, anexos: lido.anexos };
  };

  const copiar = async () => {
    const lista = selecionadas.filter((m) => !m.aviso);
    try {
      await navigator.clipboard.writeText(textoParaCopiar(lista.map((m) => ({ ...m, texto: textoMostrado(m) })), nomeDe));
      setAviso(avisoDeCopia(lista.length));
      selecao.limpar();
    } catch {
      setAviso("Não consegui copiar.");
    }
  };

  const ligacao = usarLigacao((s) => s.fase.tipo);
  const ligacaoDaDm = useLigarDaDm();
  const umAUm = !!resumo && !resumo.grupo && resumo.com.length === 1;
  const podeLigar = umAUm && !resumo.pedido && !esperando && (ligacao === "nada" || ligacao === "terminada");
  const pedirLigacao = (video: boolean) => ligacaoDaDm.pedir(dm, video);

  const presenca = umAUm ? lerPresenca(resumo.com[0]!.presenca) : null;
  const linhaDePresenca = umAUm
    ? (PRESENCA_NA_CONVERSA[presenca ?? ""] ?? null)
    : resumo?.grupo
      ? `${resumo.com.filter((p) => { const x = lerPresenca(p.presenca); return !!x && x !== "offline"; }).length} online`
      : null;

  const corpoDoTexto = (t: string): ReactNode => {
    const nos = marcarTexto(t);
    return nos ? <ConteudoMarcado nos={nos} /> : t;
  };

  return (
    <section className="conversa" aria-label={nome}>
      <header className="conversa__topo">
        <Link href="/" className="conversa__voltar">
          Voltar às conversas
        </Link>
        <Avatar nome={nome} tamanho={32} presenca={umAUm ? presenca : null} imagem={umAUm ? resumo.com[0]!.avatar : null} semente={umAUm ? resumo.com[0]!.conta : dm} />
        <div className="conversa__titulo">
          <h2>{nome}</h2>
          {linhaDePresenca && <p className="conversa__presenca">{linhaDePresenca}</p>}
          <p className="conversa__sub">Mensagem direta · criptografada de ponta a ponta</p>
        </div>
        <div className="conversa__botoes-do-topo">
          {podeLigar && (
            <>
              <button type="button" aria-label={`Ligar para ${nome}`} title={`Ligar para ${nome}`} onClick={() => pedirLigacao(false)}>
                <IconeDoCelular nome="telefone" tamanho={20} />
              </button>
              <button type="button" aria-label={`Ligação de vídeo com ${nome}`} title={`Ligação de vídeo com ${nome}`} onClick={() => pedirLigacao(true)}>
                <IconeDoCelular nome="video" tamanho={20} />
              </button>
            </>
          )}
          {codigo && (
            <button type="button" onClick={() => setVerificar(true)} aria-pressed={verificacao === "verificado"}>
              <IconeDoCelular nome="escudo" tamanho={18} />
              {verificacao === "verificado" ? "Verificado" : "Verificar"}
            </button>
          )}
          <Link href="/configuracoes?secao=mensagens" aria-label="Sobre a criptografia" title="Sobre a criptografia">
            <IconeDoCelular nome="chave" tamanho={20} />
          </Link>
        </div>
      </header>
      {ligacaoDaDm.dialogo}
      {verificacao === "mudou" && (
        <div role="alert" className="conversa__alerta">
          <p>
            O código de verificação mudou desde que você o conferiu com {nome}: um aparelho entrou ou saiu da conversa. Se não foi um
            aparelho novo dela, não confie nas mensagens até conferir de novo.
          </p>
          <Botao onClick={() => setVerificar(true)}>Conferir de novo</Botao>
        </div>
      )}
      {codigo && conta && (
        <DialogoDeVerificacao
          aberto={verificar}
          aoMudar={setVerificar}
          conta={conta}
          dm={dm}
          nome={nome}
          codigo={codigo}
          verificado={verificacao === "verificado"}
        />
      )}
      {conversa.isError && !conversa.data && <p role="alert">Não consegui buscar as mensagens. Tentando de novo…</p>}
      <ZonaDeSoltar alvo={nome} ativa={podeEnviar} aoSoltar={escolher}>
        {conversa.isPending ? (
          <p role="status">Carregando…</p>
        ) : (
          <ol ref={fita.ref} className="conversa__fita" aria-label="Mensagens">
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
              const lido = lerAnexos(m.texto);
              const textoAtual = m.editada ?? lido.texto;
              const lida = propria && !!resumo?.lido_ate && compararIds(resumo.lido_ate, m.id.split(".")[0]!) >= 0;
              const ilegivel = m.texto === TEXTO_ILEGIVEL;
              const selecionavel = !m.apagada;
              const marcadaNaSelecao = selecao.chave === chaveDaSelecao && selecao.ids.has(m.id);
              return (
                <li
                  key={item.id}
                  id={`dm-msg-${item.id}`}
                  className={`conversa__mensagem${item.compacta ? " conversa__mensagem--compacta" : ""}${propria ? " conversa__mensagem--propria" : ""}${marcadaNaSelecao ? " conversa__mensagem--selecionada" : ""}`}
                >
                  {item.dia && <p className="conversa__dia">{item.dia}</p>}
                  {selecionando && selecionavel && (
                    <CaixaDeSelecao
                      rotulo={`${nomeDe(m.autor)}, ${hora(item.instante)}: ${previaDaMensagem(m.texto) || textoAtual}`}
                      marcada={marcadaNaSelecao}
                      aoMudar={() => selecao.alternar(chaveDaSelecao, m.id)}
                    />
                  )}
                  {resumo?.grupo && !propria && !item.compacta && <p className="conversa__autor">{nomes.get(m.autor) ?? "Alguém"}</p>}
                  {m.apagada ? (
                    <p className="conversa__apagada">Mensagem apagada</p>
                  ) : (
                    <>
                      {lido.encaminhada && <p className="conversa__encaminhada">Encaminhada</p>}
                      {lido.resposta && (
                        <button
                          type="button"
                          className="conversa__citacao"
                          onClick={() => document.getElementById(`dm-msg-${lido.resposta!.id}`)?.scrollIntoView({ behavior: "smooth", block: "center" })}
                        >
                          <strong>{nomeDe(lido.resposta.autor)}</strong> {lido.resposta.trecho}
                        </button>
                      )}
                      <AnexosDaDm anexos={lido.anexos} />
                      {editando === m.id ? (
                        <EdicaoNoLugar
                          original={textoAtual}
                          cancelar={() => setEditando(null)}
                          salvar={async (novo) => {
                            if (await aplicar({ tipo: "editar", alvo: m.id, texto: novo })) setEditando(null);
                          }}
                        />
                      ) : (
                        (textoAtual !== "" || m.editada !== undefined) && (
                          <div className={`conversa__texto${ilegivel ? " conversa__texto--ilegivel" : ""}`}>
                            {ilegivel ? textoAtual : corpoDoTexto(textoAtual)}
                            {m.editada !== undefined && <span className="conversa__editada"> (editado)</span>}
                          </div>
                        )
                      )}
                    </>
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
                            <EmojiMostrado valor={emoji} /> {quem.size}
                          </button>
                        );
                      })}
                    </div>
                  )}
                  {/* While selecting, the actions are the selection bar's. */}
                  {podeAgir && !selecionando && !m.apagada && editando !== m.id && !ilegivel && (
                    <div role="toolbar" aria-label="Ações da mensagem" className={`conversa__acoes${reagindo === m.id ? " conversa__acoes--aberta" : ""}`}>
                      <button type="button" aria-expanded={reagindo === m.id} onClick={() => setReagindo(reagindo === m.id ? null : m.id)}>
                        Reagir
                      </button>
                      <button
                        type="button"
                        onClick={() => {
                          setResposta({ id: m.id, autor: m.autor, nomeDoAutor: nomeDe(m.autor), trecho: trechoDaResposta(textoAtual || previaDaMensagem(m.texto)) });
                          setFoco((f) => f + 1);
                        }}
                      >
                        Responder
                      </button>
                      <button type="button" onClick={() => selecao.iniciar(chaveDaSelecao, m.id)}>
                        Selecionar
                      </button>
                      {propria && textoAtual.trim() !== "" && (
                        <button type="button" onClick={() => setEditando(m.id)}>
                          Editar mensagem
                        </button>
                      )}
                      <button type="button" onClick={() => setEncaminhar([paraEncaminhar(m)])}>
                        Encaminhar
                      </button>
                      {propria && (
                        <button type="button" onClick={() => setDadosDe(m)}>
                          Dados da mensagem
                        </button>
                      )}
                      {propria && (
                        <button type="button" onClick={() => setApagar([m])}>
                          Apagar mensagem
                        </button>
                      )}
                      {!propria && (
                        <button type="button" onClick={() => setDenunciar(m)}>
                          Denunciar mensagem
                        </button>
                      )}
                      {reagindo === m.id && (
                        <SeletorDeEmoji
                          aoFechar={() => setReagindo(null)}
                          aoEscolher={(emoji) => {
                            setReagindo(null);
                            void aplicar({ tipo: "reagir", alvo: m.id, emoji, sim: !m.reacoes.get(emoji)?.has(conta ?? "") });
                          }}
                        />
                      )}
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
      </ZonaDeSoltar>
      {resumo && (
        <aside className="conversa__lado" aria-label={`Na conversa — ${resumo.com.length + 1}`}>
          <h3>Na conversa — {resumo.com.length + 1}</h3>
          <ul>
            {[...resumo.com, { conta: conta ?? "", nome: "Você", avatar: null, presenca: null }].map((p) => (
              <li key={p.conta}>
                <Avatar nome={p.nome} tamanho={28} semente={p.conta} imagem={p.avatar ?? undefined} presenca={lerPresenca(p.presenca)} />
                <span>{p.nome}</span>
              </li>
            ))}
          </ul>
        </aside>
      )}
      {falhaDaAcao && <p role="alert">Não consegui aplicar agora. Tente de novo.</p>}
      {aviso && (
        <p role="status" className="conversa__aviso-curto">
          {aviso}
        </p>
      )}
      <BarraDeSelecao
        quantidade={selecionadas.length}
        aoCancelar={selecao.limpar}
        acoes={[
          { rotulo: "Copiar", aoClicar: () => void copiar() },
          {
            rotulo: "Encaminhar",
            aoClicar: () => {
              const lista = selecionadas.filter((m) => !m.aviso).map(paraEncaminhar);
              if (lista.length === 0) setAviso("Nada para encaminhar.");
              else setEncaminhar(lista);
            },
          },
          {
            rotulo: "Apagar",
            aoClicar: () => setApagar(selecionadas),
            motivo: selecionadas.some((m) => m.autor !== conta) ? "só as suas mensagens podem ser apagadas" : null,
          },
        ]}
      />
      <DialogoDeConfirmacao
        aberto={apagar !== null}
        aoMudar={(aberto) => !aberto && setApagar(null)}
        titulo={perguntaDeApagar(apagar?.length ?? 1)}
        texto="Ela some para todos da conversa, nos aparelhos de cada um, e fica a linha “Mensagem apagada”."
        confirmar="Apagar"
        perigosa
        aoConfirmar={() => {
          const alvos = apagar ?? [];
          setApagar(null);
          void aplicar(...alvos.map((m) => ({ tipo: "apagar" as const, alvo: m.id }))).then((ok) => {
            if (ok && alvos.length > 0 && selecionando) {
              selecao.limpar();
              setAviso(avisoDeApagadas(alvos.length));
            }
          });
        }}
      />
      {encaminhar && (
        <DialogoDeEncaminhar
          de={dm}
          textos={encaminhar}
          aoFechar={(avisoFinal) => {
            setEncaminhar(null);
            if (avisoFinal) {
              setAviso(avisoFinal);
              selecao.limpar();
            }
          }}
        />
      )}
      {denunciar && (
        <DialogoDeDenuncia
          alvo={alvoDaDenuncia(dm, denunciar, textoMostrado(denunciar), lerAnexos(denunciar.texto).anexos)}
          aoFechar={() => setDenunciar(null)}
          aposEnviar={(caso) => {
            // The media follow the report with its case; what cannot be read here is left out.
            const anexos = lerAnexos(denunciar.texto).anexos;
            if (caso && anexos.length > 0) void denunciar_midia(acesso!, caso, anexos).catch(() => 0);
          }}
        />
      )}
      {dadosDe && <DialogoDosDados dm={dm} mensagem={dadosDe} texto={textoMostrado(dadosDe)} varios={(resumo?.com.length ?? 0) > 1} aoFechar={() => setDadosDe(null)} />}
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
            texto={texto}
            mudarTexto={setTexto}
            resposta={resposta}
            cancelarResposta={() => setResposta(null)}
            membros={membros}
            enviando={enviando}
            falha={falhaDoEnvio}
            enviarTexto={() => void enviarTexto()}
            escolherArquivos={escolher}
            enviarVoz={(voz) => void enviarArquivos([voz])}
            falhar={setFalhaDoEnvio}
            foco={foco}
          />
        </>
      )}
    </section>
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
