"use client";
// The cart and payments section: the gateway with its passkey step-up, the
// payment means, the delivery rules, and the coupons.
import { keepPreviousData, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Botao, Campo, Dialogo, DialogoDeConfirmacao, Interruptor, Selecao } from "@/fundacao/kit";
import { BASE_DA_API } from "@/fundacao/config";
import { useToast } from "@/fundacao/layout";
import { confirmarComPasskey, temPasskeyNoNavegador } from "@/fundacao/sessao";
import { chaves, falhaDaAcao, pedir } from "../api";
import { textoDosCentavos } from "../catalogo";
import {
  comPasskey, conferirCupom, conferirEntrega, cupomVivo, idadeDoWebhook, origemDoServico, SITUACOES_DO_CUPOM, textoDoDesconto, textoDosUsos,
  type ValoresDoCupom,
} from "../pagamentos";
import { dataCurta, iniciais, reais } from "../regras";
import { rotuloDoStatus } from "../pedidos";
import { Alerta, Alternancia, Leitura, useConsole } from "./comum";

interface Gateway {
  provedores: { id: string; nome: string; disponivel: boolean }[]; provedor: string | null; nome: string | null; modo_teste: boolean;
  ultimo_webhook_em: string | null; chave_publica: string | null; webhook: string | null; pix: boolean; cartao: boolean; boleto: boolean;
}
interface Entrega { retirada: boolean; entrega: boolean; cupons: boolean; taxa_centavos: number; raio_km: number; pedido_minimo: number }
interface Registro { gateway: Gateway | null; entrega: Entrega | null }

export function SecaoDosPagamentos() {
  const { conta, acesso } = useConsole();
  const registro = useQuery({
    queryKey: chaves.de(conta, "pagamentos"),
    queryFn: () => pedir<Registro>(acesso, "GET", "/business/{}/payments", [conta]),
    retry: false,
  });
  return (
    <Leitura consulta={registro} oQue="os pagamentos">
      {(r) => (
        <div className="bz-pagamentos">
          {r.gateway ? <BlocoDoGateway g={r.gateway} /> : null}
          {r.entrega ? <BlocoDaEntrega key={JSON.stringify(r.entrega)} e={r.entrega} /> : null}
          {r.entrega?.cupons ? <BlocoDosCupons /> : null}
        </div>
      )}
    </Leitura>
  );
}

