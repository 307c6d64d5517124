"use client";
// The "Business" filter of the messages list: the conversations with companies.
import Link from "next/link";
import { useEffect, useState } from "react";
import { Avatar, Icone } from "@/fundacao/kit";
import { useListaDeEmpresas } from "./ganchos";
import { contagemCurta, filtrarEmpresas, horaDaEmpresa, previaDaEmpresa, rotaDaEmpresa } from "./regras";

export function ListaDeEmpresas({ termo, aberta }: { termo: string; aberta: string | null }) {
  const lista = useListaDeEmpresas();
  const [agora, setAgora] = useState(() => Date.now());
  useEffect(() => {
    const relogio = setInterval(() => setAgora(Date.now()), 60_000);
    return () => clearInterval(relogio);
  }, []);
  if (lista.isPending) return <p role="status">Carregando…</p>;
  if (lista.isError) return <p role="alert">Não consegui carregar as conversas com empresas.</p>;
  if (lista.data.length === 0) return <p>Nenhuma conversa com empresas ainda.</p>;
  const linhas = filtrarEmpresas(lista.data, termo);
  return (
    <ul className="mensagens__conversas empresas__lista" aria-label="Conversas com empresas">
      {linhas.map((c) => (
        <li key={c.conta}>
          <Link href={rotaDaEmpresa(c.conta)} className="mensagens__linha" aria-current={aberta === c.conta ? "page" : undefined}>
            <span className="empresas__avatar">
              <Avatar nome={c.nome_fantasia} tamanho={40} semente={c.conta} />
              <span className="empresas__selo-loja" aria-hidden="true"><Icone nome="sacola" tamanho={12} /></span>
            </span>
            <span className="mensagens__linha-texto">
              <span className={`mensagens__nome${c.nao_lidas > 0 ? " mensagens__nome--nao-lida" : ""}`}>
                {c.nome_fantasia}
                {c.verificada ? <span className="empresas__verificada">Verificada</span> : null}
              </span>
              <span className="mensagens__previa">{previaDaEmpresa(c)}</span>
            </span>
            <span className="mensagens__linha-lado">
              {c.ultima ? <time dateTime={c.ultima.em}>{horaDaEmpresa(c.ultima.em, agora)}</time> : null}
              {c.nao_lidas > 0 ? (
                <span className="mensagens__selo">
                  <span className="sr-only">Não lidas:</span>
                  {contagemCurta(c.nao_lidas)}
                </span>
              ) : null}
            </span>
          </Link>
        </li>
      ))}
    </ul>
  );
}
