"use client";
// The account's obligations: contacts with their consent and the LGPD
// requests, the subscription, and the CNPJ verification.
import { keepPreviousData, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useRef, useState, type ChangeEvent } from "react";
import { Botao, Campo, Dialogo, DialogoDeConfirmacao, Selecao } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useBaixarArquivo } from "@/fundacao/ponte";
import { baixarDaApi, chaves, enviarArquivo, falhaDaAcao, pedir } from "../api";
import {
  CANAIS, consultaDosContatos, dataDoDia, erroDaEtiqueta, MAXIMO_DE_ETIQUETAS, ORIGENS_DO_CONSENTIMENTO, REGISTRADO_POR,
  ROTULOS_DO_MARKETING, TAMANHO_MAXIMO_DO_DOCUMENTO, textoDaCompetencia, textoDaOrigem, textoDoPedidoDeTitular, textoDoPreco,
  textoDoTamanho, textoDoUso, type FiltrosDosContatos,
} from "../contatos";
import { diaEHora, reais } from "../regras";
import type { Perfil } from "../api";
import { Alerta, Leitura, Paginacao, useConsole, usePode } from "./comum";

interface Contato {
  usuario: string; nome: string; username: string; status: string; origem: string | null; em: string | null;
  etiquetas: string[]; telefone: string | null; conversa: string | null;
}
interface PaginaDeContatos {
  totais: { aceitam: number; so_atendimento: number; descadastrados_30d: number };
  contatos: Contato[]; total: number; por_pagina: number; etiquetas: string[]; pode_exportar: boolean; pode_etiquetar: boolean;
}
interface Historico {
  protegido: boolean;
  registros: { status: string; em: string; origem: string; canal: string; registrado_por: string; texto_aceito: string | null }[];
}
interface PedidoDeTitular { id: string; contato: string; tipo: "exportar" | "apagar"; prazo: string; atendido_em: string | null }

const FILTROS_DE_MARKETING = [
  { valor: "todos", rotulo: "Todos" }, { valor: "opt-in", rotulo: "Aceitam marketing" },
  { valor: "nunca", rotulo: "Só atendimento" }, { valor: "opt-out", rotulo: "Revogaram" },
];
// Labels are trimmed, so a leading blank marks "all" apart from any label.
const TODAS = " todas";
const SEM_EXPORTAR = "Exige a permissão “Exportar contatos”.";

