"use client";
// The conversation of a text channel or a thread: the history with its
// pages, live messages merged in, the unread divider, grouping, the actions
// on messages, selection, and the composer.
import "./conversa.css";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { apiComandos, apiInteracoes, chavesDeConsulta, explicarFalha, FalhaDaApi, SemRede } from "@/fundacao/api";
import { Carregando, DialogoDeConfirmacao, FalhaAoCarregar, instanteDoId } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { useNucleo } from "@/nucleo";
import {
  BarraDeSelecao, CaixaDeSelecao, LinhaDaMensagem, ZonaDeSoltar, clienteDoCanal, lerReacoes, lerSituacao,
  usarAoVivo, useSelecao, type AnexoDoCanal, type AutorDaLinha, type CandidatoDeMencao, type Reacao,
} from "@/e2ee";
import { useMembros, useMembrosPorConta, usePapeis, usePode } from "../ganchos";
import { nomeDoMembro, EVERYONE, type Membro, type Papel } from "../tipos";
import { useCanais } from "../canais/ganchos";
import type { LeituraDoCanal } from "../canais/modelo";
import { ProvedorDeAutores, type ContextoDeAutores } from "../marcacao/ContextoDeAutores";
import { definirInseridorDeMencao } from "../canais/sala";
import { DialogoDeEncaminhar } from "./DialogoDeEncaminhar";
import { CompositorDoCanal, lerComandos, type AlvoDoCompositor, type ComandoDoCanal } from "./CompositorDoCanal";
import {
  abrirComPagina, comMensagemAoVivo, comPaginaAntiga, comPaginaDaReconexao, compararIdsDoCanal, FLAG_ENCAMINHADA, guardavel,
  itensDaLista, lerPagina, nomeDoTopico, normalizar, novoNonce, textoDasNovas, type MensagemDoCanal,
} from "./historico";

const DISTANCIA_DO_FIM = 24;
const DISTANCIA_DO_TOPO = 240;
export const chaveDoHistorico = (canal: string) => ["historico", canal] as const;
const chaveDosComandos = (canal: string) => ["comandos", canal] as const;

interface Topico { id: string; nome: string; mensagem?: string | null }

type Falha = { tipo: "desconhecido" | "proibido" | "rede" | "outra" };

function falhaDaLeitura(e: unknown): Falha {
  if (e instanceof SemRede) return { tipo: "rede" };
  if (e instanceof FalhaDaApi && e.codigo === "UNKNOWN_CHANNEL") return { tipo: "desconhecido" };
  if (e instanceof FalhaDaApi && e.codigo === "MISSING_PERMISSIONS") return { tipo: "proibido" };
  return { tipo: "outra" };
}

/** The top role colour other than @everyone, with the roles highest first. */
function corDoMembro(m: Membro | undefined, papeis: readonly Papel[]): number | null {
  if (!m) return null;
  const dele = papeis.filter((p) => p.nome !== EVERYONE && m.papeis.includes(p.id) && p.cor && p.cor > 0);
  dele.sort((a, b) => b.posicao - a.posicao);
  return dele[0]?.cor ?? null;
}

export interface PropsDaConversa {
  servidor: string;
  canal: string;
  /** Inside a thread panel: no pins, threads, commands or thread creation. */
  topico?: { nome: string } | null;
  aoAbrirTopico?(t: { id: string; nome: string }): void;
  aoAbrirCartao?(conta: string): void;
  /** Forwarding elsewhere than the view's own dialog. */
  aoEncaminhar?(mensagens: MensagemDoCanal[]): void;
}

