"use client";
// The avatar catalogue: the dialog "Avatares" with its search, categories and
// keyboard grid, and the wide screens' block "Avatar" with the classics.
import { useMemo, useRef, useState, type KeyboardEvent } from "react";
import {
  AVISO_DA_FOTO_PARA_MENORES, Avatar, buscarAvatares, CATALOGO_DE_AVATARES, CATEGORIAS_DE_AVATAR, type EntradaDeAvatar,
} from "@/fundacao/kit";
import { Botao, LinhaDeAlerta } from "../componentes/Pecas";
import { Dialogo } from "../configuracoes/Pecas";
import { FUNDOS_DO_AVATAR, moverNaGrade, referenciaDoAvatar, type CorDePerfil, type FundoDoAvatar } from "./regras";

const TODOS = "todos";

function contagem(categoria: string): number {
  return categoria === TODOS ? CATALOGO_DE_AVATARES.length : CATALOGO_DE_AVATARES.filter((e) => e.categoria === categoria).length;
}

export function DialogoDeAvatares({ cor, nome, conta, ocupado, erro, aoUsar, aoFechar }: {
  cor: CorDePerfil; nome: string; conta: string; ocupado: boolean; erro: string | null;
  aoUsar: (id: string, fundo: FundoDoAvatar) => void; aoFechar: () => void;
}) {
  const [busca, setBusca] = useState("");
  const [categoria, setCategoria] = useState(TODOS);
  const [escolhido, setEscolhido] = useState<EntradaDeAvatar | null>(null);
  const [fundo, setFundo] = useState<FundoDoAvatar>("tema");
  const grade = useRef<HTMLDivElement>(null);
  const achados = useMemo(() => buscarAvatares(busca, categoria === TODOS ? null : categoria), [busca, categoria]);
  const buscando = busca.trim() !== "";
  const rotuloDaCategoria = categoria === TODOS ? "Todos" : CATEGORIAS_DE_AVATAR.find((c) => c.id === categoria)?.rotulo ?? "";
  const indice = escolhido ? achados.findIndex((e) => e.id === escolhido.id) : -1;

  function porLinha(): number {
    const g = grade.current;
    const ladrilho = g?.querySelector<HTMLElement>("[role=option]");
    if (!g || !ladrilho || ladrilho.offsetWidth === 0) return 1;
    return Math.max(1, Math.floor(g.clientWidth / ladrilho.offsetWidth));
  }

  function tecla(e: KeyboardEvent<HTMLDivElement>) {
    if (e.key === " " || e.key === "Enter") {
      e.preventDefault();
      if (e.key === "Enter" && escolhido) aoUsar(escolhido.id, fundo);
      else if (indice < 0 && achados[0]) setEscolhido(achados[0]);
      return;
    }
    const novo = moverNaGrade(indice, e.key, porLinha(), achados.length);
    if (novo === undefined) return;
    e.preventDefault();
    setEscolhido(achados[novo]!);
    grade.current?.querySelectorAll<HTMLElement>("[role=option]")[novo]?.scrollIntoView?.({ block: "nearest" });
  }

  const referencia = escolhido ? referenciaDoAvatar(escolhido.id, fundo, cor) : null;
  return (
    <Dialogo titulo="Avatares" aoFechar={aoFechar} podeFechar={!ocupado} telaCheiaNoCelular>
      <div className="perfil-catalogo">
        <div className="perfil-catalogo__principal">
          <input type="search" className="perfil-catalogo__busca" aria-label="Buscar avatar" value={busca}
            placeholder="Buscar por nome ou estilo (ex.: neon, pirata, junina)" onChange={(e) => setBusca(e.target.value)} />
          <div className="perfil-catalogo__categorias" role="group" aria-label="Categorias">
            {[{ id: TODOS, rotulo: "Todos" }, ...CATEGORIAS_DE_AVATAR].map((c) => (
              <button key={c.id} type="button" className="perfil-chip" aria-pressed={categoria === c.id}
                onClick={() => setCategoria(c.id)}>{`${c.rotulo} ${contagem(c.id)}`}</button>
            ))}
          </div>
          <p className="perfil-nota" aria-live="polite">
            {buscando ? `Resultados para “${busca.trim()}” · ${achados.length}` : `${rotuloDaCategoria} · ${achados.length}`}
          </p>
          {achados.length === 0 ? <p className="perfil-nota">Nenhum avatar encontrado. Tente outro termo.</p> : (
            <div ref={grade} className="perfil-catalogo__grade" role="listbox" aria-label="Avatares" tabIndex={0}
              aria-activedescendant={escolhido && indice >= 0 ? `avatar-${escolhido.id}` : undefined} onKeyDown={tecla}>
              {achados.map((e) => (
                <div key={e.id} id={`avatar-${e.id}`} role="option" aria-selected={escolhido?.id === e.id} title={e.nome}
                  className="perfil-catalogo__ladrilho" onClick={() => setEscolhido(e)} onDoubleClick={() => aoUsar(e.id, fundo)}>
                  {/* eslint-disable-next-line @next/next/no-img-element */}
                  <img src={`/avatares/${e.id}.svg`} alt="" width={56} height={56} loading="lazy" />
                  <span className="sr-only">{e.nome}</span>
                </div>
              ))}
            </div>
          )}
        </div>
        <aside className="perfil-catalogo__lado" aria-label="Avatar escolhido">
          {escolhido && referencia ? (
            <>
              <div className="perfil-catalogo__tamanhos">
                {[96, 48, 32].map((t) => <Avatar key={t} nome={escolhido.nome} imagem={referencia} tamanho={t} semente={conta} />)}
              </div>
              <p><strong>{escolhido.nome}</strong></p>
              <p className="perfil-nota">{escolhido.legenda}</p>
            </>
          ) : <Avatar nome={nome} semente={conta} tamanho={96} />}
          <fieldset className="perfil-catalogo__fundos">
            <legend>Fundo do avatar</legend>
            {FUNDOS_DO_AVATAR.map((f) => (
              <label key={f.id}>
                <input type="radio" name="fundo-do-avatar" checked={fundo === f.id} onChange={() => setFundo(f.id)} />
                {f.nome}
              </label>
            ))}
          </fieldset>
          {erro ? <LinhaDeAlerta>{erro}</LinhaDeAlerta> : null}
          <Botao ocupado={ocupado} textoOcupado="Salvando…" disabled={!escolhido} motivo="Escolha um avatar primeiro."
            onClick={() => { if (escolhido) aoUsar(escolhido.id, fundo); }}>Usar este avatar</Botao>
          {!escolhido ? <p className="perfil-nota">Escolha um avatar primeiro.</p> : null}
        </aside>
      </div>
    </Dialogo>
  );
}

