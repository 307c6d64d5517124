"use client";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { useRouter, useSearchParams } from "next/navigation";
import { Suspense, useEffect, useMemo, useRef, useState, type MouseEvent } from "react";
import { chamarApi, chavesDeConsulta, explicarFalha, FalhaDaApi, SemRede } from "@/fundacao/api";
import { LinkDaVitrine } from "@/vitrine";
import { Avatar, corDaSemente, Dialogo, Icone, imagemDoAvatar, iniciais, Logo, RostoDoPirela, Vazio, FalhaAoCarregar, type NomeDoIcone } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { PortaoDaSessao, useSessao } from "@/fundacao/sessao";
import { useNucleo } from "@/nucleo";
import { criar_dm, usarAoVivo, usarLigacao, usarSala } from "@/e2ee";
import { definirAbridorDeConversa, definirMotorDaSala, denunciar, motorDaSala, temAbridorDeConversa, type AbridorDeConversa } from "../canais/sala";
import * as api from "../api";
import { useMeusServidores, useMembros, usePode } from "../ganchos";
import { DialogoApelido, DialogoConvite, DialogoCriarServidor, DialogoSairDoServidor } from "../componentes/DialogosDoServidor";
import { MenuDeContexto } from "../menu/MenuDeContexto";
import type { ItemDoMenu } from "../menu/itens";
import type { OcupanteDaSala, SalaDeVoz, Servidor } from "../tipos";
import { comParticipantes, presencaDe } from "../membros/grupos";
import { useCanais, useSalasDeVoz } from "../canais/ganchos";
import { DialogoCriarCanal } from "../canais/DialogosDoCanal";
import { canaisDeTurmas, DialogoNovaTurma, palavrasDaTurma, useTurmas } from "../canais/turmas";
import { ListaDeCanais } from "../canais/ListaDeCanais";
import type { Canal } from "../canais/modelo";
import { CartaoDoMembro } from "../membros/CartaoDoMembro";
import { ListaDeMembros } from "../membros/ListaDeMembros";
import { CaixaDeMencoes } from "./CaixaDeMencoes";
import { Retomar } from "./Retomar";
import { PainelDeFixadas, PainelDeTopicos, PainelDoTopico } from "./Paineis";
import { ConversaDoCanal } from "../conversa/ConversaDoCanal";
import { ForumDoCanal } from "../forum/ForumDoCanal";
import { ProtecaoContraAssedio } from "../moderacao/ProtecaoContraAssedio";
import { ESTREITA_ATE, MEMBROS_AO_LADO_DESDE, ProvedorDaPagina, useLarguraDaJanela, usePagina } from "./estado";
import { dataDoSilencio, useItensDeNotificacao } from "./notificacoes";
import { PainelDeVoz, usePalcoAoVivo } from "../voz/PainelDeVoz";
import { BotaoDosEventos } from "../voz/Eventos";
import { BotaoDaChamada, EstadoDaSala } from "../voz/EstadoDaSala";
import { SecaoDasTurmas } from "../turma/SecaoDasTurmas";

const ICONES_DO_CABECALHO: Record<string, NomeDoIcone> = { texto: "hash", voz: "volume", anuncio: "megaphone", forum: "forum" };

/** The red bar's text for a failed read of the server list or the account. */
export function textoDaFalha(erro: unknown): string {
  if (erro instanceof SemRede) return "Sem conexão com o servidor.";
  if (erro instanceof FalhaDaApi && erro.eNossa && erro.traceId) return `Falha nossa. Código para o suporte: ${erro.traceId}`;
  return "Tente de novo em instantes.";
}

/** A plain left click moves inside the page with a history push; others are left to the browser. */
function noClique(roteador: ReturnType<typeof useRouter>, rota: string, antes?: () => void) {
  return (e: MouseEvent<HTMLAnchorElement>) => {
    antes?.();
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.ctrlKey || e.shiftKey || e.altKey) return;
    e.preventDefault();
    roteador.push(rota);
  };
}

