"use client";
// Section "Supervisão parental": the guardian's view of each ward and the
// minor's own view, both over the same panel.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { FalhaDaApi } from "@/fundacao/api";
import { Avatar, PADROES_POR_FAIXA } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { Botao, Campo, LinhaDeAlerta } from "../componentes/Pecas";
import * as api from "./api";
import { chavesDasConfiguracoes, useAcesso, useMeuPainel, useMeusPedidos, usePainelDoMenor, usePedidosDoMenor, useVinculos } from "./consultas";
import { Dialogo, FalhaDaSecao, LinhaDeChave } from "./Pecas";
import {
  bloqueioDaProtecao, formatarData, lerFaixa, rotuloDaCategoria, ROTULOS_DA_FAIXA, semResponsavel, textosDaProtecao,
  verificarCodigoDoResponsavel, verificarMinutos, verificarNascimento, verificarSilencio,
} from "./regras";

const codigoDaFalha = (erro: unknown) => (erro instanceof FalhaDaApi ? erro.codigo : null);

type QuemVe = { tipo: "proprio" } | { tipo: "responsavel"; conta: string; nome: string };

function LimiteDiario({ conta, painel }: { conta: string; painel: api.Painel }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const faixa = lerFaixa(painel.faixa);
  const daFaixa = faixa === "protegido" ? PADROES_POR_FAIXA.de13a15.limite_diario_minutos : PADROES_POR_FAIXA[faixa].limite_diario_minutos;
  const inicial = painel.limite_escolhido_minutos ?? painel.limite_diario_minutos ?? daFaixa;
  const [minutos, setMinutos] = useState(inicial === null ? "" : String(inicial));
  const [erro, setErro] = useState<string | null>(null);
  const gravacao = useMutation({
    mutationFn: (m: number) => api.definirLimiteDiario(acesso, conta, m),
    onSuccess: () => cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.painelDoMenor(conta) }),
  });
  const legenda = gravacao.isSuccess
    ? "Salvo. O aviso passa a sair neste número."
    : painel.limite_escolhido_minutos === null
      ? "Hoje vale o número sugerido para a faixa etária. O Pirela não bloqueia o uso: ele avisa você por e-mail."
      : "O Pirela não bloqueia o uso: ele avisa você por e-mail.";
  return (
    <form className="contas-formulario config-grupo" noValidate onSubmit={(e) => {
      e.preventDefault();
      if (gravacao.isPending) return;
      const r = verificarMinutos(minutos);
      setErro(r.ok ? null : r.erro);
      if (r.ok) gravacao.mutate(r.valor);
    }}>
      <Campo rotulo="Avisar-me depois de quantos minutos de uso por dia" inputMode="numeric" value={minutos}
        erro={erro ?? (gravacao.isError ? "Não consegui salvar agora. Tente de novo em instantes." : null)}
        dica={legenda} onChange={(e) => setMinutos(e.target.value)} />
      <Botao type="submit" ocupado={gravacao.isPending}>Salvar</Botao>
    </form>
  );
}

function HorarioDeSilencio({ conta, painel }: { conta: string; painel: api.Painel }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const [inicio, setInicio] = useState(painel.silencio_inicio ?? "22:00");
  const [fim, setFim] = useState(painel.silencio_fim ?? "07:00");
  const [erros, setErros] = useState<{ inicio?: string; fim?: string }>({});
  const gravacao = useMutation({
    mutationFn: () => api.definirSilencio(acesso, conta, inicio, fim),
    onSuccess: () => cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.painelDoMenor(conta) }),
  });
  const legenda = gravacao.isError
    ? "Não consegui salvar o horário. Tente de novo em instantes."
    : gravacao.isSuccess
      ? "Salvo. As notificações param nessa janela."
      : "As notificações param nessa janela. O ajuste fica registrado, e quem é supervisionado vê quem o fez.";
  return (
    <form className="contas-formulario config-grupo" noValidate onSubmit={(e) => {
      e.preventDefault();
      if (gravacao.isPending) return;
      const r = verificarSilencio(inicio, fim);
      setErros(r);
      if (!r.inicio && !r.fim) gravacao.mutate();
    }}>
      <h5>Horário de silêncio</h5>
      <div className="config-colunas">
        <Campo rotulo="Das" inputMode="numeric" placeholder="22:00" maxLength={5} value={inicio} erro={erros.inicio}
          onChange={(e) => setInicio(e.target.value)} />
        <Campo rotulo="Às" inputMode="numeric" placeholder="07:00" maxLength={5} value={fim} erro={erros.fim}
          onChange={(e) => setFim(e.target.value)} />
      </div>
      <p className={gravacao.isError ? "contas-campo__erro" : "config-nota"} role={gravacao.isError ? "alert" : undefined}>{legenda}</p>
      <Botao type="submit" ocupado={gravacao.isPending}>Salvar horário</Botao>
    </form>
  );
}

