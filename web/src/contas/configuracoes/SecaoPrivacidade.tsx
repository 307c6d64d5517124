"use client";
// Section "Privacidade": who finds and sees what (also in the compact list),
// consents, the data subject's rights with the export, the message purge
// and account deletion, the requests filed and the retention table.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { explicarFalha, FalhaDaApi, SemRede } from "@/fundacao/api";
import { DialogoDeConfirmacao, FalhaAoCarregar, Icone, type NomeDoIcone } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useBaixarArquivo } from "@/fundacao/ponte";
import { useEu } from "@/fundacao/sessao";
import { useNucleo } from "@/nucleo";
import { Botao, Campo, LinhaDeAlerta } from "../componentes/Pecas";
import * as api from "./apiDosAjustes";
import * as apiDaConta from "./api";
import { chavesDasConfiguracoes, useAcesso, useTelefone } from "./consultas";
import { chavesDosAjustes, useAvisoDeExclusao, useExpurgos, usePedidos, usePrivacidade } from "./consultasDosAjustes";
import { Dialogo, LinhaDeChave } from "./Pecas";
import { formatarData, lerFaixa } from "./regras";
import {
  ARQUIVO_INDISPONIVEL, exportacaoPronta, exportacaoSumiu, FALHA_DO_PEDIDO, linhaDoAviso, linhaDoExpurgo, linhaDoPedido,
  linhaDoPedidoRegistrado, palavrasDaExclusao, PALAVRA_DA_EXCLUSAO, podeExcluir, TABELA_DE_RETENCAO, textoDaExportacao,
  textosDaExclusaoRegistrada,
} from "./regrasDaPrivacidade";

// The conversation list of the direct messages, which follows these switches.
const CHAVE_DAS_CONVERSAS = ["dms"] as const;

function MeEncontrarPeloNumero() {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const telefone = useTelefone();
  const mudar = useMutation({
    mutationFn: (v: boolean) => apiDaConta.tornarEncontravel(acesso, v),
    onSettled: () => cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.telefone }),
  });
  if (telefone.isPending) return <p role="status">Carregando…</p>;
  const numero = telefone.data ?? null;
  return (
    <LinhaDeChave titulo="Me encontrar pelo número"
      descricao={!numero ? "Sem número vinculado" : numero.encontravel ? "Quem tem seu número te acha na busca" : "Ninguém — só pelo @user"}
      bloqueio={numero ? null : "Vincule um número primeiro."}
      ligada={numero?.encontravel === true} ocupada={mudar.isPending} aoMudar={(v) => mudar.mutate(v)} />
  );
}

/** The privacy switches: also shown in the compact list. */
/** `titulo` heads the block where it stands alone, in the compact list. */
export function BlocoDaPrivacidade({ titulo }: { titulo?: string }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const eu = useEu();
  const privacidade = usePrivacidade();
  const { presenca } = useNucleo();
  const mudar = useMutation({
    mutationFn: (campo: Partial<api.PrivacidadeDasConversas>) => api.mudarPrivacidade(acesso, campo),
    onSuccess: (_, campo) => cliente.setQueryData(chavesDosAjustes.privacidade, (antes: unknown) => ({ ...(antes as object | undefined), ...campo })),
    onSettled: () => Promise.all([
      cliente.invalidateQueries({ queryKey: chavesDosAjustes.privacidade }),
      cliente.invalidateQueries({ queryKey: CHAVE_DAS_CONVERSAS }),
    ]),
  });
  const p = privacidade.data;
  const adulto = lerFaixa(eu.data?.faixa_etaria) === "adulto";
  const ocupada = mudar.isPending;
  return (
    <section aria-label={titulo ?? "Privacidade"} className="config-cartao">
      {titulo ? <h3>{titulo}</h3> : null}
      <div className="config-linha">
        <div>
          <span className="config-resumo__titulo">Quem vê meu número</span>
          <span className="config-resumo__valor">Ninguém</span>
        </div>
      </div>
      <MeEncontrarPeloNumero />
      {privacidade.isPending ? <p role="status">Carregando…</p> : null}
      {privacidade.isError ? <FalhaAoCarregar oQue="a privacidade" aoTentarDeNovo={() => void privacidade.refetch()} /> : null}
      {p ? (
        <>
          <LinhaDeChave titulo="Aparecer online" ligada={p.aparecer_online} ocupada={ocupada}
            descricao={p.aparecer_online ? "Quem divide servidor ou conversa com você" : "Ninguém vê quando você está online"}
            aoMudar={(v) => {
              presenca(v ? "online" : "invisivel");
              mudar.mutate({ aparecer_online: v });
            }} />
          {p.pode_compartilhar_atividade ? (
            <LinhaDeChave titulo="Compartilhar atividade de jogo" ligada={p.compartilhar_atividade} ocupada={ocupada}
              descricao={p.compartilhar_atividade
                ? "Quem divide servidor ou conversa vê o jogo aberto no app de computador"
                : "Desligada — ninguém vê o que você joga"}
              aoMudar={(v) => mudar.mutate({ compartilhar_atividade: v })} />
          ) : null}
          <LinhaDeChave titulo="Confirmação de leitura" ligada={p.confirmacao_de_leitura} ocupada={ocupada}
            descricao={p.confirmacao_de_leitura ? "✓✓ verde quando leem" : "Desligada — você também não vê a dos outros"}
            aoMudar={(v) => mudar.mutate({ confirmacao_de_leitura: v })} />
          {adulto ? (
            <LinhaDeChave titulo="Mensagens de desconhecidos" ligada={p.mensagens_de_desconhecidos === "pedidos"} ocupada={ocupada}
              descricao={p.mensagens_de_desconhecidos === "pedidos"
                ? "Vão para “Pedidos de mensagem”, sem notificar"
                : "Não chegam — só quem já conversa com você"}
              aoMudar={(v) => mudar.mutate({ mensagens_de_desconhecidos: v ? "pedidos" : "ninguem" })} />
          ) : (
            <div className="config-linha">
              <div>
                <span className="config-resumo__titulo">Mensagens de desconhecidos</span>
                <span className="config-resumo__valor">Não chegam — só amigos e contatos aprovados, pela proteção da sua idade</span>
              </div>
            </div>
          )}
        </>
      ) : null}
      {mudar.isError ? <LinhaDeAlerta>{explicarFalha(mudar.error, "mudar a privacidade")}</LinhaDeAlerta> : null}
    </section>
  );
}