function rotaDoServidor(id: string, ultimo: string | undefined): string {
  const q = new URLSearchParams({ servidor: id });
  if (ultimo) q.set("canal", ultimo);
  return `/canais?${q.toString()}`;
}

function BotaoDoServidor({ s, atual }: { s: Servidor; atual: boolean }) {
  const roteador = useRouter();
  const pagina = usePagina();
  const menu = useMenuDoServidor(s);
  const [semFoto, setSemFoto] = useState(false);
  const foto = semFoto ? undefined : imagemDoAvatar(s.icone);
  return (
    <li className="trilho__item">
      {atual ? <span className="trilho__pilula" aria-hidden="true" /> : null}
      <MenuDeContexto rotulo={`Menu de ${s.nome}`} itens={menu.itens}>
        <a href={rotaDoServidor(s.id, pagina.ultimoCanal.get(s.id))} aria-label={s.nome} title={s.nome}
          aria-current={atual ? "page" : undefined} className={`trilho__servidor${atual ? " trilho__servidor--atual" : ""}`}
          style={{ background: foto?.fundo ?? corDaSemente(s.id) }}
          onClick={noClique(roteador, rotaDoServidor(s.id, pagina.ultimoCanal.get(s.id)), () => pagina.mudar({ gaveta: false }))}>
          {/* eslint-disable-next-line @next/next/no-img-element */}
          {foto ? <img src={foto.src} alt="" className="trilho__foto" onError={() => setSemFoto(true)} /> : iniciais(s.nome)}
        </a>
      </MenuDeContexto>
      {menu.dialogos}
    </li>
  );
}

/** The server menu: its items, and the dialogs they open. */
function useMenuDoServidor(s: Servidor) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const toast = useToast();
  const roteador = useRouter();
  const [aberto, setAberto] = useState<null | "convite" | "apelido" | "sair" | "texto" | "categoria" | "turma">(null);
  const { pode } = usePode(s.id);
  const gerente = pode("MANAGE_GUILD");
  const turmas = useTurmas(s.id, gerente);
  const escolar = turmas.data?.escolar === true;
  const membros = useMembros(s.id);
  const notificacoes = useItensDeNotificacao(s.id, null, true);
  const config = (secao: string) => () => roteador.push(`/servidor?${new URLSearchParams({ id: s.id, secao }).toString()}`);
  const itens: ItemDoMenu[] = [
    {
      rotulo: "Marcar como lido", icone: "check",
      fazer: () => api.marcarServidorComoLido(acesso!, s.id).then(() => {
        toast(`${s.nome} marcado como lido.`);
        void dados.invalidateQueries({ queryKey: chavesDeConsulta.guild.naoLidas(s.id) });
      }).catch((e: unknown) => toast(explicarFalha(e, "marcar como lido"))),
    },
    { tipo: "separador" },
    { rotulo: "Convidar para o servidor", icone: "people", fazer: () => setAberto("convite") },
    { rotulo: "Mudar apelido", icone: "edit", fazer: () => setAberto("apelido"), indisponivel: membros.data ? null : "carregando os membros" },
    { tipo: "separador" },
    { tipo: "submenu", rotulo: "Silenciar servidor", icone: "bell", itens: notificacoes.silenciar },
    { tipo: "submenu", rotulo: "Notificações", icone: "bell", itens: notificacoes.niveis },
    { tipo: "separador" },
    { rotulo: "Criar canal", icone: "plus", fazer: () => setAberto("texto") },
  ];
  if (gerente) itens.push({ rotulo: palavrasDaTurma(escolar).criar, icone: "grad", fazer: () => setAberto("turma") });
  itens.push({ rotulo: "Criar categoria", icone: "plus", fazer: () => setAberto("categoria") });
  if (gerente) {
    itens.push(
      { rotulo: "Configurações do servidor", icone: "settings", fazer: config("visao") },
      { rotulo: "Integrações e bots", icone: "bot", fazer: config("integracoes") },
      { rotulo: "Cargos e permissões", icone: "roles", fazer: config("cargos") },
      { rotulo: "AutoMod", icone: "shield", fazer: config("automod") },
      { rotulo: "Registro de auditoria", icone: "log", fazer: config("registro") },
    );
  }
  itens.push({ tipo: "separador" });
  if (!s.sou_dono) {
    itens.push({
      rotulo: "Denunciar servidor", icone: "flag", perigosa: true,
      fazer: () => { if (!denunciar({ tipo: "servidor", id: s.id, nome: s.nome })) toast("Não consegui abrir a denúncia agora."); },
    });
  }
  itens.push({ rotulo: "Sair do servidor", icone: "undo", perigosa: true, fazer: () => setAberto("sair") });
  const fechar = (a: boolean) => { if (!a) setAberto(null); };
  const dialogos = (
    <>
      <DialogoConvite aberto={aberto === "convite"} aoMudar={fechar} servidor={s.id} nomeDoServidor={s.nome} />
      <DialogoApelido aberto={aberto === "apelido"} aoMudar={fechar} servidor={s.id} nomeDoServidor={s.nome} />
      <DialogoSairDoServidor aberto={aberto === "sair"} aoMudar={fechar} servidor={s.id} nomeDoServidor={s.nome} />
      <DialogoCriarCanal aberto={aberto === "texto" || aberto === "categoria"} aoMudar={fechar} servidor={s.id}
        tipoInicial={aberto === "categoria" ? "categoria" : "texto"} />
      {gerente ? <DialogoNovaTurma aberto={aberto === "turma"} aoMudar={fechar} servidor={s.id} escolar={escolar} /> : null}
    </>
  );
  return { itens, dialogos };
}

