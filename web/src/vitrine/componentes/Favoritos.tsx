"use client";
// Favourites and price alerts: the box of the product sheet, the alert
// dialog and the page "/vitrine/favoritos".
import Link from "next/link";
import { Suspense, useId, useState } from "react";
import { explicarFalha, FalhaDaApi } from "@/fundacao/api";
import { Botao, Dialogo, Icone } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { useAlerta, useFavoritar, useFavoritos } from "../api";
import { inicioDoAlerta, lerAlvoEmReais, TEXTO_ALVO_INVALIDO } from "../ficha";
import { descricaoDoAlerta, situacaoDoAlerta } from "../regras";
import type { AlertaDePreco, Favorito } from "../tipos";
import { CabecalhoDaVitrineComSessao, VoltarAVitrine } from "./Cabecalho";
import { ImagemDoProduto } from "./Pecas";

const mensagemDe = (e: unknown) => (e instanceof FalhaDaApi && e.mensagem ? e.mensagem : explicarFalha(e, "salvar"));

export interface PropsDoDialogoDeAlerta {
  aberto: boolean;
  aoFechar: () => void;
  id: string;
  titulo: string;
  precoTexto: string | null;
  preco: number | null;
  alerta: AlertaDePreco | null;
}

export function DialogoDeAlerta({ aberto, aoFechar, id, titulo, precoTexto, preco, alerta }: PropsDoDialogoDeAlerta) {
  const { gravar, tirar } = useAlerta();
  // The start values are taken once: callers mount the dialog on opening,
  // so a refresh while it is open keeps what was typed.
  const [inicio] = useState(() => inicioDoAlerta(alerta, preco));
  const [modo, setModo] = useState(inicio.modo);
  const [alvo, setAlvo] = useState(inicio.alvo);
  const [erro, setErro] = useState<string | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  const nome = useId();
  const feito = { onSuccess: aoFechar, onError: (e: unknown) => setFalha(mensagemDe(e)) };
  const salvar = () => {
    setFalha(null);
    if (modo === "queda") return gravar.mutate({ id, alvoReais: null }, feito);
    const reais = lerAlvoEmReais(alvo);
    if (reais === null) return setErro(TEXTO_ALVO_INVALIDO);
    setErro(null);
    gravar.mutate({ id, alvoReais: Math.round(reais) }, feito);
  };
  return (
    <Dialogo aberto={aberto} aoMudar={(a) => { if (!a) aoFechar(); }} titulo="Avisar quando baixar"
             rodape={(
               <>
                 {alerta ? <Botao onClick={() => tirar.mutate(id, feito)} ocupado={tirar.isPending}>Tirar alerta</Botao> : null}
                 <Botao onClick={aoFechar}>Cancelar</Botao>
                 <Botao variante="principal" onClick={salvar} ocupado={gravar.isPending}>{alerta ? "Salvar alerta" : "Criar alerta"}</Botao>
               </>
             )}>
      <p>{titulo}{precoTexto ? ` · hoje a partir de ${precoTexto}` : ""}</p>
      <fieldset className="vitrine-alerta">
        <legend>Quando avisar</legend>
        <label>
          <input type="radio" name={nome} checked={modo === "alvo"} onChange={() => setModo("alvo")} /> Abaixo de um preço
        </label>
        <span>
          Avisar quando ficar abaixo de R${" "}
          <input type="text" inputMode="decimal" aria-label="Preço-alvo em reais" value={alvo}
                 onFocus={() => setModo("alvo")} onChange={(e) => setAlvo(e.target.value)} />
        </span>
        <label>
          <input type="radio" name={nome} checked={modo === "queda"} onChange={() => setModo("queda")} /> Qualquer queda
        </label>
        <span className="vitrine-nota">Avisar em qualquer baixa, uma vez por queda</span>
      </fieldset>
      {erro ? <p role="alert" className="vitrine-aviso">{erro}</p> : null}
      <p className="vitrine-nota">O aviso vem pelo app e por e-mail, uma vez por queda. Desligue quando quiser.</p>
      {falha ? <p role="alert" className="vitrine-aviso">{falha}</p> : null}
    </Dialogo>
  );
}

const entradaDe = (lista: Favorito[] | undefined, id: string) => lista?.find((f) => f.produto.id === id) ?? null;

/** "Guardar e avisar" of the product sheet. */
export function CaixaDeFavorito({ id, titulo, precoTexto, preco }: { id: string; titulo: string; precoTexto: string | null; preco: number | null }) {
  const { situacao } = useSessao();
  const favoritos = useFavoritos();
  const favoritar = useFavoritar();
  const { tirar } = useAlerta();
  const [aberto, setAberto] = useState(false);
  const [falha, setFalha] = useState<string | null>(null);
  if (situacao === "verificando") return null;
  if (situacao !== "dentro") {
    return <p><Link href="/entrar">Entre</Link> para guardar o produto e ser avisado quando o preço baixar.</p>;
  }
  if (favoritos.isPending) return null;
  const entrada = entradaDe(favoritos.data, id);
  const marcado = entrada?.favorito ?? false;
  const alerta = entrada?.alerta ?? null;
  const feito = { onSuccess: () => setFalha(null), onError: (e: unknown) => setFalha(mensagemDe(e)) };
  return (
    <section className="vitrine-caixa" aria-label="Guardar e avisar">
      <Botao aria-pressed={marcado} ocupado={favoritar.isPending} onClick={() => favoritar.mutate({ id, marcar: !marcado }, feito)}>
        {marcado ? "Nos favoritos ✓" : "Favoritar"}
      </Botao>
      <Botao onClick={() => setAberto(true)}>{alerta ? "Editar alerta" : "Avisar quando baixar"}</Botao>
      {alerta ? (
        <>
          <span>{alerta.alvo === null ? "Aviso em qualquer queda" : `Aviso em ${alerta.alvo_texto} ou menos`}</span>
          <Botao ocupado={tirar.isPending} onClick={() => tirar.mutate(id, feito)}>Tirar alerta</Botao>
        </>
      ) : null}
      {falha ? <p role="alert" className="vitrine-aviso">{falha}</p> : null}
      {aberto ? <DialogoDeAlerta aberto aoFechar={() => setAberto(false)} id={id} titulo={titulo} precoTexto={precoTexto} preco={preco} alerta={alerta} /> : null}
    </section>
  );
}

