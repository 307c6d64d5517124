"use client";
// "/configuracoes": the session gate, the side menu or the compact list by
// width, and the chosen section.
import Link from "next/link";
import { useSearchParams } from "next/navigation";
import { Suspense, useState, type ReactNode } from "react";
import { Avatar, Carregando, Icone } from "@/fundacao/kit";
import { eChaveDaSecao, enderecoDaSecao, retornoGuardado, type ChaveDaSecao } from "@/fundacao/layout";
import { PortaoDaSessao, useEu } from "@/fundacao/sessao";
import { useEstreito } from "../ganchos";
import { ENCARREGADO_DE_DADOS } from "../empresa";
import { usePasskeys, useTelefone } from "./consultas";
import { BlocoDoTelefone, SecaoConta } from "./SecaoConta";
import { EditorDoPerfilNoCelular, SecaoPerfil } from "../perfil/SecaoPerfil";
import { SecaoIdade } from "./SecaoIdade";
import { SecaoSupervisao } from "./SecaoSupervisao";
import { SecaoEducacional } from "../educacional/SecaoEducacional";
import { BlocoDeNotificacoes, SecaoNotificacoes } from "./SecaoNotificacoes";
import { SecaoVoz } from "./SecaoVoz";
import { SecaoDenuncias } from "./SecaoDenuncias";
import { SecaoMensagens } from "./SecaoMensagens";
import { BlocoDaPrivacidade, SecaoPrivacidade } from "./SecaoPrivacidade";
import { BlocoDeAparencia, SecaoAparencia, SecaoChamadas } from "./SecoesDoApp";
import {
  buscarSecoes, GRUPOS_DAS_SECOES, lerFaixa, mascararEmailCurto, resumoDaPasskeyCurto, resumoDoTelefone, ROTULOS_DA_FAIXA,
  SECOES_DAS_CONFIGURACOES, vistaDasConfiguracoes,
} from "./regras";

const VOLTA_PADRAO = "/canais";

function enderecoDoEditor(de: string | null): string {
  return `${enderecoDaSecao("perfil", de)}&editar=1`;
}

function nomeDaSecao(chave: ChaveDaSecao): string {
  return SECOES_DAS_CONFIGURACOES.find((s) => s.chave === chave)!.nome;
}

function SecaoPorPreparar({ chave }: { chave: ChaveDaSecao }) {
  return (
    <header className="config-cabecalho">
      <h2>{nomeDaSecao(chave)}</h2>
      <p>Esta parte das configurações ainda está sendo preparada.</p>
    </header>
  );
}

function Secao({ chave, de }: { chave: ChaveDaSecao; de: string | null }) {
  switch (chave) {
    case "perfil": return <SecaoPerfil />;
    case "conta": return <SecaoConta de={de} />;
    case "idade": return <SecaoIdade de={de} />;
    case "supervisao": return <SecaoSupervisao />;
    case "educacional": return <SecaoEducacional />;
    case "privacidade": return <SecaoPrivacidade />;
    case "mensagens": return <SecaoMensagens />;
    case "denuncias": return <SecaoDenuncias />;
    case "voz": return <SecaoVoz />;
    case "notificacoes": return <SecaoNotificacoes />;
    case "aparencia": return <SecaoAparencia />;
    case "chamadas": return <SecaoChamadas />;
    default: return <SecaoPorPreparar chave={chave} />;
  }
}

function CaixaDoEncarregado() {
  return (
    <section className="config-dpo" aria-labelledby="config-dpo">
      <h2 id="config-dpo">Encarregado de dados (DPO)</h2>
      <a href={`mailto:${ENCARREGADO_DE_DADOS.email}`}>{ENCARREGADO_DE_DADOS.email}</a>
      <p>WhatsApp <a href={ENCARREGADO_DE_DADOS.whatsappLink}>{ENCARREGADO_DE_DADOS.whatsapp}</a></p>
      <Link href="/privacidade">Privacidade e operadores</Link>
      <a href="/transparencia">Relatório de transparência</a>
    </section>
  );
}