function Trilho({ servidores, falhou, atual }: { servidores: readonly Servidor[]; falhou: boolean; atual: string | null }) {
  const roteador = useRouter();
  const [criar, setCriar] = useState(false);
  return (
    <nav className="trilho" aria-label="Servidores">
      <ul>
        <li className="trilho__item">
          <Link href="/" aria-label="Mensagens diretas" title="Mensagens diretas" className="trilho__servidor trilho__inicio"><RostoDoPirela tamanho={32} /></Link>
        </li>
        <li className="trilho__item trilho__vitrine"><LinkDaVitrine /></li>
        <li className="trilho__separador" aria-hidden="true" />
        {falhou ? <li className="trilho__falha" title="Não consegui atualizar a lista de servidores.">!</li> : null}
        {servidores.map((s) => <BotaoDoServidor key={s.id} s={s} atual={s.id === atual} />)}
        <li className="trilho__separador" aria-hidden="true" />
        <li className="trilho__item">
          <button type="button" className="trilho__servidor trilho__criar" aria-label="Criar servidor" title="Criar servidor" onClick={() => setCriar(true)}>
            <Icone nome="plus" />
          </button>
        </li>
      </ul>
      <DialogoCriarServidor aberto={criar} aoMudar={setCriar} aoCriar={(id) => roteador.push(`/canais?${new URLSearchParams({ servidor: id })}`)} />
    </nav>
  );
}

function MenuDeNotificacoesDoCanal({ servidor, canal }: { servidor: string; canal: string }) {
  const n = useItensDeNotificacao(servidor, canal, true);
  const rotulo = n.ate !== null ? `Notificações do canal — silenciado até ${dataDoSilencio(n.ate)}` : "Notificações do canal";
  return (
    <MenuDeContexto rotulo={rotulo} itens={[...n.niveis, { tipo: "separador" }, ...n.silenciar]} abrirNoClique>
      <button type="button" className="cabecalho__botao" aria-label={rotulo} title={rotulo}><Icone nome="bell" /></button>
    </MenuDeContexto>
  );
}