function Consentimentos() {
  return (
    <section aria-labelledby="consentimentos" className="config-grupo">
      <h4 id="consentimentos">Consentimentos</h4>
      <LinhaDeChave titulo="Funcionamento essencial" ligada
        descricao="Necessário para entregar mensagens e manter sua conta segura (base legal: execução de contrato)."
        bloqueio="Sempre ativo: sem isto não há conta." />
      <p className="config-nota">O Pirela não usa seus dados para métricas de uso, recomendação personalizada, marketing nem pesquisas — não há nada opcional para desligar. Se um dia houver, ele aparece aqui desligado, esperando você.</p>
    </section>
  );
}

interface Direito {
  icone: NomeDoIcone;
  titulo: string;
  texto: string;
  botao: string;
  perigo?: boolean;
  acao: { pedido: string } | { abrir: "expurgo" | "exclusao" };
}

const DIREITOS: readonly Direito[] = [
  { icone: "download", titulo: "Exportar meus dados", texto: "Mensagens, servidores, configurações e consentimentos em formato aberto (JSON).",
    botao: "Solicitar exportação", acao: { pedido: "portabilidade" } },
  { icone: "edit", titulo: "Corrigir dados", texto: "Peça a correção de nome ou e-mail. A faixa etária é verificada de novo, não editada.",
    botao: "Pedir correção", acao: { pedido: "correcao" } },
  { icone: "undo", titulo: "Revogar consentimentos", texto: "Retira o que você autorizou além do essencial, de uma vez.",
    botao: "Revogar", acao: { pedido: "revogacao_de_consentimento" } },
  { icone: "trash", titulo: "Apagar minhas mensagens", texto: "Todas as que você escreveu em servidores. Se excluir a conta sem isso, elas ficam, sem seu nome.",
    botao: "Apagar mensagens", perigo: true, acao: { abrir: "expurgo" } },
  { icone: "alert", titulo: "Excluir conta", texto: "Apagamos seus dados, exceto o que a lei obriga a guardar (como registros de acesso).",
    botao: "Excluir minha conta", perigo: true, acao: { abrir: "exclusao" } },
];

function falhaDoDownload(erro: unknown): string {
  if (erro instanceof FalhaDaApi || erro instanceof SemRede) return explicarFalha(erro, "baixar seus dados");
  return "Não consegui salvar “meus-dados.json” no aparelho. Confira se há espaço livre e tente de novo.";
}