function ConfirmarIdadeDoMenor({ conta, nome }: { conta: string; nome: string }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const [nascimento, setNascimento] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const confirmacao = useMutation({
    mutationFn: (data: string) => api.confirmarIdadeDoMenor(acesso, conta, data),
    onSuccess: () => cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.painelDoMenor(conta) }),
  });
  return (
    <form className="contas-formulario config-grupo" noValidate onSubmit={(e) => {
      e.preventDefault();
      if (confirmacao.isPending) return;
      const r = verificarNascimento(nascimento);
      setErro(r.ok ? null : r.erro);
      if (r.ok) confirmacao.mutate(r.valor);
    }}>
      <p><strong>{nome}</strong> ainda está no modo protegido. Como responsável verificado, você pode confirmar a idade — fica registrado que foi você.</p>
      <Campo rotulo={`Data de nascimento de ${nome}`} type="date" value={nascimento} erro={erro} onChange={(e) => setNascimento(e.target.value)} />
      {confirmacao.isError ? (
        <LinhaDeAlerta>{api.mensagemDaApi(confirmacao.error) ?? "Não consegui confirmar agora. Tente de novo em instantes."}</LinhaDeAlerta>
      ) : null}
      <Botao type="submit" ocupado={confirmacao.isPending}>Confirmar a idade</Botao>
    </form>
  );
}

function ContatosAguardando({ conta, nome }: { conta: string; nome: string }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const pedidos = usePedidosDoMenor(conta);
  const decisao = useMutation({
    mutationFn: ({ contato, aprovar }: { contato: string; aprovar: boolean }) => api.decidirContato(acesso, conta, contato, aprovar),
    onSuccess: () => cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.pedidosDoMenor(conta) }),
  });
  if (!pedidos.data || pedidos.data.length === 0) return null;
  return (
    <div className="config-grupo">
      <p><strong>{nome}</strong> quer conversar com:</p>
      <ul className="config-lista">
        {pedidos.data.map((p) => (
          <li key={p.contato} className="config-linha">
            <Avatar nome={p.nome} semente={p.contato} tamanho={32} />
            <span className="config-linha__texto">
              <span>{p.nome}</span>
              <span className="config-resumo__valor">{`pedido em ${formatarData(p.pedido_em)}`}</span>
            </span>
            <Botao variante="secundario" ocupado={decisao.isPending && decisao.variables?.contato === p.contato && !decisao.variables.aprovar}
              onClick={() => decisao.mutate({ contato: p.contato, aprovar: false })}>Recusar</Botao>
            <Botao ocupado={decisao.isPending && decisao.variables?.contato === p.contato && decisao.variables.aprovar}
              onClick={() => decisao.mutate({ contato: p.contato, aprovar: true })}>Aprovar</Botao>
          </li>
        ))}
      </ul>
      {decisao.isError ? <LinhaDeAlerta>Não consegui registrar agora. Tente de novo em instantes.</LinhaDeAlerta> : null}
    </div>
  );
}

function Protecoes({ painel, quem }: { painel: api.Painel; quem: QuemVe }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const mudanca = useMutation({
    mutationFn: ({ escopo, liberar }: { escopo: string; liberar: boolean }) => {
      if (quem.tipo !== "responsavel") return Promise.resolve(null);
      return liberar ? api.liberarProtecao(acesso, quem.conta, escopo) : api.restringirProtecao(acesso, quem.conta, escopo);
    },
    onSuccess: () => quem.tipo === "responsavel"
      ? cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.painelDoMenor(quem.conta) })
      : undefined,
  });
  return (
    <>
      {mudanca.isError ? <LinhaDeAlerta>Não consegui mudar esse controle. Tente de novo em instantes.</LinhaDeAlerta> : null}
      {painel.protecoes.map((p) => {
        const { titulo, descricao } = textosDaProtecao(p.nome, p.nota);
        return (
          <LinhaDeChave key={p.nome} titulo={titulo} descricao={descricao} ligada={!p.restrito}
            bloqueio={bloqueioDaProtecao(p, quem.tipo)}
            ocupada={mudanca.isPending && mudanca.variables?.escopo === p.escopo}
            aoMudar={(liberar) => p.escopo && mudanca.mutate({ escopo: p.escopo, liberar })} />
        );
      })}
    </>
  );
}