function BlocoDoGateway({ g }: { g: Gateway }) {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const [copiado, setCopiado] = useState(false);
  const [desconectando, setDesconectando] = useState(false);
  const [teste, setTeste] = useState<string | null>(null);
  const operacao = useMutation({
    mutationFn: ({ metodo, caminho, corpo }: { metodo: "PUT" | "PATCH" | "DELETE"; caminho: string; corpo?: unknown }) =>
      comPasskey(() => pedir(acesso, metodo, `/business/{}/payments/${caminho}`, [conta], corpo),
        () => (acesso ? confirmarComPasskey(acesso) : Promise.resolve(false)), temPasskeyNoNavegador()),
    onSettled: () => void cliente.invalidateQueries({ queryKey: chaves.de(conta, "pagamentos") }),
    onSuccess: () => setDesconectando(false),
  });
  const testar = useMutation({
    mutationFn: () => pedir<{ mensagem: string }>(acesso, "POST", "/business/{}/payments/gateway/test", [conta]),
    onSuccess: (r) => setTeste(r.mensagem),
    onError: (e) => setTeste(falhaDaAcao(e, "testar a conexão")),
  });
  const meios = { pix: g.pix, cartao: g.cartao, boleto: g.boleto, modo_teste: g.modo_teste };
  const mudarMeio = (k: keyof typeof meios) => (v: boolean) => operacao.mutate({ metodo: "PATCH", caminho: "methods", corpo: { ...meios, [k]: v } });
  const webhook = g.webhook ? origemDoServico(BASE_DA_API, window.location.origin) + g.webhook : "";
  const conectado = g.provedor !== null;
  return (
    <section className="bz-cartao" aria-label="Gateway de pagamento">
      <h2>Gateway de pagamento</h2>
      <div className="bz-linha">
        {g.provedores.map((p) => {
          const estado = p.id === g.provedor ? "Conectado" : p.disponivel ? "Disponível" : "Previsto";
          return (
            <Botao key={p.id} aria-pressed={p.id === g.provedor}
              indisponivel={p.id === g.provedor ? null : conectado ? "Desconecte o gateway atual antes de escolher outro." : p.disponivel ? null : "Ainda não disponível."}
              onClick={() => { if (!conectado && p.disponivel) operacao.mutate({ metodo: "PUT", caminho: "gateway", corpo: { provedor: p.id } }); }}>
              <span aria-hidden>{iniciais(p.nome, "API")}</span> {p.nome} · {estado}
            </Botao>
          );
        })}
      </div>
      <p className="bz-fraco">Conectores previstos — disponibilidade sujeita a acordo com cada provedor.</p>
      <Alerta texto={operacao.error ? falhaDaAcao(operacao.error, "mudar o gateway") : null} />
      <h3>{g.nome ? `Conexão · ${g.nome}` : "Conexão"} {g.modo_teste ? <span className="bz-selo">MODO DE TESTE</span> : null}</h3>
      {!conectado ? <p>Nenhum gateway conectado. Escolha um acima — sem ele, o checkout da conversa fica desligado.</p> : (
        <>
          <p>{`Conectado · ${g.modo_teste ? "modo de teste" : "produção"} · ${idadeDoWebhook(g.ultimo_webhook_em)}`}</p>
          <Campo rotulo="Chave pública" readOnly value={g.chave_publica ?? ""} />
          <Campo rotulo="Webhook de confirmação" dica="Cole no painel do provedor." readOnly value={webhook} />
          <Botao onClick={() => void navigator.clipboard?.writeText(webhook).then(() => setCopiado(true), () => undefined)}>{copiado ? "Copiado" : "Copiar"}</Botao>
          <Interruptor rotulo="Pix" dica="Confirmação instantânea; QR e copia e cola na conversa" marcado={g.pix} aoMudar={mudarMeio("pix")} />
          <Interruptor rotulo="Cartão de crédito" dica="Campos seguros do gateway (tokenização)" marcado={g.cartao} aoMudar={mudarMeio("cartao")} />
          <Interruptor rotulo="Boleto" dica="Compensação em até 3 dias úteis" marcado={g.boleto} aoMudar={mudarMeio("boleto")} />
          <Interruptor rotulo="Modo de teste" dica="Pagamentos simulados, nada é cobrado" marcado={g.modo_teste} aoMudar={mudarMeio("modo_teste")}
            indisponivel={g.provedor === "teste" ? "O gateway de teste só funciona em modo de teste." : null} />
          <div className="bz-linha">
            <Botao ocupado={testar.isPending} onClick={() => testar.mutate()}>Testar conexão</Botao>
            <Botao onClick={() => setDesconectando(true)}>Desconectar</Botao>
          </div>
          {teste ? <p role="status">{teste}</p> : null}
          <DialogoDeConfirmacao aberto={desconectando} aoMudar={setDesconectando} perigosa
            titulo={`Desconectar ${g.nome ?? "o gateway"}? O checkout da conversa fica desligado até conectar de novo.`}
            texto="" confirmar="Desconectar gateway" cancelar="Manter conectado" ocupado={operacao.isPending}
            aoConfirmar={() => operacao.mutate({ metodo: "DELETE", caminho: "gateway" })} />
        </>
      )}
    </section>
  );
}