function Cabecalho({ servidor, nomeDoServidor, canal, estreita, largura }: {
  servidor: string | null; nomeDoServidor: string | null; canal: Canal | null; estreita: boolean; largura: number;
}) {
  const pagina = usePagina();
  const roteador = useRouter();
  const toast = useToast();
  const conversa = canal && canal.tipo !== "voz" && canal.tipo !== "palco" && canal.tipo !== "forum";
  const membros = () => (largura >= MEMBROS_AO_LADO_DESDE ? pagina.mudar({ membros: !pagina.membros }) : pagina.mudar({ painelDeMembros: !pagina.painelDeMembros }));
  return (
    <header className="cabecalho-do-canal">
      {estreita ? (canal && servidor
        ? <a href={`/canais?${new URLSearchParams({ servidor })}`} onClick={noClique(roteador, `/canais?${new URLSearchParams({ servidor })}`)}
          className="cabecalho__botao cabecalho__voltar" aria-label="Voltar aos canais"><Icone nome="chevron" /></a>
        : <button type="button" className="cabecalho__botao" aria-label="Abrir menu" onClick={() => pagina.mudar({ gaveta: true })}><Icone nome="list" /></button>) : null}
      {canal ? (
        <h1 className="cabecalho__titulo">
          <Icone nome={ICONES_DO_CABECALHO[canal.tipo] ?? "hash"} tamanho={18} />
          <span>{canal.nome}</span>
          {!estreita && canal.topico ? <><span className="cabecalho__divisor" aria-hidden="true" /><span className="cabecalho__topico">{canal.topico}</span></> : null}
        </h1>
      ) : <h1 className="cabecalho__titulo">{nomeDoServidor ?? "Pirela"}</h1>}
      <div className="cabecalho__botoes">
        {!estreita && conversa ? <button type="button" className="cabecalho__botao" aria-label="Tópicos" title="Tópicos" aria-pressed={pagina.topicos}
          onClick={() => pagina.mudar({ topicos: !pagina.topicos })}><Icone nome="threads" /></button> : null}
        {!estreita && canal && servidor ? <MenuDeNotificacoesDoCanal servidor={servidor} canal={canal.id} /> : null}
        {!estreita && conversa ? <button type="button" className="cabecalho__botao" aria-label="Mensagens fixadas" title="Mensagens fixadas" aria-pressed={pagina.fixadas}
          onClick={() => pagina.mudar({ fixadas: !pagina.fixadas })}><Icone nome="pin" /></button> : null}
        <button type="button" className="cabecalho__botao" aria-label="Membros" title="Membros" aria-pressed={largura >= MEMBROS_AO_LADO_DESDE ? pagina.membros : pagina.painelDeMembros} onClick={membros}>
          <Icone nome="users" />
        </button>
        {!estreita ? (
          <>
            <button type="button" className="cabecalho__botao" aria-label="Buscar" title="Buscar"
              onClick={() => window.dispatchEvent(new KeyboardEvent("keydown", { key: "k", ctrlKey: true }))}><Icone nome="search" /></button>
            <button type="button" className="cabecalho__botao" aria-label="Caixa de entrada" title="Caixa de entrada" aria-pressed={pagina.caixa}
              onClick={() => pagina.mudar({ caixa: !pagina.caixa })}><Icone nome="inbox" /></button>
            {canal ? <button type="button" className="cabecalho__botao" aria-label="Denunciar canal" title="Denunciar canal"
              onClick={() => { if (!denunciar({ tipo: "canal", id: canal.id, nome: canal.nome })) toast("Não consegui abrir a denúncia agora."); }}>
              <Icone nome="flag" /></button> : null}
          </>
        ) : null}
      </div>
    </header>
  );
}

/** The drawer's age label for the account's age band. */
export function rotuloDaIdade(faixa: string | null | undefined): string {
  switch (faixa) {
    case "adulto": return "Idade verificada 18+";
    case "de16a17": return "Idade verificada · 16–17";
    case "de13a15": return "Idade verificada · 13–15";
    default: return "Modo protegido";
  }
}

interface Eu {
  conta: string;
  username: string;
  nome_de_exibicao?: string | null;
  avatar?: string | null;
  faixa_etaria?: string | null;
}

