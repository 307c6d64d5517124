"use client";
import { keepPreviousData, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { AreaDeTexto, Botao, Campo, Dialogo } from "@/fundacao/kit";
import { chaves, falhaDaAcao, pedir } from "../api";
import {
  atrasado, COLUNAS_DO_QUADRO, erroDoMotivo, etapasAFrente, hojeEmSaoPaulo, minutosDesdeOPagamento, numeroDoEndereco,
  prazoDoPagamento, ROTULOS_DO_RECEBIMENTO, ROTULOS_DOS_MEIOS, rotuloDoStatus, textoDosItens,
} from "../pedidos";
import { diaEHora, hora, reais } from "../regras";
import { Alerta, Alternancia, Leitura, useConsole } from "./comum";

interface Item { qtd: number; nome: string; preco_unit?: number }

interface Quadro {
  pedidos: { id: string; numero: number; cliente: string; itens: Item[]; total: number; meio: string; recebimento: string; status: string; pago_em: string | null }[];
  pode_mover: boolean;
  pode_reembolsar: boolean;
  crm: string | null;
  novos: number;
}

interface Lista {
  pedidos: { id: string; numero: number; cliente: string; itens: Item[]; total: number; recebimento: string; status: string; pagamento_expira: string | null; criado_em: string }[];
  total: number;
  por_pagina: number;
}

interface Detalhe {
  numero: number; cliente: string; status: string; itens: Item[]; total: number; meio: string; recebimento: string;
  endereco: string | null; observacao: string | null; conversa_id: string | null; pode_cancelar: boolean;
  notas: { documento: string; numero: string; serie: string | null; situacao: string; danfe_url: string | null }[];
  historico: { status: string; em: string; por: string; motivo?: string | null }[];
  proximo: { para: string; rotulo: string } | null;
  anterior: { para: string; rotulo: string } | null;
}

type Modo = "todos" | "retirada" | "entrega";
const CRM_NATIVO = "vemra";

export function SecaoDosPedidos() {
  const { parametros, ir } = useConsole();
  const [ver, setVer] = useState<"quadro" | "lista">("quadro");
  const [modo, setModo] = useState<Modo>("todos");
  const idDoEndereco = parametros.get("pedido");
  const numero = numeroDoEndereco(parametros.get("numero"));
  const [aberto, setAberto] = useState<{ id: string; numero: number } | null>(
    idDoEndereco && numero !== null ? { id: idDoEndereco, numero } : null,
  );
  const quadro = useQuadro(modo);
  return (
    <div className="bz-pedidos">
      <div className="bz-linha">
        <Alternancia rotulo="Ver como" valor={ver} aoMudar={setVer} opcoes={[["quadro", "Quadro"], ["lista", "Lista"]]} />
        <Alternancia rotulo="Modo" valor={modo} aoMudar={setModo} opcoes={[["todos", "Todos"], ["retirada", "Retirada"], ["entrega", "Entrega"]]} />
      </div>
      {ver === "quadro"
        ? <Leitura consulta={quadro} oQue="os pedidos">{(q) => <QuadroDosPedidos quadro={q} abrir={setAberto} />}</Leitura>
        : <ListaDosPedidos modo={modo} abrir={setAberto} />}
      {aberto ? (
        <Dialogo aberto aoMudar={(a) => {
          if (!a) {
            setAberto(null);
            if (idDoEndereco) ir("pedidos");
          }
        }} titulo={`Pedido nº ${aberto.numero}`} className="bz-dialogo-largo">
          <DetalheDoPedido id={aberto.id} quadro={quadro.data} />
        </Dialogo>
      ) : null}
    </div>
  );
}

function useQuadro(modo: Modo) {
  const { conta, acesso } = useConsole();
  return useQuery({
    queryKey: chaves.de(conta, "quadro", modo),
    queryFn: () => pedir<Quadro>(acesso, "GET", "/business/{}/orders", [conta], undefined, { filtro: modo }),
    refetchInterval: 15_000,
    placeholderData: keepPreviousData,
    retry: false,
  });
}

function QuadroDosPedidos({ quadro, abrir }: { quadro: Quadro; abrir: (p: { id: string; numero: number }) => void }) {
  const agora = Date.now();
  return (
    <>
      <p className="bz-fraco">Em andamento agora e os concluídos hoje. Para outros dias, use a lista.</p>
      <div className="bz-quadro">
        {COLUNAS_DO_QUADRO.map((status) => {
          const pedidos = quadro.pedidos.filter((p) => p.status === status);
          return (
            <section key={status} className="bz-coluna" aria-label={rotuloDoStatus(status)}>
              <h2>{rotuloDoStatus(status)} <span className="bz-fraco">{pedidos.length}</span></h2>
              {pedidos.length === 0 ? <p className="bz-fraco">Nenhum pedido.</p> : pedidos.map((p) => {
                const minutos = minutosDesdeOPagamento(p.pago_em, agora);
                const tarde = atrasado(p.status, p.pago_em, agora);
                return (
                  <button key={p.id} type="button" className={`bz-cartao-do-pedido${tarde ? " bz-cartao-do-pedido--atrasado" : ""}`}
                    data-atrasado={tarde || undefined} onClick={() => abrir({ id: p.id, numero: p.numero })}>
                    <span className="bz-linha"><strong>{`nº ${p.numero}`}</strong>{minutos !== null ? <span>{`${minutos} min`}</span> : null}</span>
                    <span>{`@${p.cliente}`}</span>
                    <span>{textoDosItens(p.itens)}</span>
                    <span>{reais(p.total)} · {ROTULOS_DOS_MEIOS[p.meio] ?? p.meio} · {ROTULOS_DO_RECEBIMENTO[p.recebimento] ?? p.recebimento}</span>
                  </button>
                );
              })}
            </section>
          );
        })}
      </div>
    </>
  );
}

const PERIODOS = [["hoje", "Hoje"], ["7d", "7 dias"], ["30d", "30 dias"], ["personalizado", "Personalizado"]] as const;
const SITUACOES = [["todos", "Todos"], ["aguardando", "Aguardando pagamento"], ["andamento", "Em andamento"],
  ["concluidos", "Concluídos"], ["cancelados", "Cancelados"]] as const;

function ListaDosPedidos({ modo, abrir }: { modo: Modo; abrir: (p: { id: string; numero: number }) => void }) {
  const { conta, acesso } = useConsole();
  const hoje = hojeEmSaoPaulo();
  const [periodo, setPeriodo] = useState<(typeof PERIODOS)[number][0]>("hoje");
  const [situacao, setSituacao] = useState<(typeof SITUACOES)[number][0]>("todos");
  const [de, setDe] = useState(hoje);
  const [ate, setAte] = useState(hoje);
  const [texto, setTexto] = useState("");
  const [busca, setBusca] = useState("");
  const [erroDaBusca, setErroDaBusca] = useState<string | null>(null);
  const [pagina, setPagina] = useState(1);
  const [modoVisto, setModoVisto] = useState(modo);
  if (modoVisto !== modo) {
    setModoVisto(modo);
    setPagina(1);
  }
  const consulta = {
    periodo, modo, situacao, pagina,
    ...(periodo === "personalizado" ? { de, ate } : {}),
    ...(busca ? { busca } : {}),
  };
  const lista = useQuery({
    queryKey: chaves.de(conta, "pedidos", consulta),
    queryFn: () => pedir<Lista>(acesso, "GET", "/business/{}/orders/list", [conta], undefined, consulta),
    placeholderData: keepPreviousData,
    retry: false,
  });
  const mudar = <T,>(f: (v: T) => void) => (v: T) => {
    f(v);
    setPagina(1);
  };
  return (
    <div className="bz-lista-de-pedidos">
      <Alternancia rotulo="Período" valor={periodo} aoMudar={mudar(setPeriodo)} opcoes={PERIODOS} />
      {periodo === "personalizado" ? (
        <div className="bz-linha">
          <Campo rotulo="De" type="date" value={de} max={ate} onChange={(e) => mudar(setDe)(e.target.value)} />
          <Campo rotulo="Até" type="date" value={ate} min={de} onChange={(e) => mudar(setAte)(e.target.value)} />
        </div>
      ) : null}
      <form className="bz-linha" onSubmit={(e) => {
        e.preventDefault();
        const t = texto.trim();
        if (t.length > 100) return setErroDaBusca("A busca tem até 100 caracteres.");
        setErroDaBusca(null);
        mudar(setBusca)(t);
      }}>
        <Campo rotulo="Buscar por número, @cliente ou produto" type="search" value={texto} erro={erroDaBusca}
          onChange={(e) => setTexto(e.target.value)} />
        <Botao type="submit">Buscar</Botao>
      </form>
      <Alternancia rotulo="Situação" valor={situacao} aoMudar={mudar(setSituacao)} opcoes={SITUACOES} />
      <Leitura consulta={lista} oQue="os pedidos">
        {(l) => {
          const paginas = Math.max(1, Math.ceil(l.total / (l.por_pagina || 25)));
          if (l.pedidos.length === 0) return <p>Nenhum pedido com esses filtros.</p>;
          return (
            <>
              <table className="bz-tabela">
                <thead><tr><th>Pedido</th><th>Cliente</th><th>Itens</th><th>Total</th><th>Modo</th><th>Situação</th><th>Feito em</th></tr></thead>
                <tbody>
                  {l.pedidos.map((p) => (
                    <tr key={p.id}>
                      <td><button type="button" className="bz-link" onClick={() => abrir({ id: p.id, numero: p.numero })}>{`nº ${p.numero}`}</button></td>
                      <td>{`@${p.cliente}`}</td>
                      <td>{textoDosItens(p.itens)}</td>
                      <td>{reais(p.total)}</td>
                      <td>{ROTULOS_DO_RECEBIMENTO[p.recebimento] ?? p.recebimento}</td>
                      <td>
                        {rotuloDoStatus(p.status)}
                        {p.status === "aguardando-pagamento" ? <span className="bz-fraco">{` · ${prazoDoPagamento(p.pagamento_expira)}`}</span> : null}
                      </td>
                      <td>{diaEHora(p.criado_em)}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
              <div className="bz-paginacao">
                <Botao indisponivel={pagina <= 1 ? "Primeira página." : null} onClick={() => setPagina(pagina - 1)}>Anterior</Botao>
                <span>{`Página ${pagina} de ${paginas} · ${l.total} ${l.total === 1 ? "pedido" : "pedidos"}`}</span>
                <Botao indisponivel={pagina >= paginas ? "Última página." : null} onClick={() => setPagina(pagina + 1)}>Próxima</Botao>
              </div>
            </>
          );
        }}
      </Leitura>
    </div>
  );
}

type Pergunta = { tipo: "voltar"; para: string } | { tipo: "reembolso" };

function DetalheDoPedido({ id, quadro }: { id: string; quadro: Quadro | undefined }) {
  const { conta, acesso, ir } = useConsole();
  const cliente = useQueryClient();
  const chave = chaves.de(conta, "pedido", id);
  const detalhe = useQuery({
    queryKey: chave,
    queryFn: () => pedir<Detalhe>(acesso, "GET", "/business/{}/orders/{}/detail", [conta, id]),
    retry: false,
  });
  const [pergunta, setPergunta] = useState<Pergunta | null>(null);
  const [motivo, setMotivo] = useState("");
  const [erroDoCampo, setErroDoCampo] = useState<string | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  const mover = useMutation({
    mutationFn: ({ caminho, corpo }: { caminho: string; corpo: unknown }) =>
      pedir<Detalhe>(acesso, "POST", caminho, [conta, id], corpo),
    onSuccess: (novo) => {
      cliente.setQueryData(chave, novo);
      setFalha(null);
      setPergunta(null);
      setMotivo("");
    },
    onError: (erro) => {
      setFalha(falhaDaAcao(erro, "mudar o pedido"));
      void cliente.invalidateQueries({ queryKey: chave });
    },
    onSettled: () => {
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "quadro") });
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "pedidos") });
    },
  });
  const podeMover = quadro?.pode_mover ?? false;
  const podeReembolsar = quadro?.pode_reembolsar ?? false;
  const crm = quadro?.crm ?? null;

  return (
    <Leitura consulta={detalhe} oQue="o pedido">
      {(d) => {
        const pagamento = d.historico.find((h) => h.status === "pago");
        const ahead = etapasAFrente(d.status, d.recebimento);
        const enviarMotivo = () => {
          const erro = erroDoMotivo(motivo);
          setErroDoCampo(erro);
          if (erro || !pergunta) return;
          if (pergunta.tipo === "voltar") mover.mutate({ caminho: "/business/{}/orders/{}/back", corpo: { motivo: motivo.trim() } });
          else mover.mutate({ caminho: "/business/{}/orders/{}/refund", corpo: { motivo: motivo.trim() } });
        };
        return (
          <div className="bz-detalhe">
            <p><strong>{`@${d.cliente} · ${rotuloDoStatus(d.status)}`}</strong></p>
            <ul className="bz-itens">
              {d.itens.map((i, n) => (
                <li key={n}><span>{`${i.qtd}× ${i.nome}`}</span> <span>{reais(i.qtd * (i.preco_unit ?? 0))}</span></li>
              ))}
            </ul>
            <p>Total <strong>{reais(d.total)}</strong></p>
            <p>
              {ROTULOS_DOS_MEIOS[d.meio] ?? d.meio}
              {pagamento ? ` · confirmado pelo webhook do gateway às ${hora(pagamento.em)}` : ""}
              {` · ${ROTULOS_DO_RECEBIMENTO[d.recebimento] ?? d.recebimento}`}
            </p>
            {d.endereco ? <p>{`Entregar em: ${d.endereco}`}</p> : null}
            {d.observacao ? <p>{`Observação: ${d.observacao}`}</p> : null}
            {d.notas.length > 0 ? (
              <div>
                <p>Nota fiscal</p>
                <ul>
                  {d.notas.map((nf) => (
                    <li key={`${nf.documento}-${nf.numero}`}>
                      {`${nf.documento === "nfse" ? "NFS-e" : "NF-e"} nº ${nf.numero}`}{nf.serie ? ` · série ${nf.serie}` : ""}{" "}
                      {nf.situacao === "cancelada" ? "Cancelada" : nf.danfe_url && /^https:\/\//.test(nf.danfe_url)
                        ? <a href={nf.danfe_url} target="_blank" rel="noreferrer noopener">Baixar a nota</a> : null}
                    </li>
                  ))}
                </ul>
              </div>
            ) : null}
            <h3>Linha do tempo</h3>
            <ol className="bz-linha-do-tempo">
              {d.historico.filter((h) => h.status !== "aguardando-pagamento").map((h, n) => (
                <li key={n}>
                  <span>{rotuloDoStatus(h.status)}</span> <span className="bz-fraco">{`${hora(h.em)} · ${h.por}`}</span>
                  {h.motivo ? <span className="bz-fraco">{` Voltou: ${h.motivo}`}</span> : null}
                </li>
              ))}
              {ahead.map((s) => <li key={s} className="bz-etapa-futura" aria-label={`${rotuloDoStatus(s)} (a seguir)`}>{rotuloDoStatus(s)}</li>)}
            </ol>
            {crm ? (
              <p className="bz-fraco">{crm === CRM_NATIVO ? "Pedido de venda no Vemra · baixa automática do pagamento" : `Vai para o ${crm} quando o evento estiver ligado`}</p>
            ) : null}
            {pergunta ? (
              <div className="bz-pergunta" role="group" aria-label={pergunta.tipo === "voltar" ? "Voltar etapa" : "Cancelar e reembolsar"}>
                <p>
                  {pergunta.tipo === "voltar"
                    ? `O pedido volta para “${rotuloDoStatus(pergunta.para)}”. O motivo fica na linha do tempo; o cliente é avisado na conversa, sem o motivo.`
                    : `Cancelar o pedido nº ${d.numero}? O cliente é avisado na conversa; o reembolso é pedido ao meio de pagamento e confirmado por ele. O motivo vai para a auditoria.`}
                </p>
                <AreaDeTexto rotulo="Motivo" rows={2} value={motivo} erro={erroDoCampo} onChange={(e) => setMotivo(e.target.value)} />
                <div className="bz-linha">
                  <Botao onClick={() => { setPergunta(null); setMotivo(""); setErroDoCampo(null); }}>Desistir</Botao>
                  <Botao variante="principal" className={pergunta.tipo === "reembolso" ? "botao--perigosa" : undefined}
                    ocupado={mover.isPending} onClick={enviarMotivo}>
                    {pergunta.tipo === "voltar" ? "Voltar a etapa" : "Cancelar o pedido"}
                  </Botao>
                </div>
              </div>
            ) : (
              <div className="bz-linha bz-botoes">
                {podeMover && d.proximo ? (
                  <Botao variante="principal" ocupado={mover.isPending}
                    onClick={() => mover.mutate({ caminho: "/business/{}/orders/{}/status", corpo: { para: d.proximo!.para } })}>
                    {d.proximo.rotulo}
                  </Botao>
                ) : null}
                {podeMover && d.anterior ? (
                  <Botao onClick={() => setPergunta({ tipo: "voltar", para: d.anterior!.para })}>
                    {`Voltar para “${rotuloDoStatus(d.anterior.para)}”`}
                  </Botao>
                ) : null}
                {d.conversa_id ? <Botao onClick={() => ir("caixa", { conversa: d.conversa_id! })}>Abrir conversa</Botao> : null}
                {podeReembolsar && d.pode_cancelar ? (
                  <Botao className="botao--perigosa" onClick={() => setPergunta({ tipo: "reembolso" })}>Cancelar e reembolsar</Botao>
                ) : null}
              </div>
            )}
            <Alerta texto={falha} />
          </div>
        );
      }}
    </Leitura>
  );
}
