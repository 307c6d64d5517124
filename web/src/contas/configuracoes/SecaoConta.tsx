"use client";
// Section "Conta e segurança": the summary, the phone, the access block
// (passkeys, two-step verification, password, sessions) and their dialogs.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { useState } from "react";
import { explicarFalha } from "@/fundacao/api";
import { FalhaAoCarregar, Icone } from "@/fundacao/kit";
import { enderecoDaSecao } from "@/fundacao/layout";
import { criarPasskey, passkeyDisponivel, useEu } from "@/fundacao/sessao";
import { mensagemDoCampo } from "@/nucleo";
import { Botao, Campo, LinhaDeAlerta } from "../componentes/Pecas";
import * as api from "./api";
import { chavesDasConfiguracoes, useAcesso, useDispositivos, useMfa, usePasskeys, useTelefone } from "./consultas";
import { Dialogo, LinhaDeChave } from "./Pecas";
import {
  agruparSegredo, linkDoAutenticador, mascararEmailDoResumo, nomeDaPasskey, palavrasDaTrocaDeSenha, palavrasDoMfa,
  palavrasDoTelefone, resumoDasPasskeys, resumoDoTelefone, rotuloDoResumo, TAMANHO_DO_CAMPO_DO_AUTENTICADOR,
  TAMANHO_DO_NOME_DA_PASSKEY, tempoRelativo, verificarCodigoDoAutenticador, verificarCodigoSms, verificarTrocaDeSenha,
  type ErrosDaTroca,
} from "./regras";

function LinkDoResumo({ href, palavra }: { href: string; palavra: string }) {
  const conteudo = (
    <>
      <span className="config-resumo__palavra">{palavra}</span>
      <Icone nome="chevron" tamanho={16} className="config-resumo__seta" />
    </>
  );
  return href.startsWith("#")
    ? <a href={href} className="config-resumo__link">{conteudo}</a>
    : <Link href={href} className="config-resumo__link">{conteudo}</Link>;
}

function LinhaDoResumo({ titulo, valor, link }: { titulo: string; valor: string; link?: { href: string; palavra: string } }) {
  return (
    <li className="config-resumo__linha">
      <div>
        <span className="config-resumo__titulo">{titulo}</span>
        <span className="config-resumo__valor">{valor}</span>
      </div>
      {link ? <LinkDoResumo {...link} /> : null}
    </li>
  );
}

function ResumoDaConta({ de }: { de: string | null }) {
  const eu = useEu();
  const telefone = useTelefone();
  const passkeys = usePasskeys();
  const mfa = useMfa();
  const email = eu.data?.email;
  const valorDoEmail = eu.isPending
    ? "Carregando…"
    : `${mascararEmailDoResumo(email)} · ${eu.data?.email_verificado ? "confirmado" : "não confirmado"}`;
  const valorDoTelefone = telefone.isPending
    ? "Carregando…"
    : telefone.data
      ? resumoDoTelefone(telefone.data)
      : "Nenhum número vinculado";
  return (
    <section aria-labelledby="resumo-da-conta" className="config-cartao">
      <h3 id="resumo-da-conta">Resumo da conta</h3>
      <ul className="config-resumo">
        <LinhaDoResumo titulo="E-mail" valor={valorDoEmail} />
        <LinhaDoResumo titulo="Telefone" valor={telefone.isError ? "Não consegui carregar" : valorDoTelefone}
          link={{ href: "#telefone", palavra: "Ver" }} />
        <LinhaDoResumo titulo="Verificação de idade" valor={eu.isPending ? "Carregando…" : rotuloDoResumo(eu.data?.faixa_etaria ?? null)}
          link={{ href: enderecoDaSecao("idade", de), palavra: "Ver detalhes" }} />
        <LinhaDoResumo titulo="Passkeys e verificação em duas etapas"
          valor={passkeys.data && mfa.data ? resumoDasPasskeys(passkeys.data.length, mfa.data.ativo) : "Carregando…"}
          link={{ href: "#acesso", palavra: "Gerenciar" }} />
        <LinhaDoResumo titulo="Sessões ativas" valor="Onde a sua conta está aberta" link={{ href: "#sessoes", palavra: "Ver todos" }} />
      </ul>
    </section>
  );
}

