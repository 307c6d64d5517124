// Phone-style icons of the sign-in page and the phone settings: single
// decorative paths on a 24 by 24 grid.
export const CAMINHOS_DO_CELULAR = {
  menu: "M4 7h16M4 12h16M4 17h16",
  conversas: "M4 5h16v11H9l-5 4V5z",
  novaConversa: "M4 5h10M4 5v15l5-4h11v-5M18 3v6M15 6h6",
  convidar: "M10 11a4 4 0 1 0 0-8 4 4 0 0 0 0 8zM3 21c0-4 3-7 7-7s7 3 7 7M19 8v6M16 11h6",
  telefone: "M5 3h3l2 5-2.5 1.5a11 11 0 0 0 7 7L16 14l5 2v3a2 2 0 0 1-2 2A16 16 0 0 1 3 5a2 2 0 0 1 2-2z",
  camera: "M4 8h3l2-3h6l2 3h3v11H4zM12 10a3.5 3.5 0 1 0 0 7 3.5 3.5 0 0 0 0-7z",
  mais: "M12 5v14M5 12h14",
  vistos: "M2 13l4 4 8-9M10 16l1 1 8-9",
  silenciada: "M4 9v6h4l5 4V5L8 9H4zM16 9l5 6M21 9l-5 6",
  video: "M3 6h12v12H3zM15 10l6-3v10l-6-3",
  emoji: "M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18zM8 14s1.5 2 4 2 4-2 4-2M9 9h.01M15 9h.01",
  anexo: "M20 11.5 12 19.5a5 5 0 0 1-7-7l8.5-8.5a3.3 3.3 0 0 1 4.7 4.7L9.7 17.2a1.7 1.7 0 0 1-2.4-2.4L15 7",
  microfone: "M12 3a3 3 0 0 0-3 3v6a3 3 0 0 0 6 0V6a3 3 0 0 0-3-3zM5 11a7 7 0 0 0 14 0M12 18v3",
  aparelho: "M7 2h10v20H7zM11 18h2",
  email: "M3 5h18v14H3zM3 6l9 7 9-7",
  chave: "M14 10a4 4 0 1 0-3.5 4L9 15.5V18H6.5v2.5H3V17l6.5-6.5A4 4 0 0 0 14 10z",
  escudo: "M12 3 4 6v6c0 4.5 3.4 8.2 8 9 4.6-.8 8-4.5 8-9V6l-8-3z",
  olho: "M2 12s3.5-7 10-7 10 7 10 7-3.5 7-10 7S2 12 2 12zm10-3a3 3 0 1 0 0 6 3 3 0 0 0 0-6z",
  busca: "M11 4a7 7 0 1 0 0 14 7 7 0 0 0 0-14zm9 16-4-4",
  relogio: "M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18zM12 7v5l3 2",
  caixa: "M3 8l9-5 9 5v9l-9 5-9-5V8zm0 0 9 5 9-5M12 13v9",
  baixar: "M12 4v11m0 0-4-4m4 4 4-4M5 20h14",
  lixeira: "M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13",
  lua: "M20 14.5A8 8 0 0 1 9.5 4a8 8 0 1 0 10.5 10.5z",
  pessoa: "M12 12a4 4 0 1 0 0-8 4 4 0 0 0 0 8zM4 21c0-4.4 3.6-7 8-7s8 2.6 8 7",
} as const;

export type NomeDoIconeDoCelular = keyof typeof CAMINHOS_DO_CELULAR;

export function IconeDoCelular({ nome, tamanho = 24, className }: { nome: NomeDoIconeDoCelular; tamanho?: number; className?: string }) {
  return (
    <svg width={tamanho} height={tamanho} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={1.75}
         strokeLinecap="round" strokeLinejoin="round" aria-hidden="true" focusable="false" className={className}>
      <path d={CAMINHOS_DO_CELULAR[nome]} />
    </svg>
  );
}

/** The set by name, for pages that pick icons from data. */
export const IconesDoCelular = Object.fromEntries(
  (Object.keys(CAMINHOS_DO_CELULAR) as NomeDoIconeDoCelular[]).map((nome) => [
    nome,
    (props: { tamanho?: number; className?: string }) => <IconeDoCelular nome={nome} {...props} />,
  ]),
) as Record<NomeDoIconeDoCelular, (props: { tamanho?: number; className?: string }) => React.JSX.Element>;
