"use client";
// The classes section at the foot of a server's channel list.
import "./turma.css";
import Link from "next/link";
import { usePode } from "../ganchos";
import { useTurmas } from "../canais/turmas";
import { enderecoDaTurma } from "./regras";

export function SecaoDasTurmas({ servidor }: { servidor: string }) {
  const turmas = useTurmas(servidor);
  const { pode } = usePode(servidor);
  const t = turmas.data;
  if (!t || (!t.escolar && t.turmas.length === 0)) return null;
  const titulo = t.escolar ? "Turmas" : "Salas de estudo";
  const vazio = pode("MANAGE_GUILD")
    ? (t.escolar ? "Nenhuma turma ainda. Crie pelo menu do servidor." : "Nenhuma sala de estudos ainda. Crie pelo menu do servidor.")
    : `Você ainda não está em nenhuma ${t.escolar ? "turma" : "sala de estudos"}.`;
  const lista = t.turmas as { id: string; nome: string; periodo?: string | null }[];
  return (
    <section className="secao-das-turmas" aria-label={titulo}>
      {t.escolar ? <p className="secao-das-turmas__nota">Servidor escolar: alunos aparecem com o primeiro nome, sem contato direto entre si, e na aula só quem ensina transmite.</p> : null}
      <h3 className="secao-das-turmas__titulo">{titulo}</h3>
      {lista.length === 0 ? <p className="secao-das-turmas__vazio">{vazio}</p> : (
        <ul>
          {lista.map((x) => (
            <li key={x.id}>
              <Link href={enderecoDaTurma(servidor, x.id)}>{x.nome}{x.periodo ? <span className="campo__dica"> · {x.periodo}</span> : null}</Link>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