export function BlocoDoTelefone() {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const telefone = useTelefone();
  const [numero, setNumero] = useState("");
  const [codigo, setCodigo] = useState("");
  const [passo, setPasso] = useState<"numero" | "codigo">("numero");
  const [erroLocal, setErroLocal] = useState<string | null>(null);
  const atualizar = () => cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.telefone });

  const envio = useMutation({
    mutationFn: (n: string) => api.adicionarTelefone(acesso, n),
    onSuccess: () => setPasso("codigo"),
  });
  const confirmacao = useMutation({
    mutationFn: (c: string) => api.confirmarTelefone(acesso, numero, c),
    onSuccess: async () => {
      await atualizar();
      setPasso("numero");
      setNumero("");
      setCodigo("");
    },
  });
  const remocao = useMutation({ mutationFn: () => api.removerTelefone(acesso), onSuccess: atualizar });
  const encontravel = useMutation({ mutationFn: (v: boolean) => api.tornarEncontravel(acesso, v), onSuccess: atualizar });

  let corpo;
  if (telefone.isPending) corpo = <p role="status">Carregando…</p>;
  else if (telefone.isError) corpo = <FalhaAoCarregar oQue="o telefone" aoTentarDeNovo={() => void telefone.refetch()} />;
  else if (telefone.data) {
    corpo = (
      <>
        <div className="config-linha">
          <div>
            <span className="config-resumo__titulo">Número de telefone</span>
            <span className="config-resumo__valor">{resumoDoTelefone(telefone.data)}</span>
          </div>
          <Botao variante="secundario" ocupado={remocao.isPending} onClick={() => remocao.mutate()}>Remover</Botao>
        </div>
        <LinhaDeChave titulo="Me encontrar pelo número"
          descricao="Quem souber o seu número exato encontra você na busca. Desligado, o número só protege a conta."
          ligada={telefone.data.encontravel} ocupada={encontravel.isPending} aoMudar={(v) => encontravel.mutate(v)} />
      </>
    );
  } else if (passo === "numero") {
    corpo = (
      <form className="contas-formulario" noValidate onSubmit={async (e) => {
        e.preventDefault();
        if (envio.isPending) return;
        const erro = (await mensagemDoCampo("telefone", numero)) ?? null;
        setErroLocal(erro);
        if (erro === null) envio.mutate(numero);
      }}>
        <p>O número protege a sua conta e fica oculto. Você decide depois se quer ser encontrado por ele.</p>
        <Campo rotulo="Celular com DDD" type="tel" inputMode="tel" autoComplete="tel-national" placeholder="(11) 91234-5678"
          value={numero} erro={erroLocal ?? (envio.error ? palavrasDoTelefone(envio.error, "enviar") : null)}
          onChange={(e) => setNumero(e.target.value)} />
        <Botao type="submit" ocupado={envio.isPending}>Enviar código</Botao>
      </form>
    );
  } else {
    corpo = (
      <form className="contas-formulario" noValidate onSubmit={(e) => {
        e.preventDefault();
        if (confirmacao.isPending) return;
        const r = verificarCodigoSms(codigo);
        setErroLocal(r.ok ? null : r.erro);
        if (r.ok) confirmacao.mutate(r.valor);
      }}>
        <p>{`Mandamos um código por SMS para o número que termina em ${numero.replace(/\D/g, "").slice(-4)}.`}</p>
        <Campo rotulo="Código do SMS" inputMode="numeric" autoComplete="one-time-code" value={codigo}
          erro={erroLocal ?? (confirmacao.error ? palavrasDoTelefone(confirmacao.error, "confirmar") : null)}
          onChange={(e) => setCodigo(e.target.value)} />
        <Botao type="submit" ocupado={confirmacao.isPending}>Confirmar</Botao>
        <Botao variante="secundario" onClick={() => {
          setPasso("numero");
          setCodigo("");
          setErroLocal(null);
          envio.reset();
          confirmacao.reset();
        }}>Outro número</Botao>
      </form>
    );
  }
  return (
    <section id="telefone" aria-labelledby="bloco-telefone" className="config-cartao">
      <h3 id="bloco-telefone">Telefone</h3>
      {corpo}
      {remocao.isError ? <LinhaDeAlerta>{explicarFalha(remocao.error, "remover o número")}</LinhaDeAlerta> : null}
      {encontravel.isError ? <LinhaDeAlerta>{explicarFalha(encontravel.error, "mudar essa opção")}</LinhaDeAlerta> : null}
    </section>
  );
}