function Painel({ painel, quem }: { painel: api.Painel; quem: QuemVe }) {
  const proprio = quem.tipo === "proprio";
  const nome = proprio ? "você" : quem.nome;
  const faixa = lerFaixa(painel.faixa);
  return (
    <div className="config-painel">
      <section className="config-cartao">
        <h3>{proprio ? "Onde você está" : `Onde ${nome} está`}</h3>
        <p>Faixa etária: <strong>{ROTULOS_DA_FAIXA[faixa].painel}</strong></p>
        {painel.servidores.length === 0 ? <p>Nenhum servidor.</p> : (
          <ul className="config-lista">{painel.servidores.map((s) => <li key={s.id}>{s.nome}</li>)}</ul>
        )}
        <p className="config-nota">Só os nomes dos servidores — nunca as conversas.</p>
      </section>
      <section className="config-cartao">
        <h3>{proprio ? "Com quem você conversa" : `Com quem ${nome} conversa`}</h3>
        {painel.contatos.length === 0 ? <p>Nenhuma conversa direta.</p> : (
          <ul className="config-lista">
            {painel.contatos.map((c) => (
              <li key={c.conta} className="config-linha">
                <span className="config-linha__texto"><span>{c.nome}</span><span className="config-resumo__valor">{`@${c.username}`}</span></span>
                <span className="config-resumo__valor">
                  {`${c.pedido === "recebido" ? "pedido de mensagem recebido em" : c.pedido === "enviado" ? "pedido de mensagem enviado em" : "desde"} ${formatarData(c.desde)}`}
                </span>
              </li>
            ))}
          </ul>
        )}
        <p className="config-nota">Quem é a outra pessoa e desde quando — as mensagens são cifradas, e nem o Pirela as lê.</p>
      </section>
      <section className="config-cartao">
        <h3>Denúncias que envolveram a conta</h3>
        {painel.denuncias.length === 0 ? <p>Nenhuma nos últimos seis meses.</p> : (
          <ul className="config-lista">
            {painel.denuncias.map((d, i) => (
              <li key={i} className="config-linha">
                <span className="config-linha__texto">
                  <span>{d.papel === "feita"
                    ? (proprio ? "Você denunciou" : `${nome} denunciou`)
                    : (proprio ? "Sua conta foi denunciada" : "A conta foi denunciada")}</span>
                  <span>{rotuloDaCategoria(d.categoria)}</span>
                </span>
                <span className="config-resumo__valor">{`${formatarData(d.quando)} · ${d.decidida ? "decidida" : "em análise"}`}</span>
              </li>
            ))}
          </ul>
        )}
        <p className="config-nota">A categoria e o andamento — nunca o que foi escrito. Denúncia contra a conta só aparece depois de decidida.</p>
      </section>
      <section className="config-cartao">
        <h3>Controles</h3>
        {painel.limite_diario_minutos !== null ? (
          <p>{`Uso hoje: ${painel.uso_hoje_minutos} de ${painel.limite_diario_minutos} minutos`}</p>
        ) : null}
        {painel.silencio_inicio && painel.silencio_fim ? (
          <p>{`Horário de silêncio: ${painel.silencio_inicio} às ${painel.silencio_fim}${painel.silencio_pelo_responsavel ? " · ajustado pelo responsável" : ""}`}</p>
        ) : null}
        {quem.tipo === "responsavel" && faixa !== "adulto" ? (
          <>
            {faixa === "protegido" ? <ConfirmarIdadeDoMenor conta={quem.conta} nome={quem.nome} /> : null}
            <ContatosAguardando conta={quem.conta} nome={quem.nome} />
            <LimiteDiario key={`limite-${painel.limite_escolhido_minutos}`} conta={quem.conta} painel={painel} />
            <HorarioDeSilencio conta={quem.conta} painel={painel} />
          </>
        ) : null}
        <Protecoes painel={painel} quem={quem} />
      </section>
    </div>
  );
}

