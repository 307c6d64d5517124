"use client";
import { keepPreviousData, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useState } from "react";
import { AreaDeTexto, Botao, Campo, Dialogo, DialogoDeConfirmacao } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { chaves, falhaDaAcao, pedir } from "../api";
import {
  amanhaAsOitoEMeia, avisoDoEditor, checarParaAprovacao, conteudoParaSalvar, corpoDaPrevia, limitesDoFormulario,
  maiorVariavel, nomeDaCopia, podeRecorrer, rascunhoDe, ROTULOS_DAS_CATEGORIAS, ROTULOS_DOS_BOTOES, ROTULOS_DOS_ESTADOS,
  taxa, type Botao as BotaoDoModelo, type Categoria, type ErrosDoModelo, type Modelo, type Rascunho, type TipoDeBotao,
} from "../modelos";
import { diaEHora, reais, temPermissao } from "../regras";
import { Alerta, Alternancia, Leitura, Paginacao, useConsole } from "./comum";

interface PaginaDeModelos { modelos: Modelo[]; total: number; por_pagina: number; contagens: Record<string, number> }

const ABAS_DOS_MODELOS = [["todos", "Todos"], ["aprovado", "Aprovados"], ["em-analise", "Em análise"], ["reprovado", "Reprovados"],
  ["rascunho", "Rascunhos"], ["pausado", "Pausados"], ["arquivado", "Arquivados"]] as const;

function emRevisaoAutomatica(lista: Modelo[] | undefined): boolean {
  return Boolean(lista?.some((m) => m.status === "em-analise" && !m.recurso));
}

function useModelos() {
  const { conta, acesso } = useConsole();
  return useQuery({
    queryKey: chaves.de(conta, "modelos"),
    queryFn: () => pedir<Modelo[]>(acesso, "GET", "/business/{}/templates", [conta]),
    refetchInterval: (q) => (emRevisaoAutomatica(q.state.data) ? 5_000 : false),
    retry: false,
  });
}

/** A template action: its answer goes into the full list, and the pages are read again. */
function useAcaoDoModelo() {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: ({ metodo = "POST", caminho, parametros = [], corpo }: {
      metodo?: "POST" | "PATCH"; caminho: string; parametros?: string[]; corpo?: unknown;
    }) => pedir<Modelo>(acesso, metodo, caminho, [conta, ...parametros], corpo ?? {}),
    onSuccess: (modelo) => {
      cliente.setQueryData<Modelo[]>(chaves.de(conta, "modelos"), (lista) => {
        const resto = (lista ?? []).filter((m) => m.id !== modelo.id);
        return lista?.some((m) => m.id === modelo.id) ? (lista ?? []).map((m) => (m.id === modelo.id ? modelo : m)) : [modelo, ...resto];
      });
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "modelos-paginas") });
    },
  });
}

export function SecaoDosModelos() {
  const { conta, acesso } = useConsole();
  const podeCriar = temPermissao(useConsole().permissoes, "modelo.criar");
  const todos = useModelos();
  const [aba, setAba] = useState<string>("todos");
  const [texto, setTexto] = useState("");
  const [pagina, setPagina] = useState(1);
  const [editando, setEditando] = useState<Modelo | "novo" | null>(null);
  const q = texto.trim();
  const consulta = { q: q || undefined, situacao: aba, pagina, por_pagina: 25 };
  const paginas = useQuery({
    queryKey: chaves.de(conta, "modelos-paginas", consulta),
    queryFn: () => pedir<PaginaDeModelos>(acesso, "GET", "/business/{}/templates/list", [conta], undefined, consulta),
    placeholderData: keepPreviousData,
    refetchInterval: emRevisaoAutomatica(todos.data) ? 5_000 : false,
    retry: false,
  });
  return (
    <>
    <Leitura consulta={todos} oQue="os modelos">
      {(lista) => lista.length === 0 && !editando ? (
        <div className="estado estado--vazio">
          <p className="estado__titulo">Nenhum modelo ainda.</p>
          <p className="estado__linha">Campanhas e avisos usam modelos aprovados. Crie o primeiro e envie para aprovação.</p>
          {podeCriar ? <Botao variante="principal" onClick={() => setEditando("novo")}>Novo modelo</Botao> : null}
        </div>
      ) : (
        <div className="bz-modelos">
          <div className="bz-linha">
            <Alternancia rotulo="Situação" valor={aba} aoMudar={(v) => { setAba(v); setPagina(1); }}
              opcoes={ABAS_DOS_MODELOS.map(([v, r]) => [v, `${r}${paginas.data?.contagens?.[v] !== undefined ? ` (${paginas.data.contagens[v]})` : ""}`] as const)} />
            {podeCriar ? <Botao variante="principal" onClick={() => setEditando("novo")}>Novo modelo</Botao> : null}
          </div>
          <Campo rotulo="Buscar modelo" type="search" value={texto} onChange={(e) => { setTexto(e.target.value); setPagina(1); }} />
          <Leitura consulta={paginas} oQue="os modelos">
            {(p) => (
              <>
                <TabelaDeModelos modelos={p.modelos} podeCriar={podeCriar} abrir={setEditando} />
                <Paginacao pagina={pagina} porPagina={p.por_pagina || 25} total={p.total} aoMudar={setPagina} />
              </>
            )}
          </Leitura>
        </div>
      )}
    </Leitura>
      {editando ? (
        <Dialogo aberto aoMudar={(a) => !a && setEditando(null)} className="bz-dialogo-largo"
          titulo={editando === "novo" ? "Novo modelo" : `Modelo ${editando.nome}`}>
          <EditorDeModelo modelo={editando === "novo" ? null : (todos.data?.find((m) => m.id === editando.id) ?? editando)}
            aoSalvar={(m) => setEditando(m)} />
        </Dialogo>
      ) : null}
    </>
  );
}

