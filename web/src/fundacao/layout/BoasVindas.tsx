"use client";
import { usePathname, useSearchParams } from "next/navigation";
import { useEffect, useRef } from "react";
import { useEu } from "../sessao/useEu";
import { estadoDasBoasVindas, saudacaoEsperaNaRota, TEMAS_DAS_BOAS_VINDAS } from "./boasVindas";

export function BoasVindas() {
  const tema = estadoDasBoasVindas((e) => e.tema);
  const fechar = estadoDasBoasVindas((e) => e.fechar);
  const eu = useEu();
  const caminho = usePathname() ?? "/";
  const secao = useSearchParams()?.get("secao") ?? null;
  const camada = useRef<HTMLDivElement>(null);

  const visivel = tema !== null && eu.data !== undefined && !saudacaoEsperaNaRota(caminho, secao);
  useEffect(() => {
    if (visivel) camada.current?.focus();
  }, [visivel]);

  if (!visivel || tema === null || !eu.data) return null;
  const t = TEMAS_DAS_BOAS_VINDAS[tema];
  return (
    <div
      ref={camada}
      role="button"
      tabIndex={0}
      aria-label="Boas-vindas. Toque para pular."
      className={`boas-vindas boas-vindas--${tema}`}
      onClick={fechar}
      onKeyDown={(e) => {
        if (e.key === "Enter" || e.key === "Escape" || e.key === " ") {
          e.preventDefault();
          fechar();
        }
      }}
    >
      <div className="boas-vindas__conteudo">
        {/* eslint-disable-next-line @next/next/no-img-element */}
        <img className="boas-vindas__logo" src={`/mundos/${tema}.svg`} alt="" width={230} height={230} />
        <div className="boas-vindas__wordmark">{t.wordmark}</div>
        {t.tagline ? <div className="boas-vindas__tagline">{t.tagline}</div> : null}
        <div className="boas-vindas__saudacao" role="status">
          {t.saudacao(eu.data.username)}
        </div>
      </div>
      <div className="boas-vindas__pular">Toque para pular</div>
      <span className="boas-vindas__relogio" aria-hidden="true" onAnimationEnd={fechar} />
    </div>
  );
}
