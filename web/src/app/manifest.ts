import type { MetadataRoute } from "next";

export const dynamic = "force-static";

export default function manifest(): MetadataRoute.Manifest {
  return {
    name: "Pirela",
    short_name: "Pirela",
    description: "Conversas, voz e comunidades — com proteção para quem é menor de idade.",
    lang: "pt-BR",
    start_url: "/",
    scope: "/",
    display: "standalone",
    orientation: "portrait",
    background_color: "#151D18",
    theme_color: "#111814",
    icons: [
      { src: "/marca/pirela-app-icon-192.png", sizes: "192x192", type: "image/png" },
      { src: "/marca/pirela-app-icon-512.png", sizes: "512x512", type: "image/png" },
      { src: "/marca/pirela-app-icon-512.png", sizes: "512x512", type: "image/png", purpose: "maskable" },
    ],
  };
}