function BaixarMeusDados({ pedido }: { pedido: api.Pedido }) {
  const acesso = useAcesso();
  const mostrar = useToast();
  const baixar = useBaixarArquivo();
  const [sumiu, setSumiu] = useState(false);
  const download = useMutation({
    mutationFn: async () => {
      const dados = await api.baixarExportacao(acesso, pedido.id);
      // The routine itself toasts "Salvo em …" on the desktop.
      await baixar("meus-dados.json", new TextEncoder().encode(textoDaExportacao(dados)), "application/json");
    },
    onSuccess: () => setSumiu(false),
    onError: (erro) => {
      if (exportacaoSumiu(erro)) setSumiu(true);
      mostrar(falhaDoDownload(erro), { duracaoMs: 8_000 });
    },
  });
  return (
    <>
      <p className="config-nota">{sumiu ? ARQUIVO_INDISPONIVEL : "Seus dados num arquivo JSON, disponível por tempo limitado."}</p>
      <Botao variante="secundario" ocupado={download.isPending} onClick={() => download.mutate()}>Baixar meus dados</Botao>
    </>
  );
}

function Desistir({ pedido }: { pedido: api.Pedido }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const desistir = useMutation({
    mutationFn: () => api.desistirDoPedido(acesso, pedido.id),
    onSettled: () => cliente.invalidateQueries({ queryKey: chavesDosAjustes.pedidos }),
  });
  return (
    <>
      <p>{`A conta é anonimizada a partir de ${formatarData(pedido.desistivel_ate)}. Até lá, você pode desistir.`}</p>
      <Botao variante="secundario" ocupado={desistir.isPending} onClick={() => desistir.mutate()}>Desistir da exclusão</Botao>
      {desistir.isError ? <LinhaDeAlerta>{explicarFalha(desistir.error, "desistir da exclusão")}</LinhaDeAlerta> : null}
    </>
  );
}

function SeusPedidos() {
  const pedidos = usePedidos();
  const lista = pedidos.data ?? [];
  if (pedidos.isError) return <FalhaAoCarregar oQue="seus pedidos" aoTentarDeNovo={() => void pedidos.refetch()} />;
  if (lista.length === 0) return null;
  return (
    <section aria-labelledby="seus-pedidos" className="config-grupo">
      <h4 id="seus-pedidos">Seus pedidos</h4>
      <ul className="config-lista">
        {lista.map((p) => {
          const linha = linhaDoPedido(p);
          return (
            <li key={p.id} className="config-linha">
              <div>
                <span className="config-resumo__titulo">{linha.titulo}</span>
                <span className="config-resumo__valor">{linha.estado}</span>
                {exportacaoPronta(p) ? <BaixarMeusDados pedido={p} /> : null}
                {p.desistivel_ate ? <Desistir pedido={p} /> : null}
              </div>
            </li>
          );
        })}
      </ul>
    </section>
  );
}

function SituacaoDoExpurgo() {
  const expurgos = useExpurgos();
  const ultimo = expurgos.data?.[0];
  return ultimo ? <p role="status" className="config-nota">{linhaDoExpurgo(ultimo)}</p> : null;
}

function ConfirmarExpurgo({ aoFechar }: { aoFechar: () => void }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const apagar = useMutation({
    mutationFn: () => api.apagarMinhasMensagens(acesso),
    onSuccess: (novo) => {
      // The new purge goes first at once; the polling takes it from there.
      cliente.setQueryData(chavesDosAjustes.expurgos, (antes: api.Expurgo[] | undefined) => [novo, ...(antes ?? []).filter((e) => e.id !== novo.id)]);
      aoFechar();
    },
  });
  return (
    <DialogoDeConfirmacao aberto perigosa palavra="APAGAR" titulo="Apagar todas as suas mensagens?"
      texto="Some tudo o que você escreveu em servidores, em todos os canais. Não dá para desfazer — e as respostas de outras pessoas ficam."
      confirmar="Apagar todas" ocupado={apagar.isPending} erro={apagar.isError ? explicarFalha(apagar.error, "apagar as mensagens") : null}
      aoConfirmar={() => apagar.mutate()} aoMudar={(aberto) => {
        if (!aberto && !apagar.isPending) aoFechar();
      }} />
  );
}

