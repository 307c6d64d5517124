"use client";
// Pieces every showcase page draws: the rating chip and ring, the product
// image, the favourite heart and the comparison checkbox.
import { useId, useState } from "react";
import { origemDaApi } from "@/fundacao/config";
import { Icone } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { useFavoritar, useFavoritos } from "../api";
import { useEstadoDaVitrine } from "../estado";
import { faixaDoScore, iconeDaCategoria, RAIO_DO_ANEL, TEXTO_LIMITE_DA_COMPARACAO, tracoDoAnel } from "../regras";
import type { VersoesDaImagem } from "../tipos";

const rotuloDoScore = (nota: number | null) =>
  nota === null ? "Sem Pirela Score" : `Pirela Score ${nota}, ${faixaDoScore(nota).nome}`;

export function ChipDoScore({ nota }: { nota: number | null }) {
  const faixa = faixaDoScore(nota);
  return (
    <span className={`vitrine-score vitrine-tom--${faixa.tom}`} role="img" aria-label={rotuloDoScore(nota)} title={`Pirela Score · ${faixa.nome}`}>
      {nota ?? "—"}
    </span>
  );
}

export function AnelDoScore({ nota, semFaixa = false, tamanho = 84 }: { nota: number | null; semFaixa?: boolean; tamanho?: number }) {
  const faixa = faixaDoScore(nota);
  return (
    <figure className={`vitrine-anel vitrine-tom--${faixa.tom}`} role="img" aria-label={rotuloDoScore(nota)}>
      <svg width={tamanho} height={tamanho} viewBox="0 0 84 84" aria-hidden="true" focusable="false">
        <circle cx="42" cy="42" r={RAIO_DO_ANEL} fill="none" strokeWidth="8" className="vitrine-anel__fundo" />
        {nota !== null ? (
          <circle cx="42" cy="42" r={RAIO_DO_ANEL} fill="none" strokeWidth="8" strokeLinecap="round"
                  className="vitrine-anel__traco" strokeDasharray={tracoDoAnel(nota)} transform="rotate(-90 42 42)" />
        ) : null}
        <text x="42" y="42" textAnchor="middle" dominantBaseline="central" className="vitrine-anel__nota">{nota ?? "—"}</text>
      </svg>
      {semFaixa ? null : <figcaption>{faixa.nome}</figcaption>}
    </figure>
  );
}

const LARGURAS = { miniatura: 200, cartao: 640, detalhe: 1280, zoom: 2400 } as const;
const TAMANHOS = {
  miniatura: "80px",
  cartao: "(max-width: 768px) 50vw, 300px",
  detalhe: "(max-width: 768px) 100vw, 520px",
  zoom: "100vw",
} as const;
export type UsoDaImagem = keyof typeof LARGURAS;

function naApi(caminho: string): string | null {
  const origem = origemDaApi();
  return origem && caminho.startsWith("/") && !caminho.startsWith("//") ? origem + caminho : null;
}

/**
 * The product's picture in the size asked for, from its versions on the API
 * host; without one, or when it fails to load, the category's icon.
 */
export function ImagemDoProduto({ url, versoes, uso, categoria }: {
  url: string | null; versoes?: VersoesDaImagem | null; uso: UsoDaImagem; categoria: string;
}) {
  const [falhou, setFalhou] = useState(false);
  if (!url || falhou) {
    const icone = iconeDaCategoria(categoria);
    return (
      <span className={`vitrine-imagem vitrine-imagem--${uso} vitrine-icone vitrine-icone--${icone}`}>
        <Icone nome={icone} tamanho={uso === "miniatura" ? 24 : 40} />
      </span>
    );
  }
  const fontes = (Object.keys(LARGURAS) as UsoDaImagem[])
    .map((u): readonly [string | null, number] => [versoes?.[u] ? naApi(versoes[u]) : null, LARGURAS[u]])
    .filter((f): f is readonly [string, number] => f[0] !== null);
  const propria = versoes?.[uso] ? naApi(versoes[uso]) : null;
  return (
    <span className={`vitrine-imagem vitrine-imagem--${uso}`}>
      {/* eslint-disable-next-line @next/next/no-img-element */}
      <img src={propria ?? url} srcSet={fontes.length > 0 ? fontes.map(([f, w]) => `${f} ${w}w`).join(", ") : undefined}
           sizes={TAMANHOS[uso]} alt="" loading="lazy" decoding="async" onError={() => setFalhou(true)} />
    </span>
  );
}

/** The favourite heart; it is drawn only with a session. */
export function Coracao({ id, titulo, comTitulo = false }: { id: string; titulo: string; comTitulo?: boolean }) {
  const { situacao } = useSessao();
  const favoritos = useFavoritos();
  const favoritar = useFavoritar();
  if (situacao !== "dentro") return null;
  const marcado = favoritos.data?.some((f) => f.favorito && f.produto.id === id) ?? false;
  const rotulo = comTitulo ? (marcado ? `Tirar ${titulo} dos favoritos` : `Favoritar ${titulo}`) : (marcado ? "Tirar dos favoritos" : "Favoritar");
  return (
    <button type="button" className="vitrine-coracao" aria-pressed={marcado} aria-label={rotulo} title={rotulo}
            disabled={favoritar.isPending} onClick={() => favoritar.mutate({ id, marcar: !marcado })}>
      <Icone nome="coracao" tamanho={18} />
    </button>
  );
}

export function MarcarParaComparar({ id, categoria }: { id: string; categoria: string; titulo?: string }) {
  const comparar = useEstadoDaVitrine((s) => s.comparar);
  const marcarParaComparar = useEstadoDaVitrine((s) => s.marcarParaComparar);
  const motivo = useId();
  const marcado = comparar.some((p) => p.id === id);
  const cheio = !marcado && comparar.length >= 4;
  return (
    <label className="vitrine-comparar" title={cheio ? TEXTO_LIMITE_DA_COMPARACAO : undefined}>
      <input type="checkbox" checked={marcado} disabled={cheio} aria-describedby={cheio ? motivo : undefined}
             onChange={(e) => marcarParaComparar({ id, categoria }, e.target.checked)} />
      Comparar
      {cheio ? <span id={motivo} className="sr-only">{`Indisponível: ${TEXTO_LIMITE_DA_COMPARACAO}`}</span> : null}
    </label>
  );
}