function eCancelamento(erro: unknown): boolean {
  return erro instanceof DOMException && (erro.name === "NotAllowedError" || erro.name === "AbortError");
}

function Passkeys() {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const passkeys = usePasskeys();
  const oferecidas = passkeyDisponivel();
  const [nome, setNome] = useState("");
  const [aviso, setAviso] = useState<string | null>(null);
  const atualizar = () => cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.passkeys });
  const criacao = useMutation({
    mutationFn: async () => {
      const opcoes = await api.opcoesDaPasskey(acesso);
      const nova = await criarPasskey(opcoes);
      if (!nova) return false;
      await api.salvarPasskey(acesso, nomeDaPasskey(nome), nova);
      return true;
    },
    onMutate: () => setAviso(null),
    onSuccess: async (salva) => {
      if (!salva) return setAviso("Cancelado no aparelho. Nada foi salvo.");
      setNome("");
      await atualizar();
    },
    onError: (erro) => setAviso(eCancelamento(erro) ? "Cancelado no aparelho. Nada foi salvo." : "Não deu para salvar a passkey. Tente de novo."),
  });
  const remocao = useMutation({ mutationFn: (id: string) => api.removerPasskey(acesso, id), onSuccess: atualizar });

  return (
    <div className="config-grupo">
      <h4>Entrar com chave de acesso (passkey)</h4>
      <p>Sem senha para vazar: a chave mora no seu aparelho e só funciona com a biometria ou o PIN dele.</p>
      {passkeys.isPending ? <p role="status">Carregando…</p> : null}
      {passkeys.data && passkeys.data.length > 0 ? (
        <ul aria-label="Suas passkeys" className="config-lista">
          {passkeys.data.map((p) => (
            <li key={p.id} className="config-linha">
              <span>{`${p.nome} · ${p.usada_em ? `usada ${tempoRelativo(p.usada_em)}` : "ainda não usada"}`}</span>
              <Botao variante="secundario" ocupado={remocao.isPending && remocao.variables === p.id}
                onClick={() => remocao.mutate(p.id)}>Remover</Botao>
            </li>
          ))}
        </ul>
      ) : null}
      {oferecidas ? (
        <form className="contas-formulario" noValidate onSubmit={(e) => {
          e.preventDefault();
          if (!criacao.isPending) criacao.mutate();
        }}>
          <Campo rotulo="Nome da passkey" placeholder="Ex.: celular, notebook" maxLength={TAMANHO_DO_NOME_DA_PASSKEY}
            value={nome} onChange={(e) => setNome(e.target.value)} />
          <Botao type="submit" ocupado={criacao.isPending}>Adicionar passkey</Botao>
        </form>
      ) : (
        <p>Este navegador não cria passkeys. Use o navegador do celular ou do computador.</p>
      )}
      {aviso ? <LinhaDeAlerta>{aviso}</LinhaDeAlerta> : null}
      {remocao.isError ? <LinhaDeAlerta>{explicarFalha(remocao.error, "remover a passkey")}</LinhaDeAlerta> : null}
    </div>
  );
}

function CampoDoAutenticador({ rotulo, valor, aoMudar, erro }: { rotulo: string; valor: string; aoMudar: (v: string) => void; erro?: string | null }) {
  return (
    <Campo rotulo={rotulo} inputMode="numeric" autoComplete="one-time-code" maxLength={TAMANHO_DO_CAMPO_DO_AUTENTICADOR}
      value={valor} erro={erro} onChange={(e) => aoMudar(e.target.value)} />
  );
}

