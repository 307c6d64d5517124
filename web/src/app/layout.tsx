import type { Metadata, Viewport } from "next";
import "./globals.css";

export const metadata: Metadata = {
  title: "Pirela",
  description: "Comunicação por voz, vídeo e texto.",
  manifest: "/manifest.webmanifest",
};

export const viewport: Viewport = {
  width: "device-width",
  initialScale: 1,
  themeColor: [
    { media: "(prefers-color-scheme: dark)", color: "#151D18" },
    { media: "(prefers-color-scheme: light)", color: "#FFFFFF" },
  ],
};

// Runs before hydration so the first paint already has the chosen theme.
const scriptDoTema =
  'try{var t=localStorage.getItem("pirela.tema");if(t==="claro")document.documentElement.setAttribute("data-theme","light");else if(t==="sistema")document.documentElement.removeAttribute("data-theme")}catch(e){}';

export default function LayoutRaiz({ children }: { children: React.ReactNode }) {
  return (
    <html lang="pt-BR" data-theme="dark" suppressHydrationWarning>
      <head>
        <script dangerouslySetInnerHTML={{ __html: scriptDoTema }} />
      </head>
      <body>{children}</body>
    </html>
  );
}