export function SecaoDosContatos() {
  const { conta, acesso, ir } = useConsole();
  const toast = useToast();
  const baixar = useBaixarArquivo();
  const [filtros, setFiltros] = useState<FiltrosDosContatos>({ status: "", etiqueta: "", busca: "", pagina: 1 });
  const [etiquetando, setEtiquetando] = useState<Contato | null>(null);
  const [historico, setHistorico] = useState<Contato | null>(null);
  const [pedindo, setPedindo] = useState<{ contato: Contato; tipo: "exportar" | "apagar" } | null>(null);
  const [erro, setErro] = useState<string | null>(null);
  const [exportando, setExportando] = useState(false);
  const cliente = useQueryClient();
  const mudar = (m: Partial<FiltrosDosContatos>) => setFiltros((f) => ({ ...f, ...m, pagina: m.pagina ?? 1 }));
  const pagina = useQuery({
    queryKey: chaves.de(conta, "contatos", filtros.status, filtros.etiqueta, filtros.busca.trim(), filtros.pagina),
    queryFn: () => pedir<PaginaDeContatos>(acesso, "GET", "/business/{}/contacts", [conta], undefined, consultaDosContatos(filtros)),
    placeholderData: keepPreviousData,
    retry: false,
  });
  const pedidos = useQuery({
    queryKey: chaves.de(conta, "pedidos-de-titular"),
    queryFn: () => pedir<PedidoDeTitular[]>(acesso, "GET", "/business/{}/data-requests", [conta]),
    retry: false,
  });
  const pedir_ = useMutation({
    mutationFn: ({ contato, tipo }: { contato: Contato; tipo: string }) =>
      pedir<PedidoDeTitular[]>(acesso, "POST", "/business/{}/contacts/{}/data-requests", [conta, contato.usuario], { tipo }),
    onSuccess: (lista, { contato }) => {
      cliente.setQueryData(chaves.de(conta, "pedidos-de-titular"), lista);
      setPedindo(null);
      toast(`Pedido de @${contato.username} registrado: prazo de 15 dias.`);
    },
  });
  const exportar = async () => {
    setErro(null);
    setExportando(true);
    try {
      const csv = await baixarDaApi(acesso, "/business/{}/contacts/export", [conta], consultaDosContatos(filtros, false));
      await baixar("contatos.csv", csv, "text/csv");
    } catch (e) {
      setErro(falhaDaAcao(e, "exportar os contatos"));
    } finally {
      setExportando(false);
    }
  };
  return (
    <div className="bz-contatos">
      <Leitura consulta={pagina} oQue="os contatos">
        {(p) => (
          <>
            <div className="bz-linha">
              <p><strong>{p.totais.aceitam}</strong> Aceitam marketing</p>
              <p><strong>{p.totais.so_atendimento}</strong> Só atendimento e pedidos</p>
              <p><strong>{p.totais.descadastrados_30d}</strong> Descadastrados (30 dias)</p>
            </div>
            <div className="bz-linha">
              <Selecao rotulo="Marketing" valor={filtros.status || "todos"} opcoes={FILTROS_DE_MARKETING}
                aoMudar={(v) => mudar({ status: v === "todos" ? "" : v })} />
              <Selecao rotulo="Etiqueta" valor={filtros.etiqueta || TODAS} aoMudar={(v) => mudar({ etiqueta: v === TODAS ? "" : v })}
                opcoes={[{ valor: TODAS, rotulo: "Todas as etiquetas" }, ...p.etiquetas.map((e) => ({ valor: e, rotulo: e }))]} />
              <Campo rotulo="Buscar por @ ou nome" type="search" value={filtros.busca} onChange={(e) => mudar({ busca: e.target.value })} />
              {p.pode_exportar ? <Botao ocupado={exportando} onClick={() => void exportar()}>Exportar CSV</Botao> : null}
            </div>
            <Alerta texto={erro} />
            {p.contatos.length === 0 ? <p className="bz-fraco">Nenhum contato com esses filtros. Quem conversa ou compra com a loja aparece aqui.</p> : (
              <>
                <table className="bz-tabela">
                  <thead><tr><th>Contato</th><th>Marketing</th><th>Origem do consentimento</th><th>Data</th><th>Tags</th><th>Telefone</th><th /></tr></thead>
                  <tbody>
                    {p.contatos.map((c) => (
                      <tr key={c.usuario}>
                        <td>{c.nome} <span className="bz-fraco">@{c.username}</span></td>
                        <td>{ROTULOS_DO_MARKETING[c.status] ?? c.status}</td>
                        <td>{textoDaOrigem(c.status, c.origem)}</td>
                        <td>{c.em ? dataDoDia(c.em) : "—"}</td>
                        <td>{c.etiquetas.length ? c.etiquetas.join(", ") : "—"}</td>
                        <td>{c.telefone ?? "não compartilhado"}</td>
                        <td className="bz-linha">
                          <Botao indisponivel={c.conversa ? null : "Ainda não conversou com a loja."}
                            onClick={() => ir("caixa", { conversa: c.conversa! })}>Abrir conversa</Botao>
                          {p.pode_etiquetar ? <Botao onClick={() => setEtiquetando(c)}>Etiquetar</Botao> : null}
                          <Botao onClick={() => setHistorico(c)}>Ver histórico de consentimento</Botao>
                          <Botao indisponivel={p.pode_exportar ? null : SEM_EXPORTAR} onClick={() => setPedindo({ contato: c, tipo: "exportar" })}>Exportar dados do titular</Botao>
                          <Botao indisponivel={p.pode_exportar ? null : SEM_EXPORTAR} onClick={() => setPedindo({ contato: c, tipo: "apagar" })}>Apagar dados do titular</Botao>
                        </td>
                      </tr>
                    ))}
                  </tbody>
                </table>
                <Paginacao pagina={filtros.pagina} porPagina={p.por_pagina} total={p.total} aoMudar={(n) => mudar({ pagina: n })} />
              </>
            )}
            {pedidos.data && pedidos.data.length > 0 ? <PedidosDeTitular lista={pedidos.data} podeAtender={p.pode_exportar} /> : null}
            {etiquetando ? <Etiquetas contato={etiquetando} sugestoes={p.etiquetas} fechar={() => setEtiquetando(null)} /> : null}
          </>
        )}
      </Leitura>
      {historico ? <HistoricoDoConsentimento contato={historico} fechar={() => setHistorico(null)} /> : null}
      {pedindo ? (
        <DialogoDeConfirmacao aberto aoMudar={(a) => { if (!a) setPedindo(null); }}
          titulo={pedindo.tipo === "exportar" ? `Pedir a cópia dos dados de @${pedindo.contato.username}` : `Pedir para apagar os dados de @${pedindo.contato.username}`}
          texto={pedindo.tipo === "exportar"
            ? "O pedido entra na fila com 15 dias de prazo (LGPD art. 18) e vai à auditoria. Ao atender, a cópia dos dados fica para o cliente baixar."
            : "O pedido entra na fila com 15 dias de prazo (LGPD art. 18) e vai à auditoria. Ao atender, o contato e as etiquetas somem e a exclusão vai ao CRM; pedidos e provas de consentimento ficam, por obrigação legal."}
          confirmar="Registrar pedido" ocupado={pedir_.isPending} erro={pedir_.error ? falhaDaAcao(pedir_.error, "registrar o pedido") : null}
          aoConfirmar={() => pedir_.mutate(pedindo)} />
      ) : null}
      <p className="bz-fraco">Base legal: consentimento (LGPD art. 7º, I) para marketing; execução de contrato para pedidos e atendimento. O cliente pode revogar a qualquer momento pelo botão na mensagem ou nas configurações do app — a revogação chega aqui na hora.</p>
    </div>
  );
}