function Gaveta({ servidores }: { servidores: readonly Servidor[] }) {
  const pagina = usePagina();
  const { acesso } = useSessao();
  const eu = useQuery({
    queryKey: chavesDeConsulta.eu, queryFn: () => chamarApi<Eu>("/users/@me", acesso), enabled: Boolean(acesso) && pagina.gaveta, staleTime: 300_000,
  });
  const [criar, setCriar] = useState(false);
  const roteador = useRouter();
  return (
    <Dialogo aberto={pagina.gaveta} aoMudar={(a) => pagina.mudar({ gaveta: a })} titulo="Menu" className="gaveta">
      {eu.data ? (
        <section className="gaveta__conta" aria-label="Sua conta">
          <Avatar nome={eu.data.nome_de_exibicao ?? eu.data.username} tamanho={40} imagem={eu.data.avatar ?? null} semente={eu.data.conta} />
          <div>
            <strong>{eu.data.nome_de_exibicao ?? eu.data.username}</strong><br />
            @{eu.data.username}<br />
            <span className="campo__dica">{rotuloDaIdade(eu.data.faixa_etaria)}</span>
          </div>
        </section>
      ) : null}
      <section aria-label="Servidores">
        <h3>Servidores</h3>
        {servidores.length === 0 ? <p>Você ainda não está em nenhum servidor.</p> : (
          <ul>{servidores.map((s) => (
            <li key={s.id}>
              <a href={`/canais?${new URLSearchParams({ servidor: s.id })}`}
                onClick={noClique(roteador, `/canais?${new URLSearchParams({ servidor: s.id })}`, () => pagina.mudar({ gaveta: false }))}>{s.nome}</a>
            </li>
          ))}</ul>
        )}
        <button type="button" onClick={() => setCriar(true)}>Criar servidor</button>
      </section>
      <nav aria-label="Conta">
        <Link href="/configuracoes?secao=perfil">Perfil e conta</Link>
        <Link href="/configuracoes?secao=conta">Segurança e privacidade</Link>
        <Link href="/parear">Aparelhos conectados</Link>
      </nav>
      <DialogoCriarServidor aberto={criar} aoMudar={setCriar} aoCriar={(id) => roteador.push(`/canais?${new URLSearchParams({ servidor: id })}`)} />
    </Dialogo>
  );
}

// Room occupants follow the gateway while the page is open.
function useSalasAoVivo() {
  const { aoMudarVoz } = useNucleo();
  const dados = useQueryClient();
  useEffect(() => aoMudarVoz(({ guild, canal, participantes }) => {
    if (!canal) return;
    const lista = participantes as OcupanteDaSala[];
    const trocar = (antes: SalaDeVoz[] | undefined) => (antes === undefined ? antes : comParticipantes(antes, canal, lista));
    if (guild) dados.setQueryData<SalaDeVoz[]>(chavesDeConsulta.guild.voz(guild), trocar);
    else {
      // Without its server the room is found among the cached ones.
      for (const [chave, salas] of dados.getQueriesData<SalaDeVoz[]>({ queryKey: ["guild"] })) {
        if (chave[2] === "voz" && salas?.some((s) => s.canal === canal)) dados.setQueryData<SalaDeVoz[]>(chave, trocar);
      }
    }
  }), [aoMudarVoz, dados]);
}