export function ConversaDoCanal(props: PropsDaConversa) {
  const { servidor, canal, topico = null } = props;
  const { acesso, conta: eu } = useSessao();
  const nucleo = useNucleo();
  const dados = useQueryClient();
  const toast = useToast();
  const canais = useCanais(servidor);
  const membros = useMembros(servidor);
  const papeis = usePapeis(servidor);
  const { pode, carregado: permissoesLidas } = usePode(servidor, { canal });
  const infoDoCanal = canais.data?.find((c) => c.id === canal) ?? null;
  const nomeDoCanal = topico?.nome ?? infoDoCanal?.nome ?? "";
  const semearReacoes = usarAoVivo((s) => s.semearReacoes);
  const reagiLocal = usarAoVivo((s) => s.reagiLocal);
  const mensagemEditada = usarAoVivo((s) => s.mensagemEditada);
  const mensagemApagada = usarAoVivo((s) => s.mensagemApagada);
  const apagadasAoVivo = usarAoVivo((s) => s.apagadas);
  const editadas = usarAoVivo((s) => s.editadas);

  const [lista, setLista] = useState<readonly MensagemDoCanal[] | null>(() => {
    // The history cache lives as long as the page, not the query client's few minutes.
    dados.setQueryDefaults(["historico"], { gcTime: Infinity });
    return dados.getQueryData<MensagemDoCanal[]>(chaveDoHistorico(canal)) ?? null;
  });
  const primeira = useRef(false);
  const buffer = useRef<MensagemDoCanal[]>([]);
  const chegadas = useRef<{ m: MensagemDoCanal; local: boolean }[]>([]);
  const quadro = useRef<number | null>(null);
  const [falha, setFalha] = useState<Falha | null>(null);
  const [fim, guardarFim] = useState(false);
  // Also a ref: a scroll right after the last page must not ask again before the render.
  const fimJa = useRef(false);
  const setFim = useCallback((v: boolean) => {
    fimJa.current = v;
    guardarFim(v);
  }, []);
  const [carregandoAntigas, setCarregandoAntigas] = useState(false);
  const [novas, setNovas] = useState(0);
  const [lido, setLido] = useState<string | null>(null);
  const [resposta, setResposta] = useState<MensagemDoCanal | null>(null);
  const [tentativa, setTentativa] = useState(0);
  const fita = useRef<HTMLDivElement>(null);
  const noFim = useRef(true);
  const compositor = useRef<AlvoDoCompositor>(null);
  const selecao = useSelecao();
  const [encaminhando, setEncaminhando] = useState<MensagemDoCanal[] | null>(null);
  const encaminhar = (ms: MensagemDoCanal[]) => (props.aoEncaminhar ? props.aoEncaminhar(ms) : setEncaminhando(ms));
  const [apagarSelecao, setApagarSelecao] = useState(false);

  const topicos = useQuery({
    queryKey: chavesDeConsulta.canal.threads(canal),
    queryFn: () => apiInteracoes.listarThreads<Topico[]>(acesso!, canal),
    enabled: Boolean(acesso) && !topico,
  });
  const comandos = useQuery({
    queryKey: chaveDosComandos(canal),
    queryFn: async () => lerComandos(await apiComandos.listar(acesso!, canal)),
    enabled: Boolean(acesso) && !topico,
    staleTime: 60_000,
  });

  // Opening: the cached history at once, then the latest page.
  useEffect(() => {
    if (!acesso) return;
    let vivo = true;
    primeira.current = false;
    setFalha(null);
    setFim(false);
    setNovas(0);
    noFim.current = true;
    clienteDoCanal.mensagens(acesso, canal).then((v) => {
      if (!vivo) return;
      const pagina = lerPagina(v);
      semearReacoes(pagina.map((m) => ({ id: m.id, reacoes: lerReacoes(m.reacoes) })));
      const cache = dados.getQueryData<MensagemDoCanal[]>(chaveDoHistorico(canal)) ?? null;
      primeira.current = true;
      setLista(abrirComPagina(pagina, cache, buffer.current));
      buffer.current = [];
    }, (e: unknown) => {
      if (vivo) setFalha(falhaDaLeitura(e));
    });
    return () => { vivo = false; };
  }, [acesso, canal, tentativa]); // eslint-disable-line react-hooks/exhaustive-deps

  // The server's unreads, once, for the divider.
  useEffect(() => {
    if (!acesso) return;
    dados.fetchQuery(clienteDoCanal.consultasDoCanal.leitura(acesso, servidor)).then((v) => {
      const meu = (Array.isArray(v) ? (v as LeituraDoCanal[]) : []).find((l) => l.canal === canal);
      setLido(meu?.lido ?? null);
    }, () => undefined);
  }, [acesso, servidor, canal]); // eslint-disable-line react-hooks/exhaustive-deps

  // The last 100 loaded messages stay for the life of the page.
  useEffect(() => {
    if (lista) dados.setQueryData(chaveDoHistorico(canal), guardavel(lista));
  }, [lista, canal, dados]);

  // Live messages of this channel.
  useEffect(() => nucleo.aoChegar((bruta) => {
    const o = (bruta ?? {}) as Record<string, unknown>;
    if (o.canal !== canal) return;
    const m = normalizar(o);
    if (!m) return;
    delete m.canal;
    const local = o.local === true;
    if (!primeira.current) {
      if (!buffer.current.some((x) => x.id === m.id)) buffer.current.push(m);
      return;
    }
    // Arrivals are merged once per frame: a busy channel draws at most one list a frame.
    chegadas.current.push({ m, local });
    if (quadro.current !== null) return;
    quadro.current = requestAnimationFrame(() => {
      quadro.current = null;
      const lote = chegadas.current;
      chegadas.current = [];
      setLista((l) => {
        if (!l) return l;
        let atual: readonly MensagemDoCanal[] = l;
        for (const c of lote) atual = comMensagemAoVivo(atual, c.m, c.local).lista;
        return atual;
      });
      const contadas = lote.filter((c) => !c.local).length;
      if (!noFim.current && contadas > 0) setNovas((n) => n + contadas);
    });
  }), [nucleo.aoChegar, canal]); // eslint-disable-line react-hooks/exhaustive-deps
  useEffect(() => () => { if (quadro.current !== null) cancelAnimationFrame(quadro.current); }, []);

  // Each time the connection is back, the latest page is read again.
  const estadoAnterior = useRef(nucleo.estado);
  useEffect(() => {
    const antes = estadoAnterior.current;
    estadoAnterior.current = nucleo.estado;
    if (nucleo.estado !== "pronto" || antes === "pronto" || !acesso || !primeira.current) return;
    clienteDoCanal.mensagens(acesso, canal).then((v) => {
      const pagina = lerPagina(v);
      semearReacoes(pagina.map((m) => ({ id: m.id, reacoes: lerReacoes(m.reacoes) })));
      setLista((l) => {
        if (!l) return pagina;
        const r = comPaginaDaReconexao(l, pagina);
        if (r.substituida) setFim(false);
        return r.lista;
      });
    }, () => undefined);
  }, [nucleo.estado]); // eslint-disable-line react-hooks/exhaustive-deps

  // Older pages when near the top; the visible messages keep their place.
  const alturaAntes = useRef<number | null>(null);
  // A ref, since scroll events come faster than renders.
  const carregando = useRef(false);
  const carregarAntigas = useCallback(() => {
    if (!acesso || carregando.current || fim || fimJa.current || !lista || lista.length === 0) return;
    carregando.current = true;
    setCarregandoAntigas(true);
    clienteDoCanal.mensagens(acesso, canal, lista[0]!.id).then((v) => {
      const pagina = lerPagina(v);
      if (pagina.length === 0) {
        setFim(true);
        return;
      }
      semearReacoes(pagina.map((m) => ({ id: m.id, reacoes: lerReacoes(m.reacoes) })));
      alturaAntes.current = fita.current?.scrollHeight ?? null;
      setLista((l) => (l ? comPaginaAntiga(l, pagina) : pagina));
    }, (e: unknown) => {
      console.warn("não consegui buscar mensagens anteriores", e);
    }).finally(() => {
      carregando.current = false;
      setCarregandoAntigas(false);
    });
  }, [acesso, canal, fim, lista, semearReacoes, setFim]);

  useLayoutEffect(() => {
    const f = fita.current;
    if (!f) return;
    if (alturaAntes.current !== null) {
      f.scrollTop += f.scrollHeight - alturaAntes.current;
      alturaAntes.current = null;
    } else if (noFim.current) {
      f.scrollTop = f.scrollHeight;
    }
  });

  const aoRolar = () => {
    const f = fita.current;
    if (!f) return;
    noFim.current = f.scrollHeight - f.scrollTop - f.clientHeight < DISTANCIA_DO_FIM;
    if (noFim.current) setNovas(0);
    if (f.scrollTop < DISTANCIA_DO_TOPO) carregarAntigas();
  };

  // While at the bottom, growing content (images, media) keeps it there.
  useEffect(() => {
    const f = fita.current;
    if (!f) return;
    const descer = () => { if (noFim.current) f.scrollTop = f.scrollHeight; };
    const obs = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(descer);
    if (obs && f.firstElementChild) obs.observe(f.firstElementChild);
    f.addEventListener("load", descer, true);
    f.addEventListener("loadedmetadata", descer, true);
    return () => {
      obs?.disconnect();
      f.removeEventListener("load", descer, true);
      f.removeEventListener("loadedmetadata", descer, true);
    };
  }, [lista === null]); // eslint-disable-line react-hooks/exhaustive-deps

  const meusEmVoo = nucleo.emVoo.filter((v) => v.canal === canal);
  const maisNova = lista?.[lista.length - 1]?.id ?? null;
  useEffect(() => {
    const f = fita.current;
    if (f && noFim.current) f.scrollTop = f.scrollHeight;
    if (acesso && maisNova && noFim.current) {
      clienteDoCanal.marcarLido(acesso, canal, maisNova).catch(() => undefined);
    }
  }, [maisNova, meusEmVoo.length]); // eslint-disable-line react-hooks/exhaustive-deps

  // Authors: the server's members, then a lookup of the others in the history.
  const porConta = useMemo(() => new Map((membros.data ?? []).map((m) => [m.conta, m])), [membros.data]);
  const desconhecidos = useMemo(() => {
    const s = new Set<string>();
    for (const m of lista ?? []) if (m.autor && !porConta.has(m.autor)) s.add(m.autor);
    return [...s].sort().slice(0, 100);
  }, [lista, porConta]);
  const outros = useMembrosPorConta(servidor, membros.data ? desconhecidos : []);
  const membroDe = useCallback((c: string): Membro | undefined => porConta.get(c)
    ?? (Array.isArray(outros.data) ? (outros.data as Membro[]).find((m) => m.conta === c) : undefined), [porConta, outros.data]);
  const contexto = useMemo<ContextoDeAutores>(() => ({
    nomeDe: (c) => { const m = membroDe(c); return m ? nomeDoMembro(m) : "Alguém que saiu"; },
    cargoDe: (p) => { const r = papeis.data?.find((x) => x.id === p); return r ? { nome: r.nome, cor: r.cor } : null; },
    canalDe: (c) => { const x = canais.data?.find((y) => y.id === c); return x ? { nome: x.nome } : null; },
    servidor,
    confiaveis: new Set(),
    corDe: (c) => corDoMembro(membroDe(c), papeis.data ?? []),
    avatarDe: (c) => membroDe(c)?.avatar ?? null,
    ehBot: (c) => membroDe(c)?.bot === true,
    conhece: (c) => membroDe(c) !== undefined,
    eu: eu ?? null,
  }), [membroDe, papeis.data, canais.data, servidor, eu]);
  const autorDe = (c: string) => ({
    conta: c, nome: contexto.nomeDe(c), cor: contexto.corDe!(c), avatar: contexto.avatarDe!(c), bot: contexto.ehBot!(c),
  });

  const pessoas = useMemo<CandidatoDeMencao[]>(() => [
    ...(membros.data ?? []).map((m) => ({ id: m.conta, nome: nomeDoMembro(m), usuario: m.username, tipo: "pessoa" as const })),
    ...(papeis.data ?? []).filter((p) => p.nome !== EVERYONE).map((p) => ({ id: p.id, nome: p.nome, tipo: "cargo" as const })),
  ], [membros.data, papeis.data]);
  const candidatosDeCanal = useMemo<CandidatoDeMencao[]>(() => (canais.data ?? [])
    .filter((c) => c.tipo !== "voz" && c.tipo !== "palco" && c.tipo !== "categoria")
    .map((c) => ({ id: c.id, nome: c.nome, tipo: "canal" as const })), [canais.data]);

  // The member menu's "Mencionar" writes into this composer while it is open.
  useEffect(() => definirInseridorDeMencao(({ conta, nome }) => compositor.current?.mencionar(conta, nome)), []);

  const gerente = pode("MANAGE_MESSAGES");
  const somenteLeitura = !topico && permissoesLidas && !pode("SEND_MESSAGES");
  const topicoDe = (id: string) => (topicos.data ?? []).find((t) => t.id === id || t.mensagem === id) ?? null;

  const reagir = (id: string, emoji: string, sim: boolean) => {
    reagiLocal(id, emoji, sim);
    clienteDoCanal.reagir(acesso!, canal, id, emoji, sim).catch(() => reagiLocal(id, emoji, !sim));
  };
  const invocar = (texto: string, app: string | null) => {
    apiComandos.invocar(acesso!, canal, { texto, app, nonce: novoNonce() })
      .then(() => toast("Comando enviado ao app. A resposta aparece aqui."), (e: unknown) => toast(explicarFalha(e, "usar este comando")));
  };
  const criarTopico = (m: MensagemDoCanal) => {
    const nome = nomeDoTopico(editadas[m.id] ?? m.conteudo);
    apiInteracoes.abrirThread<{ id?: string; nome?: string }>(acesso!, canal, m.id, { nome }).then((t) => {
      void dados.invalidateQueries({ queryKey: chavesDeConsulta.canal.threads(canal) });
      if (t && typeof t.id === "string") props.aoAbrirTopico?.({ id: t.id, nome: t.nome ?? nome });
    }, (e: unknown) => toast(explicarFalha(e, "criar o tópico")));
  };
  const fixar = (id: string, sim: boolean) => {
    (sim ? apiInteracoes.fixar(acesso!, canal, id, {}) : apiInteracoes.desafixar(acesso!, canal, id))
      .catch((e: unknown) => toast(explicarFalha(e, sim ? "fixar esta mensagem" : "desafixar esta mensagem")))
      .finally(() => void dados.invalidateQueries({ queryKey: chavesDeConsulta.canal.fixadas(canal) }));
  };
  const fixadas = useQuery({
    queryKey: chavesDeConsulta.canal.fixadas(canal),
    queryFn: () => apiInteracoes.listarFixadas<{ mensagem: string }[]>(acesso!, canal),
    enabled: Boolean(acesso) && !topico && gerente,
  });
  const idsFixados = useMemo(() => new Set((Array.isArray(fixadas.data) ? fixadas.data : []).map((f) => f.mensagem)), [fixadas.data]);

  // The rows are memoised: their actions go through one stable object that
  // always reads the latest state, so a live message re-draws only its row.
  const atual = {
    canal, servidor, topico, eu, gerente, somenteLeitura, contexto, autorDe, pessoas, candidatosDeCanal, editadas, props, nucleo, acesso,
    reagir, invocar, criarTopico, fixar, toast, mensagemEditada, mensagemApagada, selecao,
    responder: (m: MensagemDoCanal) => { setResposta(m); compositor.current?.focar(); },
    encaminhar,
  };
  const refDasAcoes = useRef(atual);
  refDasAcoes.current = atual;
  const acoes = useMemo<AcoesDaConversa>(() => ({ ler: () => refDasAcoes.current }), []);
  // What every row draws from the page (names, rights, the candidates): a change re-draws them all.
  const versao = useMemo(() => ({}), [contexto, gerente, somenteLeitura, pessoas, candidatosDeCanal, eu]); // eslint-disable-line react-hooks/exhaustive-deps

  const visiveis = useMemo(() => (lista ?? []), [lista]);
  const itens = useMemo(() => itensDaLista(visiveis, lido, apagadasAoVivo), [visiveis, lido, apagadasAoVivo]);
  const porId = useMemo(() => new Map(visiveis.map((m) => [m.id, m])), [visiveis]);
  const selecionadas = selecao.chave === canal ? visiveis.filter((m) => selecao.ids.has(m.id)) : [];

  const copiar = () => {
    const linhas = selecionadas.map((m) => {
      const d = new Date(instanteDoId(m.id));
      const hora = `${String(d.getHours()).padStart(2, "0")}:${String(d.getMinutes()).padStart(2, "0")}`;
      return `[${hora}] ${contexto.nomeDe(m.autor)}: ${editadas[m.id] ?? m.conteudo}`;
    });
    const n = linhas.length;
    navigator.clipboard.writeText(linhas.join("\n")).then(() => {
      toast(n === 1 ? "Mensagem copiada." : `${n} mensagens copiadas.`);
      selecao.limpar();
    }, () => toast("Não consegui copiar."));
  };
  const apagarSelecionadas = async () => {
    const alvo = selecionadas;
    let falhas = 0;
    for (const m of alvo) {
      try {
        await clienteDoCanal.apagar(acesso!, canal, m.id);
        mensagemApagada(m.id);
      } catch {
        falhas += 1;
      }
    }
    const n = alvo.length;
    toast(falhas > 0 ? `Não consegui apagar ${falhas} de ${n}.` : n === 1 ? "Mensagem apagada." : `${n} mensagens apagadas.`);
    setApagarSelecao(false);
    selecao.limpar();
  };
  const todasMinhas = selecionadas.every((m) => m.autor === eu);

  if (falha && (lista === null || lista.length === 0)) {
    const tentar = () => { setFalha(null); setTentativa((t) => t + 1); };
    if (falha.tipo === "desconhecido") {
      return <Bloco titulo="Este canal não está aqui" linha="Ou ele não existe, ou não está aberto para você. Escolha outro na lista." aoTentar={tentar} />;
    }
    if (falha.tipo === "proibido") return <Bloco titulo="Você não vê este canal" linha="Peça a quem administra este servidor." aoTentar={tentar} />;
    return <FalhaAoCarregar oQue="a conversa" detalhe={falha.tipo === "rede" ? "Sem conexão." : "Tente de novo em instantes."} aoTentarDeNovo={tentar} />;
  }

  const boasVindas = (
    <header className="conversa__boas-vindas">
      <h2>{`Bem-vindo(a) a #${nomeDoCanal}!`}</h2>
      <p>{`Este é o começo do canal #${nomeDoCanal}.`}{infoDoCanal?.topico && !topico ? ` ${infoDoCanal.topico}` : ""}</p>
    </header>
  );

  const zona = topico ? `o tópico ${topico.nome}` : `#${nomeDoCanal}`;
  return (
    <ProvedorDeAutores valor={contexto}>
      <ZonaDeSoltar alvo={zona} ativa={!somenteLeitura} aoSoltar={(a) => compositor.current?.soltar(a)} className="conversa-do-canal">
        <BarraDeSelecao quantidade={selecionadas.length} aoCancelar={selecao.limpar} acoes={[
          { rotulo: "Copiar", aoClicar: copiar },
          { rotulo: "Encaminhar", aoClicar: () => encaminhar(selecionadas) },
          { rotulo: "Apagar", aoClicar: () => setApagarSelecao(true), motivo: todasMinhas || gerente ? null : "Há mensagem de outra pessoa na seleção." },
        ]} />
        {carregandoAntigas ? <div className="conversa__carregando-antigas"><Carregando oQue="mais mensagens" /></div> : null}
        <div className="conversa__fita" ref={fita} onScroll={aoRolar} role="log" aria-label={`Mensagens em #${nomeDoCanal}`}>
          <div className="conversa__conteudo">
            {lista === null ? <Carregando oQue="a conversa" /> : null}
            {lista !== null && (itens.length === 0 || fim) ? boasVindas : null}
            {itens.map((it) => {
              if (it.tipo === "dia") return <div key={it.chave} className="conversa__dia" role="separator"><span>{it.texto}</span></div>;
              if (it.tipo === "novas") return <div key={it.chave} className="conversa__novas" role="separator"><span>novas mensagens</span></div>;
              const m = it.m;
              const citada = m.responde_a ? porId.get(m.responde_a) : undefined;
              const citacao = !m.responde_a || !citada ? null
                : (((citada.flags ?? 0) & 1) !== 0 || apagadasAoVivo.has(citada.id)) ? "apagada" as const : citada;
              return (
                <ItemDaConversa key={it.chave} m={m} agrupada={it.agrupada} citada={citacao} acoes={acoes}
                  selecionando={selecao.chave === canal} selecionada={selecao.ids.has(m.id)} fixada={idsFixados.has(m.id)}
                  topico={topicoDe(m.id)} versao={versao} />
              );
            })}
            {meusEmVoo.map((v) => (
              <div key={v.nonce} className="conversa__item conversa__item--em-voo">
                <LinhaDaMensagem canal={canal} servidor={servidor} autor={eu ? autorDe(eu) : undefined} conteudo={v.conteudo}
                  situacao={lerSituacao(v.situacao)} aoReenviar={() => nucleo.reenviar(v.nonce)} aoDescartar={() => nucleo.descartar(v.nonce)} />
              </div>
            ))}
          </div>
        </div>
        {novas > 0 ? (
          <button type="button" className="conversa__novas-botao" onClick={() => {
            noFim.current = true;
            setNovas(0);
            const f = fita.current;
            if (f) f.scrollTop = f.scrollHeight;
          }}>{textoDasNovas(novas)}</button>
        ) : null}
        {somenteLeitura ? (
          <p className="conversa__somente-leitura">Somente a moderação pode publicar neste canal. Você pode reagir às mensagens.</p>
        ) : acesso ? (
          <CompositorDoCanal ref={compositor} acesso={acesso} canal={canal} nomeDoCanal={nomeDoCanal}
            pessoas={pessoas} canais={candidatosDeCanal} comandos={topico ? [] : (comandos.data ?? [])}
            resposta={resposta ? { nome: contexto.nomeDe(resposta.autor) } : null}
            aoCancelarResposta={() => setResposta(null)}
            aoEnviar={({ texto, anexos }) => {
              nucleo.enviar(canal, texto, resposta?.id, anexos.length ? anexos : undefined);
              setResposta(null);
              noFim.current = true;
              const f = fita.current;
              if (f) f.scrollTop = f.scrollHeight;
            }}
            aoComando={(texto, c: ComandoDoCanal) => invocar(texto, c.app)}
            reconectando={nucleo.estado !== "pronto"}
            esperando={meusEmVoo.filter((v) => lerSituacao(v.situacao)?.tipo !== "falhou").length}
            focarAoAbrir={lista !== null && lista.length === 0} />
        ) : null}
        {encaminhando ? (
          <DialogoDeEncaminhar servidor={servidor} canal={canal} mensagens={encaminhando} editadas={editadas} aoFechar={() => setEncaminhando(null)} />
        ) : null}
        <DialogoDeConfirmacao aberto={apagarSelecao} aoMudar={setApagarSelecao}
          titulo={selecionadas.length === 1 ? "Apagar a mensagem?" : `Apagar ${selecionadas.length} mensagens?`}
          texto="Elas somem para todo mundo no canal. Não dá para desfazer." confirmar="Apagar" perigosa aoConfirmar={apagarSelecionadas} />
      </ZonaDeSoltar>
    </ProvedorDeAutores>
  );
}

