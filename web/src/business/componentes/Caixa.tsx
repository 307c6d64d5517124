"use client";
import { keepPreviousData, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { AreaDeTexto, Avatar, Botao, Campo, Dialogo } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { chaves, falhaDaAcao, pedir } from "../api";
import {
  estadoDoCompositor, modosDoCompositor, opcaoDoModelo, respostaDoAtalho, ROTULOS_DOS_PEDIDOS_NA_FICHA, seloDeEspera,
  tempoDaLista, textoDoMarketing, type ModoDoCompositor, type Sla,
} from "../caixa";
import { dataCurta, diaEHora, hora, reais, rotuloDoCargo } from "../regras";
import { Alerta, Alternancia, Leitura, useConsole } from "./comum";

interface Cliente { id: string; nome: string; username: string; protegido: boolean }

interface ListaDaCaixa {
  visoes: { minhas: number; sem_dono: number; todas: number };
  so_minhas_filas: boolean;
  nao_lidas: number;
  conversas: {
    id: string; cliente: Cliente; ultima: { em: string; texto: string; autor_tipo: string } | null; criada_em: string;
    nao_lidas: number; fila: { nome: string } | null; etiquetas: string[];
  }[];
}

interface Mensagem {
  id: string; autor_tipo: string; tipo: string; nome_exibido: string | null; em: string;
  conteudo: { texto?: string; corpo?: string; modelo?: string; numero?: number; status?: string; itens?: { qtd?: number; quantidade?: number; nome: string }[]; total?: number };
}

interface Aberta {
  conversa: { id: string; status: string; cliente: Cliente; fila: { nome: string } | null; atendente: string | null; atribuida_a: string | null; sla: Sla };
  mensagens: Mensagem[];
  pode_responder: boolean;
  pode_nota: boolean;
  janela_aberta: boolean;
  modelos_de_utilidade: { id: string; nome: string; corpo: string }[];
  respostas_rapidas: { atalho: string; texto: string }[];
}

interface Ficha {
  id: string; nome: string; username: string; cliente_desde: string; protegido: boolean;
  marketing: string | null; marketing_em: string | null; telefone: string | null;
  pedidos: { id?: string; numero: number; status: string; total: number }[]; gasto_total: number;
  etiquetas: string[]; pode_etiquetar: boolean; crm: string | null; crm_sincronizado_em: string | null;
}

type Visao = "minhas" | "sem_dono" | "todas";

function usePoderes() {
  const { permissoes } = useConsole();
  const p = permissoes.permissoes;
  const com = (k: string) => Boolean(p[k]?.ok || p[k]?.so_nas_filas);
  return {
    respostasRapidas: p["conv.respostasRapidas"]?.ok === true,
    atribuir: com("conv.atribuir"),
    encerrar: com("conv.encerrar"),
  };
}

export function SecaoDaCaixa() {
  const { conta, acesso, parametros } = useConsole();
  const [visao, setVisao] = useState<Visao>("todas");
  const [texto, setTexto] = useState("");
  const busca = texto.trim();
  const [aberta, setAberta] = useState<string | null>(parametros.get("conversa"));
  const lista = useQuery({
    queryKey: chaves.de(conta, "caixa", visao, busca),
    queryFn: () => pedir<ListaDaCaixa>(acesso, "GET", "/business/{}/conversations", [conta], undefined, { visao, ...(busca ? { busca } : {}) }),
    refetchInterval: 15_000,
    placeholderData: keepPreviousData,
    retry: false,
  });
  return (
    <div className="bz-caixa">
      <Ausencia />
      <div className="bz-caixa__colunas">
        <div className="bz-caixa__lista">
          <Leitura consulta={lista} oQue="as conversas">
            {(l) => (
              <>
                <p>{`${l.nao_lidas} não ${l.nao_lidas === 1 ? "lida" : "lidas"}`}</p>
                <Alternancia rotulo="Visões" valor={visao} aoMudar={setVisao} opcoes={[
                  ["minhas", `Minhas ${l.visoes.minhas}`], ["sem_dono", `Sem dono ${l.visoes.sem_dono}`],
                  ["todas", `${l.so_minhas_filas ? "Minhas filas" : "Todas"} ${l.visoes.todas}`],
                ]} />
                <Campo rotulo="Buscar @user, pedido ou etiqueta" type="search" value={texto} onChange={(e) => setTexto(e.target.value)} />
                {l.conversas.length === 0 ? <p>{busca ? "Nada encontrado com essa busca." : "Nenhuma conversa aqui."}</p> : (
                  <ul className="bz-conversas">
                    {l.conversas.map((c) => (
                      <li key={c.id}>
                        <button type="button" className="bz-conversa" aria-current={c.id === aberta ? "true" : undefined}
                          aria-label={`@${c.cliente.username}${c.nao_lidas > 0 ? `, ${c.nao_lidas} não ${c.nao_lidas === 1 ? "lida" : "lidas"}` : ""}`}
                          onClick={() => setAberta(c.id)}>
                          <Avatar nome={c.cliente.nome} tamanho={32} />
                          <span className="bz-conversa__texto">
                            <span className="bz-linha">
                              <strong>{`@${c.cliente.username}`}</strong>
                              <span className="bz-fraco">{tempoDaLista(c.ultima?.em ?? c.criada_em)}</span>
                              {c.nao_lidas > 0 ? <span className="bz-selo">{c.nao_lidas}</span> : null}
                            </span>
                            <span className="bz-fraco">{c.ultima ? `${c.ultima.autor_tipo === "cliente" ? "" : "Você: "}${c.ultima.texto}` : "—"}</span>
                            <span className="bz-etiquetas">
                              {c.fila ? <span className="bz-etiqueta">{c.fila.nome}</span> : null}
                              {c.etiquetas.map((e) => <span key={e} className="bz-etiqueta">{e}</span>)}
                              {c.cliente.protegido ? <span className="bz-etiqueta bz-etiqueta--protegida">Protegida</span> : null}
                            </span>
                          </span>
                        </button>
                      </li>
                    ))}
                  </ul>
                )}
              </>
            )}
          </Leitura>
        </div>
        <div className="bz-caixa__conversa">
          {aberta ? <ConversaAberta key={aberta} id={aberta} /> : <p className="bz-fraco">Escolha uma conversa.</p>}
        </div>
      </div>
    </div>
  );
}

function useAtendimento() {
  const { conta, acesso } = useConsole();
  return useQuery({
    queryKey: chaves.de(conta, "atendimento"),
    queryFn: () => pedir<{ status: string }>(acesso, "GET", "/business/{}/me/attendance", [conta]),
    retry: false,
  });
}

function useMudarAtendimento() {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: (status: string) => pedir(acesso, "PUT", "/business/{}/me/attendance", [conta], { status }),
    // Kept until the reload answers, so the old status does not flash back.
    onSuccess: (_r, status) => cliente.setQueryData(chaves.de(conta, "atendimento"), (antes?: { status: string }) => ({ ...antes, status })),
    onSettled: () => void cliente.invalidateQueries({ queryKey: chaves.de(conta, "atendimento") }),
  });
}