function TabelaDeModelos({ modelos, podeCriar, abrir }: { modelos: Modelo[]; podeCriar: boolean; abrir: (m: Modelo) => void }) {
  const acao = useAcaoDoModelo();
  const toast = useToast();
  const [falha, setFalha] = useState<string | null>(null);
  const fazer = async (caminho: string, m: Modelo, verbo: string) => {
    setFalha(null);
    try {
      return await acao.mutateAsync({ caminho, parametros: [m.id] });
    } catch (erro) {
      setFalha(falhaDaAcao(erro, verbo));
      return null;
    }
  };
  if (modelos.length === 0) return <p>Nenhum modelo nesta aba.</p>;
  return (
    <>
      <table className="bz-tabela">
        <thead><tr><th>Nome</th><th>Categoria</th><th>Situação</th><th>Atualizado</th><th><span className="sr-only">Ações</span></th></tr></thead>
        <tbody>
          {modelos.map((m) => {
            const editavel = !m.arquivado && (m.status === "rascunho" || m.status === "reprovado");
            return (
              <tr key={m.id}>
                <td>{m.nome}{m.versao >= 2 ? <span className="bz-fraco">{` v${m.versao}`}</span> : null}</td>
                <td>{`${ROTULOS_DAS_CATEGORIAS[m.categoria] ?? m.categoria} · ${m.idioma}`}</td>
                <td>
                  {ROTULOS_DOS_ESTADOS[m.status] ?? m.status}{m.arquivado ? " · arquivado" : ""}
                  {m.status === "reprovado" && m.motivo_reprovacao ? <p className="bz-fraco">{m.motivo_reprovacao}</p> : null}
                </td>
                <td>{diaEHora(m.atualizado_em)}</td>
                <td>
                  <details className="bz-acoes">
                    <summary aria-label={`Ações de ${m.nome}`}>⋯</summary>
                    <div role="group">
                      <Botao onClick={() => abrir(m)}>{podeCriar && editavel ? "Editar" : "Ver"}</Botao>
                      {podeCriar && m.arquivado ? (
                        <>
                          <Botao onClick={() => void fazer("/business/{}/templates/{}/unarchive", m, "desarquivar o modelo")}>Desarquivar</Botao>
                          {m.status === "pausado" ? <Botao onClick={async () => { const n = await fazer("/business/{}/templates/{}/duplicate", m, "duplicar o modelo"); if (n) abrir(n); }}>Duplicar e editar</Botao> : null}
                        </>
                      ) : null}
                      {podeCriar && !m.arquivado ? (
                        <>
                          {m.status === "rascunho" ? <Botao onClick={() => void fazer("/business/{}/templates/{}/submit", m, "enviar o modelo")}>Enviar para aprovação</Botao> : null}
                          {m.status === "aprovado" || m.status === "pausado" ? (
                            <Botao onClick={async () => { const n = await fazer("/business/{}/templates/{}/duplicate", m, "duplicar o modelo"); if (n) abrir(n); }}>Duplicar e editar</Botao>
                          ) : null}
                          {m.status === "aprovado" ? <Botao onClick={() => void fazer("/business/{}/templates/{}/pause", m, "pausar o modelo")}>Pausar</Botao> : null}
                          {m.status === "pausado" ? <Botao onClick={() => void fazer("/business/{}/templates/{}/resume", m, "retomar o modelo")}>Retomar</Botao> : null}
                          {m.status !== "em-analise" ? (
                            <Botao onClick={async () => {
                              if (await fazer("/business/{}/templates/{}/archive", m, "arquivar o modelo")) {
                                toast(`Modelo ${m.nome} arquivado.`, { duracaoMs: 10_000, acao: { rotulo: "Desfazer", fazer: () => void fazer("/business/{}/templates/{}/unarchive", m, "desarquivar o modelo") } });
                              }
                            }}>Arquivar</Botao>
                          ) : null}
                        </>
                      ) : null}
                    </div>
                  </details>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      <Alerta texto={falha} />
    </>
  );
}

const TIPOS_DE_BOTAO: readonly [Exclude<TipoDeBotao, "descadastro">, string, string][] = [
  ["catalogo", "Ver catálogo", "Abre a lojinha"], ["url", "Link", "Abre um site https://"], ["resposta", "Resposta rápida", "Responde com o texto"],
];

function EditorDeModelo({ modelo, aoSalvar }: { modelo: Modelo | null; aoSalvar: (m: Modelo) => void }) {
  const { nomeDaEmpresa, permissoes } = useConsole();
  const acao = useAcaoDoModelo();
  const [r, setR] = useState<Rascunho>(() => rascunhoDe(modelo));
  const [erros, setErros] = useState<ErrosDoModelo>({});
  const [falha, setFalha] = useState<string | null>(null);
  const [sucesso, setSucesso] = useState<string | null>(null);
  const aviso = avisoDoEditor(modelo, temPermissao(permissoes, "modelo.criar"));
  const soLeitura = aviso !== null;
  const mudar = <K extends keyof Rascunho>(campo: K, valor: Rascunho[K]) => setR((v) => ({ ...v, [campo]: valor }));
  const usados = maiorVariavel(r.corpo);
  const mudou = !modelo || JSON.stringify(conteudoParaSalvar(rascunhoDe(modelo))) !== JSON.stringify(conteudoParaSalvar(r));

  async function salvar(): Promise<Modelo | null> {
    const corpo = conteudoParaSalvar(r);
    const salvo = modelo
      ? await acao.mutateAsync({ metodo: "PATCH", caminho: "/business/{}/templates/{}", parametros: [modelo.id], corpo })
      : await acao.mutateAsync({ caminho: "/business/{}/templates", corpo });
    return salvo;
  }
  async function rascunho() {
    setFalha(null);
    setSucesso(null);
    const e = limitesDoFormulario(r);
    setErros(e);
    if (Object.keys(e).length > 0) return;
    try {
      const m = await salvar();
      if (m) {
        setSucesso("Rascunho salvo.");
        aoSalvar(m);
      }
    } catch (erro) {
      setFalha(falhaDaAcao(erro, "salvar o modelo"));
    }
  }
  async function enviar() {
    setFalha(null);
    setSucesso(null);
    const e = { ...limitesDoFormulario(r), ...checarParaAprovacao(r, nomeDaEmpresa) };
    setErros(e);
    if (Object.keys(e).length > 0) return;
    try {
      const salvo = mudou ? await salvar() : modelo;
      if (!salvo) return;
      const enviado = await acao.mutateAsync({ caminho: "/business/{}/templates/{}/submit", parametros: [salvo.id] });
      aoSalvar(enviado);
    } catch (erro) {
      setFalha(falhaDaAcao(erro, "enviar o modelo"));
    }
  }
  return (
    <div className="bz-editor">
      <div className="bz-editor__formulario">
        {aviso ? <p className="bz-aviso" role="note">{aviso}</p> : null}
        {modelo?.status === "reprovado" ? (
          <div className="bz-aviso bz-aviso--perigo" role="note">
            <p className="bz-aviso__titulo">{modelo.revisado_por === "automatico" ? "Reprovado na revisão automática" : "Reprovado na revisão"}</p>
            <p>{modelo.motivo_reprovacao}{podeRecorrer(modelo) ? "" : " Corrija e envie de novo."}</p>
          </div>
        ) : null}
        {modelo && podeRecorrer(modelo) && !soLeitura ? <Recurso modelo={modelo} aoEnviar={aoSalvar} /> : null}
        <fieldset disabled={soLeitura} className="bz-grupo">
          <Campo rotulo="Nome" value={r.nome} erro={erros.nome} readOnly={(modelo?.versao ?? 1) > 1}
            dica={(modelo?.versao ?? 1) > 1 ? `Versão ${modelo!.versao}: a nova versão mantém o nome.` : undefined}
            onChange={(e) => mudar("nome", e.target.value)} />
          <label className="campo">
            <span className="campo__rotulo">Categoria</span>
            <select className="campo__entrada" value={r.categoria} onChange={(e) => mudar("categoria", e.target.value as Categoria)}>
              {(["marketing", "utilidade", "autenticacao"] as const).map((c) => <option key={c} value={c}>{ROTULOS_DAS_CATEGORIAS[c]}</option>)}
            </select>
          </label>
          {r.categoria === "marketing" ? (
            <p className="bz-fraco">Modelos de Marketing passam por revisão (automática + humana) antes do uso: precisam identificar a empresa, ter botão de descadastro e não podem mirar menores de idade, prometer o que não está no catálogo ou pedir dados sensíveis.</p>
          ) : null}
          <Campo rotulo="Idioma" value={r.idioma} onChange={(e) => mudar("idioma", e.target.value)} />
          <label className="campo">
            <span className="campo__rotulo">Cabeçalho</span>
            <select className="campo__entrada" value={r.cabecalho} onChange={(e) => mudar("cabecalho", e.target.value as Rascunho["cabecalho"])}>
              <option value="nenhum">Nenhum</option><option value="texto">Texto</option><option value="imagem">Imagem</option>
            </select>
          </label>
          {r.cabecalho === "texto" ? <Campo rotulo="Texto do cabeçalho" value={r.cabecalhoTexto} erro={erros.cabecalho} onChange={(e) => mudar("cabecalhoTexto", e.target.value)} /> : null}
          {r.cabecalho === "imagem" ? <p className="bz-fraco">A imagem é escolhida em cada envio da campanha.</p> : null}
          <AreaDeTexto rotulo="Corpo" rows={5} maxLength={1024} value={r.corpo} erro={erros.corpo} onChange={(e) => mudar("corpo", e.target.value)} />
          {Array.from({ length: usados }, (_, i) => (
            <Campo key={i} rotulo={`Exemplo de {{${i + 1}}}`} maxLength={200} value={r.exemplos[i] ?? ""}
              erro={i === 0 ? erros.exemplos : undefined}
              onChange={(e) => { const ex = [...r.exemplos]; ex[i] = e.target.value; mudar("exemplos", ex); }} />
          ))}
          <Campo rotulo="Rodapé" maxLength={60} value={r.rodape} erro={erros.rodape} onChange={(e) => mudar("rodape", e.target.value)} />
          <fieldset className="bz-grupo">
            <legend>Botões</legend>
            {r.botoes.map((b, i) => (
              <div key={i} className="bz-linha">
                <label className="campo">
                  <span className="campo__rotulo">{`Tipo do botão ${i + 1}`}</span>
                  <select className="campo__entrada" value={b.tipo}
                    onChange={(e) => mudar("botoes", r.botoes.map((x, j) => (j === i ? { ...x, tipo: e.target.value as TipoDeBotao } : x)))}>
                    {TIPOS_DE_BOTAO.map(([t, rotulo]) => <option key={t} value={t}>{rotulo}</option>)}
                  </select>
                </label>
                <Campo rotulo={`Texto do botão ${i + 1}`} maxLength={25} value={b.texto}
                  onChange={(e) => mudar("botoes", r.botoes.map((x, j) => (j === i ? { ...x, texto: e.target.value } : x)))} />
                {b.tipo === "url" ? (
                  <Campo rotulo={`Endereço do botão ${i + 1}`} value={b.valor ?? ""} placeholder="https://"
                    onChange={(e) => mudar("botoes", r.botoes.map((x, j) => (j === i ? { ...x, valor: e.target.value } : x)))} />
                ) : null}
                <Botao onClick={() => mudar("botoes", r.botoes.filter((_, j) => j !== i))}>Tirar</Botao>
              </div>
            ))}
            {r.categoria === "marketing" ? <p className="bz-fraco">Não quero promoções · Obrigatório em Marketing</p> : null}
            {erros.botoes ? <p className="campo__erro" role="alert">{erros.botoes}</p> : null}
            <div className="bz-linha">
              {TIPOS_DE_BOTAO.map(([t, rotulo, dica]) => (
                <Botao key={t} title={dica} onClick={() => mudar("botoes", [...r.botoes, { tipo: t, texto: t === "catalogo" ? "Ver catálogo" : "", ...(t === "url" ? { valor: "" } : {}) } as BotaoDoModelo])}>
                  {`+ ${rotulo}`}
                </Botao>
              ))}
            </div>
          </fieldset>
        </fieldset>
        {!soLeitura ? (
          <div className="bz-linha">
            <Botao ocupado={acao.isPending} onClick={() => void rascunho()}>Salvar rascunho</Botao>
            <Botao variante="principal" ocupado={acao.isPending} onClick={() => void enviar()}>Enviar para aprovação</Botao>
          </div>
        ) : null}
        <Alerta texto={falha} />
        {sucesso ? <p role="status">{sucesso}</p> : null}
      </div>
      <PreviaDoModelo r={r} empresa={nomeDaEmpresa} />
    </div>
  );
}

function PreviaDoModelo({ r, empresa }: { r: Rascunho; empresa: string }) {
  const botoes = [...r.botoes.map((b) => b.texto || ROTULOS_DOS_BOTOES[b.tipo]), ...(r.categoria === "marketing" ? ["Não quero promoções"] : [])];
  return (
    <aside className="bz-previa" aria-label="Pré-visualização no app">
      <p className="bz-menu__titulo">Pré-visualização no app</p>
      <div className="bz-bolha bz-bolha--cliente">
        {r.cabecalho === "texto" ? <p><strong>{r.cabecalhoTexto}</strong></p> : r.cabecalho === "imagem" ? <p className="bz-fraco">Imagem do cabeçalho</p> : null}
        <p className="bz-previa__corpo">{corpoDaPrevia(r.corpo, r.exemplos)}</p>
        {r.rodape ? <p className="bz-fraco">{r.rodape}</p> : null}
        <p className="bz-fraco">{`${empresa} · ${ROTULOS_DAS_CATEGORIAS[r.categoria]}`}</p>
      </div>
      <ul className="bz-previa__botoes">{botoes.map((b, i) => <li key={i}>{b}</li>)}</ul>
    </aside>
  );
}

function Recurso({ modelo, aoEnviar }: { modelo: Modelo; aoEnviar: (m: Modelo) => void }) {
  const acao = useAcaoDoModelo();
  const [texto, setTexto] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  return (
    <div className="bz-formulario">
      <p>Acha que é engano? Explique o contexto e a equipe do Pirela revisa. Dá para pedir uma vez por versão.</p>
      <AreaDeTexto rotulo="Por que o modelo deveria passar" rows={3} maxLength={500} value={texto} erro={erro} onChange={(e) => setTexto(e.target.value)} />
      <Botao ocupado={acao.isPending} onClick={async () => {
        const t = texto.trim();
        if (t.length < 10) return setErro("Escreva ao menos 10 caracteres.");
        setErro(null);
        try {
          aoEnviar(await acao.mutateAsync({ caminho: "/business/{}/templates/{}/appeal", parametros: [modelo.id], corpo: { texto: t } }));
        } catch (e) {
          setFalha(falhaDaAcao(e, "pedir a revisão"));
        }
      }}>Pedir revisão humana</Botao>
      <Alerta texto={falha} />
    </div>
  );
}

// Campaigns.

interface Segmento { tipo: "todos-opt-in" | "compraram-dias" | "etiqueta"; dias?: number; etiqueta?: string }

interface Campanha {
  id: string; nome: string; modelo_id: string; modelo: string; modelo_versao: number; status: string; motivo_bloqueio: string | null;
  agendada_para: number | string | null; segmento: Segmento; publico: number | null;
  metricas: { enviadas: number; lidas: number; cliques: number; pedidos: number; descadastros: number } | null;
}

interface Previa {
  publicos: { tipo: Segmento["tipo"]; dias?: number; etiqueta?: string; nome: string; aceitam: number }[];
  recebem: number; protegidos: number; sem_consentimento: number; limite_semanal: number; limite_por_contato: number;
  preco_por_mensagem: number | null; custo_estimado: number | null; revisao: number | null;
}

const ROTULOS_DAS_CAMPANHAS: Record<string, string> = {
  rascunho: "Rascunho", agendada: "Agendada", enviando: "Enviando", pausada: "Pausada", enviada: "Enviada", bloqueada: "Bloqueada", cancelada: "Cancelada",
};
const ABAS_DAS_CAMPANHAS = [["todas", "Todas"], ["agendadas", "Agendadas"], ["em-envio", "Em envio"], ["enviadas", "Enviadas"], ["encerradas", "Encerradas"]] as const;

function dataDoEnvio(v: number | string | null): Date | null {
  if (v === null) return null;
  const d = typeof v === "number" ? new Date(v * 1000) : new Date(v);
  return Number.isNaN(d.getTime()) ? null : d;
}

function useAprova(): boolean {
  const entrada = useConsole().permissoes.permissoes["campanha.agendar"];
  return entrada?.ok === true && !entrada.aprovacao;
}

export function SecaoDasCampanhas() {
  const { conta, acesso, ir } = useConsole();
  const modelos = useModelos();
  const aprova = useAprova();
  const cliente = useQueryClient();
  const [aba, setAba] = useState<string>("todas");
  const [texto, setTexto] = useState("");
  const [pagina, setPagina] = useState(1);
  const [formulario, setFormulario] = useState<Campanha | "nova" | { copia: Campanha } | null>(null);
  const [relatorio, setRelatorio] = useState<Campanha | null>(null);
  const [cancelando, setCancelando] = useState<Campanha | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  const q = texto.trim();
  const consulta = { q: q || undefined, situacao: aba, pagina, por_pagina: 25 };
  const lista = useQuery({
    queryKey: chaves.de(conta, "campanhas", consulta),
    queryFn: () => pedir<{ campanhas: Campanha[]; total: number; por_pagina: number; contagens: Record<string, number> }>(
      acesso, "GET", "/business/{}/campaigns/list", [conta], undefined, consulta),
    placeholderData: keepPreviousData,
    refetchInterval: (qq) => (qq.state.data?.campanhas.some((c) => c.status === "enviando") ? 15_000 : false),
    retry: false,
  });
  const aprovados = (modelos.data ?? []).filter((m) => m.categoria === "marketing" && m.status === "aprovado" && !m.arquivado);
  const acao = useMutation({
    mutationFn: ({ caminho, id, corpo }: { caminho: string; id: string; corpo?: unknown }) => pedir(acesso, "POST", caminho, [conta, id], corpo ?? {}),
    onSuccess: () => { setFalha(null); setCancelando(null); },
    onError: (erro) => setFalha(falhaDaAcao(erro, "mudar a campanha")),
    onSettled: () => void cliente.invalidateQueries({ queryKey: chaves.de(conta, "campanhas") }),
  });
  return (
    <div className="bz-campanhas">
      <div className="bz-linha">
        <Alternancia rotulo="Situação" valor={aba} aoMudar={(v) => { setAba(v); setPagina(1); }}
          opcoes={ABAS_DAS_CAMPANHAS.map(([v, r]) => [v, `${r}${lista.data?.contagens?.[v] !== undefined ? ` (${lista.data.contagens[v]})` : ""}`] as const)} />
        {modelos.data ? (aprovados.length > 0
          ? <Botao variante="principal" onClick={() => setFormulario("nova")}>Nova campanha</Botao>
          : <Botao onClick={() => ir("modelos")}>Criar modelo de mensagem</Botao>) : null}
      </div>
      <Campo rotulo="Buscar pelo nome da campanha ou do modelo" type="search" value={texto} onChange={(e) => { setTexto(e.target.value); setPagina(1); }} />
      <Leitura consulta={lista} oQue="as campanhas">
        {(l) => l.campanhas.length === 0 ? (
          <p>{q ? "Nenhuma campanha com essa busca." : aba === "todas" && l.total === 0 ? "Nenhuma campanha ainda. Campanhas usam um modelo de Marketing aprovado." : "Nenhuma campanha nesta aba."}</p>
        ) : (
          <>
            <table className="bz-tabela">
              <thead><tr><th>Campanha</th><th>Situação</th><th>Envio</th><th>Público</th><th>Lidas</th><th>Cliques</th><th>Pedidos</th><th>Descadastros</th><th><span className="sr-only">Ações</span></th></tr></thead>
              <tbody>
                {l.campanhas.map((c) => {
                  const m = c.metricas;
                  const envio = dataDoEnvio(c.agendada_para);
                  return (
                    <tr key={c.id}>
                      <td>{c.nome}<p className="bz-fraco">{`${c.modelo}${c.modelo_versao >= 2 ? ` · v${c.modelo_versao}` : ""}`}</p></td>
                      <td>{ROTULOS_DAS_CAMPANHAS[c.status] ?? c.status}{c.status === "bloqueada" && c.motivo_bloqueio ? <p className="bz-fraco">{c.motivo_bloqueio}</p> : null}</td>
                      <td>{envio ? diaEHora(envio) : "—"}</td>
                      <td>{c.publico ?? "—"}</td>
                      <td>{taxa(m?.lidas ?? 0, m?.enviadas ?? 0)}</td>
                      <td>{taxa(m?.cliques ?? 0, m?.enviadas ?? 0)}</td>
                      <td>{m ? m.pedidos : "—"}</td>
                      <td>{taxa(m?.descadastros ?? 0, m?.enviadas ?? 0)}</td>
                      <td>
                        <details className="bz-acoes">
                          <summary aria-label={`Ações de ${c.nome}`}>⋯</summary>
                          <div role="group">
                            <Botao onClick={() => setRelatorio(c)}>Ver relatório</Botao>
                            {c.status === "rascunho" || c.status === "agendada" ? <Botao onClick={() => setFormulario(c)}>Editar</Botao> : null}
                            {c.status === "rascunho" && aprova ? <Botao onClick={() => acao.mutate({ caminho: "/business/{}/campaigns/{}/decision", id: c.id, corpo: { acao: "aprovar" } })}>Aprovar</Botao> : null}
                            <Botao onClick={() => setFormulario({ copia: c })}>Duplicar</Botao>
                            {c.status === "enviando" ? <Botao onClick={() => acao.mutate({ caminho: "/business/{}/campaigns/{}/pause", id: c.id })}>Pausar envio</Botao> : null}
                            {c.status === "pausada" ? <Botao onClick={() => acao.mutate({ caminho: "/business/{}/campaigns/{}/resume", id: c.id })}>Retomar envio</Botao> : null}
                            {c.status === "rascunho" || c.status === "agendada" ? <Botao onClick={() => setCancelando(c)}>Cancelar agendamento</Botao> : null}
                          </div>
                        </details>
                      </td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
            <Paginacao pagina={pagina} porPagina={l.por_pagina || 25} total={l.total} aoMudar={setPagina} />
          </>
        )}
      </Leitura>
      <Alerta texto={cancelando ? null : falha} />
      {cancelando ? (
        <DialogoDeConfirmacao aberto aoMudar={(a) => !a && setCancelando(null)} titulo={`Cancelar o agendamento de ${cancelando.nome}?`}
          texto="A campanha não será enviada. Para enviar depois, duplique e agende de novo." confirmar="Cancelar agendamento" cancelar="Manter"
          perigosa ocupado={acao.isPending} erro={falha}
          aoConfirmar={() => acao.mutate({ caminho: "/business/{}/campaigns/{}/decision", id: cancelando.id, corpo: { acao: "cancelar" } })} />
      ) : null}
      {formulario ? (
        <Dialogo aberto aoMudar={(a) => !a && setFormulario(null)} className="bz-dialogo-largo"
          titulo={formulario === "nova" || "copia" in formulario ? "Nova campanha" : `Editar ${formulario.nome}`}>
          <FormularioDaCampanha campanha={formulario === "nova" ? null : formulario} aprovados={aprovados} aoTerminar={() => setFormulario(null)} />
        </Dialogo>
      ) : null}
      {relatorio ? (
        <Dialogo aberto aoMudar={(a) => !a && setRelatorio(null)} titulo={`Relatório de ${relatorio.nome}`}>
          <Relatorio c={relatorio} />
        </Dialogo>
      ) : null}
    </div>
  );
}

function Relatorio({ c }: { c: Campanha }) {
  const m = c.metricas;
  const envio = dataDoEnvio(c.agendada_para);
  return (
    <div className="bz-detalhe">
      {c.status === "bloqueada" ? <div className="bz-aviso bz-aviso--perigo" role="note"><p className="bz-aviso__titulo">Campanha bloqueada</p><p>{c.motivo_bloqueio || "O envio foi bloqueado."}</p></div> : null}
      {c.status === "pausada" ? <div className="bz-aviso" role="note"><p className="bz-aviso__titulo">Envio pausado</p><p>Ninguém mais recebe até retomar. O que já foi enviado continua contando.</p></div> : null}
      <dl className="bz-relatorio">
        <dt>Situação</dt><dd>{ROTULOS_DAS_CAMPANHAS[c.status] ?? c.status}</dd>
        <dt>Modelo</dt><dd>{`${c.modelo}${c.modelo_versao >= 2 ? ` · v${c.modelo_versao}` : ""}`}</dd>
        <dt>Envio</dt><dd>{envio ? diaEHora(envio) : "—"}</dd>
        <dt>{m ? "Receberam" : "Vão receber (prévia)"}</dt><dd>{c.publico ?? "—"}</dd>
      </dl>
      {m ? (
        <dl className="bz-relatorio">
          <dt>Enviadas</dt><dd>{m.enviadas}</dd>
          {([["Lidas", m.lidas], ["Cliques", m.cliques], ["Pedidos", m.pedidos], ["Descadastros", m.descadastros]] as const).map(([r, n]) => (
            <div key={r} className="bz-relatorio__linha"><dt>{r}</dt><dd>{`${n} · ${taxa(n, m.enviadas)}`}</dd></div>
          ))}
        </dl>
      ) : <p className="bz-fraco">As métricas aparecem quando o envio começar.</p>}
    </div>
  );
}

function chaveDoSegmento(s: Segmento): string {
  return s.tipo;
}

function FormularioDaCampanha({ campanha, aprovados, aoTerminar }: {
  campanha: Campanha | { copia: Campanha } | null; aprovados: Modelo[]; aoTerminar: () => void;
}) {
  const { conta, acesso } = useConsole();
  const aprova = useAprova();
  const cliente = useQueryClient();
  const editando = campanha && !("copia" in campanha) ? campanha : null;
  const base = campanha ? ("copia" in campanha ? campanha.copia : campanha) : null;
  const inicioDoEnvio = editando ? dataDoEnvio(editando.agendada_para) : null;
  const [nome, setNome] = useState(base ? (editando ? base.nome : nomeDaCopia(base.nome)) : "");
  const [modeloId, setModeloId] = useState(base && aprovados.some((m) => m.id === base.modelo_id) ? base.modelo_id : aprovados[0]?.id ?? "");
  const [quando, setQuando] = useState(() => {
    if (!inicioDoEnvio) return amanhaAsOitoEMeia();
    const p = (n: number) => String(n).padStart(2, "0");
    const d = inicioDoEnvio;
    return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}T${p(d.getHours())}:${p(d.getMinutes())}`;
  });
  const [tipo, setTipo] = useState<Segmento["tipo"]>(base?.segmento.tipo ?? "todos-opt-in");
  const [dias, setDias] = useState(String(base?.segmento.dias ?? 30));
  const [etiqueta, setEtiqueta] = useState(base?.segmento.etiqueta ?? "");
  const [erros, setErros] = useState<Record<string, string>>({});
  const [falha, setFalha] = useState<string | null>(null);
  const segmento: Segmento = tipo === "compraram-dias" ? { tipo, dias: Number(dias) } : tipo === "etiqueta" ? { tipo, etiqueta } : { tipo };
  const previa = useQuery({
    queryKey: chaves.de(conta, "previa", modeloId, segmento),
    queryFn: () => pedir<Previa>(acesso, "POST", "/business/{}/campaigns/preview", [conta], { modelo_id: modeloId, segmento }),
    enabled: modeloId !== "",
    placeholderData: keepPreviousData,
    retry: false,
  });
  const salvar = useMutation({
    mutationFn: (corpo: unknown) => editando
      ? pedir(acesso, "PUT", "/business/{}/campaigns/{}", [conta, editando.id], corpo)
      : pedir(acesso, "POST", "/business/{}/campaigns", [conta], corpo),
    onSuccess: () => {
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "campanhas") });
      aoTerminar();
    },
    onError: (erro) => setFalha(falhaDaAcao(erro, "salvar a campanha")),
  });
  useEffect(() => setFalha(null), [modeloId, tipo]);
  if (aprovados.length === 0) {
    return (
      <div className="estado estado--vazio">
        <p className="estado__titulo">Sem modelo aprovado</p>
        <p className="estado__linha">Campanhas usam um modelo de Marketing aprovado. Crie e envie um em Modelos de mensagem.</p>
      </div>
    );
  }
  const p = previa.data;
  const revisao = p?.revisao ?? null;
  const rotuloDoEnvio = editando ? "Salvar campanha" : revisao !== null ? "Enviar para revisão" : aprova ? "Agendar campanha" : "Enviar para aprovação";
  function enviar() {
    const e: Record<string, string> = {};
    const n = nome.trim();
    if (n.length < 1) e.nome = "Dê um nome à campanha.";
    else if ([...n].length > 80) e.nome = "Dê um nome à campanha.";
    if (!modeloId) e.modelo = "Escolha o modelo aprovado.";
    let segundos = NaN;
    if (quando === "") e.quando = "Escolha quando enviar.";
    else {
      segundos = Math.floor(new Date(quando).getTime() / 1000);
      if (Number.isNaN(segundos)) e.quando = "Data inválida.";
    }
    if (tipo === "compraram-dias" && !(/^\d+$/.test(dias) && Number(dias) >= 1 && Number(dias) <= 365)) e.dias = "De 1 a 365 dias.";
    if (tipo === "etiqueta" && etiqueta.trim() === "") e.etiqueta = "Escolha a etiqueta.";
    setErros(e);
    if (Object.keys(e).length > 0) return;
    salvar.mutate({ nome: n, modelo_id: modeloId, segmento: tipo === "etiqueta" ? { tipo, etiqueta: etiqueta.trim() } : segmento, agendada_para: segundos });
  }
  const publicos = p?.publicos ?? [{ tipo: "todos-opt-in" as const, nome: "Todos com opt-in", aceitam: 0 }];
  return (
    <div className="bz-formulario">
      <Campo rotulo="Nome" maxLength={80} value={nome} erro={erros.nome} onChange={(e) => setNome(e.target.value)} />
      <label className="campo">
        <span className="campo__rotulo">Modelo aprovado</span>
        <select className="campo__entrada" value={modeloId} onChange={(e) => setModeloId(e.target.value)}>
          {aprovados.map((m) => <option key={m.id} value={m.id}>{`${m.nome}${m.versao >= 2 ? ` · v${m.versao}` : ""}`}</option>)}
        </select>
      </label>
      {erros.modelo ? <p className="campo__erro" role="alert">{erros.modelo}</p> : null}
      <Campo rotulo="Enviar em" type="datetime-local" value={quando} erro={erros.quando} onChange={(e) => setQuando(e.target.value)} />
      <fieldset className="bz-grupo">
        <legend>Público</legend>
        {publicos.map((pub) => (
          <label key={chaveDoSegmento(pub)} className="bz-opcao">
            <input type="radio" name="publico" checked={tipo === pub.tipo} onChange={() => {
              setTipo(pub.tipo);
              if (pub.dias !== undefined) setDias(String(pub.dias));
              if (pub.etiqueta !== undefined) setEtiqueta(pub.etiqueta);
            }} />
            {`${pub.nome} · ${pub.aceitam}`}
          </label>
        ))}
      </fieldset>
      {tipo === "compraram-dias" ? <Campo rotulo="Dias" inputMode="numeric" value={dias} erro={erros.dias} onChange={(e) => setDias(e.target.value)} /> : null}
      {tipo === "etiqueta" ? <Campo rotulo="Etiqueta" value={etiqueta} erro={erros.etiqueta} onChange={(e) => setEtiqueta(e.target.value)} /> : null}
      {p ? (
        <div className="bz-cartao" aria-label="Prévia do público" role="group">
          <dl className="bz-relatorio">
            <dt>Vão receber</dt><dd>{p.recebem}</dd>
            <dt title={`Inclui ${p.protegidos} ${p.protegidos === 1 ? "conta protegida" : "contas protegidas"} (menores de 18 anos), que nunca recebem.`}>Excluídos sem consentimento</dt>
            <dd>{p.sem_consentimento + p.protegidos}</dd>
            <dt>Excluídos por limite semanal</dt><dd>{p.limite_semanal}</dd>
          </dl>
          <ul className="bz-fraco">
            <li>Só contatos que autorizaram marketing (opt-in) recebem; o botão de descadastro vai em toda mensagem.</li>
            <li>Contas de menores de 18 anos nunca entram em campanhas.</li>
            <li>{`Limite: até ${p.limite_por_contato} mensagens de marketing por contato por semana.`}</li>
            {p.preco_por_mensagem !== null ? <li>{`Custo estimado: ${reais(p.custo_estimado ?? p.preco_por_mensagem * p.recebem)}`}</li> : null}
            <li>Quem recebe é conferido de novo no envio de cada mensagem: a autorização pode mudar até lá.</li>
          </ul>
        </div>
      ) : null}
      {revisao !== null ? (
        <div className="bz-aviso" role="note">
          <p className="bz-aviso__titulo">Esta campanha passa por revisão</p>
          <p>{`Uma campanha dos últimos 30 dias teve ${new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 1 }).format(revisao * 100)}% de descadastros (o limite é 2%). Até baixar, cada nova campanha fica em rascunho até o marketing ou o administrador aprovar.`}</p>
        </div>
      ) : null}
      {editando && !aprova ? <p className="bz-fraco">Ao salvar, a campanha volta para a aprovação do marketing ou do administrador.</p> : null}
      <Botao variante="principal" ocupado={salvar.isPending} onClick={enviar}>{rotuloDoEnvio}</Botao>
      <Alerta texto={falha} />
    </div>
  );
}