function BlocoDaEntrega({ e }: { e: Entrega }) {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const toast = useToast();
  const [v, setV] = useState({
    retirada: e.retirada, entrega: e.entrega, cupons: e.cupons,
    taxa: textoDosCentavos(e.taxa_centavos), raio: String(e.raio_km), minimo: textoDosCentavos(e.pedido_minimo),
  });
  const [erros, setErros] = useState<ReturnType<typeof conferirEntrega>["erros"]>({});
  const salvar = useMutation({
    mutationFn: (corpo: unknown) => pedir(acesso, "PATCH", "/business/{}/payments/delivery", [conta], corpo),
    onSuccess: () => { toast("Entrega salva."); void cliente.invalidateQueries({ queryKey: chaves.de(conta, "pagamentos") }); },
  });
  const mudar = <K extends keyof typeof v>(k: K) => (x: (typeof v)[K]) => setV((a) => ({ ...a, [k]: x }));
  const enviar = () => {
    const r = conferirEntrega(v, e);
    setErros(r.erros);
    if (r.corpo) salvar.mutate(r.corpo);
  };
  return (
    <section className="bz-cartao" aria-label="Carrinho e entrega">
      <h2>Carrinho e entrega</h2>
      <Interruptor rotulo="Retirada no balcão" dica="Sem taxa" marcado={v.retirada} aoMudar={mudar("retirada")} />
      <Interruptor rotulo="Entrega própria" dica={v.entrega ? "Taxa, raio e pedido mínimo abaixo" : "Desligada: só retirada"} marcado={v.entrega} aoMudar={mudar("entrega")} />
      <Interruptor rotulo="Cupons de desconto" dica="Criados abaixo" marcado={v.cupons} aoMudar={mudar("cupons")} />
      {v.entrega ? (
        <div className="bz-linha">
          <Campo rotulo="Taxa de entrega (R$)" inputMode="decimal" value={v.taxa} erro={erros.taxa} onChange={(x) => mudar("taxa")(x.target.value)} />
          <Campo rotulo="Raio (km)" inputMode="numeric" value={v.raio} erro={erros.raio} onChange={(x) => mudar("raio")(x.target.value)} />
          <Campo rotulo="Pedido mínimo (R$)" inputMode="decimal" value={v.minimo} erro={erros.minimo} onChange={(x) => mudar("minimo")(x.target.value)} />
        </div>
      ) : null}
      <Alerta texto={erros.geral ?? (salvar.error ? falhaDaAcao(salvar.error, "salvar a entrega") : null)} />
      <p className="bz-fraco">Checkout embutido: o cliente paga dentro da conversa com campos seguros do gateway (tokenização). Pirela e loja nunca recebem o número do cartão (PCI DSS fica com o gateway).</p>
      <Botao variante="principal" ocupado={salvar.isPending} onClick={enviar}>Salvar carrinho e entrega</Botao>
    </section>
  );
}

interface Cupom { id: string; codigo: string; tipo: "percentual" | "valor"; valor: number; validade: string | number | null; limite_uso: number | null; usos: number; situacao: string }
interface ListaDeCupons { cupons: Cupom[]; total: number; por_pagina: number }
type Aba = "todos" | "ativos" | "pausados" | "acabados";

function dataDaValidade(v: string | number): Date {
  return typeof v === "number" ? new Date(v * 1000) : new Date(v);
}

function diaDoInput(v: string | number | null): string {
  if (v === null) return "";
  const d = dataDaValidade(v);
  if (Number.isNaN(d.getTime())) return "";
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
}