function DialogoLigarMfa({ aoFechar }: { aoFechar: () => void }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const [codigo, setCodigo] = useState("");
  const [erroLocal, setErroLocal] = useState<string | null>(null);
  // The key and the recovery codes leave memory with the dialog.
  const inicio = useMutation({ mutationFn: () => api.comecarMfa(acesso), gcTime: 0 });
  const confirmacao = useMutation({
    mutationFn: (c: number) => api.confirmarMfa(acesso, c),
    gcTime: 0,
    onSuccess: () => cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.mfa }),
  });
  const ocupado = inicio.isPending || confirmacao.isPending;

  if (confirmacao.data) {
    return (
      <Dialogo titulo="Guarde estes códigos" aoFechar={aoFechar}>
        <p>Se você perder o celular, cada código destes entra uma vez no lugar do app. Eles aparecem <strong>só agora</strong> — guarde num lugar seguro.</p>
        <ul aria-label="Códigos de recuperação" className="config-codigos">
          {confirmacao.data.map((c) => <li key={c}><code>{c}</code></li>)}
        </ul>
        <Botao onClick={aoFechar}>Concluir</Botao>
      </Dialogo>
    );
  }
  const link = inicio.data ? linkDoAutenticador(inicio.data.uri) : null;
  return (
    <Dialogo titulo="Ligar a verificação em duas etapas" aoFechar={aoFechar} podeFechar={!ocupado}>
      {!inicio.data ? (
        <>
          <p>Você vai precisar de um app autenticador no celular (como o Google Authenticator ou o Aegis). A cada entrada, além da senha, o Pirela pede o código que ele mostra.</p>
          {inicio.isError ? <LinhaDeAlerta>Não consegui começar agora. Tente de novo em instantes.</LinhaDeAlerta> : null}
          <Botao ocupado={inicio.isPending} onClick={() => inicio.mutate()}>Começar</Botao>
        </>
      ) : (
        <form className="contas-formulario" noValidate onSubmit={(e) => {
          e.preventDefault();
          if (confirmacao.isPending) return;
          const r = verificarCodigoDoAutenticador(codigo);
          setErroLocal(r.ok ? null : r.erro);
          if (r.ok) confirmacao.mutate(r.valor);
        }}>
          <p>No celular, adicione uma conta no app autenticador com esta chave — ou abra o link direto no celular.</p>
          <div className="config-segredo">
            <span>Chave</span>
            <code>{agruparSegredo(inicio.data.segredo)}</code>
          </div>
          {link ? <a href={link}>Abrir no app autenticador</a> : null}
          <CampoDoAutenticador rotulo="Código que o app mostra" valor={codigo} aoMudar={setCodigo} erro={erroLocal} />
          {confirmacao.isError ? <LinhaDeAlerta>{palavrasDoMfa(confirmacao.error, "ligar")}</LinhaDeAlerta> : null}
          <Botao type="submit" ocupado={confirmacao.isPending}>Confirmar e ligar</Botao>
        </form>
      )}
    </Dialogo>
  );
}

function DialogoDesligarMfa({ aoFechar }: { aoFechar: () => void }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const [senha, setSenha] = useState("");
  const [codigo, setCodigo] = useState("");
  const [erroLocal, setErroLocal] = useState<string | null>(null);
  const desligamento = useMutation({
    mutationFn: (c: number) => api.desligarMfa(acesso, c, senha),
    gcTime: 0,
    onSuccess: async () => {
      await cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.mfa });
      aoFechar();
    },
  });
  return (
    <Dialogo titulo="Desligar a verificação em duas etapas?" aoFechar={aoFechar} podeFechar={!desligamento.isPending}
      descricao="Sem ela, quem descobrir sua senha entra na sua conta. Para confirmar que é você, digite a sua senha e um código do app.">
      <form className="contas-formulario" noValidate onSubmit={(e) => {
        e.preventDefault();
        if (desligamento.isPending) return;
        const r = verificarCodigoDoAutenticador(codigo);
        setErroLocal(r.ok ? null : r.erro);
        if (r.ok) desligamento.mutate(r.valor);
      }}>
        <Campo rotulo="Sua senha" type="password" autoComplete="current-password" value={senha} onChange={(e) => setSenha(e.target.value)} />
        <CampoDoAutenticador rotulo="Código do app autenticador" valor={codigo} aoMudar={setCodigo} erro={erroLocal} />
        {desligamento.isError ? <LinhaDeAlerta>{palavrasDoMfa(desligamento.error, "desligar")}</LinhaDeAlerta> : null}
        <Botao type="submit" className="config-perigo" ocupado={desligamento.isPending}>Desligar</Botao>
      </form>
    </Dialogo>
  );
}

