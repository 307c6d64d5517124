"use client";
import { useRouter } from "next/navigation";
import { useEffect, useRef, useState } from "react";
import { Avatar, Botao, Icone } from "@/fundacao/kit";
import { useNucleo } from "@/nucleo";
import type { NoDeMarcacao } from "@/nucleo";
import { useAbrirSecao, useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { ConteudoMarcado } from "../marcacao/ConteudoMarcado";
import { TELA_ESTREITA } from "../menu/itens";
import { useMembros, usePapeis, usePode } from "../ganchos";
import { useItensDeCargos } from "../componentes/Cargos";
import { MenuDeContexto } from "../menu/MenuDeContexto";
import { useCanais, usePerfilNoServidor, useSalasDeVoz } from "../canais/ganchos";
import { abrirConversaCom, motorDaSala } from "../canais/sala";
import type { CartaoAberto } from "../pagina/estado";
import { posicaoDoCartao } from "./grupos";
import { copiarArroba, NotaPessoal } from "./MenuDoMembro";
import { useMenuDoMembroComModeracao } from "../moderacao/useModeracaoDoMembro";

function mesEAno(instante: string | null): string | null {
  const t = instante ? Date.parse(instante) : NaN;
  return Number.isFinite(t) ? new Date(t).toLocaleDateString("pt-BR", { month: "long", year: "numeric" }) : null;
}

function SobreMim({ texto }: { texto: string }) {
  const nos: NoDeMarcacao[] | null = useNucleo().marcar(texto);
  return nos ? <ConteudoMarcado nos={nos} /> : <p className="cartao-do-membro__sobre">{texto}</p>;
}

/** The member card: a popover on wide screens, a bottom sheet on narrow ones. */
export function CartaoDoMembro({ aberto, nomeDoServidor, aoFechar }: { aberto: CartaoAberto; nomeDoServidor: string; aoFechar(): void }) {
  const { servidor, conta } = aberto;
  const { conta: eu } = useSessao();
  const roteador = useRouter();
  const toast = useToast();
  const abrirSecao = useAbrirSecao();
  const estreita = typeof window !== "undefined" && window.matchMedia?.(TELA_ESTREITA).matches;
  const perfil = usePerfilNoServidor(servidor, conta);
  const membros = useMembros(servidor);
  const papeis = usePapeis(servidor);
  const salas = useSalasDeVoz(servidor);
  const canais = useCanais(servidor);
  const { pode } = usePode(servidor);
  const cargos = useItensDeCargos(servidor, conta);
  const caixa = useRef<HTMLDivElement>(null);
  const [texto, setTexto] = useState("");
  const membro = membros.data?.find((m) => m.conta === conta);
  const menu = useMenuDoMembroComModeracao(servidor, membro ?? {
    conta, username: perfil.data?.username ?? "", nome_de_exibicao: perfil.data?.nome_de_exibicao ?? "", apelido: null, avatar: null, papeis: [],
  });

  useEffect(() => {
    caixa.current?.focus();
    const tecla = (e: KeyboardEvent) => { if (e.key === "Escape") fechar(); };
    const fora = (e: PointerEvent) => {
      const alvo = e.target as Node;
      if (caixa.current && !caixa.current.contains(alvo) && !(alvo as Element).closest?.("[role=dialog], [role=menu]")) fechar();
    };
    document.addEventListener("keydown", tecla);
    document.addEventListener("pointerdown", fora);
    return () => {
      document.removeEventListener("keydown", tecla);
      document.removeEventListener("pointerdown", fora);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  function fechar() {
    aoFechar();
    aberto.devolverFoco?.focus();
  }

  const p = perfil.data;
  const nome = p ? (p.apelido ?? p.nome_de_exibicao) : null;
  const proprio = conta === eu;
  const sala = salas.data?.find((s) => s.participantes?.some((x) => x.conta === conta));
  const canalDaSala = sala ? canais.data?.find((c) => c.id === sala.canal) : undefined;
  const meusCargos = (papeis.data ?? []).filter((r) => membro?.papeis.includes(r.id) && r.nome !== "@everyone")
    .sort((a, b) => b.posicao - a.posicao);

  const conversar = (ligar: boolean, video: boolean, rascunho?: string) => {
    abrirConversaCom(conta).then((dm) => {
      if (rascunho) sessionStorage.setItem(`pirela.rascunho.${dm}`, rascunho);
      roteador.push(`/mensagens?${new URLSearchParams({ dm })}`);
      const motor = motorDaSala();
      if (ligar && motor && !motor.salaAtual()) motor.ligar(dm, video);
      fechar();
    }).catch(() => toast(`Não consegui abrir a conversa com ${nome ?? "este membro"}.`));
  };

  const posicao = estreita ? null : posicaoDoCartao({ x: aberto.x, y: aberto.y }, aberto.origem, { largura: window.innerWidth, altura: window.innerHeight });
  const estilo = posicao
    ? { left: posicao.x, top: posicao.y, maxHeight: `calc(100vh - ${posicao.y + 12}px)` }
    : undefined;

  return (
    <div ref={caixa} role="dialog" aria-label={nome ? `Cartão de ${nome}` : "Cartão do membro"} tabIndex={-1}
      className={`cartao-do-membro${estreita ? " cartao-do-membro--folha" : ""}`} style={estilo}>
      {perfil.isPending ? <p className="cartao-do-membro__estado">Carregando…</p> : null}
      {perfil.isError ? <p className="cartao-do-membro__estado">Não consegui abrir o cartão.</p> : null}
      {p && nome ? (
        <>
          <div className="cartao-do-membro__capa" data-cor={p.capa_cor ?? p.cor_destaque ?? undefined}
            style={p.capa_imagem ? { backgroundImage: `url("${encodeURI(p.capa_imagem)}")` } : undefined} />
          <Avatar nome={nome} tamanho={72} imagem={p.avatar} semente={p.conta} />
          <h2 className="cartao-do-membro__nome">{nome}</h2>
          <p className="cartao-do-membro__arroba">@{p.username}{p.pronomes ? ` · ${p.pronomes}` : ""}</p>
          {p.dono ? <p className="cartao-do-membro__dono">Fundador do servidor</p> : null}
          {p.status?.texto || p.status?.emoji ? <p>{[p.status.emoji, p.status.texto].filter(Boolean).join(" ")}</p> : null}
          {sala && canalDaSala ? (
            <section className="cartao-do-membro__voz">
              <p><Icone nome="volume" tamanho={14} /> Em voz · {canalDaSala.nome}</p>
              <p>{sala.participantes.length === 1 ? "1 pessoa na sala" : `${sala.participantes.length} pessoas na sala`}</p>
              {motorDaSala()?.salaAtual() === sala.canal ? <p>Você está aqui</p> : (
                <Botao onClick={() => motorDaSala()?.entrar({ canal: sala.canal, servidor, nomeDoCanal: canalDaSala.nome, nomeDoServidor })}>Entrar</Botao>
              )}
            </section>
          ) : null}
          {p.sobre ? <section><h3>Sobre mim</h3><SobreMim texto={p.sobre} /></section> : null}
          <section>
            <h3>Cargos em {nomeDoServidor}</h3>
            <ul className="cartao-do-membro__cargos">
              {meusCargos.map((r) => (
                <li key={r.id}><span className="ponto-do-cargo" style={r.cor && r.cor > 0 ? { background: `#${r.cor.toString(16).padStart(6, "0")}` } : undefined} />{r.nome}</li>
              ))}
            </ul>
            {pode("MANAGE_ROLES") && cargos ? (
              <MenuDeContexto rotulo="Dar ou tirar cargos" itens={cargos.tipo === "submenu" ? cargos.itens : [cargos]} abrirNoClique>
                <Botao>Dar ou tirar cargos</Botao>
              </MenuDeContexto>
            ) : null}
          </section>
          {mesEAno(p.desde) ? <p>No Pirela: {mesEAno(p.desde)}</p> : null}
          {mesEAno(p.entrou_em) ? <p>Em {nomeDoServidor}: {mesEAno(p.entrou_em)}</p> : null}
          {p.servidores_em_comum ? <p>{p.servidores_em_comum === 1 ? "1 servidor em comum" : `${p.servidores_em_comum} servidores em comum`}</p> : null}
          <NotaPessoal conta={conta} />
          {proprio ? (
            <div className="cartao-do-membro__acoes">
              <Botao onClick={() => { fechar(); abrirSecao("perfil"); }}>Editar perfil</Botao>
              {estreita ? <Botao onClick={() => void copiarArroba(p.username, toast, "@ copiado.")}>Copiar @</Botao> : null}
            </div>
          ) : (
            <>
              <div className="cartao-do-membro__acoes">
                <Botao onClick={() => conversar(false, false)}>Mensagem para {nome}</Botao>
                <Botao onClick={() => conversar(true, false)}>Ligar para {nome}</Botao>
                {estreita ? <Botao onClick={() => conversar(true, true)}>Vídeo</Botao> : null}
                <MenuDeContexto rotulo="Mais opções" itens={menu.itens} cabecalho={menu.cabecalho} abrirNoClique>
                  <Botao aria-label="Mais opções"><Icone nome="list" tamanho={16} /></Botao>
                </MenuDeContexto>
              </div>
              {estreita ? null : (
                <form onSubmit={(e) => { e.preventDefault(); if (texto.trim()) conversar(false, false, texto); }}>
                  <input className="campo__entrada" aria-label={`Mensagem para @${p.username}`} placeholder={`Mensagem para @${p.username}`}
                    maxLength={4000} value={texto} onChange={(e) => setTexto(e.target.value)} />
                </form>
              )}
            </>
          )}
          {menu.dialogos}
        </>
      ) : null}
    </div>
  );
}
