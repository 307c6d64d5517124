"use client";
// The strip of collections curated by the service.
import Link from "next/link";
import { useCallback, useEffect, useRef, useState } from "react";
import { useColecoes } from "../api";
import type { Colecao } from "../tipos";
import { produtos } from "./Filtros";

export function enderecoDaColecao(slug: string): string {
  return `/vitrine?${new URLSearchParams({ colecao: slug })}`;
}

export function atualizadaHa(iso: string, agora: number = Date.now()): string {
  const dias = Math.max(0, Math.floor((agora - Date.parse(iso)) / 86_400_000));
  if (!Number.isFinite(dias) || dias === 0) return "atualizada hoje";
  if (dias === 1) return "atualizada ontem";
  return `atualizada há ${dias} dias`;
}

const FOLGA = 2;

export function FaixaDeColecoes({ aberta }: { aberta: string | null }) {
  const leitura = useColecoes();
  const faixa = useRef<HTMLUListElement>(null);
  const [pontas, setPontas] = useState({ inicio: true, fim: true });

  const medir = useCallback(() => {
    const f = faixa.current;
    if (!f) return;
    setPontas({ inicio: f.scrollLeft <= FOLGA, fim: f.scrollLeft + f.clientWidth >= f.scrollWidth - FOLGA });
  }, []);

  const colecoes: Colecao[] = leitura.data?.colecoes ?? [];
  useEffect(() => {
    medir();
    const f = faixa.current;
    if (!f) return;
    // A vertical wheel over the strip moves it sideways while it can move.
    const aoRolar = (e: WheelEvent) => {
      if (Math.abs(e.deltaY) <= Math.abs(e.deltaX) || f.scrollWidth <= f.clientWidth) return;
      e.preventDefault();
      f.scrollLeft += e.deltaY;
    };
    f.addEventListener("wheel", aoRolar, { passive: false });
    window.addEventListener("resize", medir);
    return () => {
      f.removeEventListener("wheel", aoRolar);
      window.removeEventListener("resize", medir);
    };
  }, [medir, colecoes.length]);

  if (colecoes.length === 0) return null;
  const mover = (lado: 1 | -1) => faixa.current?.scrollBy({ left: lado * 0.8 * faixa.current.clientWidth, behavior: "smooth" });
  return (
    <section className="vitrine-colecoes" aria-labelledby="vitrine-colecoes-titulo">
      <header className="vitrine-colecoes__topo">
        <h2 id="vitrine-colecoes-titulo">Vitrines do Pirela</h2>
        <span className="vitrine-selo">Selo Pirela</span>
        <a href="/vitrines" className="vitrine-colecoes__todas">Ver todas ({colecoes.length})</a>
        <button type="button" className="vitrine-seta" aria-label="Voltar nas vitrines" disabled={pontas.inicio} onClick={() => mover(-1)}>‹</button>
        <button type="button" className="vitrine-seta" aria-label="Avançar nas vitrines" disabled={pontas.fim} onClick={() => mover(1)}>›</button>
      </header>
      <ul className="vitrine-colecoes__faixa" ref={faixa} onScroll={medir}>
        {colecoes.slice(0, 12).map((c) => {
          const esta = c.slug === aberta;
          return (
            <li key={c.id}>
              <Link href={esta ? "/vitrine" : enderecoDaColecao(c.slug)} className="vitrine-colecao" aria-current={esta ? "true" : undefined}
                    aria-label={esta ? `Tirar a vitrine ${c.titulo}` : undefined}>
                <strong>{c.titulo}</strong>
                <span>{produtos(c.total_itens)}</span>
                <span className="vitrine-colecao__data">{atualizadaHa(c.atualizado_em)}</span>
                {esta ? <span aria-hidden="true" className="vitrine-colecao__tirar">✕</span> : null}
              </Link>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