function Canais({ rodapeDaBarra }: { rodapeDaBarra?: React.ReactNode }) {
  useMotorDaSala();
  useSalasAoVivo();
  usePalcoAoVivo();
  const busca = useSearchParams();
  const largura = useLarguraDaJanela();
  const estreita = largura <= ESTREITA_ATE;
  const pagina = usePagina();
  const servidores = useMeusServidores();
  const lista = servidores.data ?? [];
  const idDoServidor = busca.get("servidor") ?? lista[0]?.id ?? null;
  const idDoCanal = busca.get("canal");
  const servidor = lista.find((s) => s.id === idDoServidor) ?? null;
  const canais = useCanais(idDoServidor);
  const turmas = useTurmas(idDoServidor);
  const deTurmas = useMemo(() => canaisDeTurmas(turmas.data), [turmas.data]);
  const canal = useMemo(() => canais.data?.find((c) => c.id === idDoCanal) ?? null, [canais.data, idDoCanal]);
  const membrosAoLado = largura >= MEMBROS_AO_LADO_DESDE;
  const emConversa = Boolean(idDoServidor && canal && canal.tipo !== "voz" && canal.tipo !== "palco" && canal.tipo !== "forum");

  // A thread closes with its channel.
  useEffect(() => {
    if (pagina.topico && pagina.topico.canal !== idDoCanal) pagina.mudar({ topico: null });
  }, [idDoCanal]); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(() => {
    if (idDoServidor && idDoCanal) pagina.lembrarCanal(idDoServidor, idDoCanal);
  }, [idDoServidor, idDoCanal, pagina.lembrarCanal]); // eslint-disable-line react-hooks/exhaustive-deps

  const abrirCartao = (origem: "lista" | "voz") => (conta: string, e: MouseEvent<HTMLElement>) => {
    if (!idDoServidor) return;
    pagina.mudar({ cartao: { servidor: idDoServidor, conta, origem, x: e.clientX, y: e.clientY, devolverFoco: e.currentTarget } });
  };

  const falhaDaLista = servidores.isError ? textoDaFalha(servidores.error) : null;
  const principal = (() => {
    if (idDoCanal && !idDoServidor) {
      return <FalhaAoCarregar oQue="esta conversa" detalhe="O endereço não aponta para um canal." />;
    }
    if (!idDoCanal) {
      if (servidores.isSuccess && lista.length === 0) {
        return (
          <Vazio titulo="Brejo silencioso por aqui" linha={<>Você ainda não está em nenhum servidor. Crie o seu no <strong>+</strong> da barra à esquerda, ou abra o link de convite que alguém te mandou.</>}>
            <Logo />
          </Vazio>
        );
      }
      return <Vazio titulo="Escolha um canal" linha="A conversa aparece aqui. Escolha um canal na lista ao lado." />;
    }
    if (idDoServidor && canal && (canal.tipo === "voz" || canal.tipo === "palco")) {
      return <PainelDeVoz key={canal.id} servidor={idDoServidor} nomeDoServidor={servidor?.nome ?? ""} canal={canal} />;
    }
    if (idDoServidor && canal?.tipo === "forum") {
      return (
        <div className="conversa" data-canal={idDoCanal}>
          <ForumDoCanal key={idDoCanal} servidor={idDoServidor} canal={idDoCanal} />
        </div>
      );
    }
    if (!idDoServidor) return <div className="conversa" data-canal={idDoCanal} />;
    return (
      <div className="conversa" data-canal={idDoCanal}>
        <ProtecaoContraAssedio />
        <ConversaDoCanal key={idDoCanal} servidor={idDoServidor} canal={idDoCanal}
          aoAbrirTopico={(t) => pagina.mudar({ topicos: false, topico: { id: t.id, canal: idDoCanal, nome: t.nome } })}
          aoAbrirCartao={(conta) => {
            const el = document.activeElement instanceof HTMLElement ? document.activeElement : null;
            const r = el?.getBoundingClientRect();
            pagina.mudar({ cartao: { servidor: idDoServidor, conta, origem: "mensagem", x: r?.right ?? 0, y: r?.top ?? 0, devolverFoco: el } });
          }} />
      </div>
    );
  })();

  const colunaDeCanais = idDoServidor ? (
    <div className="barra-lateral">
      <div className="barra-lateral__topo">
        <h2 className="barra-lateral__nome">{servidor?.nome ?? ""}</h2>
        {estreita ? <BotaoDaChamada servidor={idDoServidor} /> : null}
        {servidor ? <MenuDoServidorNoTopo s={servidor} /> : null}
      </div>
      <ListaDeCanais servidor={idDoServidor} nomeDoServidor={servidor?.nome ?? ""} canalAberto={idDoCanal}
        deTurmas={deTurmas} escondida={servidores.isError} aoAbrirCartao={abrirCartao("voz")} />
      <BotaoDosEventos servidor={idDoServidor} canais={canais.data ?? []} />
      <SecaoDasTurmas servidor={idDoServidor} />
      {estreita ? null : <EstadoDaSala servidor={idDoServidor} />}
      {rodapeDaBarra}
    </div>
  ) : null;

  return (
    <div className={`pagina-dos-canais${estreita ? " pagina-dos-canais--estreita" : ""}`}>
      {estreita ? null : <Trilho servidores={lista} falhou={servidores.isError} atual={idDoServidor} />}
      {estreita && !idDoCanal ? (
        <div className="area-principal">
          <Cabecalho servidor={idDoServidor} nomeDoServidor={servidor?.nome ?? null} canal={null} estreita largura={largura} />
          {falhaDaLista ? <div className="barra-de-falha" role="alert">{falhaDaLista}</div> : null}
          {colunaDeCanais}
        </div>
      ) : null}
      {!estreita ? colunaDeCanais : null}
      {!estreita || idDoCanal ? (
        <main className="area-principal">
          <Cabecalho servidor={idDoServidor} nomeDoServidor={servidor?.nome ?? null} canal={canal} estreita={estreita} largura={largura} />
          {falhaDaLista ? <div className="barra-de-falha" role="alert">{falhaDaLista}</div> : null}
          <div className="area-principal__corpo">
            {principal}
            {emConversa && pagina.fixadas ? <PainelDeFixadas servidor={idDoServidor!} canal={canal!.id} /> : null}
            {emConversa && pagina.topicos ? <PainelDeTopicos canal={canal!.id} /> : null}
            {emConversa && pagina.topico?.canal === canal!.id ? <PainelDoTopico servidor={idDoServidor!} /> : null}
            {membrosAoLado && pagina.membros && idDoServidor ? (
              <aside className="coluna-de-membros" aria-label="Membros">
                <ListaDeMembros servidor={idDoServidor} aoAbrirCartao={abrirCartao("lista")} />
              </aside>
            ) : null}
          </div>
        </main>
      ) : null}
      {!membrosAoLado && pagina.painelDeMembros && idDoServidor ? (
        <PainelDeMembros servidor={idDoServidor} nomeDoServidor={servidor?.nome ?? ""} aoAbrirCartao={abrirCartao("lista")} />
      ) : null}
      {pagina.cartao ? <CartaoDoMembro aberto={pagina.cartao} nomeDoServidor={servidor?.nome ?? ""} aoFechar={() => pagina.mudar({ cartao: null })} /> : null}
      {pagina.caixa ? <CaixaDeMencoes /> : null}
      <Retomar servidor={idDoServidor} />
      <Gaveta servidores={lista} />
    </div>
  );
}

