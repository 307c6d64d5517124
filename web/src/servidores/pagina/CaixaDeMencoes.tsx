"use client";
import { useRouter } from "next/navigation";
import { useEffect } from "react";
import { instanteDoId } from "@/fundacao/kit";
import { useMencoes } from "../canais/ganchos";
import { linkDoCanal } from "../canais/modelo";
import { usePagina } from "./estado";

export const VERBOS_DA_MENCAO: Record<string, string> = { direta: "falou com você", papel: "mencionou seu cargo" };
export const verboDaMencao = (origem: string) => VERBOS_DA_MENCAO[origem] ?? "avisou a todos";

/** "agora", "há {n} min", "há 1 hora", "há {n} dias"… else the date. */
export function idadeDaMensagem(instante: number, agora = Date.now()): string {
  const s = Math.max(0, (agora - instante) / 1000);
  if (s < 90) return "agora";
  const min = Math.round(s / 60);
  if (min < 60) return `há ${min} min`;
  const h = Math.floor(min / 60);
  if (h < 24) return h === 1 ? "há 1 hora" : `há ${h} horas`;
  const d = Math.floor(h / 24);
  if (d < 30) return d === 1 ? "há 1 dia" : `há ${d} dias`;
  return new Date(instante).toLocaleDateString("pt-BR");
}

export function CaixaDeMencoes() {
  const pagina = usePagina();
  const roteador = useRouter();
  const mencoes = useMencoes(true);
  useEffect(() => {
    const tecla = (e: KeyboardEvent) => { if (e.key === "Escape") pagina.mudar({ caixa: false }); };
    document.addEventListener("keydown", tecla);
    return () => document.removeEventListener("keydown", tecla);
  }, [pagina]);
  return (
    <section className="caixa-de-mencoes" role="dialog" aria-label="Menções">
      <header className="caixa-de-mencoes__topo">
        <h2>Menções</h2>
        <button type="button" onClick={() => pagina.mudar({ caixa: false })}>Fechar</button>
      </header>
      {mencoes.isPending ? <p>Carregando…</p> : null}
      {mencoes.isError ? <p>Não consegui carregar as menções. Tente de novo em instantes.</p> : null}
      {mencoes.data && mencoes.data.length === 0
        ? <p>Ninguém mencionou você nas últimas quatro semanas. Quando alguém escrever o seu nome, a mensagem aparece aqui.</p> : null}
      <ul>
        {(mencoes.data ?? []).map((m) => (
          <li key={m.mensagem}>
            <button type="button" className="mencao" onClick={() => { roteador.push(linkDoCanal(m.guild, m.canal)); pagina.mudar({ caixa: false }); }}>
              <span className="mencao__quem">{`${m.autor_nome ?? "Alguém"} ${verboDaMencao(m.origem)} · ${idadeDaMensagem(instanteDoId(m.mensagem))}`}</span>
              <span className="mencao__onde">{`#${m.canal_nome ?? "canal"}${m.servidor_nome ? ` · ${m.servidor_nome}` : ""}`}</span>
              <span className="mencao__texto">{m.conteudo}</span>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