/** The header's attendance control. */
export function StatusDeAtendimento() {
  const atual = useAtendimento();
  const mudar = useMudarAtendimento();
  const valor = mudar.isPending ? mudar.variables : atual.data?.status;
  return (
    <div role="group" aria-label="Status de atendimento" className="bz-alternancia"
      title="Só quem está disponível recebe conversas da distribuição automática.">
      {([["disponivel", "Disponível"], ["pausa", "Pausa"], ["ausente", "Ausente"]] as const).map(([v, r]) => (
        <button key={v} type="button" className="bz-alternancia__botao" aria-pressed={valor === v} onClick={() => mudar.mutate(v)}>{r}</button>
      ))}
    </div>
  );
}

function Ausencia() {
  const atual = useAtendimento();
  const mudar = useMudarAtendimento();
  if ((mudar.isPending ? mudar.variables : atual.data?.status) !== "ausente") return null;
  return (
    <div className="bz-aviso" role="note">
      <p>Você está ausente e não recebe novas conversas.</p>
      <Botao onClick={() => mudar.mutate("disponivel")}>Ficar disponível</Botao>
    </div>
  );
}

function ConversaAberta({ id }: { id: string }) {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const chave = chaves.de(conta, "conversa", id);
  const conversa = useQuery({
    queryKey: chave,
    queryFn: async () => {
      const r = await pedir<Aberta>(acesso, "GET", "/business/{}/conversations/{}", [conta, id]);
      // Opening a conversation changes the unread counts.
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "caixa") });
      return r;
    },
    refetchInterval: 10_000,
    retry: false,
  });
  return <Leitura consulta={conversa} oQue="a conversa">{(a) => <Conversa aberta={a} id={id} />}</Leitura>;
}