function DialogoTrocarSenha({ mfaAtivo, aoFechar }: { mfaAtivo: boolean; aoFechar: () => void }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const [dados, setDados] = useState({ atual: "", nova: "", repetir: "", codigo: "" });
  const [erros, setErros] = useState<ErrosDaTroca>({});
  const troca = useMutation({
    mutationFn: (corpo: { atual: string; nova: string; codigo?: number }) => api.trocarSenhaDaConta(acesso, corpo),
    // The passwords are the mutation's variables: kept no longer than the dialog.
    gcTime: 0,
    onSuccess: () => cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.dispositivos }),
  });
  const mudar = (campo: keyof typeof dados) => (e: { target: { value: string } }) => setDados((d) => ({ ...d, [campo]: e.target.value }));

  if (troca.isSuccess) {
    return (
      <Dialogo titulo="Senha trocada" aoFechar={aoFechar}>
        <p>Pronto. Os outros aparelhos saíram da sua conta e precisam entrar com a senha nova; este continua conectado.</p>
        <Botao onClick={aoFechar}>Concluir</Botao>
      </Dialogo>
    );
  }
  return (
    <Dialogo titulo="Trocar senha" aoFechar={aoFechar} podeFechar={!troca.isPending}>
      <form className="contas-formulario" noValidate onSubmit={async (e) => {
        e.preventDefault();
        if (troca.isPending) return;
        const erroDaSenha = await mensagemDoCampo("senha", dados.nova);
        const r = verificarTrocaDeSenha(dados, mfaAtivo, erroDaSenha);
        setErros(r.erros);
        if (r.corpo) troca.mutate(r.corpo);
      }}>
        <Campo rotulo="Senha atual" type="password" autoComplete="current-password" value={dados.atual} erro={erros.atual} onChange={mudar("atual")} />
        <Campo rotulo="Senha nova" type="password" autoComplete="new-password" dica="Pelo menos 12 caracteres." value={dados.nova}
          erro={erros.nova} onChange={mudar("nova")} />
        <Campo rotulo="Repita a senha nova" type="password" autoComplete="new-password" value={dados.repetir} erro={erros.repetir}
          onChange={mudar("repetir")} />
        {mfaAtivo ? (
          <CampoDoAutenticador rotulo="Código do app autenticador" valor={dados.codigo} erro={erros.codigo}
            aoMudar={(v) => setDados((d) => ({ ...d, codigo: v }))} />
        ) : null}
        {troca.isError ? <LinhaDeAlerta>{palavrasDaTrocaDeSenha(troca.error)}</LinhaDeAlerta> : null}
        <Botao type="submit" ocupado={troca.isPending}>Trocar senha</Botao>
      </form>
    </Dialogo>
  );
}