type Atual = {
  canal: string; servidor: string; topico: { nome: string } | null; eu: string | null; gerente: boolean; somenteLeitura: boolean;
  contexto: ContextoDeAutores; autorDe(c: string): AutorDaLinha; pessoas: CandidatoDeMencao[]; candidatosDeCanal: CandidatoDeMencao[];
  editadas: Readonly<Record<string, string>>; props: PropsDaConversa; nucleo: ReturnType<typeof useNucleo>; acesso: string | null;
  reagir(id: string, emoji: string, sim: boolean): void; invocar(texto: string, app: string | null): void; criarTopico(m: MensagemDoCanal): void;
  fixar(id: string, sim: boolean): void; toast: ReturnType<typeof useToast>; mensagemEditada(id: string, t: string): void;
  mensagemApagada(id: string): void; selecao: ReturnType<typeof useSelecao>; responder(m: MensagemDoCanal): void;
  encaminhar(ms: MensagemDoCanal[]): void;
};
interface AcoesDaConversa { ler(): Atual }

const ItemDaConversa = memo(function ItemDaConversa({ m, agrupada, citada, acoes, selecionando, selecionada, fixada, topico: t }: {
  m: MensagemDoCanal; agrupada: boolean; citada: MensagemDoCanal | "apagada" | null; acoes: AcoesDaConversa; selecionando: boolean;
  selecionada: boolean; fixada: boolean; topico: Topico | null; versao: object;
}) {
  const a = acoes.ler();
  const { canal, servidor, topico, contexto } = a;
  const minha = m.autor === a.eu;
  const citacao = citada === null || citada === "apagada" ? citada
    : { id: citada.id, autor: a.autorDe(citada.autor), conteudo: a.editadas[citada.id] ?? citada.conteudo };
  const reacoes = useMemo(() => lerReacoes(m.reacoes) as Reacao[], [m.reacoes]);
  const anexos = (m.anexos ?? []) as AnexoDoCanal[];
  return (
    <div className="conversa__item" data-mensagem={m.id} tabIndex={-1}>
      {selecionando ? <CaixaDeSelecao rotulo={`Selecionar a mensagem de ${contexto.nomeDe(m.autor)}`} marcada={selecionada}
        aoMudar={() => acoes.ler().selecao.alternar(canal, m.id)} /> : null}
      <LinhaDaMensagem
        id={m.id} canal={canal} servidor={servidor} autor={a.autorDe(m.autor)} conteudo={m.conteudo}
        agrupada={agrupada} editada={m.editada_em !== null} reacoes={reacoes}
        citacao={citacao} respondeA={m.responde_a} fixada={fixada} topico={t?.nome ?? null}
        encaminhada={((m.flags ?? 0) & FLAG_ENCAMINHADA) !== 0} anexos={anexos} embed={m.embed}
        candidatos={{ pessoas: a.pessoas, canais: a.candidatosDeCanal }}
        aoAbrirCartao={a.props.aoAbrirCartao ? (c) => acoes.ler().props.aoAbrirCartao?.(c) : undefined}
        aoReagir={(emoji, sim) => acoes.ler().reagir(m.id, emoji, sim)}
        aoResponder={a.somenteLeitura ? undefined : () => acoes.ler().responder(m)}
        aoSelecionar={() => acoes.ler().selecao.alternar(canal, m.id)}
        aoEncaminhar={() => acoes.ler().encaminhar([m])}
        aoAbrirTopico={t ? () => acoes.ler().props.aoAbrirTopico?.({ id: t.id, nome: t.nome }) : undefined}
        aoCriarTopico={!topico && !t ? () => acoes.ler().criarTopico(m) : undefined}
        aoFixar={a.gerente && !topico ? (sim) => acoes.ler().fixar(m.id, sim) : undefined}
        aoEditar={minha ? (conteudo) => {
          const x = acoes.ler();
          return clienteDoCanal.editar(x.acesso!, canal, m.id, conteudo).then(
            () => x.mensagemEditada(m.id, conteudo),
            (e: unknown) => { x.toast(explicarFalha(e, "editar esta mensagem")); throw e; });
        } : undefined}
        aoApagar={minha || a.gerente ? () => {
          const x = acoes.ler();
          return clienteDoCanal.apagar(x.acesso!, canal, m.id).then(
            () => x.mensagemApagada(m.id),
            (e: unknown) => x.toast(explicarFalha(e, "apagar esta mensagem")));
        } : undefined}
        aoRespostaRapida={(texto) => acoes.ler().nucleo.enviar(canal, texto, m.id)}
        aoComando={!topico ? (b) => acoes.ler().invocar(`/${b.comando}`, null) : undefined}
      />
    </div>
  );
});

function Bloco({ titulo, linha, aoTentar }: { titulo: string; linha: string; aoTentar(): void }) {
  return (
    <div className="estado estado--vazio">
      <p className="estado__titulo">{titulo}</p>
      <p className="estado__linha">{linha}</p>
      <button type="button" className="botao" onClick={aoTentar}>Tentar de novo</button>
    </div>
  );
}

export { compararIdsDoCanal };