function PedidosDeTitular({ lista, podeAtender }: { lista: PedidoDeTitular[]; podeAtender: boolean }) {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const atender = useMutation({
    mutationFn: (id: string) => pedir<PedidoDeTitular[]>(acesso, "POST", "/business/{}/data-requests/{}/fulfill", [conta, id]),
    onSuccess: (nova) => cliente.setQueryData(chaves.de(conta, "pedidos-de-titular"), nova),
  });
  return (
    <section className="bz-cartao" aria-label="Pedidos de titular (LGPD)">
      <h2>Pedidos de titular (LGPD)</h2>
      <Alerta texto={atender.error ? falhaDaAcao(atender.error, "atender o pedido") : null} />
      <ul className="bz-lista">
        {lista.map((p) => (
          <li key={p.id}>
            {textoDoPedidoDeTitular(p)}
            {podeAtender && !p.atendido_em ? (
              <Botao ocupado={atender.isPending && atender.variables === p.id} onClick={() => atender.mutate(p.id)}>
                {p.tipo === "apagar" ? "Apagar os dados" : "Preparar a cópia"}
              </Botao>
            ) : null}
          </li>
        ))}
      </ul>
    </section>
  );
}

function Etiquetas({ contato, sugestoes, fechar }: { contato: Contato; sugestoes: string[]; fechar: () => void }) {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const [lista, setLista] = useState(contato.etiquetas);
  const [nova, setNova] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const salvar = useMutation({
    mutationFn: () => pedir(acesso, "PUT", "/business/{}/contacts/{}/tags", [conta, contato.usuario], { etiquetas: lista }),
    onSuccess: () => {
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "contatos") });
      fechar();
    },
    onError: (e) => setErro(falhaDaAcao(e, "salvar as etiquetas")),
  });
  const acrescentar = () => {
    const problema = erroDaEtiqueta(nova, lista);
    if (problema) return setErro(problema);
    const t = nova.trim();
    if (!lista.includes(t)) setLista([...lista, t]);
    setNova("");
    setErro(null);
  };
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo={`Etiquetas de @${contato.username}`}>
      {lista.length === 0 ? <p className="bz-fraco">Nenhuma etiqueta.</p> : (
        <ul className="bz-linha">
          {lista.map((e) => (
            <li key={e}>{e} <button type="button" aria-label={`Tirar ${e}`} onClick={() => setLista(lista.filter((x) => x !== e))}>×</button></li>
          ))}
        </ul>
      )}
      <Campo rotulo="Nova etiqueta" list="bz-etiquetas-sugeridas" maxLength={30} value={nova} onChange={(e) => setNova(e.target.value)} />
      <datalist id="bz-etiquetas-sugeridas">{sugestoes.map((s) => <option key={s} value={s} />)}</datalist>
      <Botao indisponivel={lista.length >= MAXIMO_DE_ETIQUETAS ? "Até 20 etiquetas." : null} onClick={acrescentar}>Acrescentar</Botao>
      <Alerta texto={erro} />
      <Botao variante="principal" ocupado={salvar.isPending} onClick={() => salvar.mutate()}>Salvar etiquetas</Botao>
    </Dialogo>
  );
}