function MenuLateral({ atual, de, volta }: { atual: ChaveDaSecao; de: string | null; volta: string }) {
  const [consulta, setConsulta] = useState("");
  const achadas = buscarSecoes(consulta);
  return (
    <nav className="config-menu" aria-label="Configurações">
      <input type="search" className="config-menu__busca" aria-label="Buscar configuração" placeholder="Buscar configuração"
        value={consulta} onChange={(e) => setConsulta(e.target.value)} />
      {achadas.length === 0 ? <p className="config-nota">Nenhuma configuração com esse nome.</p> : null}
      {GRUPOS_DAS_SECOES.map((grupo) => {
        const doGrupo = achadas.filter((s) => s.grupo === grupo);
        if (doGrupo.length === 0) return null;
        return (
          <div key={grupo} className="config-menu__grupo">
            <h2>{grupo}</h2>
            <ul>
              {doGrupo.map((s) => (
                <li key={s.chave}>
                  <Link href={enderecoDaSecao(s.chave, de)} aria-current={s.chave === atual ? "page" : undefined}
                    className="config-menu__item">
                    <Icone nome={s.icone} tamanho={18} />
                    {s.nome}
                  </Link>
                </li>
              ))}
            </ul>
          </div>
        );
      })}
      <CaixaDoEncarregado />
      <Link href={volta} className="config-menu__volta">Voltar ao app</Link>
    </nav>
  );
}

function ItemDaLista({ titulo, sub, href, aoAbrir, destaque, perigo }: {
  titulo: string; sub: ReactNode; href?: string; aoAbrir?: () => void; destaque?: boolean; perigo?: boolean;
}) {
  const conteudo = (
    <>
      <span className="config-linha__texto">
        <span className={perigo ? "config-perigo" : undefined}>{titulo}</span>
        <span className={`config-resumo__valor${destaque ? " config-destaque" : ""}`}>{sub}</span>
      </span>
      <Icone nome="chevron" tamanho={16} />
    </>
  );
  return (
    <li>
      {href
        ? <Link href={href} className="config-item">{conteudo}</Link>
        : <button type="button" className="config-item" onClick={aoAbrir}>{conteudo}</button>}
    </li>
  );
}

