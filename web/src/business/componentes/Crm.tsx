"use client";
// The CRM integrations section: the native CRM's authorisation and modules,
// other CRMs by a signed webhook, the events, and the recent deliveries.
import { keepPreviousData, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useState } from "react";
import { Botao, Campo, Dialogo, DialogoDeConfirmacao, Interruptor } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { chaves, falhaDaAcao, pedir } from "../api";
import {
  CRM_NATIVO, eModuloNativo, enderecoDeAutorizacao, eventosVisiveis, MODULOS_NATIVOS, RETORNOS, seloDoCrm, textoDaEntrega,
  textoDaResposta, textoDaSaude, textoDoSentido, textoSemFiscal, type Situacao,
} from "../crm";
import { dataCurta, diaEHora, hora } from "../regras";
import { Alerta, Alternancia, Leitura, Paginacao, useConsole } from "./comum";

interface Registro {
  conectado: {
    crm: string; nome: string; workspace: string | null; canal: string | null; autorizado_por: string | null; autorizado_em: string | null;
    configuracao?: Record<string, string> | null; situacao: Situacao | null;
  } | null;
  nativo: { nome: string; descricao: string; modulos: { id: string; ativo: boolean }[] };
  vemra_disponivel: boolean;
  reconectar_pelo_cnpj: boolean;
  outros: { id: string; nome: string; descricao: string }[];
  eventos: { id: string; modulo: string | null; nome: string; destino: string; sentido: string; campos: string; ativo: boolean }[];
  produtos_sem_fiscal: number | null;
}

function useIntegracoes() {
  const { conta, acesso } = useConsole();
  return useQuery({
    queryKey: chaves.de(conta, "integracoes"),
    queryFn: () => pedir<Registro>(acesso, "GET", "/business/{}/integrations", [conta]),
    retry: false,
    // The native authorisation happens outside the window: read again on return.
    refetchOnWindowFocus: "always",
  });
}

function useAcaoDeIntegracao() {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const chave = chaves.de(conta, "integracoes");
  return useMutation({
    mutationFn: ({ metodo, caminho, corpo }: { metodo: "POST" | "PATCH" | "DELETE"; caminho: string; corpo?: unknown }) =>
      pedir<Registro>(acesso, metodo, `/business/{}/integrations${caminho}`, [conta], corpo),
    onSuccess: (r) => { if (r && typeof r === "object" && "nativo" in r) cliente.setQueryData(chave, r); },
    onError: () => void cliente.invalidateQueries({ queryKey: chave }),
  });
}

export function SecaoDoCrm() {
  const integracoes = useIntegracoes();
  const { refetch } = integracoes;
  // The desktop window is never hidden while the system browser authorises: its focus coming back is the cue.
  useEffect(() => {
    const aoFocar = () => void refetch();
    window.addEventListener("focus", aoFocar);
    return () => window.removeEventListener("focus", aoFocar);
  }, [refetch]);
  return <Leitura consulta={integracoes} oQue="as integrações">{(r) => <Integracoes r={r} />}</Leitura>;
}

function Integracoes({ r }: { r: Registro }) {
  const { parametros } = useConsole();
  const nome = r.nativo.nome;
  const noNativo = r.conectado?.crm === CRM_NATIVO;
  const retorno = parametros.get("vemra");
  const banner = retorno && RETORNOS[retorno] && (retorno !== "ok" || noNativo) ? RETORNOS[retorno](nome) : null;
  return (
    <div className="bz-crm">
      {!r.vemra_disponivel && !noNativo ? <p className="bz-aviso">{`O conector do ${nome} não está disponível neste ambiente.`}</p> : null}
      {banner ? <p role="status" className="bz-aviso">{banner}</p> : null}
      <CartaoDoNativo r={r} />
      <OutrosCrms r={r} />
      {r.conectado ? <Conexao r={r} /> : null}
      {r.conectado ? <Eventos r={r} /> : null}
      {r.conectado ? <Entregas /> : null}
    </div>
  );
}

function useAutorizar() {
  const { conta, acesso } = useConsole();
  const [erro, setErro] = useState<string | null>(null);
  const autorizar = useMutation({
    mutationFn: () => pedir<{ url: string }>(acesso, "POST", "/business/{}/integrations/vemra/authorize", [conta], {}),
    onSuccess: (r) => {
      const url = enderecoDeAutorizacao(r?.url);
      if (!url) return setErro("O endereço de autorização não é seguro (https). Nada foi aberto.");
      setErro(null);
      window.location.assign(url);
    },
    onError: (e) => setErro(falhaDaAcao(e, "conectar")),
  });
  return { autorizar, erro };
}

