"use client";
import { useQueryClient } from "@tanstack/react-query";
import { usePathname, useRouter } from "next/navigation";
import { useMemo, useState, type DragEvent, type MouseEvent } from "react";
import { chavesDeConsulta, explicarFalha } from "@/fundacao/api";
import { FalhaAoCarregar, Carregando, Icone, type NomeDoIcone } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import * as api from "../api";
import { useMembros, usePode } from "../ganchos";
import { usePagina, lerSalasRecolhidas, gravarSalasRecolhidas } from "../pagina/estado";
import { useCanais, useNaoLidas, useSalasDeVoz } from "./ganchos";
import { PessoaNaSala } from "./PessoaNaSala";
import { ehCategoria, ehVoz, iconeDoCanal, linkDoCanal, montarLista, reordenar, type AlvoDaSoltura, type Canal } from "./modelo";
import { motorDaSala } from "./sala";
import { DialogoEditarCanal } from "./DialogosDoCanal";

const chaveDoAlvo = (a: AlvoDaSoltura) => (a.tipo === "canal" ? `c:${a.canal}` : a.tipo === "categoria" ? `k:${a.categoria}` : "solto");

export function ListaDeCanais({ servidor, nomeDoServidor, canalAberto, deTurmas, escondida, aoAbrirCartao }: {
  servidor: string; nomeDoServidor: string; canalAberto: string | null; deTurmas?: ReadonlySet<string>;
  /** True while the page shows its own banner for a lost server list. */
  escondida?: boolean;
  aoAbrirCartao(conta: string, e: MouseEvent<HTMLElement>): void;
}) {
  const { acesso } = useSessao();
  const roteador = useRouter();
  const caminho = usePathname();
  const toast = useToast();
  const dados = useQueryClient();
  const pagina = usePagina();
  const canais = useCanais(servidor);
  const leituras = useNaoLidas(servidor);
  const salas = useSalasDeVoz(servidor);
  const membros = useMembros(servidor);
  const { pode } = usePode(servidor);
  const gerencia = pode("MANAGE_CHANNELS");
  const [arrastado, setArrastado] = useState<string | null>(null);
  const [sobre, setSobre] = useState<string | null>(null);
  const [salasRecolhidas, setSalasRecolhidas] = useState<Set<string>>(() => lerSalasRecolhidas());
  const [editando, setEditando] = useState<Canal | null>(null);

  const grupos = useMemo(() => montarLista(canais.data ?? [], deTurmas, arrastado !== null), [canais.data, deTurmas, arrastado]);
  const novidades = useMemo(() => new Set((leituras.data ?? []).filter((l) => l.tem_novidade).map((l) => l.canal)), [leituras.data]);
  const ocupantes = useMemo(() => new Map((salas.data ?? []).map((s) => [s.canal, s.participantes ?? []])), [salas.data]);

  if (escondida) return null;
  if (canais.isPending) return <Carregando oQue="os canais" />;
  if (canais.isError) {
    return <FalhaAoCarregar oQue="os canais" detalhe={explicarFalha(canais.error, "carregar os canais")} aoTentarDeNovo={() => void canais.refetch()} />;
  }

  const soltar = (alvo: AlvoDaSoltura) => (e: DragEvent) => {
    e.preventDefault();
    const quem = arrastado;
    setArrastado(null);
    setSobre(null);
    if (!quem) return;
    const lista = reordenar(canais.data ?? [], quem, alvo);
    if (lista.length === 0) return;
    api.reordenarCanais(acesso!, servidor, lista)
      .catch((erro: unknown) => toast(explicarFalha(erro, "mover canais")))
      .finally(() => void dados.invalidateQueries({ queryKey: chavesDeConsulta.guild.canais(servidor) }));
  };
  const alvoDeSoltura = (alvo: AlvoDaSoltura) => (gerencia ? {
    onDragOver: (e: DragEvent) => { if (arrastado) { e.preventDefault(); setSobre(chaveDoAlvo(alvo)); } },
    onDrop: soltar(alvo),
    "data-sobre": sobre === chaveDoAlvo(alvo) ? "" : undefined,
  } : {});

  const escolher = (c: Canal) => (e: MouseEvent<HTMLAnchorElement>) => {
    pagina.lembrarCanal(servidor, c.id);
    pagina.mudar({ gaveta: false });
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.ctrlKey || e.shiftKey || e.altKey) return;
    if (caminho.replace(/\/$/, "").endsWith("/canais")) {
      e.preventDefault();
      roteador.push(linkDoCanal(servidor, c.id));
    }
  };

  const alternarSala = (id: string) => {
    const s = new Set(salasRecolhidas);
    if (s.has(id)) s.delete(id); else s.add(id);
    setSalasRecolhidas(s);
    gravarSalasRecolhidas(s);
  };

  const linha = (c: Canal) => {
    const novo = novidades.has(c.id);
    const voz = ehVoz(c);
    const gente = voz ? (ocupantes.get(c.id) ?? []) : [];
    const recolhida = salasRecolhidas.has(c.id);
    return (
      <li key={c.id} className="canal" {...alvoDeSoltura({ tipo: "canal", canal: c.id })}>
        <div className="canal__linha">
          <a
            href={linkDoCanal(servidor, c.id)}
            className={`canal__link${novo ? " canal__link--novo" : ""}`}
            aria-current={c.id === canalAberto ? "page" : undefined}
            title={voz ? "Clique duas vezes para entrar na voz" : undefined}
            draggable={gerencia}
            onDragStart={gerencia ? (e) => { e.dataTransfer.setData("text/plain", c.id); setArrastado(c.id); } : undefined}
            onDragEnd={() => { setArrastado(null); setSobre(null); }}
            onClick={escolher(c)}
            onDoubleClick={voz ? () => motorDaSala()?.entrar({ canal: c.id, servidor, nomeDoCanal: c.nome, nomeDoServidor }) : undefined}
          >
            <Icone nome={iconeDoCanal(c) as NomeDoIcone} tamanho={18} />
            <span className="canal__nome">{c.nome}</span>
            {c.privado ? <span className="sr-only">(privado)</span> : null}
            {novo ? <><span className="canal__ponto" aria-hidden="true" /><span className="sr-only">(novidade)</span></> : null}
          </a>
          {voz && gente.length > 0 ? (
            <button type="button" className="canal__botao" onClick={() => alternarSala(c.id)}
              aria-label={recolhida ? `Mostrar quem está em ${c.nome}` : `Esconder quem está em ${c.nome}`}>
              <Icone nome="chevron" tamanho={14} />
            </button>
          ) : null}
          {gerencia ? (
            <button type="button" className="canal__botao" aria-label={`Editar ${c.nome}`} onClick={() => setEditando(c)}>
              <Icone nome="settings" tamanho={14} />
            </button>
          ) : null}
        </div>
        {voz && gente.length > 0 && recolhida ? (
          <p className="canal__contagem">{gente.length} {gente.length === 1 ? "pessoa na sala" : "pessoas na sala"}</p>
        ) : null}
        {voz && gente.length > 0 && !recolhida ? (
          <ul className="canal__ocupantes">
            {gente.map((o) => (
              <PessoaNaSala key={o.conta} servidor={servidor} canal={c} ocupante={o} membro={membros.data?.find((x) => x.conta === o.conta)}
                canais={canais.data ?? []} aoAbrirCartao={aoAbrirCartao} />
            ))}
          </ul>
        ) : null}
      </li>
    );
  };

  return (
    <nav className="lista-de-canais" aria-label="Canais">
      {grupos.map((g) => g.categoria === null ? (
        <ul key="solto" className="lista-de-canais__grupo" data-grupo="sem-categoria" {...alvoDeSoltura({ tipo: "sem-categoria" })}>
          {g.canais.map(linha)}
        </ul>
      ) : (
        <section key={g.categoria.id} className="lista-de-canais__categoria">
          <div className="categoria" {...alvoDeSoltura({ tipo: "categoria", categoria: g.categoria.id })}>
            <button type="button" className="categoria__alternar" aria-expanded={!pagina.recolhidas.has(g.categoria.id)}
              onClick={() => pagina.alternarCategoria(g.categoria!.id)}>
              <Icone nome="chevron" tamanho={12} />
              <span>{g.categoria.nome}</span>
            </button>
            {gerencia ? (
              <button type="button" className="canal__botao" aria-label={`Editar ${g.categoria.nome}`} onClick={() => setEditando(g.categoria)}>
                <Icone nome="settings" tamanho={14} />
              </button>
            ) : null}
          </div>
          {pagina.recolhidas.has(g.categoria.id) ? null : <ul className="lista-de-canais__grupo">{g.canais.map(linha)}</ul>}
        </section>
      ))}
      {editando ? (
        <DialogoEditarCanal aberto aoMudar={(a) => { if (!a) setEditando(null); }} servidor={servidor} canal={editando}
          categorias={(canais.data ?? []).filter(ehCategoria)} />
      ) : null}
    </nav>
  );
}