function useFicha(id: string) {
  const { conta, acesso } = useConsole();
  return useQuery({
    queryKey: chaves.de(conta, "ficha", id),
    queryFn: () => pedir<Ficha>(acesso, "GET", "/business/{}/conversations/{}/customer", [conta, id]),
    retry: false,
  });
}

function Conversa({ aberta, id }: { aberta: Aberta; id: string }) {
  const { conta, acesso, ir } = useConsole();
  const sessao = useSessao();
  const poderes = usePoderes();
  const cliente = useQueryClient();
  const ficha = useFicha(id);
  const [falha, setFalha] = useState<string | null>(null);
  const [fichaAberta, setFichaAberta] = useState(false);
  const [etiquetando, setEtiquetando] = useState(false);
  const compositor = useRef<{ paraNota: () => void } | null>(null);
  const c = aberta.conversa;
  const acao = useMutation({
    mutationFn: ({ caminho, corpo }: { caminho: string; corpo?: unknown }) => pedir<Aberta>(acesso, "POST", caminho, [conta, id], corpo ?? {}),
    onSuccess: (nova) => {
      setFalha(null);
      cliente.setQueryData(chaves.de(conta, "conversa", id), nova);
    },
    onError: (erro) => setFalha(falhaDaAcao(erro, "mudar a conversa")),
    onSettled: () => void cliente.invalidateQueries({ queryKey: chaves.de(conta, "caixa") }),
  });
  const selo = seloDeEspera(c.sla);
  // A member is known to the company by his account's id.
  const minha = c.atribuida_a !== null && c.atribuida_a === sessao.conta;
  const pedidoMaisNovo = ficha.data?.pedidos[0];
  return (
    <div className="bz-conversa-aberta">
      <header className="bz-conversa-aberta__topo">
        <h2>{`@${c.cliente.username}`} <span className={`bz-espera bz-espera--${selo.nivel}`}>{selo.texto}</span></h2>
        <p className="bz-fraco">
          {c.cliente.nome}{c.fila ? ` · fila ${c.fila.nome}` : ""}{c.atendente ? ` · ${c.atendente}` : " · sem dono"}
        </p>
        <div className="bz-linha">
          {poderes.atribuir && c.status !== "encerrada" ? (
            <>
              <Botao indisponivel={minha ? "A conversa já está com você." : null}
                onClick={() => acao.mutate({ caminho: "/business/{}/conversations/{}/assign", corpo: { para: "eu" } })}>
                {minha ? "Atribuída a você" : "Assumir"}
              </Botao>
              <Transferir atualId={c.atribuida_a} aoEscolher={(corpo) => acao.mutate({ caminho: "/business/{}/conversations/{}/assign", corpo })} />
            </>
          ) : null}
          {poderes.encerrar ? (
            c.status === "encerrada"
              ? <Botao onClick={() => acao.mutate({ caminho: "/business/{}/conversations/{}/reopen" })}>Reabrir</Botao>
              : <Botao onClick={() => acao.mutate({ caminho: "/business/{}/conversations/{}/close" })}>Encerrar</Botao>
          ) : null}
          <details className="bz-acoes">
            <summary>Mais ações da conversa</summary>
            <div role="group">
              {aberta.pode_nota ? <Botao onClick={() => compositor.current?.paraNota()}>Escrever nota interna</Botao> : null}
              {ficha.data?.pode_etiquetar ? <Botao onClick={() => { setEtiquetando(true); setFichaAberta(true); }}>Etiquetar</Botao> : null}
              <Botao onClick={() => setFichaAberta(true)}>Abrir ficha do cliente</Botao>
              {pedidoMaisNovo ? (
                <Botao onClick={() => ir("pedidos", { ...(pedidoMaisNovo.id ? { pedido: pedidoMaisNovo.id } : {}), numero: String(pedidoMaisNovo.numero) })}>
                  {`Abrir pedido nº ${pedidoMaisNovo.numero}`}
                </Botao>
              ) : <Botao indisponivel="Nenhum pedido deste cliente.">Abrir pedido</Botao>}
            </div>
          </details>
        </div>
        <Alerta texto={falha} />
      </header>
      <div className="bz-conversa-aberta__corpo">
        <Mensagens mensagens={aberta.mensagens} />
        <aside className="bz-ficha" aria-label="Ficha do cliente">
          <FichaDoCliente id={id} etiquetando={etiquetando && !fichaAberta} aoParar={() => setEtiquetando(false)} />
        </aside>
      </div>
      {aberta.pode_responder || aberta.pode_nota ? <Compositor aberta={aberta} id={id} controle={compositor} /> : null}
      {fichaAberta ? (
        <Dialogo aberto aoMudar={(a) => { setFichaAberta(a); if (!a) setEtiquetando(false); }} titulo={`Ficha de @${c.cliente.username}`}>
          <FichaDoCliente id={id} etiquetando={etiquetando} aoParar={() => setEtiquetando(false)} />
        </Dialogo>
      ) : null}
    </div>
  );
}