function CartaoDoNativo({ r }: { r: Registro }) {
  const nome = r.nativo.nome;
  const c = r.conectado;
  const noNativo = c?.crm === CRM_NATIVO;
  const { autorizar, erro } = useAutorizar();
  const acao = useAcaoDeIntegracao();
  const ativos = r.nativo.modulos.filter((m) => m.ativo).length;
  const trava = !r.vemra_disponivel ? "Indisponível neste ambiente" : !noNativo ? `Conecte o ${nome}` : null;
  return (
    <section className="bz-cartao" aria-label={nome}>
      <h2>{nome} <span className="bz-selo">CRM NATIVO · RECOMENDADO</span></h2>
      <p>{`${r.nativo.descricao} Integração nativa: sem webhook para configurar nem campos para mapear.`}</p>
      {noNativo ? <p>{`Conectado · ${ativos} de 4 integrações ativas`}</p> : (
        <p>
          Não conectado{" "}
          <Botao variante="principal" ocupado={autorizar.isPending} indisponivel={r.vemra_disponivel ? null : "Indisponível neste ambiente."}
            onClick={() => autorizar.mutate()}>{`Conectar com ${nome}`}</Botao>
        </p>
      )}
      <Alerta texto={erro ?? (acao.error ? falhaDaAcao(acao.error, "mudar o módulo") : null)} />
      {noNativo && c ? (
        <ul className="bz-lista">
          <li>{`Workspace: ${c.workspace ?? "—"}`}</li>
          <li>{`Canal no ${nome}: ${c.canal ?? "—"}`}</li>
          <li>{`Autorizado por @${c.autorizado_por ?? "—"} em ${c.autorizado_em ? dataCurta(c.autorizado_em) : "—"}`}</li>
        </ul>
      ) : null}
      {noNativo && r.reconectar_pelo_cnpj ? (
        <p className="bz-aviso">
          {`O CNPJ da loja foi verificado depois da conexão. O ${nome} só recebe o CNPJ ao conectar e não emite a nota das vendas sem ele: reconecte para as vendas andarem.`}{" "}
          <Botao onClick={() => autorizar.mutate()}>{`Reconectar ao ${nome}`}</Botao>
        </p>
      ) : null}
      <div className="bz-linha">
        {r.nativo.modulos.filter((m) => eModuloNativo(m.id)).map((m) => {
          const d = MODULOS_NATIVOS[m.id as keyof typeof MODULOS_NATIVOS];
          return (
            <div key={m.id} className="bz-cartao" aria-label={d.rotulo}>
              <h3>{d.rotulo}</h3>
              <p>{d.texto}</p>
              <ul>{d.itens.map((i) => <li key={i}>{i}</li>)}</ul>
              <p className="bz-fraco">{(noNativo ? c?.configuracao?.[m.id] : undefined) ?? d.padrao}</p>
              <p>{!noNativo ? `Conecte o ${nome}` : m.ativo ? "Ativo" : "Desligado"}</p>
              <Interruptor rotulo={d.rotulo} marcado={m.ativo} indisponivel={trava}
                aoMudar={(ativo) => acao.mutate({ metodo: "PATCH", caminho: "/modules", corpo: { id: m.id, ativo } })} />
            </div>
          );
        })}
      </div>
      <p className="bz-fraco">{`Os dados ficam isolados no workspace ${nome} da empresa. Consentimentos e descadastros sincronizam nos dois sentidos; contatos sem autorização de marketing nunca entram em segmentos, e menores de 18 anos nunca recebem campanhas.`}</p>
    </section>
  );
}

function OutrosCrms({ r }: { r: Registro }) {
  const [aberto, setAberto] = useState<Registro["outros"][number] | null>(null);
  return (
    <section aria-label="Outros CRMs">
      <h2>Outros CRMs</h2>
      <div className="bz-linha">
        {r.outros.map((o) => (
          <div key={o.id} className="bz-cartao">
            <span className="bz-selo" aria-hidden>{seloDoCrm(o.id)}</span>
            <h3>{o.nome}</h3>
            <p>{o.descricao}</p>
            <Botao onClick={() => setAberto(o)} aria-label={`Conectar ${o.nome}`}>Conectar</Botao>
          </div>
        ))}
      </div>
      {aberto ? <ConectarOutro crm={aberto} conectado={r.conectado} fechar={() => setAberto(null)} /> : null}
    </section>
  );
}

