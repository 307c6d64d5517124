/** The two horizontal logos; the theme classes show the one that fits. */
export function Logo({ altura = 32, className }: { altura?: number; className?: string }) {
  const largura = Math.round((altura * 300) / 80);
  return (
    <span className={className}>
      {/* eslint-disable-next-line @next/next/no-img-element */}
      <img className="so-escuro" src="/marca/pirela-logo-horizontal-dark.svg" alt="Pirela" height={altura} width={largura} style={{ height: altura, width: "auto" }} />
      {/* eslint-disable-next-line @next/next/no-img-element */}
      <img className="so-claro" src="/marca/pirela-logo-horizontal-light.svg" alt="Pirela" height={altura} width={largura} style={{ height: altura, width: "auto" }} />
    </span>
  );
}

/** The frog face alone; decorative. */
export function RostoDoPirela({ tamanho = 48, className }: { tamanho?: number; className?: string }) {
  // eslint-disable-next-line @next/next/no-img-element
  return <img className={className} src="/marca/pirela-face.svg" alt="" aria-hidden="true" width={tamanho} height={tamanho} />;
}
