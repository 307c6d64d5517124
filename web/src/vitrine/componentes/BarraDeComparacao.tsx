"use client";
import Link from "next/link";
import { Botao } from "@/fundacao/kit";
import { useEstadoDaVitrine } from "../estado";
import { comparavel } from "../regras";

/** The comparison address; each id is encoded, the commas between them kept. */
export const enderecoDaComparacao = (ids: readonly string[]) =>
  `/vitrine/comparar?ids=${ids.map(encodeURIComponent).join(",")}`;

/** The products chosen for comparison; floating on the home, where it shows from two. */
export function BarraDeComparacao({ flutuante = false }: { flutuante?: boolean }) {
  const comparar = useEstadoDaVitrine((s) => s.comparar);
  const aviso = useEstadoDaVitrine((s) => s.avisoDaComparacao);
  const limpar = useEstadoDaVitrine((s) => s.limparComparacao);
  const definirVindoDaVitrine = useEstadoDaVitrine((s) => s.definirVindoDaVitrine);
  const n = comparar.length;
  if (flutuante ? n < 2 : n === 0 && !aviso) return null;
  return (
    <div className={`vitrine-comparacao${flutuante ? " vitrine-comparacao--flutuante" : ""}`} role="region" aria-label="Comparação">
      {aviso ? <p className="vitrine-comparacao__aviso" role="status">{aviso}</p> : null}
      {n > 0 ? (
        <div className="vitrine-comparacao__barra">
          <span>{n} selecionado(s) para comparar (até 4)</span>
          <Botao onClick={limpar}>Limpar</Botao>
          {comparavel(n) ? (
            <Link className="botao botao--principal" href={enderecoDaComparacao(comparar.map((p) => p.id))}
                  onClick={() => definirVindoDaVitrine(true)}>
              Comparar →
            </Link>
          ) : (
            <Botao variante="principal" indisponivel="Escolha de 2 a 4 produtos para comparar.">Comparar →</Botao>
          )}
        </div>
      ) : null}
    </div>
  );
}
