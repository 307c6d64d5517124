"use client";
// A video of a product: nothing of the video platform loads before the press.
import { useState } from "react";

// The platform's privacy-enhanced embed host.
export const HOST_DO_PLAYER = "www.youtube-nocookie.com";

export function PlayerDeVideo({ id, titulo, fonte, tocando = false, aoTocar }: {
  id: string; titulo: string; fonte: string; tocando?: boolean; aoTocar?: () => void;
}) {
  const [tocou, setTocou] = useState(false);
  if (tocando || tocou) {
    return (
      <iframe className="vitrine-player" src={`https://${HOST_DO_PLAYER}/embed/${encodeURIComponent(id)}?autoplay=1`}
              title={`${titulo} — ${fonte}`} allow="autoplay; encrypted-media; picture-in-picture" allowFullScreen
              loading="lazy" referrerPolicy="strict-origin-when-cross-origin" />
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