function PainelDoMenor({ conta, nome }: { conta: string; nome: string }) {
  const painel = usePainelDoMenor(conta);
  if (painel.isPending) return <p role="status">Carregando…</p>;
  if (painel.isError) return <FalhaDaSecao texto={`Não consegui carregar o painel de ${nome}. Tente de novo em instantes.`} aoTentar={() => void painel.refetch()} />;
  return <Painel painel={painel.data} quem={{ tipo: "responsavel", conta, nome }} />;
}

function DialogoDeVinculo({ aoFechar }: { aoFechar: () => void }) {
  const { conta } = useSessao();
  const [copiado, setCopiado] = useState(false);
  return (
    <Dialogo titulo="Vincular conta de menor" aoFechar={aoFechar}>
      <p>O pedido sai da conta do menor — assim ele sabe, desde o começo, que a supervisão existe. Peça que ele abra <strong>Segurança e privacidade › Supervisão parental</strong> e informe este código:</p>
      <div className="config-segredo">
        <code>{conta}</code>
        <Botao variante="secundario" onClick={() => {
          void navigator.clipboard?.writeText(conta ?? "").then(() => setCopiado(true), () => undefined);
        }}>{copiado ? "Copiado" : "Copiar"}</Botao>
      </div>
      <p>O pedido aparece aqui para você confirmar. Para confirmar, sua idade precisa estar verificada como adulta.</p>
      <Botao onClick={aoFechar}>Entendi</Botao>
    </Dialogo>
  );
}

function VistaDoResponsavel({ vinculos }: { vinculos: api.Vinculo[] }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const menores = vinculos.filter((v) => v.papel === "menor");
  const confirmados = menores.filter((v) => v.confirmado);
  const pedidos = menores.filter((v) => !v.confirmado);
  const [escolhido, setEscolhido] = useState<string | null>(null);
  const [dialogo, setDialogo] = useState(false);
  const atual = confirmados.find((v) => v.conta === escolhido) ?? confirmados[0] ?? null;
  const confirmacao = useMutation({
    mutationFn: (menor: string) => api.confirmarMenor(acesso, menor),
    onSuccess: () => cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.vinculos }),
  });
  return (
    <>
      <div className="config-menores" role="group" aria-label="Contas supervisionadas">
        {confirmados.map((v) => (
          <button key={v.conta} type="button" aria-pressed={v.conta === atual?.conta} className="config-menor" onClick={() => setEscolhido(v.conta)}>
            <Avatar nome={v.nome} semente={v.conta} tamanho={36} />
            <span className="config-linha__texto"><span>{v.nome}</span><span className="config-resumo__valor">conta protegida</span></span>
          </button>
        ))}
        <Botao variante="secundario" onClick={() => setDialogo(true)}>+ Vincular conta de menor</Botao>
      </div>
      {pedidos.length > 0 ? (
        <section className="config-cartao" aria-labelledby="pedidos-de-vinculo">
          <h3 id="pedidos-de-vinculo">Pedidos de vínculo</h3>
          <ul className="config-lista">
            {pedidos.map((v) => (
              <li key={v.conta} className="config-linha">
                <Avatar nome={v.nome} semente={v.conta} tamanho={32} />
                <span className="config-linha__texto"><span><strong>{v.nome}</strong> pediu que você seja responsável pela conta dele.</span></span>
                <Botao ocupado={confirmacao.isPending && confirmacao.variables === v.conta} onClick={() => confirmacao.mutate(v.conta)}>Confirmar</Botao>
              </li>
            ))}
          </ul>
          {confirmacao.isError ? (
            <LinhaDeAlerta>{codigoDaFalha(confirmacao.error) === "GUARDIAN_CONSENT_REQUIRED"
              ? "Para ser responsável, sua conta precisa ter idade verificada como adulta (Verificação de idade)."
              : "Não consegui confirmar agora. Tente de novo em instantes."}</LinhaDeAlerta>
          ) : null}
        </section>
      ) : null}
      {menores.length === 0 ? (
        <p>Nenhuma conta de menor está vinculada a você. Para vincular, o menor envia o pedido pela conta dele, com o código da sua conta.</p>
      ) : null}
      {atual ? <PainelDoMenor key={atual.conta} conta={atual.conta} nome={atual.nome} /> : null}
      {dialogo ? <DialogoDeVinculo aoFechar={() => setDialogo(false)} /> : null}
    </>
  );
}

