"use client";
// The emoji picker shared by the composers and the reactions: recent ones,
// the service's own, then the Unicode groups; search ignores case and accents.
import "./composicao.css";
import { useEffect, useMemo, useRef, useState } from "react";
import {
  buscarEmojis,
  carregarEmojis,
  emojiProprio,
  guardarRecente,
  lerRecentes,
  pedacosComEmojis,
  PROPRIOS,
  temEmojiProprio,
  type EmojiDoSeletor,
  type GrupoDeEmojis,
} from "../emojis";

function Emoji({ e, aoEscolher }: { e: EmojiDoSeletor; aoEscolher: (e: EmojiDoSeletor) => void }) {
  return (
    <button type="button" className="seletor-de-emoji__emoji" title={e.rotulo} aria-label={e.rotulo} onClick={() => aoEscolher(e)}>
      {e.imagem ? (
        // eslint-disable-next-line @next/next/no-img-element
        <img src={e.imagem} alt="" width={24} height={24} loading="lazy" draggable={false} />
      ) : (
        e.valor
      )}
    </button>
  );
}

function Grupo({ nome, emojis, aoEscolher }: { nome: string; emojis: EmojiDoSeletor[]; aoEscolher: (e: EmojiDoSeletor) => void }) {
  return (
    <section className="seletor-de-emoji__grupo" aria-label={nome}>
      <h3>{nome}</h3>
      <div className="seletor-de-emoji__grade">
        {emojis.map((e) => (
          <Emoji key={e.valor} e={e} aoEscolher={aoEscolher} />
        ))}
      </div>
    </section>
  );
}

/** The picker; a choice goes to the front of the recent list and to `aoEscolher`. */
export function SeletorDeEmoji({ aoEscolher, aoFechar }: { aoEscolher: (valor: string) => void; aoFechar: () => void }) {
  const [grupos, setGrupos] = useState<GrupoDeEmojis[] | null>(null);
  const [falhou, setFalhou] = useState(false);
  const [termo, setTermo] = useState("");
  const [recentes, setRecentes] = useState<string[]>(() => lerRecentes());
  const busca = useRef<HTMLInputElement>(null);

  useEffect(() => {
    let vivo = true;
    carregarEmojis()
      .then((g) => vivo && setGrupos(g))
      .catch(() => vivo && setFalhou(true));
    busca.current?.focus();
    return () => {
      vivo = false;
    };
  }, []);

  const porValor = useMemo(() => {
    const m = new Map<string, EmojiDoSeletor>();
    for (const g of grupos ?? []) for (const e of g.emojis) m.set(e.valor, e);
    return m;
  }, [grupos]);
  const emojisRecentes = recentes.flatMap((v) => {
    const e = emojiProprio(v) ?? porValor.get(v) ?? (grupos ? null : { valor: v, rotulo: v, tags: [] });
    return e ? [e] : [];
  });

  const escolher = (e: EmojiDoSeletor) => {
    setRecentes(guardarRecente(e.valor));
    aoEscolher(e.valor);
  };
  const achados = termo.trim() !== "" && grupos ? buscarEmojis(termo, grupos) : null;

  return (
    <div
      className="seletor-de-emoji"
      role="dialog"
      aria-label="Emojis"
      onKeyDown={(e) => {
        if (e.key === "Escape") {
          e.preventDefault();
          e.stopPropagation();
          aoFechar();
        }
      }}
    >
      <input
        ref={busca}
        type="search"
        className="seletor-de-emoji__busca"
        aria-label="Buscar emoji (ex.: sapo, festa, coração)"
        placeholder="Buscar emoji (ex.: sapo, festa, coração)"
        value={termo}
        onChange={(e) => setTermo(e.target.value)}
      />
      <div className="seletor-de-emoji__corpo">
        {falhou ? (
          <p role="alert">Não consegui carregar os emojis.</p>
        ) : !grupos ? (
          <p role="status">Carregando emojis…</p>
        ) : achados ? (
          achados.length === 0 ? (
            <p>Nenhum emoji com esse nome.</p>
          ) : (
            <Grupo nome="Resultados" emojis={achados} aoEscolher={escolher} />
          )
        ) : (
          <>
            {emojisRecentes.length > 0 ? (
              <Grupo nome="Recentes" emojis={emojisRecentes} aoEscolher={escolher} />
            ) : (
              <p className="seletor-de-emoji__vazio">Nenhum emoji usado ainda.</p>
            )}
            <Grupo nome="Sapos do Pirela" emojis={PROPRIOS} aoEscolher={escolher} />
            {grupos.map((g) => (
              <Grupo key={g.nome} nome={g.nome} emojis={g.emojis} aoEscolher={escolher} />
            ))}
          </>
        )}
      </div>
    </div>
  );
}

/** "Como a mensagem vai ficar": the composer's text with the service's emoji codes drawn as images. */
export function PreviaDeEmojis({ texto }: { texto: string }) {
  if (!temEmojiProprio(texto)) return null;
  return (
    <div className="previa-de-emojis">
      <small>Como a mensagem vai ficar</small>
      <p>
        {pedacosComEmojis(texto).map((p, i) =>
          typeof p === "string" ? (
            <span key={i}>{p}</span>
          ) : (
            // eslint-disable-next-line @next/next/no-img-element
            <img key={i} src={p.imagem} alt={p.rotulo} title={`${p.rotulo} ${p.valor}`} width={22} height={22} className="marcado-emoji" />
          ),
        )}
      </p>
    </div>
  );
}

/** A reaction or any emoji value drawn: a service code as its image, else the character. */
export function EmojiMostrado({ valor, tamanho = 18 }: { valor: string; tamanho?: number }) {
  const e = emojiProprio(valor);
  if (!e) return <>{valor}</>;
  // eslint-disable-next-line @next/next/no-img-element
  return <img src={e.imagem} alt={e.rotulo} title={`${e.rotulo} ${e.valor}`} width={tamanho} height={tamanho} className="marcado-emoji" />;
}