function HistoricoDoConsentimento({ contato, fechar }: { contato: Contato; fechar: () => void }) {
  const { conta, acesso } = useConsole();
  const historico = useQuery({
    queryKey: chaves.de(conta, "consentimento", contato.usuario),
    queryFn: () => pedir<Historico>(acesso, "GET", "/business/{}/contacts/{}/consents", [conta, contato.usuario]),
    retry: false,
  });
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo={`Consentimento de @${contato.username}`}>
      <Leitura consulta={historico} oQue="o histórico">
        {(h) => h.protegido ? (
          <p><strong>Conta protegida</strong>: Menor de 18 anos: nenhum consentimento de marketing vale, e o contato nunca entra em campanhas.</p>
        ) : h.registros.length === 0 ? <p>Nenhum registro: o contato só recebe atendimento e avisos de pedido.</p> : (
          <ol className="bz-lista">
            {h.registros.map((r, i) => (
              <li key={i}>
                <strong>{r.status === "opt-out" ? "Revogou" : "Aceitou"}</strong> {diaEHora(r.em)} · {ORIGENS_DO_CONSENTIMENTO[r.origem] ?? r.origem}
                <div className="bz-fraco">{`Canal: ${CANAIS[r.canal] ?? r.canal} · Registrado por: ${REGISTRADO_POR[r.registrado_por] ?? r.registrado_por}`}</div>
                {r.texto_aceito ? <div>{`Texto aceito: “${r.texto_aceito}”`}</div> : null}
              </li>
            ))}
          </ol>
        )}
      </Leitura>
    </Dialogo>
  );
}

// ---- the subscription ----

interface Assinatura {
  status: "trial" | "ativa" | "inadimplente" | "cancelada"; trial_ate?: string; cobranca?: string | null; pausa_em?: string | null;
  cancelar_em: string | null;
  planos: { id: string; nome: string; atual: boolean; preco_centavos: number | null; pelo_painel: boolean; inclui: string[] }[];
  uso: Record<"marketing" | "atendentes" | "produtos", { usado: number; limite: number | null }>;
  ciclo_inicio: string; renova_em: string;
  faturas: { id: string; competencia: string; valor_centavos: number | null; status: string; nfe_pdf_url: string | null; nfe_xml_url: string | null; nfe_numero: string | null }[];
  cartao_final: string | null;
}

const SITUACAO_DA_FATURA: Record<string, string> = { paga: "Paga", aberta: "Em aberto", cancelada: "Cancelada" };
const SITUACAO_DA_ASSINATURA: Record<string, string> = { trial: "Período de teste", ativa: "Ativa", inadimplente: "Pagamento em atraso", cancelada: "Cancelada" };
const USOS = [["marketing", "Mensagens de marketing"], ["atendentes", "Atendentes"], ["produtos", "Produtos"]] as const;
const CONTATO_DE_VENDAS = "vendas@pirela.com.br";

/** Only an https document link is offered. */
function linkSeguro(url: string | null): string | null {
  return url && /^https:\/\//i.test(url) ? url : null;
}