function VistaDoMenor({ vinculos, painel }: { vinculos: api.Vinculo[]; painel: api.Painel }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const responsaveis = vinculos.filter((v) => v.papel === "responsavel");
  const temConfirmado = responsaveis.some((v) => v.confirmado);
  const aguardando = useMeusPedidos(temConfirmado);
  const [codigo, setCodigo] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const pedido = useMutation({
    mutationFn: (c: string) => api.pedirResponsavel(acesso, c),
    onSuccess: async () => {
      setCodigo("");
      await cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.vinculos });
    },
  });
  const falha = pedido.isError
    ? codigoDaFalha(pedido.error) === "UNKNOWN_USER"
      ? "Nenhuma conta com esse código. Confira com seu responsável."
      : codigoDaFalha(pedido.error) === "GUARDIAN_CONSENT_REQUIRED"
        ? "Esse é o código da sua própria conta."
        : "Não consegui enviar agora. Tente de novo em instantes."
    : null;
  return (
    <>
      <section className="config-cartao" aria-labelledby="seus-responsaveis">
        <h3 id="seus-responsaveis">Seus responsáveis</h3>
        {responsaveis.length === 0 ? <p>{semResponsavel(lerFaixa(painel.faixa))}</p> : (
          <ul className="config-lista">
            {responsaveis.map((v) => (
              <li key={v.conta} className="config-linha">
                <Avatar nome={v.nome} semente={v.conta} tamanho={32} />
                <span className="config-linha__texto">
                  <span>{v.nome}</span>
                  <span className="config-resumo__valor">{v.confirmado ? "responsável" : "aguardando confirmação"}</span>
                </span>
              </li>
            ))}
          </ul>
        )}
        <form className="contas-formulario" noValidate onSubmit={(e) => {
          e.preventDefault();
          if (pedido.isPending) return;
          const r = verificarCodigoDoResponsavel(codigo);
          setErro(r.ok ? null : r.erro);
          if (r.ok) pedido.mutate(r.valor);
        }}>
          <Campo rotulo="Código da conta do responsável" inputMode="numeric" value={codigo} erro={erro ?? falha}
            dica="Seu responsável encontra o código na conta dele, em Segurança e privacidade › Supervisão parental › Vincular conta de menor. O vínculo só vale depois que ele confirmar."
            onChange={(e) => setCodigo(e.target.value)} />
          <Botao type="submit" ocupado={pedido.isPending}>Pedir vínculo</Botao>
        </form>
        {temConfirmado && aguardando.data && aguardando.data.length > 0 ? (
          <div className="config-grupo">
            <p>Esperando seu responsável aprovar:</p>
            <ul className="config-lista">
              {aguardando.data.map((p) => <li key={p.contato}>{`${p.nome} · pedido em ${formatarData(p.pedido_em)}`}</li>)}
            </ul>
          </div>
        ) : null}
      </section>
      <Painel painel={painel} quem={{ tipo: "proprio" }} />
    </>
  );
}

export function SecaoSupervisao() {
  const painel = useMeuPainel();
  const vinculos = useVinculos();
  let corpo;
  if (painel.isError || vinculos.isError) {
    corpo = <FalhaDaSecao texto="Não consegui carregar a supervisão. Tente de novo em instantes." aoTentar={() => {
      if (painel.isError) void painel.refetch();
      if (vinculos.isError) void vinculos.refetch();
    }} />;
  } else if (painel.isPending || vinculos.isPending) {
    corpo = <p role="status">Carregando…</p>;
  } else if (lerFaixa(painel.data.faixa) === "adulto") {
    corpo = <VistaDoResponsavel vinculos={vinculos.data} />;
  } else {
    corpo = <VistaDoMenor vinculos={vinculos.data} painel={painel.data} />;
  }
  return (
    <>
      <header className="config-cabecalho">
        <h2>Supervisão parental</h2>
        <p>Responsáveis acompanham contas de menores com controles que já começam no nível mais protetor.</p>
      </header>
      {corpo}
      <p className="config-nota">O responsável vê com quem e onde o menor interage, mas não lê o conteúdo de mensagens privadas. O menor é avisado de que a supervisão está ativa.</p>
    </>
  );
}