function ConectarOutro({ crm, conectado, fechar }: { crm: { id: string; nome: string }; conectado: Registro["conectado"]; fechar: () => void }) {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const [url, setUrl] = useState("");
  const [troca, setTroca] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  // The secret lives only in this answer, shown once.
  const [segredo, setSegredo] = useState<string | null>(null);
  const outro = conectado && conectado.crm !== crm.id ? conectado : null;
  const conectar = useMutation({
    mutationFn: (corpo: { url: string; confirmar_troca: boolean }) =>
      pedir<{ integracoes: Registro; segredo: string }>(acesso, "PUT", "/business/{}/integrations/{}", [conta, crm.id], corpo),
    onSuccess: (r) => {
      cliente.setQueryData(chaves.de(conta, "integracoes"), r.integracoes);
      setSegredo(r.segredo);
      setErro(null);
    },
    onError: (e) => setErro(falhaDaAcao(e, "conectar")),
  });
  const enviar = () => {
    const t = url.trim();
    if (!/^https:\/\/\S+$/i.test(t)) return setErro("Use um endereço https.");
    conectar.mutate({ url: t, confirmar_troca: troca });
  };
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo={segredo ? "Conectado. Guarde o segredo agora" : `Webhook de entrada do ${crm.nome}`}>
      {segredo ? (
        <p>{`Configure no ${crm.nome} para conferir a assinatura (X-Pirela-Assinatura): ${segredo}. Ele não aparece de novo.`}</p>
      ) : (
        <>
          <Campo rotulo={`Webhook de entrada do ${crm.nome}`} type="url" dica="O endereço https que recebe os eventos (no CRM ou no seu sistema)."
            value={url} onChange={(e) => setUrl(e.target.value)} />
          {outro ? <Interruptor rotulo={`Conectar o ${crm.nome} desconecta o ${outro.nome} (um CRM por conta).`} marcado={troca} aoMudar={setTroca} /> : null}
          {conectado?.crm === crm.id ? <p className="bz-fraco">{`Reconectar gera um segredo de assinatura novo: troque também no ${crm.nome}.`}</p> : null}
          <Alerta texto={erro} />
          <Botao variante="principal" ocupado={conectar.isPending} onClick={enviar}>Conectar</Botao>
        </>
      )}
    </Dialogo>
  );
}

function Conexao({ r }: { r: Registro }) {
  const c = r.conectado!;
  const acao = useAcaoDeIntegracao();
  const { conta, acesso } = useConsole();
  const { autorizar } = useAutorizar();
  const [teste, setTeste] = useState<string | null>(null);
  const [desconectando, setDesconectando] = useState(false);
  const testar = useMutation({
    mutationFn: () => pedir<{ mensagem: string }>(acesso, "POST", "/business/{}/integrations/test", [conta]),
    onSuccess: (x) => setTeste(x.mensagem),
    onError: (e) => setTeste(falhaDaAcao(e, "testar")),
  });
  return (
    <section className="bz-cartao" aria-label="Conexão">
      <p>{`${c.nome} · ${textoDaSaude(c.situacao)}`}</p>
      <p>{`Último envio: ${c.situacao?.ultimo_envio ? diaEHora(c.situacao.ultimo_envio) : "nenhum ainda"}`}</p>
      <div className="bz-linha">
        <Botao ocupado={testar.isPending} onClick={() => testar.mutate()}>Testar</Botao>
        {c.crm === CRM_NATIVO ? <Botao onClick={() => autorizar.mutate()}>Reconectar</Botao> : null}
        <Botao onClick={() => setDesconectando(true)}>Desconectar</Botao>
      </div>
      {teste ? <p role="status">{teste}</p> : null}
      <DialogoDeConfirmacao aberto={desconectando} aoMudar={setDesconectando} perigosa titulo={`Desconectar ${c.nome}?`}
        texto="Os eventos param de ir ao CRM, e o que está na fila é cancelado. Os contatos e pedidos do Pirela ficam."
        confirmar="Desconectar" ocupado={acao.isPending} erro={acao.error ? falhaDaAcao(acao.error, "desconectar") : null}
        aoConfirmar={() => acao.mutate({ metodo: "DELETE", caminho: "" }, { onSuccess: () => setDesconectando(false) })} />
    </section>
  );
}

