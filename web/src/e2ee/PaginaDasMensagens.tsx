"use client";
// The home of personal conversations: the list column beside the open one.
import { useQuery } from "@tanstack/react-query";
import Link from "next/link";
import { useSearchParams } from "next/navigation";
import { Suspense, useEffect, useMemo, useState, type ReactNode } from "react";
import { Avatar, IconeDoCelular, lerPresenca } from "@/fundacao/kit";
import { enderecoDaSecao } from "@/fundacao/layout";
import { PortaoDaSessao, useEu, useSessao } from "@/fundacao/sessao";
import { LinkDaVitrine } from "@/vitrine";
import { AbaDasChamadas, AvisoDeNotificacoes, MenuDaConversa, PainelDeContatos, useMenuDaLinha } from "./ColunaDasMensagens";
import { DialogoDeNovaConversa } from "./NovaConversa";
import { compararIds } from "./ordem";
import { CHAVE_DAS_DMS } from "./avisos";
import { carregarE2ee } from "./carregar";
import { ConversaAberta } from "./ConversaAberta";
import { ListaDeEmpresas, TelaDaEmpresa, consultaDaEmpresa } from "./empresas";
import {
  dmDaConsulta,
  filtrarConversas,
  horaNaLista,
  instanteDaLinha,
  lerConversas,
  nomeDaConversa,
  ultimaDaConversa,
  selo,
  type UltimaDaConversa,
  type ConversaResumo,
  type FiltroDaLista,
} from "./conversa";
import { mensagens_da_dm, publicar_pacotes } from "./motor";
import { rest } from "./rest";
import "./mensagens.css";

export const INTERVALO_DA_LISTA_MS = 60_000;
export const INTERVALO_DAS_PREVIAS_MS = 30_000;

const FILTROS: [FiltroDaLista, string][] = [
  ["todas", "Todas"],
  ["nao_lidas", "Não lidas"],
  ["grupos", "Grupos"],
];

