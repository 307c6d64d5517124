import type { Metadata, Viewport } from "next";
import "@/fundacao/tema/fontes";
import "@/fundacao/tema/tokens.css";
import "@/fundacao/tema/base.css";
import { CascaDaPagina } from "@/fundacao/layout/CascaDaPagina";
import { SCRIPT_DO_TEMA } from "@/fundacao/tema/tema";

export const metadata: Metadata = {
  title: "Pirela",
  description: "Comunicação por voz, vídeo e texto.",
};

export const viewport: Viewport = {
  width: "device-width",
  initialScale: 1,
  themeColor: [
    { media: "(prefers-color-scheme: dark)", color: "#151D18" },
    { media: "(prefers-color-scheme: light)", color: "#FFFFFF" },
  ],
};

export default function LayoutRaiz({ children }: { children: React.ReactNode }) {
  return (
    <html lang="pt-BR" data-theme="dark" suppressHydrationWarning>
      <head>
        <script dangerouslySetInnerHTML={{ __html: SCRIPT_DO_TEMA }} />
      </head>
      <body>
        <CascaDaPagina>{children}</CascaDaPagina>
      </body>
    </html>
  );
}