export function SecaoDaAssinatura() {
  const { conta, acesso, nomeDaEmpresa } = useConsole();
  const cliente = useQueryClient();
  const toast = useToast();
  const [vendas, setVendas] = useState(false);
  const [encerrando, setEncerrando] = useState(false);
  const chave = chaves.de(conta, "assinatura");
  const assinatura = useQuery({
    queryKey: chave,
    queryFn: () => pedir<Assinatura>(acesso, "GET", "/business/{}/subscription", [conta]),
    retry: false,
  });
  const acao = useMutation({
    mutationFn: ({ metodo, caminho, corpo }: { metodo: "PUT" | "POST"; caminho: string; corpo?: unknown; aviso?: string }) =>
      pedir<Assinatura>(acesso, metodo, caminho, [conta], corpo),
    onSuccess: (a, { aviso }) => {
      cliente.setQueryData(chave, a);
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "perfil") });
      void cliente.invalidateQueries({ queryKey: chaves.empresas });
      setEncerrando(false);
      if (aviso) toast(aviso);
    },
  });
  const falha = acao.error ? falhaDaAcao(acao.error, "mudar a assinatura") : null;
  return (
    <Leitura consulta={assinatura} oQue="a assinatura">
      {(a) => {
        const travado = a.status === "cancelada" || a.cancelar_em !== null;
        const atual = a.planos.find((p) => p.atual);
        return (
          <div className="bz-assinatura">
            <section className="bz-cartao" aria-label="Plano">
              <p><strong>{atual?.nome ?? "—"}</strong> · {SITUACAO_DA_ASSINATURA[a.status] ?? a.status}</p>
              {a.status === "trial" && a.trial_ate ? <p>{`Teste até ${dataDoDia(a.trial_ate)}`}</p> : null}
              {a.cobranca === "aviso" ? <p role="alert">{`Há uma fatura em atraso${a.pausa_em ? `; a conta pausa em ${dataDoDia(a.pausa_em)}` : ""}.`}</p> : null}
              {a.cancelar_em ? (
                <p>
                  {`Encerramento marcado para ${dataDoDia(a.cancelar_em)}.`}{" "}
                  {a.status !== "cancelada" ? (
                    <Botao ocupado={acao.isPending} onClick={() => acao.mutate({ metodo: "POST", caminho: "/business/{}/subscription/keep" })}>Manter a assinatura</Botao>
                  ) : null}
                </p>
              ) : <p>{`Ciclo de ${dataDoDia(a.ciclo_inicio)} a ${dataDoDia(a.renova_em)}`}</p>}
              <ul className="bz-lista" aria-label="Uso do ciclo">
                {USOS.map(([k, rotulo]) => {
                  const u = textoDoUso(a.uso[k]);
                  return <li key={k}>{rotulo}: {u.texto} <progress max={1} value={u.fracao} aria-label={rotulo} /></li>;
                })}
              </ul>
            </section>
            <Alerta texto={falha} />
            <section aria-label="Planos">
              <h2>Planos</h2>
              <div className="bz-linha">
                {a.planos.map((p) => (
                  <div key={p.id} className="bz-cartao">
                    <h3>{p.nome}</h3>
                    {p.atual ? <span className="bz-selo">PLANO ATUAL</span> : null}
                    <p>{textoDoPreco(p.preco_centavos, p.pelo_painel, reais)}</p>
                    <ul>{p.inclui.map((t) => <li key={t}>{t}</li>)}</ul>
                    {p.atual ? <Botao indisponivel="Este é o plano da conta.">Plano atual</Botao>
                      : p.pelo_painel ? (
                        <Botao ocupado={acao.isPending}
                          indisponivel={travado ? "Com a assinatura cancelada ou com cancelamento marcado, o plano não muda." : null}
                          onClick={() => acao.mutate({ metodo: "PUT", caminho: "/business/{}/subscription/plan", corpo: { plano: p.id },
                            aviso: `Plano alterado para ${p.nome}. A diferença entra na próxima fatura.` })}>{`Mudar para ${p.nome}`}</Botao>
                      ) : <Botao onClick={() => setVendas(true)}>Falar com vendas</Botao>}
                  </div>
                ))}
              </div>
              {vendas ? <p>O Enterprise é contratado com o time de vendas: <a href={`mailto:${CONTATO_DE_VENDAS}`}>{CONTATO_DE_VENDAS}</a></p> : null}
            </section>
            <section aria-label="Faturas">
              <h2>Faturas</h2>
              {a.faturas.length === 0 ? <p className="bz-fraco">Nenhuma fatura ainda. A primeira chega com a cobrança do ciclo.</p> : (
                <table className="bz-tabela">
                  <tbody>
                    {a.faturas.map((f) => {
                      const pdf = linkSeguro(f.nfe_pdf_url);
                      const xml = linkSeguro(f.nfe_xml_url);
                      return (
                        <tr key={f.id}>
                          <td>{textoDaCompetencia(f.competencia)}</td>
                          <td>{f.valor_centavos === null ? "—" : reais(f.valor_centavos)}</td>
                          <td>{SITUACAO_DA_FATURA[f.status] ?? f.status}</td>
                          <td>
                            {pdf ? <a href={pdf} title={f.nfe_numero ? `NF-e nº ${f.nfe_numero}` : undefined}>NF-e</a> : null}{" "}
                            {xml ? <a href={xml}>XML</a> : null}
                          </td>
                        </tr>
                      );
                    })}
                  </tbody>
                </table>
              )}
              <p>{a.cartao_final ? `Pagamento: cartão final ••${a.cartao_final}` : "Pagamento: nenhum cartão cadastrado"}</p>
            </section>
            {travado ? null : (
              <section className="bz-cartao" aria-label="Zona de perigo">
                <h2>Zona de perigo</h2>
                <p>{`Encerrar a conta Business vale no fim do ciclo, em ${dataDoDia(a.renova_em)}. Até lá, tudo continua funcionando, e dá para desistir.`}</p>
                <Botao onClick={() => setEncerrando(true)}>Encerrar conta Business</Botao>
                <DialogoDeConfirmacao aberto={encerrando} aoMudar={setEncerrando} titulo="Encerrar a conta Business?" perigosa
                  texto={`Vale no fim do ciclo, em ${dataDoDia(a.renova_em)}. Depois disso, a lojinha e o carrinho saem do ar, as campanhas param e o selo sai; o catálogo, os contatos com as provas de consentimento e as integrações ficam guardados.`}
                  palavra={nomeDaEmpresa} confirmar="Encerrar conta Business" ocupado={acao.isPending} erro={falha}
                  aoConfirmar={() => acao.mutate({ metodo: "POST", caminho: "/business/{}/subscription/cancel" })} />
              </section>
            )}
          </div>
        );
      }}
    </Leitura>
  );
}