function BlocoDosCupons() {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const [aba, setAba] = useState<Aba>("todos");
  const [texto, setTexto] = useState("");
  const [busca, setBusca] = useState("");
  const [pagina, setPagina] = useState(1);
  const [formulario, setFormulario] = useState<{ cupom: Cupom | null; copia: Cupom | null } | null>(null);
  const [encerrando, setEncerrando] = useState<Cupom | null>(null);
  const [usos, setUsos] = useState<Cupom | null>(null);
  const consulta = { aba, pagina, ...(busca ? { busca } : {}) };
  const lista = useQuery({
    queryKey: chaves.de(conta, "cupons", consulta),
    queryFn: () => pedir<ListaDeCupons>(acesso, "GET", "/business/{}/coupons/list", [conta], undefined, consulta),
    placeholderData: keepPreviousData,
    retry: false,
  });
  const recarregar = () => void cliente.invalidateQueries({ queryKey: chaves.de(conta, "cupons") });
  const acao = useMutation({
    mutationFn: ({ metodo, caminho, corpo }: { metodo: "POST" | "PATCH"; caminho: string; corpo?: unknown }) => pedir(acesso, metodo, caminho, [conta], corpo),
    onSuccess: () => { setEncerrando(null); recarregar(); },
  });
  return (
    <section className="bz-cartao" aria-label="Cupons">
      <h2>Cupons</h2>
      <div className="bz-linha">
        <Botao variante="principal" onClick={() => setFormulario({ cupom: null, copia: null })}>Novo cupom</Botao>
        <Alternancia rotulo="Situação" valor={aba} aoMudar={(a) => { setAba(a); setPagina(1); }}
          opcoes={[["todos", "Todos"], ["ativos", "Ativos"], ["pausados", "Pausados"], ["acabados", "Encerrados"]]} />
        <Campo rotulo="Buscar pelo código" maxLength={20} value={texto} onChange={(e) => setTexto(e.target.value)} />
        <Botao onClick={() => { setBusca(texto.trim()); setPagina(1); }}>Buscar</Botao>
      </div>
      <Alerta texto={acao.error && !encerrando ? falhaDaAcao(acao.error, "mudar o cupom") : null} />
      <Leitura consulta={lista} oQue="os cupons">
        {(l) => {
          const paginas = Math.max(1, Math.ceil(l.total / Math.max(1, l.por_pagina)));
          if (l.cupons.length === 0) {
            return <p className="bz-fraco">{aba === "todos" && !busca ? "Nenhum cupom ainda. Crie o primeiro em “Novo cupom”." : "Nenhum cupom com esses filtros."}</p>;
          }
          return (
            <>
              <table className="bz-tabela">
                <thead><tr><th>Código</th><th>Desconto</th><th>Validade</th><th>Usos</th><th>Situação</th><th /></tr></thead>
                <tbody>
                  {l.cupons.map((c) => (
                    <tr key={c.id}>
                      <td>{c.codigo}</td>
                      <td>{textoDoDesconto(c, reais)}</td>
                      <td>{c.validade === null ? "Sem validade" : `Até ${dataCurta(dataDaValidade(c.validade))}`}</td>
                      <td>{textoDosUsos(c)}</td>
                      <td>{SITUACOES_DO_CUPOM[c.situacao] ?? c.situacao}</td>
                      <td className="bz-linha">
                        {cupomVivo(c.situacao) ? (
                          <>
                            <Botao onClick={() => setFormulario({ cupom: c, copia: null })}>Editar</Botao>
                            <Botao onClick={() => acao.mutate({ metodo: "PATCH", caminho: `/business/{}/coupons/${encodeURIComponent(c.id)}`, corpo: { ativo: c.situacao !== "ativo" } })}>
                              {c.situacao === "ativo" ? "Pausar" : "Retomar"}
                            </Botao>
                          </>
                        ) : null}
                        <Botao onClick={() => setFormulario({ cupom: null, copia: c })}>Duplicar</Botao>
                        <Botao onClick={() => setUsos(c)}>Ver usos</Botao>
                        {c.situacao !== "encerrado" ? <Botao onClick={() => setEncerrando(c)}>Encerrar</Botao> : null}
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
              {paginas > 1 ? (
                <div className="bz-paginacao">
                  <Botao indisponivel={pagina <= 1 ? "Primeira página." : null} onClick={() => setPagina(pagina - 1)}>Anterior</Botao>
                  <span>{`Página ${pagina} de ${paginas} · ${l.total} cupons`}</span>
                  <Botao indisponivel={pagina >= paginas ? "Última página." : null} onClick={() => setPagina(pagina + 1)}>Próxima</Botao>
                </div>
              ) : null}
            </>
          );
        }}
      </Leitura>
      {formulario ? <FormularioDoCupom {...formulario} fechar={() => { setFormulario(null); recarregar(); }} /> : null}
      {encerrando ? (
        <DialogoDeConfirmacao aberto aoMudar={(a) => { if (!a) setEncerrando(null); }} perigosa
          titulo={`Encerrar o cupom ${encerrando.codigo}? Ele para de valer e não volta.`} texto=""
          confirmar="Encerrar cupom" cancelar="Manter" ocupado={acao.isPending} erro={acao.error ? falhaDaAcao(acao.error, "encerrar o cupom") : null}
          aoConfirmar={() => acao.mutate({ metodo: "POST", caminho: `/business/{}/coupons/${encodeURIComponent(encerrando.id)}/end` })} />
      ) : null}
      {usos ? <UsosDoCupom cupom={usos} fechar={() => setUsos(null)} /> : null}
    </section>
  );
}

function FormularioDoCupom({ cupom, copia, fechar }: { cupom: Cupom | null; copia: Cupom | null; fechar: () => void }) {
  const { conta, acesso } = useConsole();
  const base = cupom ?? copia;
  const [v, setV] = useState<ValoresDoCupom>({
    codigo: cupom?.codigo ?? "", tipo: base?.tipo ?? "percentual",
    valor: base ? (base.tipo === "percentual" ? String(base.valor) : textoDosCentavos(base.valor)) : "",
    validade: diaDoInput(base?.validade ?? null), limite: base?.limite_uso === null || !base ? "" : String(base.limite_uso),
  });
  const [erros, setErros] = useState<ReturnType<typeof conferirCupom>["erros"]>({});
  const salvar = useMutation({
    mutationFn: (corpo: Record<string, unknown>) => {
      if (!cupom) return pedir(acesso, "POST", "/business/{}/coupons", [conta], corpo);
      const { codigo: _codigo, ...resto } = corpo;
      return pedir(acesso, "PUT", "/business/{}/coupons/{}", [conta, cupom.id], resto);
    },
    onSuccess: fechar,
  });
  const mudar = <K extends keyof ValoresDoCupom>(k: K) => (x: ValoresDoCupom[K]) => setV((a) => ({ ...a, [k]: x }));
  const enviar = () => {
    const r = conferirCupom(v);
    setErros(r.erros);
    if (r.corpo) salvar.mutate({ ...r.corpo });
  };
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo={cupom ? `Editar ${cupom.codigo}` : "Novo cupom"}>
      <Campo rotulo="Código" value={v.codigo} readOnly={cupom !== null} maxLength={20} erro={erros.codigo}
        dica={cupom ? "O código não muda: o cliente já pode tê-lo." : copia ? `Cópia de ${copia.codigo}: escolha um código novo.` : undefined}
        onChange={(e) => mudar("codigo")(e.target.value.toUpperCase())} />
      <Selecao rotulo="Tipo" valor={v.tipo} aoMudar={(t) => mudar("tipo")(t as ValoresDoCupom["tipo"])}
        opcoes={[{ valor: "percentual", rotulo: "%" }, { valor: "valor", rotulo: "R$" }]} />
      <Campo rotulo="Desconto" inputMode="decimal" value={v.valor} erro={erros.valor} onChange={(e) => mudar("valor")(e.target.value)} />
      <Campo rotulo="Validade" type="date" dica="Vazio: sem validade." value={v.validade} erro={erros.validade} onChange={(e) => mudar("validade")(e.target.value)} />
      <Campo rotulo="Limite de uso" inputMode="numeric" dica="Vazio: sem limite." value={v.limite} erro={erros.limite} onChange={(e) => mudar("limite")(e.target.value)} />
      <Alerta texto={salvar.error ? falhaDaAcao(salvar.error, "salvar o cupom") : null} />
      <Botao variante="principal" ocupado={salvar.isPending} onClick={enviar}>{cupom ? "Salvar cupom" : "Criar cupom"}</Botao>
    </Dialogo>
  );
}

interface Usos { usos: { pedido_id: string; numero: number; cliente: string; desconto: number; total: number; status: string; em: string }[]; total: number; por_pagina: number }

function UsosDoCupom({ cupom, fechar }: { cupom: Cupom; fechar: () => void }) {
  const { conta, acesso, ir } = useConsole();
  const [pagina, setPagina] = useState(1);
  const usos = useQuery({
    queryKey: chaves.de(conta, "cupons", "usos", cupom.id, pagina),
    queryFn: () => pedir<Usos>(acesso, "GET", "/business/{}/coupons/{}/uses", [conta, cupom.id], undefined, { pagina }),
    placeholderData: keepPreviousData,
    retry: false,
  });
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo={`Usos do cupom ${cupom.codigo}`}>
      <p>{`${textoDoDesconto(cupom, reais)} de desconto · ${cupom.usos} uso(s) contado(s)`}</p>
      <Leitura consulta={usos} oQue="os usos">
        {(u) => {
          const paginas = Math.max(1, Math.ceil(u.total / Math.max(1, u.por_pagina)));
          return (
            <>
              {u.usos.length === 0 ? <p className="bz-fraco">Nenhum pedido com este cupom.</p> : (
                <ul className="bz-lista">
                  {u.usos.map((p) => (
                    <li key={p.pedido_id}>
                      <button type="button" className="link" onClick={() => ir("pedidos", { pedido: p.pedido_id, numero: String(p.numero) })}>{`nº ${p.numero}`}</button>
                      {` @${p.cliente} · −${reais(p.desconto)} · ${reais(p.total)} · ${rotuloDoStatus(p.status)} · ${dataCurta(p.em)}`}
                    </li>
                  ))}
                </ul>
              )}
              {cupom.usos > u.total ? <p className="bz-fraco">Os pedidos de antes de 20/11/2026 contam nos usos, mas não guardavam o cupom.</p> : null}
              {paginas > 1 ? (
                <div className="bz-paginacao">
                  <Botao indisponivel={pagina <= 1 ? "Primeira página." : null} onClick={() => setPagina(pagina - 1)}>Anterior</Botao>
                  <span>{`Página ${pagina} de ${paginas}`}</span>
                  <Botao indisponivel={pagina >= paginas ? "Última página." : null} onClick={() => setPagina(pagina + 1)}>Próxima</Botao>
                </div>
              ) : null}
            </>
          );
        }}
      </Leitura>
    </Dialogo>
  );
}