function Alerta({ entrada, editar }: { entrada: Favorito; editar: () => void }) {
  const p = entrada.produto;
  const situacao = situacaoDoAlerta(entrada.alerta!, p.menor_preco);
  return (
    <li>
      <Icone nome="bell" tamanho={16} />{" "}
      <Link href={`/p/${encodeURIComponent(p.id)}`}>{p.titulo}</Link>
      <span> {descricaoDoAlerta(entrada.alerta!)}</span>
      <span className={`vitrine-tom--${situacao.tom}`}> {situacao.texto}</span>
      <Botao aria-label={`Editar o alerta de ${p.titulo}`} onClick={editar}>Editar</Botao>
    </li>
  );
}

function Favoritado({ entrada }: { entrada: Favorito }) {
  const p = entrada.produto;
  const favoritar = useFavoritar();
  return (
    <li className="vitrine-favorito">
      {p.imagem ? <ImagemDoProduto url={p.imagem} uso="miniatura" categoria={p.categoria} /> : <span className="vitrine-imagem vitrine-imagem--miniatura" />}
      <Link href={`/p/${encodeURIComponent(p.id)}`}>{p.titulo}</Link>
      <span>{p.menor_preco_texto ? `a partir de ${p.menor_preco_texto}` : "sem oferta agora"}</span>
      <button type="button" className="vitrine-coracao" aria-pressed="true" aria-label={`Tirar ${p.titulo} dos favoritos`}
              disabled={favoritar.isPending} onClick={() => favoritar.mutate({ id: p.id, marcar: false })}>
        <Icone nome="coracao" tamanho={18} />
      </button>
    </li>
  );
}

function Lista() {
  const { situacao } = useSessao();
  const favoritos = useFavoritos();
  const [editando, setEditando] = useState<string | null>(null);
  if (situacao === "verificando" || (situacao === "dentro" && favoritos.isPending)) return <p className="vitrine-estado" role="status">Carregando…</p>;
  if (situacao !== "dentro") return <p><Link href="/entrar">Entre</Link> para ver seus alertas e favoritos.</p>;
  if (favoritos.isError) {
    const bloqueada = favoritos.error instanceof FalhaDaApi && favoritos.error.codigo === "UNKNOWN_PRODUCT";
    return <p role="alert">{bloqueada ? "A Vitrine não está disponível para a sua conta." : "Não consegui carregar agora. Tente de novo em instantes."}</p>;
  }
  const lista = favoritos.data ?? [];
  const alertas = lista.filter((f) => f.alerta !== null);
  const marcados = lista.filter((f) => f.favorito);
  const aberto = editando ? entradaDe(lista, editando) : null;
  return (
    <>
      <section id="alertas" className="vitrine-secao" aria-labelledby="favoritos-alertas">
        <h2 id="favoritos-alertas">Alertas de preço</h2>
        {alertas.length === 0 ? <p>Nenhum alerta. Na página de um produto ou na conversa, use “Avisar quando baixar”.</p> : (
          <ul className="vitrine-lista-de-alertas">{alertas.map((f) => <Alerta key={f.produto.id} entrada={f} editar={() => setEditando(f.produto.id)} />)}</ul>
        )}
        <p className="vitrine-nota">Você recebe uma vez por queda, no app e por e-mail. Desligue quando quiser.</p>
      </section>
      <section className="vitrine-secao" aria-labelledby="favoritos-lista">
        <h2 id="favoritos-lista">Favoritos</h2>
        {marcados.length === 0 ? <p>Nada favoritado ainda. Use o ♡ no catálogo ou “Favoritar” na página do produto.</p> : (
          <ul className="vitrine-lista-de-favoritos">{marcados.map((f) => <Favoritado key={f.produto.id} entrada={f} />)}</ul>
        )}
      </section>
      {aberto ? (
        <DialogoDeAlerta aberto aoFechar={() => setEditando(null)} id={aberto.produto.id} titulo={aberto.produto.titulo}
                         precoTexto={aberto.produto.menor_preco_texto} preco={aberto.produto.menor_preco} alerta={aberto.alerta} />
      ) : null}
    </>
  );
}

export function PaginaDosFavoritos() {
  return (
    <div className="vitrine-pagina">
      <CabecalhoDaVitrineComSessao />
      <main className="vitrine-principal">
        <VoltarAVitrine />
        <h1>Alertas e favoritos</h1>
        <Suspense fallback={<p className="vitrine-estado" role="status">Carregando…</p>}><Lista /></Suspense>
      </main>
    </div>
  );
}
