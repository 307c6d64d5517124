"use client";
// The classes of a server, as far as the channel list and the server menu need
// them: the channels they keep out of the list, and the create dialog.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useState, type FormEvent } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Botao, Campo, Dialogo } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import * as api from "../api";

export const chaveDasTurmas = (servidor: string) => ["guild", servidor, "turmas"] as const;

export function useTurmas(servidor: string | null, ativo = true) {
  const { acesso } = useSessao();
  return useQuery({
    queryKey: chaveDasTurmas(servidor ?? ""),
    queryFn: () => api.turmas(acesso!, servidor!),
    enabled: Boolean(acesso && servidor) && ativo,
    staleTime: 60_000,
    retry: false,
  });
}

/** The channels of every class of a school server; none for other servers. */
export function canaisDeTurmas(t: api.TurmasDoServidor | undefined): ReadonlySet<string> | undefined {
  if (!t?.escolar || !Array.isArray(t.turmas)) return undefined;
  return new Set(t.turmas.flatMap((x) => (Array.isArray(x.canais) ? x.canais.map(String) : [])));
}

/** School servers speak of classes, the others of study rooms. */
export function palavrasDaTurma(escolar: boolean) {
  return escolar
    ? { turma: "turma", nova: "Nova turma", criar: "Criar turma", botao: "Criar turma" }
    : { turma: "sala de estudos", nova: "Nova sala de estudos", criar: "Criar sala de estudos", botao: "Criar sala" };
}

export function DialogoNovaTurma({ aberto, aoMudar, servidor, escolar }: {
  aberto: boolean; aoMudar(aberto: boolean): void; servidor: string; escolar: boolean;
}) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const palavras = palavrasDaTurma(escolar);
  const [nome, setNome] = useState("");
  const [periodo, setPeriodo] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  useEffect(() => {
    if (!aberto) { setNome(""); setPeriodo(""); setErro(null); }
  }, [aberto]);
  const criar = useMutation({
    mutationFn: () => api.criarTurma(acesso!, servidor, nome.trim(), periodo.trim() || null),
    onSuccess: async () => {
      await dados.invalidateQueries({ queryKey: chaveDasTurmas(servidor) });
      aoMudar(false);
    },
    onError: (e) => setErro(explicarFalha(e, `criar a ${palavras.turma}`)),
  });
  function enviar(e: FormEvent) {
    e.preventDefault();
    if (!criar.isPending && nome.trim()) criar.mutate();
  }
  return (
    <Dialogo aberto={aberto} aoMudar={(a) => { if (!criar.isPending) aoMudar(a); }} titulo={palavras.nova}>
      <form noValidate onSubmit={enviar}>
        <Campo rotulo={`Nome da ${palavras.turma}`} maxLength={100} value={nome} erro={erro} onChange={(e) => setNome(e.target.value)} />
        <Campo rotulo="Período" dica="Opcional — por exemplo, 2026/2." maxLength={60} value={periodo} onChange={(e) => setPeriodo(e.target.value)} />
        <footer className="dialogo__rodape">
          <Botao type="submit" variante="principal" ocupado={criar.isPending}
            indisponivel={nome.trim() ? null : `Escreva o nome da ${palavras.turma}.`}>{palavras.botao}</Botao>
        </footer>
      </form>
    </Dialogo>
  );
}