function DialogoDeExclusao({ aoFechar }: { aoFechar: () => void }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const aviso = useAvisoDeExclusao();
  const [confirmacao, setConfirmacao] = useState("");
  const [senha, setSenha] = useState("");
  const excluir = useMutation({
    mutationFn: () => api.excluirConta(acesso, senha),
    onSuccess: () => {
      setSenha("");
      void cliente.invalidateQueries({ queryKey: chavesDosAjustes.pedidos });
    },
  });
  if (excluir.isSuccess) {
    return (
      <Dialogo titulo="Pedido de exclusão registrado" aoFechar={aoFechar}>
        {textosDaExclusaoRegistrada(excluir.data).map((t) => <p key={t}>{t}</p>)}
        <Botao onClick={aoFechar}>Fechar</Botao>
      </Dialogo>
    );
  }
  const pode = podeExcluir(confirmacao, senha, aviso.isSuccess);
  return (
    <Dialogo titulo="Excluir sua conta?" podeFechar={!excluir.isPending} aoFechar={aoFechar}>
      {aviso.isPending ? <p role="status">Carregando…</p> : null}
      {aviso.isError ? (
        <LinhaDeAlerta>Não consegui carregar o que acontece com seus dados. Sem isso, não dá para decidir — tente de novo em instantes.</LinhaDeAlerta>
      ) : null}
      {aviso.data ? (
        <>
          <p>O que acontece com cada coisa:</p>
          <ul className="config-aviso-da-exclusao">
            {aviso.data.map((item) => (
              <li key={item.categoria}>
                <strong>{linhaDoAviso(item)}</strong>
                <small>{item.fundamento ? `${item.porque} (${item.fundamento})` : item.porque}</small>
              </li>
            ))}
          </ul>
        </>
      ) : null}
      <form className="contas-formulario" noValidate onSubmit={(e) => {
        e.preventDefault();
        if (pode && !excluir.isPending) excluir.mutate();
      }}>
        <Campo rotulo={`Para confirmar, digite "${PALAVRA_DA_EXCLUSAO}"`} autoComplete="off" value={confirmacao}
          onChange={(e) => setConfirmacao(e.target.value)} />
        <Campo rotulo="Sua senha" type="password" autoComplete="current-password" value={senha}
          onChange={(e) => setSenha(e.target.value)} />
        {excluir.isError ? <LinhaDeAlerta>{palavrasDaExclusao(excluir.error)}</LinhaDeAlerta> : null}
        <Botao type="submit" className="config-perigo" ocupado={excluir.isPending} disabled={!pode}
          motivo="Digite EXCLUIR e sua senha para confirmar.">Excluir minha conta</Botao>
      </form>
    </Dialogo>
  );
}

function DireitosDoTitular() {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const [aberto, setAberto] = useState<"expurgo" | "exclusao" | null>(null);
  const pedir = useMutation({
    mutationFn: (direito: string) => api.registrarPedido(acesso, direito),
    onSettled: () => cliente.invalidateQueries({ queryKey: chavesDosAjustes.pedidos }),
  });
  return (
    <section aria-labelledby="seus-direitos" className="config-grupo">
      <h4 id="seus-direitos">Seus direitos como titular (LGPD, art. 18)</h4>
      <ul className="config-direitos">
        {DIREITOS.map((d) => (
          <li key={d.titulo}>
            <div className="config-cartao">
              <Icone nome={d.icone} tamanho={22} />
              <h5 className={d.perigo ? "config-perigo" : undefined}>{d.titulo}</h5>
              <p>{d.texto}</p>
              <Botao variante={d.perigo ? "principal" : "secundario"} className={d.perigo ? "config-perigo" : undefined}
                ocupado={"pedido" in d.acao && pedir.isPending && pedir.variables === d.acao.pedido}
                onClick={() => ("pedido" in d.acao ? pedir.mutate(d.acao.pedido) : setAberto(d.acao.abrir))}>
                {d.botao}
              </Botao>
            </div>
          </li>
        ))}
      </ul>
      {pedir.isSuccess ? <p role="status">{linhaDoPedidoRegistrado(pedir.data)}</p> : null}
      {pedir.isError ? <LinhaDeAlerta>{FALHA_DO_PEDIDO}</LinhaDeAlerta> : null}
      <SituacaoDoExpurgo />
      <SeusPedidos />
      {aberto === "expurgo" ? <ConfirmarExpurgo aoFechar={() => setAberto(null)} /> : null}
      {aberto === "exclusao" ? <DialogoDeExclusao aoFechar={() => setAberto(null)} /> : null}
    </section>
  );
}

function Retencao() {
  return (
    <section aria-labelledby="retencao" className="config-grupo">
      <h4 id="retencao">Por quanto tempo guardamos</h4>
      <div className="config-tabela-rolagem">
        <table className="config-tabela">
          <tbody>
            {TABELA_DE_RETENCAO.map(([item, prazo]) => (
              <tr key={item}><th scope="row">{item}</th><td>{prazo}</td></tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}

export function SecaoPrivacidade() {
  return (
    <>
      <header className="config-cabecalho">
        <h2>Privacidade</h2>
        <p>Quem te encontra, o que aparece de você e o que fazer com os seus dados.</p>
      </header>
      <BlocoDaPrivacidade />
      <section aria-labelledby="privacidade-e-dados" className="config-cartao">
        <h3 id="privacidade-e-dados">Privacidade e seus dados</h3>
        <p>Você exerce seus direitos da LGPD direto aqui, sem precisar abrir chamado.</p>
        <Consentimentos />
        <DireitosDoTitular />
        <Retencao />
      </section>
    </>
  );
}