function Eventos({ r }: { r: Registro }) {
  const c = r.conectado!;
  const nativo = c.crm === CRM_NATIVO;
  const nome = c.nome;
  const toast = useToast();
  const acao = useAcaoDeIntegracao();
  const ativos = new Set(r.nativo.modulos.filter((m) => m.ativo).map((m) => m.id));
  const eventos = eventosVisiveis(r.eventos, nativo, ativos);
  return (
    <section aria-label={`O que vai para o ${nome}`}>
      <h2>{`O que vai para o ${nome}`}</h2>
      <Alerta texto={acao.error ? falhaDaAcao(acao.error, "mudar o evento") : null} />
      <table className="bz-tabela">
        <thead><tr><th>Evento</th><th>{`No ${nome}`}</th><th>{nativo ? "Sentido" : "Campos"}</th><th>Ativo</th></tr></thead>
        <tbody>
          {eventos.map((e) => (
            <tr key={e.id}>
              <td>{e.modulo && eModuloNativo(e.modulo) ? <span className="bz-selo">{MODULOS_NATIVOS[e.modulo].rotulo.toUpperCase()}</span> : null} {e.nome}</td>
              <td>{e.destino}</td>
              <td>{nativo ? textoDoSentido(e.sentido, nome) : e.campos}</td>
              <td><Interruptor rotulo={e.nome} marcado={e.ativo} aoMudar={(ativo) => acao.mutate({ metodo: "PATCH", caminho: "/events", corpo: { id: e.id, ativo } })} /></td>
            </tr>
          ))}
        </tbody>
      </table>
      {r.produtos_sem_fiscal !== null ? <p>{textoSemFiscal(r.produtos_sem_fiscal, nome)}</p> : null}
      {nativo ? (
        <Botao ocupado={acao.isPending} onClick={() => acao.mutate({ metodo: "POST", caminho: "/vemra/catalogo" },
          { onSuccess: () => toast(`O catálogo volta ao ${nome} nos próximos instantes.`) })}>{`Reenviar catálogo ao ${nome}`}</Botao>
      ) : null}
      <p className="bz-fraco">Telefone do cliente só é enviado se ele autorizou compartilhar com a empresa. Consentimentos e descadastros sincronizam nos dois sentidos.</p>
    </section>
  );
}

interface ListaDeEntregas {
  entregas: { id: string; descricao: string; estado: string; http: number | null; tentativas: number; proxima_em: string | null; erro: string | null; criada_em: string }[];
  total: number;
  contagens?: Record<string, number>;
}
type AbaDeEntregas = "todas" | "entregue" | "pendente" | "dlq";
const POR_PAGINA_DE_ENTREGAS = 20;

function Entregas() {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const [aba, setAba] = useState<AbaDeEntregas>("todas");
  const [pagina, setPagina] = useState(1);
  const consulta = { situacao: aba, pagina };
  const lista = useQuery({
    queryKey: chaves.de(conta, "integracoes", "entregas", consulta),
    queryFn: () => pedir<ListaDeEntregas>(acesso, "GET", "/business/{}/integrations/deliveries", [conta], undefined, consulta),
    placeholderData: keepPreviousData,
    retry: false,
    refetchInterval: (q) => (q.state.data?.entregas.some((e) => e.estado === "pendente") ? 5_000 : false),
  });
  const reenviar = useMutation({
    mutationFn: (id: string) => pedir(acesso, "POST", "/business/{}/integrations/deliveries/{}/retry", [conta, id]),
    onSettled: () => void cliente.invalidateQueries({ queryKey: chaves.de(conta, "integracoes", "entregas") }),
  });
  const rotulo = (v: AbaDeEntregas, r: string) => [v, `${r}${lista.data?.contagens?.[v] !== undefined ? ` ${lista.data.contagens[v]}` : ""}`] as const;
  return (
    <section aria-label="Entregas recentes">
      <h2>Entregas recentes</h2>
      <Alternancia rotulo="Entregas" valor={aba} aoMudar={(a) => { setAba(a); setPagina(1); }}
        opcoes={[rotulo("todas", "Todas"), rotulo("entregue", "Entregues"), rotulo("pendente", "Na fila"), rotulo("dlq", "Falharam")]} />
      <Alerta texto={reenviar.error ? falhaDaAcao(reenviar.error, "reenviar") : null} />
      <Leitura consulta={lista} oQue="as entregas">
        {(l) => (
          <>
            <table className="bz-tabela">
              <thead><tr><th>Resposta</th><th>Entrega</th><th>Quando</th><th>Ação</th></tr></thead>
              <tbody>
                {l.entregas.map((e) => (
                  <tr key={e.id}>
                    <td>{textoDaResposta(e)}</td>
                    <td>{e.descricao} <span className="bz-fraco">{textoDaEntrega(e, hora)}</span></td>
                    <td>{diaEHora(e.criada_em)}</td>
                    <td>{e.estado === "dlq" ? <Botao ocupado={reenviar.isPending && reenviar.variables === e.id} onClick={() => reenviar.mutate(e.id)}>Reenviar</Botao> : null}</td>
                  </tr>
                ))}
              </tbody>
            </table>
            <Paginacao pagina={pagina} porPagina={POR_PAGINA_DE_ENTREGAS} total={l.total} aoMudar={setPagina} />
          </>
        )}
      </Leitura>
    </section>
  );
}