function MenuDoServidorNoTopo({ s }: { s: Servidor }) {
  const menu = useMenuDoServidor(s);
  return (
    <>
      <MenuDeContexto rotulo="Menu do servidor" itens={menu.itens} abrirNoClique>
        <button type="button" className="cabecalho__botao" aria-label="Menu do servidor"><Icone nome="chevron" /></button>
      </MenuDeContexto>
      {menu.dialogos}
    </>
  );
}

// While not searching, one block per room with people in it.
function SalasNoPainel({ servidor }: { servidor: string }) {
  const salas = useSalasDeVoz(servidor);
  const canais = useCanais(servidor);
  const membros = useMembros(servidor);
  const cheias = (salas.data ?? []).filter((s) => s.participantes?.length);
  return (
    <>
      {cheias.map((s) => (
        <section key={s.canal} className="painel-de-membros__sala" aria-label={`Em voz · ${canais.data?.find((c) => c.id === s.canal)?.nome ?? ""}`}>
          <h3 className="lista-de-membros__titulo">Em voz · {canais.data?.find((c) => c.id === s.canal)?.nome ?? ""}</h3>
          <ul>
            {s.participantes.map((p) => {
              const m = membros.data?.find((x) => x.conta === p.conta);
              const nome = m ? (m.apelido ?? m.nome_de_exibicao) : "Alguém";
              return (
                <li key={p.conta} title={nome}>
                  <Avatar nome={nome} tamanho={48} imagem={m?.avatar ?? null} semente={p.conta} falando={Boolean(p.falando)} />
                  {p.mudo || p.silenciada ? <Icone nome="micoff" tamanho={14} rotulo="Microfone desligado" /> : null}
                </li>
              );
            })}
          </ul>
        </section>
      ))}
    </>
  );
}