// ---- the CNPJ verification ----

interface Verificacao {
  situacao?: "aprovada" | "em_analise" | "recusada" | null; motivo?: string | null; pedida_em?: string | null;
  documentos: { id: string; tipo: string; tamanho: number; enviado_em: string }[];
}
const TIPOS_DE_DOCUMENTO = ["application/pdf", "image/png", "image/jpeg"];

export function SecaoDoCnpj() {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const podeEditar = usePode("conta.perfil");
  const entrada = useRef<HTMLInputElement>(null);
  const [erro, setErro] = useState<string | null>(null);
  const chave = chaves.de(conta, "cnpj");
  const perfil = useQuery({
    queryKey: chaves.de(conta, "perfil"),
    queryFn: () => pedir<Perfil>(acesso, "GET", "/business/{}", [conta]),
    retry: false,
  }).data;
  const verificacao = useQuery({
    queryKey: chave,
    queryFn: () => pedir<Verificacao>(acesso, "GET", "/business/{}/cnpj-verification", [conta]),
    retry: false,
  });
  const recarregar = () => {
    void cliente.invalidateQueries({ queryKey: chave });
    void cliente.invalidateQueries({ queryKey: chaves.de(conta, "perfil") });
  };
  const pedirVerificacao = useMutation({
    mutationFn: () => pedir(acesso, "POST", "/business/{}/cnpj-verification", [conta]),
    onSuccess: () => { setErro(null); recarregar(); },
    onError: (e) => setErro(falhaDaAcao(e, "pedir a verificação")),
  });
  const anexar = useMutation({
    mutationFn: (arquivo: File) => enviarArquivo(acesso, "/business/{}/cnpj-verification/documents", [conta], arquivo),
    onSuccess: () => { setErro(null); recarregar(); },
    onError: (e) => setErro(falhaDaAcao(e, "anexar o documento")),
  });
  const escolher = (e: ChangeEvent<HTMLInputElement>) => {
    const arquivo = e.target.files?.[0];
    e.target.value = "";
    if (!arquivo) return;
    const tipoAceito = arquivo.type === "" ? /\.(pdf|png|jpe?g)$/i.test(arquivo.name) : TIPOS_DE_DOCUMENTO.includes(arquivo.type);
    if (!tipoAceito || arquivo.size > TAMANHO_MAXIMO_DO_DOCUMENTO) return setErro("PDF, PNG ou JPEG, até 5 MB.");
    anexar.mutate(arquivo);
  };
  return (
    <Leitura consulta={verificacao} oQue="a verificação">
      {(v) => {
        if (perfil?.cnpj_verificado_em || v.situacao === "aprovada") {
          return <section className="bz-cartao"><h2>CNPJ verificado</h2><p>A empresa pode vender pela conversa, enviar campanhas e tem o selo de verificada.</p></section>;
        }
        const emAnalise = v.situacao === "em_analise";
        return (
          <section className="bz-cartao">
            <h2>{emAnalise ? "Pedido em análise" : "Pedir a verificação"}</h2>
            {v.situacao === "recusada" ? (
              <p role="alert"><strong>O último pedido foi recusado</strong>: {v.motivo || "Sem motivo informado."} Corrija e peça de novo.</p>
            ) : null}
            {emAnalise ? (
              <>
                <p>{`Pedido feito em ${v.pedida_em ? dataDoDia(v.pedida_em) : "—"}. Anexe o cartão CNPJ e o contrato social (ou o requerimento de MEI). A supervisão do Pirela confere os documentos e responde aqui.`}</p>
                {v.documentos.length === 0 ? <p className="bz-fraco">Nenhum documento ainda: sem documento o pedido não pode ser aprovado.</p> : (
                  <ul className="bz-lista">
                    {v.documentos.map((d, i) => (
                      <li key={d.id}>{`Documento ${i + 1} · ${tipoDoDocumento(d.tipo)} · ${textoDoTamanho(d.tamanho)} · ${dataDoDia(d.enviado_em)}`}</li>
                    ))}
                  </ul>
                )}
                {podeEditar ? (
                  <>
                    <input ref={entrada} type="file" hidden accept=".pdf,.png,.jpg,.jpeg,application/pdf,image/png,image/jpeg" aria-label="Documento" onChange={escolher} />
                    <Botao ocupado={anexar.isPending} onClick={() => entrada.current?.click()}>Anexar documento</Botao>
                    <p className="bz-fraco">PDF, PNG ou JPEG, até 5 MB.</p>
                  </>
                ) : null}
              </>
            ) : (
              <>
                <p>Peça a verificação e anexe o cartão CNPJ e o contrato social (ou o requerimento de MEI). Os documentos ficam cifrados e só a supervisão do Pirela os abre.</p>
                {podeEditar ? (
                  <Botao variante="principal" ocupado={pedirVerificacao.isPending} onClick={() => pedirVerificacao.mutate()}>
                    {v.situacao === "recusada" ? "Pedir de novo" : "Pedir verificação"}
                  </Botao>
                ) : null}
              </>
            )}
            {!podeEditar ? <p className="bz-fraco">Quem pode editar o perfil da empresa (proprietário ou administrador) pede a verificação e anexa os documentos.</p> : null}
            <Alerta texto={erro} />
          </section>
        );
      }}
    </Leitura>
  );
}

function tipoDoDocumento(tipo: string): string {
  const porMime: Record<string, string> = { "application/pdf": "PDF", "image/png": "PNG", "image/jpeg": "JPEG" };
  return porMime[tipo] ?? tipo;
}