const CLASSICOS = CATALOGO_DE_AVATARES.filter((e) => e.categoria === "classicos");
const DECADAS = [...new Set(CLASSICOS.map((e) => e.legenda))];

/** The block "Avatar" of wide screens. */
export function BlocoDoAvatar({ avatar, podeSubirFoto, ocupado, aoUsar, aoEnviarFoto, aoRemover, aoAbrirCatalogo }: {
  avatar: string | null; podeSubirFoto: boolean; ocupado: boolean;
  aoUsar: (id: string) => void; aoEnviarFoto: () => void; aoRemover: () => void; aoAbrirCatalogo: () => void;
}) {
  const foto = avatar?.startsWith("foto:") ?? false;
  return (
    <section className="config-cartao perfil-bloco-avatar" aria-labelledby="perfil-avatar">
      <h3 id="perfil-avatar">Avatar</h3>
      {DECADAS.map((d) => (
        <div key={d} className="perfil-bloco-avatar__decada">
          <h4>{d.replace(/^Clássicos · /, "")}</h4>
          <ul>
            {CLASSICOS.filter((e) => e.legenda === d).map((e) => (
              <li key={e.id}>
                <button type="button" className="perfil-bloco-avatar__item" aria-label={e.nome} title={e.nome} disabled={ocupado}
                  aria-pressed={avatar === `biblioteca:${e.id}` || avatar?.startsWith(`biblioteca:${e.id}~`)} onClick={() => aoUsar(e.id)}>
                  {/* eslint-disable-next-line @next/next/no-img-element */}
                  <img src={`/avatares/${e.id}.svg`} alt="" width={48} height={48} loading="lazy" />
                </button>
              </li>
            ))}
          </ul>
        </div>
      ))}
      <div className="perfil-linha">
        <Botao variante="secundario" onClick={aoAbrirCatalogo}>Escolher avatar</Botao>
        {podeSubirFoto ? <Botao variante="secundario" onClick={aoEnviarFoto}>Enviar foto</Botao> : null}
        {avatar ? <Botao variante="link" onClick={aoRemover} disabled={ocupado}>{foto ? "Remover foto" : "Remover"}</Botao> : null}
      </div>
      <p className="perfil-nota">{podeSubirFoto ? "PNG, JPEG ou WebP, até 2 MB." : AVISO_DA_FOTO_PARA_MENORES}</p>
    </section>
  );
}