function ListaCompacta({ de, volta }: { de: string | null; volta: string }) {
  const eu = useEu();
  const telefone = useTelefone();
  const passkeys = usePasskeys();
  const [telefoneAberto, setTelefoneAberto] = useState(false);
  if (telefoneAberto) {
    return (
      <>
        <button type="button" className="config-volta" onClick={() => setTelefoneAberto(false)}>Você</button>
        <BlocoDoTelefone />
      </>
    );
  }
  const dados = eu.data;
  const faixa = dados ? lerFaixa(dados.faixa_etaria) : "protegido";
  const subDoTelefone = telefone.isPending ? "Carregando…" : telefone.isError ? "Não consegui carregar"
    : telefone.data ? resumoDoTelefone(telefone.data) : "Nenhum vinculado — vincule para entrar pelo celular";
  const subDoEmail = dados
    ? `${mascararEmailCurto(dados.email)} · ${dados.email_verificado ? "confirmado" : "não confirmado"}`
    : "Carregando…";
  return (
    <>
      <Link href={volta} className="config-volta">Voltar ao app</Link>
      <header className="config-compacta__topo">
        <div className="config-compacta__avatar">
          <Avatar nome={dados?.nome_de_exibicao ?? dados?.username ?? ""} semente={dados?.conta} imagem={dados?.avatar ?? null} tamanho={84} />
          <Link href={enderecoDoEditor(de)} className="config-compacta__camera" aria-label="Trocar avatar">
            <Icone nome="video" tamanho={16} />
          </Link>
        </div>
        <h1>{dados?.nome_de_exibicao ?? dados?.username ?? ""}</h1>
        <p><Icone nome="lock" tamanho={14} /> {`@${dados?.username ?? ""}`}</p>
        <p className="config-nota">Chave da conta · permanente</p>
      </header>
      <section aria-labelledby="grupo-conta" className="config-compacta__grupo">
        <h2 id="grupo-conta">Conta</h2>
        <ul>
          <ItemDaLista titulo="Número de telefone" sub={subDoTelefone} aoAbrir={() => setTelefoneAberto(true)} />
          <ItemDaLista titulo="E-mail de recuperação" sub={subDoEmail} href={enderecoDaSecao("conta", de)} />
          <ItemDaLista titulo="Chave de acesso (passkey)" href={enderecoDaSecao("conta", de)}
            sub={passkeys.data ? resumoDaPasskeyCurto(passkeys.data.length) : "Carregando…"} />
          <ItemDaLista titulo="Verificação de idade" sub={ROTULOS_DA_FAIXA[faixa].lista} destaque={faixa !== "protegido"}
            href={enderecoDaSecao("idade", de)} />
          <ItemDaLista titulo="Nome, avatar e apelidos" sub="Como você aparece, e em cada servidor" href={enderecoDoEditor(de)} />
        </ul>
      </section>
      <BlocoDaPrivacidade titulo="Privacidade" />
      <BlocoDeNotificacoes titulo="Notificações" />
      <section aria-labelledby="grupo-mensagens" className="config-compacta__grupo">
        <h2 id="grupo-mensagens">Mensagens e chamadas</h2>
        <ul>
          <ItemDaLista titulo="Criptografia e aparelhos" sub="Chave de recuperação e aparelhos nas conversas cifradas" href={enderecoDaSecao("mensagens", de)} />
          <ItemDaLista titulo="Voz e vídeo" sub="Microfone, saída de som e câmera" href={enderecoDaSecao("voz", de)} />
        </ul>
      </section>
      <section aria-labelledby="grupo-dados" className="config-compacta__grupo">
        <h2 id="grupo-dados">Seus dados</h2>
        <ul>
          <ItemDaLista titulo="Exportar meus dados" sub="Arquivo pronto em até 15 dias (LGPD)" href={enderecoDaSecao("privacidade", de)} />
          <ItemDaLista titulo="Excluir conta" sub="Dados pessoais anonimizados em até 30 dias" href={enderecoDaSecao("privacidade", de)} perigo />
        </ul>
      </section>
      <BlocoDeAparencia titulo="Aparência" />
    </>
  );
}

function Configuracoes() {
  const consulta = useSearchParams();
  const estreito = useEstreito();
  const bruta = consulta?.get("secao") ?? null;
  const secao = eChaveDaSecao(bruta) ? bruta : null;
  const de = retornoGuardado(consulta?.get("de"));
  const volta = de ?? VOLTA_PADRAO;
  const vista = vistaDasConfiguracoes(secao, consulta?.get("editar") ?? null, estreito);

  if (estreito) {
    return (
      <main className="config config--estreita">
        {vista.tipo === "lista" ? <ListaCompacta de={de} volta={volta} /> : null}
        {vista.tipo === "editor" ? <EditorDoPerfilNoCelular de={de} /> : null}
        {vista.tipo === "secao" ? (
          <>
            <Link href={enderecoDaSecao("perfil", de)} className="config-volta">Você</Link>
            <Secao chave={vista.secao} de={de} />
          </>
        ) : null}
      </main>
    );
  }
  const atual = vista.tipo === "secao" ? vista.secao : "perfil";
  return (
    <main className="config config--larga">
      <MenuLateral atual={atual} de={de} volta={volta} />
      <div className="config-conteudo">
        <Secao key={atual} chave={atual} de={de} />
      </div>
    </main>
  );
}

export function PaginaConfiguracoes() {
  return (
    <PortaoDaSessao>
      <Suspense fallback={<main className="config"><Carregando oQue="as configurações" /></main>}>
        <Configuracoes />
      </Suspense>
    </PortaoDaSessao>
  );
}
