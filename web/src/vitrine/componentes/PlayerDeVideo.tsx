"use client";
// A video of a product: nothing of the video platform loads before the press.
import { useState } from "react";
import { abrirFora } from "./Cartoes";

// The platform's privacy-enhanced embed host.
export const HOST_DO_PLAYER = "www.youtube-nocookie.com";

export const enderecoDoVideo = (id: string) => `https://www.youtube.com/watch?${new URLSearchParams({ v: id })}`;

/** Which videos were started, by id: a started one stays a player in every view that shares this. */
export interface Tocados {
  tocando: (id: string) => boolean;
  tocar: (id: string) => void;
}

export function useTocados(): Tocados {
  const [ids, setIds] = useState<ReadonlySet<string>>(() => new Set());
  return { tocando: (id) => ids.has(id), tocar: (id) => setIds((s) => (s.has(id) ? s : new Set([...s, id]))) };
}

export function PlayerDeVideo({ id, titulo, fonte, tocando = false, aoTocar }: {
  id: string; titulo: string; fonte: string; tocando?: boolean; aoTocar?: () => void;
}) {
  const [tocou, setTocou] = useState(false);
  if (tocando || tocou) {
    const fora = enderecoDoVideo(id);
    // The desktop window frames nothing from outside: the same video is
    // offered on the platform's own page too.
    return (
      <span className="vitrine-player__caixa">
        <iframe className="vitrine-player" src={`https://${HOST_DO_PLAYER}/embed/${encodeURIComponent(id)}?autoplay=1`}
                title={`${titulo} — ${fonte}`} allow="autoplay; encrypted-media; picture-in-picture" allowFullScreen
                loading="lazy" referrerPolicy="strict-origin-when-cross-origin" />
        <a href={fora} target="_blank" rel="noopener nofollow" onClick={(e) => abrirFora(e, fora)}>Assistir no YouTube ↗</a>
      </span>
    );
  }
  return (
    <button type="button" className="vitrine-player vitrine-player--capa"
            aria-label={`Tocar “${titulo}”, de ${fonte} (carrega o player do YouTube)`}
            onClick={() => { setTocou(true); aoTocar?.(); }}>
      <span aria-hidden="true">▶</span>
      <span className="vitrine-player__titulo">{titulo}</span>
      <span className="vitrine-player__fonte">{fonte}</span>
    </button>
  );
}