function PainelDeMembros({ servidor, nomeDoServidor, aoAbrirCartao }: {
  servidor: string; nomeDoServidor: string; aoAbrirCartao(conta: string, e: MouseEvent<HTMLElement>): void;
}) {
  const pagina = usePagina();
  const membros = useMembros(servidor);
  const [busca, setBusca] = useState("");
  const { conta: eu } = useSessao();
  const vivas = usarAoVivo((s) => s.presencas);
  const online = (membros.data ?? []).filter((m) => !m.bot && presencaDe(m, vivas, eu) !== "offline").length;
  return (
    <aside className="painel-de-membros" aria-label="Membros">
      <header className="painel-de-membros__topo">
        <button type="button" className="cabecalho__botao" onClick={() => pagina.mudar({ painelDeMembros: false })}>Voltar</button>
        <Avatar nome={nomeDoServidor} tamanho={28} semente={servidor} />
        <div><strong>Membros</strong><br />{`${nomeDoServidor} · ${online} online`}</div>
      </header>
      <input className="campo__entrada" aria-label="Buscar membro" placeholder="Buscar membro" value={busca} onChange={(e) => setBusca(e.target.value)} />
      {busca.trim() ? null : <SalasNoPainel servidor={servidor} />}
      <ListaDeMembros servidor={servidor} busca={busca} aoAbrirCartao={aoAbrirCartao} />
      <p className="painel-de-membros__pe">Toque para ver o perfil · toque e segure para opções</p>
    </aside>
  );
}

const PROVA_AO_ABRIR = "Confirmando que é você — contas novas fazem isso ao abrir muitas conversas. Leva alguns segundos.";

// The page's voice rooms go through the room engine and its conversations
// through the encrypted direct messages, unless others were given already.
function useMotorDaSala() {
  const { acesso, conta } = useSessao();
  const toast = useToast();
  const nosso = useRef<AbridorDeConversa | null>(null);
  useEffect(() => {
    if (motorDaSala()) return;
    definirMotorDaSala({
      entrar: (sala) => usarSala.getState().entrar(sala),
      salaAtual: () => {
        const s = usarSala.getState();
        return s.situacao.tipo === "fora" ? null : (s.chamada?.canal ?? null);
      },
      ligar: (dm, video) => void usarLigacao.getState().ligar(dm, video),
    });
  }, []);
  useEffect(() => {
    if (!acesso || !conta || (temAbridorDeConversa() && !nosso.current)) return;
    const abrir: AbridorDeConversa = (alvo) => criar_dm(acesso, conta, alvo, () => toast(PROVA_AO_ABRIR, { duracaoMs: 8000 })).then((r) => r.dm);
    nosso.current = abrir;
    definirAbridorDeConversa(abrir);
    return () => {
      definirAbridorDeConversa(null);
      nosso.current = null;
    };
  }, [acesso, conta, toast]);
}

/** "/canais": the servers page. */
/** `rodapeDaBarra` sits at the foot of the channels' side bar (the user panel). */
export function PaginaDosCanais({ rodapeDaBarra }: { rodapeDaBarra?: React.ReactNode }) {
  return (
    <PortaoDaSessao>
      <ProvedorDaPagina>
        <Suspense>
          <Canais rodapeDaBarra={rodapeDaBarra} />
        </Suspense>
      </ProvedorDaPagina>
    </PortaoDaSessao>
  );
}