function Sessoes() {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const dispositivos = useDispositivos();
  const [encerrando, setEncerrando] = useState<api.Dispositivo | null>(null);
  const fim = useMutation({
    mutationFn: (id: string) => api.encerrarSessao(acesso, id),
    onSuccess: async () => {
      await cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.dispositivos });
      setEncerrando(null);
    },
  });
  return (
    <div id="sessoes" className="config-grupo">
      <h4>Sessões ativas</h4>
      {dispositivos.isPending ? <p role="status">Carregando…</p> : null}
      {dispositivos.isError ? <LinhaDeAlerta>Não consegui carregar as sessões. Tente de novo em instantes.</LinhaDeAlerta> : null}
      {dispositivos.data ? (
        <ul className="config-lista">
          {dispositivos.data.map((d) => (
            <li key={d.id} className="config-linha">
              <Icone nome={d.plataforma === "android" ? "phone" : "desktop"} />
              <span className="config-linha__texto">
                <span>{d.nome}</span>
                <span className="config-resumo__valor">
                  {tempoRelativo(d.visto_em)}{d.sessoes > 1 ? ` · ${d.sessoes} sessões` : ""}
                </span>
              </span>
              {d.atual ? <span className="config-selo">Esta sessão</span> : (
                <Botao variante="secundario" onClick={() => setEncerrando(d)}>Encerrar</Botao>
              )}
            </li>
          ))}
        </ul>
      ) : null}
      {encerrando ? (
        <Dialogo titulo="Encerrar esta sessão?" aoFechar={() => { setEncerrando(null); fim.reset(); }} podeFechar={!fim.isPending}
          descricao={`${encerrando.nome || "O aparelho"} sai da sua conta agora, e precisa entrar de novo para voltar.`}>
          {fim.isError ? <LinhaDeAlerta>{explicarFalha(fim.error, "encerrar a sessão")}</LinhaDeAlerta> : null}
          <Botao className="config-perigo" ocupado={fim.isPending} onClick={() => fim.mutate(encerrando.id)}>Encerrar</Botao>
        </Dialogo>
      ) : null}
    </div>
  );
}

/** Passkeys, two-step verification, password and sessions; headed on its own where it stands alone. */
export function BlocoDeAcesso({ sozinho = false }: { sozinho?: boolean }) {
  const mfa = useMfa();
  const [dialogo, setDialogo] = useState<"ligar" | "desligar" | "senha" | null>(null);
  const ativo = mfa.data?.ativo === true;
  const fechar = () => setDialogo(null);
  return (
    <section id="acesso" aria-labelledby="bloco-acesso" className="config-cartao">
      {sozinho ? (
        <header>
          <h2>Conta e sessões</h2>
          <p>Proteja o acesso com verificação em duas etapas e veja onde sua conta está aberta.</p>
        </header>
      ) : null}
      <h3 id="bloco-acesso">Acesso à conta</h3>
      <Passkeys />
      {mfa.isError ? <FalhaAoCarregar oQue="a verificação em duas etapas" aoTentarDeNovo={() => void mfa.refetch()} /> : null}
      <LinhaDeChave titulo="Verificação em duas etapas" ligada={ativo} ocupada={mfa.isPending}
        descricao={ativo
          ? `Ligada, com app autenticador. ${mfa.data?.codigos_restantes ?? 0} códigos de recuperação sobrando.`
          : "Um código do app autenticador além da senha, a cada entrada."}
        aoMudar={(ligar) => setDialogo(ligar ? "ligar" : "desligar")} />
      <LinhaDeChave titulo="Avisar sobre novos acessos" descricao="E-mail quando um aparelho novo entrar na sua conta." ligada
        bloqueio="Sempre ligado: é como você descobre um acesso que não foi seu." />
      <div className="config-grupo">
        <h4>Senha</h4>
        <p>Ao trocar, os outros aparelhos saem da sua conta. Este continua conectado.</p>
        <Botao variante="secundario" onClick={() => setDialogo("senha")}>Trocar senha</Botao>
      </div>
      <Sessoes />
      {dialogo === "ligar" ? <DialogoLigarMfa aoFechar={fechar} /> : null}
      {dialogo === "desligar" ? <DialogoDesligarMfa aoFechar={fechar} /> : null}
      {dialogo === "senha" ? <DialogoTrocarSenha mfaAtivo={ativo} aoFechar={fechar} /> : null}
    </section>
  );
}

export function SecaoConta({ de }: { de: string | null }) {
  return (
    <>
      <header className="config-cabecalho">
        <h2>Conta e segurança</h2>
        <p>Dados privados: só você vê esta página.</p>
      </header>
      <ResumoDaConta de={de} />
      <BlocoDoTelefone />
      <BlocoDeAcesso />
    </>
  );
}