function Mensagens() {
  const { acesso, conta } = useSessao();
  const eu = useEu();
  const busca = useSearchParams();
  const dm = dmDaConsulta(busca?.get("dm"));
  const negocio = dm ? null : consultaDaEmpresa(busca);
  const [termo, setTermo] = useState("");
  const [filtro, setFiltro] = useState<FiltroDaLista | "business">(() =>
    busca?.get("filtro") === "business" || negocio ? "business" : "todas");
  const [verPedidos, setVerPedidos] = useState(false);

  // The device registers (and tops up its key packages) once per session.
  const preparo = useQuery({
    queryKey: ["aparelho-preparado", conta],
    queryFn: async () => {
      await publicar_pacotes(acesso!, conta!);
      return true;
    },
    enabled: !!acesso && !!conta,
    staleTime: Infinity,
    retry: false,
  });

  const dms = useQuery({
    queryKey: CHAVE_DAS_DMS,
    queryFn: () => rest.minhasDms(acesso!),
    enabled: !!acesso,
    refetchInterval: INTERVALO_DA_LISTA_MS,
    select: lerConversas,
  });
  const lista = useMemo(() => dms.data ?? [], [dms.data]);
  const ids = lista.map((c) => c.dm).join(",");

  const previas = useQuery({
    queryKey: ["previas", conta, ids],
    queryFn: async () => {
      const saida: Record<string, UltimaDaConversa | null> = {};
      for (const c of lista) saida[c.dm] = ultimaDaConversa(await mensagens_da_dm(conta!, c.dm));
      return saida;
    },
    enabled: !!conta && lista.length > 0,
    refetchInterval: INTERVALO_DAS_PREVIAS_MS,
  });
  const textosDasPrevias = useMemo(
    () => Object.fromEntries(Object.entries(previas.data ?? {}).map(([k, v]) => [k, v?.texto ?? null])),
    [previas.data],
  );

  const temPedidos = lista.some((c) => c.pedido);
  const pedidos = verPedidos && temPedidos;
  const linhas = filtrarConversas(lista, { termo, filtro: filtro === "business" ? "todas" : filtro, pedidos, previas: textosDasPrevias });
  const consulta = useSearchParams();
  const aba = consulta?.get("aba") === "chamadas" ? "chamadas" : "conversas";
  const [novaConversa, setNovaConversa] = useState(false);
  const [maisOpcoes, setMaisOpcoes] = useState(false);
  const [menuDe, setMenuDe] = useState<ConversaResumo | null>(null);
  // Unknown (undefined) until the list came: the conversation waits to know whether it is a request.
  const aberta = !dm || dms.isPending ? undefined : lista.find((c) => c.dm === dm) ?? null;

  return (
    <div className={`mensagens${dm || negocio ? " mensagens--com-conversa" : " mensagens--sem-conversa"}`}>
      <nav className="mensagens__lista" aria-label="Conversas">
        <header className="mensagens__topo">
          <h1>Mensagens</h1>
          <div className="mensagens__botoes">
            <Link href="/parear" aria-label="Ler QR code para entrar em outro aparelho" title="Ler QR code para entrar em outro aparelho">
              <IconeDoCelular nome="camera" tamanho={20} />
            </Link>
            {/* The shopping assistant, when the showcase is open to the account. */}
            <LinkDaVitrine />
            <Link href={enderecoDaSecao("perfil", "/mensagens")} aria-label="Seu perfil" className="mensagens__eu">
              <Avatar nome={eu.data?.nome_de_exibicao || eu.data?.username || "Você"} tamanho={28} semente={conta ?? undefined} imagem={eu.data?.avatar} />
            </Link>
            <div className="mensagens__mais">
              <button type="button" aria-label="Mais opções" aria-expanded={maisOpcoes} onClick={() => setMaisOpcoes((a) => !a)}>
                <IconeDoCelular nome="mais" tamanho={20} />
              </button>
              {maisOpcoes && (
                <ul role="menu" aria-label="Mais opções" onKeyDown={(e) => e.key === "Escape" && setMaisOpcoes(false)}>
                  <li role="none">
                    <button
                      type="button"
                      role="menuitem"
                      onClick={() => {
                        setMaisOpcoes(false);
                        setNovaConversa(true);
                      }}
                    >
                      Nova conversa
                    </button>
                  </li>
                  <li role="none">
                    <Link role="menuitem" href="/parear">
                      Aparelhos conectados
                    </Link>
                  </li>
                  <li role="none">
                    <Link role="menuitem" href="/configuracoes">
                      Configurações
                    </Link>
                  </li>
                </ul>
              )}
            </div>
          </div>
        </header>
        <Link href="/configuracoes?secao=mensagens" className="mensagens__cadeado">
          {preparo.isPending ? "Preparando a criptografia…" : preparo.isError ? "A criptografia não ficou pronta" : "Criptografia e aparelhos"}
        </Link>
        <AvisoDeNotificacoes />
        <div role="tablist" aria-label="Seções" className="mensagens__abas">
          <Link role="tab" aria-selected={aba === "conversas"} href="/mensagens">
            <IconeDoCelular nome="conversas" tamanho={18} /> Conversas
          </Link>
          <Link role="tab" aria-selected={aba === "chamadas"} href="/mensagens?aba=chamadas">
            <IconeDoCelular nome="telefone" tamanho={18} /> Chamadas
          </Link>
        </div>
        {aba === "chamadas" ? (
          <AbaDasChamadas lista={lista} />
        ) : (
          <>
            <input
              type="search"
              className="mensagens__busca"
              aria-label="Pesquisar conversas, @user ou mensagem"
              placeholder="Pesquisar conversas, @user ou mensagem"
              value={termo}
              onChange={(e) => setTermo(e.target.value)}
            />
            {!pedidos && (
              <div role="group" aria-label="Filtros" className="mensagens__filtros">
                {FILTROS.map(([valor, rotulo]) => (
                  <button key={valor} type="button" aria-pressed={filtro === valor} onClick={() => setFiltro(valor)}>
                    {rotulo}
                  </button>
                ))}
                <button type="button" aria-pressed={filtro === "business"} onClick={() => setFiltro("business")}>Business</button>
                <button type="button" className="mensagens__nova" aria-label="Nova conversa" onClick={() => setNovaConversa(true)}>
                  <IconeDoCelular nome="novaConversa" tamanho={18} />
                </button>
              </div>
            )}
            {temPedidos && (
              <button type="button" className="mensagens__pedidos" onClick={() => setVerPedidos(!pedidos)}>
                {pedidos ? (
                  "Voltar às conversas"
                ) : (
                  <>
                    <span>Pedidos de mensagem</span>
                    <small>
                      De quem você ainda não conhece — sem notificar ({lista.filter((c) => c.pedido).length})
                    </small>
                  </>
                )}
              </button>
            )}
            {filtro === "business" && !pedidos ? <ListaDeEmpresas termo={termo} aberta={negocio?.empresa ?? null} /> : <ListaDeConversas
              carregando={dms.isPending}
              falhou={dms.isError}
              vazia={lista.length === 0}
              pedidos={pedidos}
              linhas={linhas}
              aberta={dm}
              conta={conta}
              previas={previas.data ?? {}}
              abrirMenu={setMenuDe}
            />}
          </>
        )}
        <p className="mensagens__rodape">Suas conversas pessoais são criptografadas de ponta a ponta.</p>
      </nav>
      <main className="mensagens__principal">
        {negocio ? (
          <TelaDaEmpresa key={negocio.empresa} consulta={negocio} />
        ) : dm ? (
          <ConversaAberta key={dm} dm={dm} resumo={aberta} />
        ) : preparo.isError ? (
          <p role="alert">Não consegui preparar a criptografia neste navegador. Recarregue a página.</p>
        ) : (
          <>
            <p className="mensagens__escolha">
              Escolha uma conversa. As mensagens diretas são cifradas de ponta a ponta: só quem está na conversa consegue ler.
            </p>
            <PainelDeContatos lista={lista} />
          </>
        )}
      </main>
      {menuDe && <MenuDaConversa conversa={menuDe} aoFechar={() => setMenuDe(null)} />}
      <DialogoDeNovaConversa aberto={novaConversa} aoMudar={setNovaConversa} />
    </div>
  );
}