function Transferir({ atualId, aoEscolher }: { atualId: string | null; aoEscolher: (corpo: unknown) => void }) {
  const { conta, acesso } = useConsole();
  const [aberto, setAberto] = useState(false);
  const atendentes = useQuery({
    queryKey: chaves.de(conta, "atendentes"),
    queryFn: () => pedir<{ id: string; nome: string; cargo: string; filas: string[]; status: string }[]>(acesso, "GET", "/business/{}/attendants", [conta]),
    retry: false,
  });
  const filas = useQuery({
    queryKey: chaves.de(conta, "filas"),
    queryFn: () => pedir<{ id: string; nome: string; sem_dono: number }[]>(acesso, "GET", "/business/{}/queues", [conta]),
    retry: false,
  });
  return (
    <div className="bz-acoes">
      <Botao aria-haspopup="menu" aria-expanded={aberto} onClick={() => setAberto((a) => !a)}>Transferir</Botao>
      {aberto ? (
        <div role="menu" aria-label="Transferir" className="bz-menu-flutuante">
          {(atendentes.data ?? []).filter((a) => a.id !== atualId).map((a) => {
            const ausente = a.status === "ausente";
            return (
              <button key={a.id} type="button" role="menuitem" aria-disabled={ausente || undefined} disabled={ausente}
                title={ausente ? "Ausente agora" : undefined}
                onClick={() => { setAberto(false); aoEscolher({ para: a.id }); }}>
                {`${a.nome} · ${rotuloDoCargo(a.cargo)}${a.filas.length > 0 ? ` · ${a.filas.join(", ")}` : ""}`}
                {ausente ? <span className="bz-fraco"> Ausente agora</span> : null}
              </button>
            );
          })}
          {(filas.data ?? []).map((f) => (
            <button key={f.id} type="button" role="menuitem" onClick={() => { setAberto(false); aoEscolher({ fila_id: f.id }); }}>
              {`Fila ${f.nome} · ${f.sem_dono} na fila`}
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}

function Mensagens({ mensagens }: { mensagens: Mensagem[] }) {
  if (mensagens.length === 0) return <p className="bz-fraco bz-mensagens">Nenhuma mensagem ainda.</p>;
  return (
    <ol className="bz-mensagens" aria-label="Mensagens">
      {mensagens.map((m) => {
        const t = m.conteudo ?? {};
        if (m.autor_tipo === "sistema" && m.tipo === "texto") {
          return <li key={m.id} className="bz-mensagem--sistema">{`${t.texto ?? ""} · ${hora(m.em)}`}</li>;
        }
        if (m.tipo === "pedido") {
          return (
            <li key={m.id} className="bz-mensagem--pedido">
              <p><strong>{`PEDIDO nº ${t.numero} · ${(t.status ?? "").toLocaleUpperCase("pt-BR")}`}</strong></p>
              {(t.itens ?? []).map((i, n) => <p key={n}>{`${i.qtd ?? i.quantidade ?? 1}× ${i.nome}`}</p>)}
              {t.texto ? <p>{t.texto}</p> : null}
              {typeof t.total === "number" ? <p>{reais(t.total)}</p> : null}
            </li>
          );
        }
        const doCliente = m.autor_tipo === "cliente";
        const acima = doCliente ? null
          : m.tipo === "nota-interna" ? `Nota interna · ${m.nome_exibido || "equipe"} · o cliente não vê`
          : m.tipo === "modelo" ? `${m.nome_exibido || "Loja"} · modelo ${t.modelo ?? ""}`
          : m.nome_exibido;
        const texto = m.tipo === "modelo" ? t.corpo : m.tipo === "catalogo" ? "Catálogo da loja enviado." : t.texto;
        return (
          <li key={m.id} className={`bz-bolha ${doCliente ? "bz-bolha--cliente" : "bz-bolha--equipe"}${m.tipo === "nota-interna" ? " bz-bolha--nota" : ""}`}>
            {acima ? <p className="bz-bolha__autor">{acima}</p> : null}
            <p className="bz-bolha__texto">{texto}</p>
            <p className="bz-bolha__hora">{hora(m.em)}</p>
          </li>
        );
      })}
    </ol>
  );
}

function Compositor({ aberta, id, controle }: { aberta: Aberta; id: string; controle: React.RefObject<{ paraNota: () => void } | null> }) {
  const { conta, acesso } = useConsole();
  const poderes = usePoderes();
  const cliente = useQueryClient();
  const modos = modosDoCompositor(aberta.pode_responder, aberta.pode_nota);
  const [modo, setModo] = useState<ModoDoCompositor>(modos[0]!);
  const [texto, setTexto] = useState("");
  const [modelo, setModelo] = useState(aberta.modelos_de_utilidade[0]?.id ?? "");
  const [falha, setFalha] = useState<string | null>(null);
  const [novaResposta, setNovaResposta] = useState(false);
  const caixa = useRef<HTMLTextAreaElement>(null);
  const [focar, setFocar] = useState(0);
  useEffect(() => {
    controle.current = { paraNota: () => { setModo("nota"); setFocar((n) => n + 1); } };
  }, [controle]);
  useEffect(() => {
    if (focar > 0) caixa.current?.focus();
  }, [focar]);
  const enviar = useMutation({
    mutationFn: (corpo: unknown) => pedir<Aberta>(acesso, "POST", "/business/{}/conversations/{}/messages", [conta, id], corpo),
    onSuccess: (nova, corpo) => {
      setFalha(null);
      cliente.setQueryData(chaves.de(conta, "conversa", id), nova);
      if ((corpo as { tipo: string }).tipo !== "modelo" && (corpo as { tipo: string }).tipo !== "catalogo") setTexto("");
    },
    onError: (erro) => setFalha(falhaDaAcao(erro, "enviar")),
    onSettled: () => void cliente.invalidateQueries({ queryKey: chaves.de(conta, "caixa") }),
  });
  const estado = estadoDoCompositor(modo, aberta.conversa, aberta.janela_aberta);

  function mandarTexto() {
    const t = texto.trim();
    if (t === "") return;
    const resposta = respostaDoAtalho(t, aberta.respostas_rapidas);
    if (resposta !== null) return setTexto(resposta);
    enviar.mutate({ tipo: modo === "nota" ? "nota-interna" : "texto", texto: t });
  }
  function tecla(e: KeyboardEvent<HTMLTextAreaElement>) {
    if (e.key !== "Enter" || e.shiftKey || e.nativeEvent.isComposing) return;
    e.preventDefault();
    mandarTexto();
  }
  return (
    <div className="bz-compositor">
      {modos.length > 1 ? (
        <Alternancia rotulo="Modo do compositor" valor={modo} aoMudar={setModo}
          opcoes={modos.map((m) => [m, m === "responder" ? "Responder" : "Nota interna"] as const)} />
      ) : null}
      {estado === "encerrada" ? <p>Conversa encerrada. Reabra para responder.</p> : null}
      {estado === "modelo" ? (
        <div>
          <p className="bz-aviso" role="note">Passaram 24 h desde a última mensagem do cliente. Para retomar, envie um modelo aprovado de Utilidade.</p>
          {aberta.modelos_de_utilidade.length === 0 ? (
            <p>Nenhum modelo de Utilidade aprovado. Crie um em Modelos de mensagem.</p>
          ) : (
            <>
              <label className="campo">
                <span className="campo__rotulo">Modelo de Utilidade</span>
                <select className="campo__entrada" value={modelo} onChange={(e) => setModelo(e.target.value)}>
                  {aberta.modelos_de_utilidade.map((m) => <option key={m.id} value={m.id}>{opcaoDoModelo(m)}</option>)}
                </select>
              </label>
              <Botao variante="principal" ocupado={enviar.isPending} onClick={() => enviar.mutate({ tipo: "modelo", modelo_id: modelo })}>Enviar</Botao>
            </>
          )}
        </div>
      ) : null}
      {estado === "texto" ? (
        <>
          <AreaDeTexto ref={caixa} rows={2} maxLength={4096} value={texto} onChange={(e) => setTexto(e.target.value)} onKeyDown={tecla}
            rotulo={modo === "nota" ? "Nota interna (o cliente não vê)" : `Responder @${aberta.conversa.cliente.username} (Enter envia, Shift+Enter quebra linha)`}
            placeholder={modo === "nota" ? "Nota interna — só a equipe vê" : undefined} />
          <div className="bz-linha">
            {modo === "responder" ? (
              <span className="bz-respostas">
                {aberta.respostas_rapidas.map((r) => (
                  <button key={r.atalho} type="button" className="bz-etiqueta" title={r.texto} onClick={() => setTexto(r.texto)}>{`/${r.atalho}`}</button>
                ))}
                {poderes.respostasRapidas ? <Botao onClick={() => setNovaResposta(true)}>+ resposta rápida</Botao> : null}
                <Botao title="Enviar o catálogo da loja" onClick={() => enviar.mutate({ tipo: "catalogo" })}>Enviar catálogo</Botao>
              </span>
            ) : <span />}
            <Botao variante="principal" ocupado={enviar.isPending} onClick={mandarTexto}>{modo === "nota" ? "Salvar nota" : "Enviar"}</Botao>
          </div>
          {novaResposta ? <NovaResposta inicial={texto} id={id} aoFechar={() => setNovaResposta(false)} /> : null}
        </>
      ) : null}
      <Alerta texto={falha} />
    </div>
  );
}

function NovaResposta({ inicial, id, aoFechar }: { inicial: string; id: string; aoFechar: () => void }) {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const [atalho, setAtalho] = useState("");
  const [texto, setTexto] = useState(inicial);
  const [falha, setFalha] = useState<string | null>(null);
  const salvar = useMutation({
    mutationFn: () => pedir(acesso, "PUT", "/business/{}/quick-replies", [conta], { atalho: atalho.trim(), texto: texto.trim() }),
    onSuccess: () => {
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "conversa", id) });
      aoFechar();
    },
    onError: (erro) => setFalha(falhaDaAcao(erro, "salvar a resposta rápida")),
  });
  return (
    <div className="bz-formulario" role="group" aria-label="Nova resposta rápida">
      <Campo rotulo="Atalho" maxLength={21} value={atalho} onChange={(e) => setAtalho(e.target.value)} />
      <AreaDeTexto rotulo="Texto" maxLength={1000} rows={2} value={texto} onChange={(e) => setTexto(e.target.value)} />
      <div className="bz-linha">
        <Botao onClick={aoFechar}>Cancelar</Botao>
        <Botao variante="principal" ocupado={salvar.isPending}
          indisponivel={atalho.trim() === "" || texto.trim() === "" ? "Preencha o atalho e o texto." : null}
          onClick={() => salvar.mutate()}>Salvar</Botao>
      </div>
      <Alerta texto={falha} />
    </div>
  );
}

function FichaDoCliente({ id, etiquetando, aoParar }: { id: string; etiquetando: boolean; aoParar: () => void }) {
  const { conta, acesso, ir } = useConsole();
  const cliente = useQueryClient();
  const ficha = useFicha(id);
  const [campo, setCampo] = useState(false);
  const [nova, setNova] = useState("");
  const [falha, setFalha] = useState<string | null>(null);
  const mostrarCampo = campo || etiquetando;
  const etiquetar = useMutation({
    mutationFn: (etiquetas: string[]) => pedir(acesso, "PUT", "/business/{}/conversations/{}/customer/tags", [conta, id], { etiquetas }),
    onSuccess: () => {
      setFalha(null);
      setCampo(false);
      setNova("");
      aoParar();
    },
    onError: (erro) => setFalha(falhaDaAcao(erro, "mudar as etiquetas")),
    onSettled: () => {
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "ficha", id) });
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "caixa") });
    },
  });
  return (
    <Leitura consulta={ficha} oQue="a ficha do cliente">
      {(f) => {
        const desde = new Date(f.cliente_desde);
        return (
          <div className="bz-ficha__conteudo">
            <Avatar nome={f.nome} tamanho={40} />
            <p><strong>{f.nome}</strong></p>
            <p className="bz-fraco">{`@${f.username} · cliente desde ${String(desde.getMonth() + 1).padStart(2, "0")}/${desde.getFullYear()}`}</p>
            <h3>Privacidade</h3>
            <dl>
              <dt>Telefone</dt><dd>{f.telefone ? `${f.telefone} · compartilhado` : "Não compartilhado"}</dd>
              <dt>Marketing</dt><dd>{textoDoMarketing(f, dataCurta)}</dd>
              <dt>Conta</dt><dd>{f.protegido ? "Menor de 18 · protegida" : "Adulta"}</dd>
            </dl>
            <h3>{`Pedidos · ${f.pedidos.length}`}</h3>
            {f.pedidos.length === 0 ? <p>Nenhum pedido ainda.</p> : (
              <ul>
                {f.pedidos.map((p) => (
                  <li key={p.numero}>
                    <button type="button" className="bz-link"
                      onClick={() => ir("pedidos", { ...(p.id ? { pedido: p.id } : {}), numero: String(p.numero) })}>{`nº ${p.numero}`}</button>
                    {` ${ROTULOS_DOS_PEDIDOS_NA_FICHA[p.status] ?? p.status} ${reais(p.total)}`}
                  </li>
                ))}
              </ul>
            )}
            <p>{`Gasto total ${reais(f.gasto_total)}`}</p>
            <h3>Etiquetas</h3>
            <ul className="bz-etiquetas">
              {f.etiquetas.map((e) => (
                <li key={e} className="bz-etiqueta">
                  {e}
                  {f.pode_etiquetar ? (
                    <button type="button" aria-label={`Tirar a etiqueta ${e}`} onClick={() => etiquetar.mutate(f.etiquetas.filter((x) => x !== e))}>×</button>
                  ) : null}
                </li>
              ))}
            </ul>
            {f.pode_etiquetar ? (mostrarCampo ? (
              <form className="bz-linha" onSubmit={(e) => {
                e.preventDefault();
                const t = nova.trim();
                if (t === "") {
                  setCampo(false);
                  aoParar();
                  return;
                }
                etiquetar.mutate([...f.etiquetas, t]);
              }}>
                <Campo rotulo="Etiqueta" maxLength={30} value={nova} onChange={(e) => setNova(e.target.value)} autoFocus />
                <Botao type="submit" ocupado={etiquetar.isPending}>Pôr</Botao>
              </form>
            ) : <Botao onClick={() => setCampo(true)}>+ etiqueta</Botao>) : null}
            <Alerta texto={falha} />
            {f.crm !== null ? (
              <>
                <h3>No CRM</h3>
                <p>{f.crm === "vemra" ? "Vemra CRM" : f.crm}</p>
                <p className="bz-fraco">{f.crm_sincronizado_em ? `Sincronizado em ${diaEHora(f.crm_sincronizado_em)}` : "Ainda não sincronizado"}</p>
              </>
            ) : null}
          </div>
        );
      }}
    </Leitura>
  );
}
