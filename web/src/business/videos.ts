// A product's video facts and the checks made before a video is sent.

export interface InfoDoVideo {
  plataforma?: "youtube" | "vimeo";
  id?: string;
  titulo?: string;
  autor?: string;
  autor_url?: string;
  origem_url?: string;
  duracao_ms?: number;
}

export const TAMANHO_MAXIMO_DO_VIDEO = 31_457_280;
export const NOMES_DAS_PLATAFORMAS: Readonly<Record<string, string>> = { youtube: "YouTube", vimeo: "Vimeo" };

/** A video's address: https with no blanks; the API tells the platform. */
export function erroDoLinkDoVideo(link: string): string | null {
  return /^https:\/\/\S+$/i.test(link.trim()) ? null : "Use um link https do vídeo.";
}