function ListaDeConversas(p: {
  carregando: boolean;
  falhou: boolean;
  vazia: boolean;
  pedidos: boolean;
  linhas: ConversaResumo[];
  aberta: string | null;
  conta: string | null;
  previas: Record<string, UltimaDaConversa | null>;
  abrirMenu: (c: ConversaResumo) => void;
}) {
  const [agora, setAgora] = useState(() => Date.now());
  useEffect(() => {
    const relogio = setInterval(() => setAgora(Date.now()), 60_000);
    return () => clearInterval(relogio);
  }, []);
  if (p.carregando) return <p role="status">Carregando…</p>;
  if (p.falhou) return <p role="alert">Não consegui carregar as conversas.</p>;
  if (p.vazia) {
    return <p>Nenhuma conversa ainda. Comece uma pelo “+”, ou use “Mensagem” na lista de membros de um servidor.</p>;
  }
  if (p.pedidos && p.linhas.length === 0) return <p>Nenhum pedido de mensagem.</p>;
  return (
    <ul className="mensagens__conversas">
      {p.linhas.map((c) => {
        const nome = nomeDaConversa(c.com);
        const contagem = selo(c.nao_lidas);
        const ultima = p.previas[c.dm];
        // In a group, another author's first name goes before the text.
        const autor = ultima && c.grupo && ultima.autor !== p.conta ? c.com.find((x) => x.conta === ultima.autor)?.nome.split(" ")[0] : null;
        const linha = ultima
          ? `${autor ? `${autor}: ` : ""}${ultima.texto}`
          : c.nao_lidas > 0
            ? "Mensagem nova"
            : "Mensagem direta criptografada";
        const minhaUltima = !!ultima && ultima.autor === p.conta;
        const lida = minhaUltima && !!c.lido_ate && compararIds(c.lido_ate, ultima.id.split(".")[0]!) >= 0;
        const presenca = !c.grupo ? lerPresenca(c.com[0]?.presenca) ?? undefined : undefined;
        return (
          <li key={c.dm}>
            <LinhaDaConversa href={`/mensagens?dm=${c.dm}`} aberta={p.aberta === c.dm} abrirMenu={() => p.abrirMenu(c)}>
              <Avatar nome={nome} tamanho={40} presenca={presenca} semente={c.com[0]?.conta} imagem={c.com[0]?.avatar ?? undefined} />
              <span className="mensagens__linha-texto">
                <span className={`mensagens__nome${c.nao_lidas > 0 ? " mensagens__nome--nao-lida" : ""}`}>{nome}</span>
                <span className="mensagens__previa">
                  {minhaUltima && <span className="mensagens__vista">{lida ? "Lida" : "Enviada"} · </span>}
                  {linha}
                </span>
              </span>
              <span className="mensagens__linha-lado">
                {(c.ultima || ultima) && <time>{horaNaLista(instanteDaLinha(c.ultima ?? ultima!.id), agora)}</time>}
                {contagem && (
                  <span className="mensagens__selo" aria-label={`${contagem} não lidas`}>
                    {contagem}
                  </span>
                )}
                {c.fixada && <small>Fixada</small>}
                {c.silenciada && (
                  <small>
                    <IconeDoCelular nome="silenciada" tamanho={12} /> Silenciada
                  </small>
                )}
              </span>
            </LinhaDaConversa>
          </li>
        );
      })}
    </ul>
  );
}

function LinhaDaConversa({ href, aberta, abrirMenu, children }: { href: string; aberta: boolean; abrirMenu: () => void; children: ReactNode }) {
  const menu = useMenuDaLinha(abrirMenu);
  return (
    <Link href={href} className="mensagens__linha" aria-current={aberta ? "page" : undefined} {...menu}>
      {children}
    </Link>
  );
}

// The messages home, shown under "/" and "/mensagens", behind the session gate.
export function PaginaDasMensagens() {
  return (
    <PortaoDaSessao>
      <Aquecer />
      {/* The open conversation comes from the query string, read on the client. */}
      <Suspense fallback={null}>
        <Mensagens />
      </Suspense>
    </PortaoDaSessao>
  );
}

// Conversations are end-to-end encrypted: the device library is fetched and
// compiled once the user is signed in, so opening one does not wait for it.
function Aquecer() {
  useEffect(() => {
    void carregarE2ee().catch(() => undefined);
  }, []);
  return null;
}
