"use client";
// "Perfis por servidor": a nickname and an "about me" per server, drafted
// per server until saved.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { chavesDeConsulta, explicarFalha } from "@/fundacao/api";
import { Avatar, Carregando, FalhaAoCarregar } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { mensagemDoCampo } from "@/nucleo";
import { useMeusServidores } from "@/servidores";
import { Botao, LinhaDeAlerta } from "../componentes/Pecas";
import { useAcesso } from "../configuracoes/consultas";
import * as api from "./api";
import { Contador } from "./Campos";
import { CartaoDaPrevia, type DadosDaPrevia } from "./Previa";
import { contar, cortar, LIMITES, patchDoServidor, textoDasAlteracoes, type Rascunhos } from "./regras";

export const CHAVE_DOS_PERFIS = ["perfis-nos-servidores"] as const;

function usePerfisNosServidores() {
  const { acesso } = useSessao();
  return useQuery({ queryKey: CHAVE_DOS_PERFIS, queryFn: () => api.lerPerfisNosServidores(acesso!), enabled: acesso !== null, retry: false });
}

export function PerfisPorServidor({ estreito, previa }: { estreito: boolean; previa: DadosDaPrevia }) {
  const acesso = useAcesso();
  const mostrar = useToast();
  const cliente = useQueryClient();
  const servidores = useMeusServidores();
  const perfis = usePerfisNosServidores();
  const [escolhido, setEscolhido] = useState<string | null>(null);
  const [rascunhos, setRascunhos] = useState<Rascunhos>({});
  const [salvando, setSalvando] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const [errosDosCampos, setErrosDosCampos] = useState<{ apelido?: string; sobre?: string }>({});

  if (servidores.isPending || perfis.isPending) return <Carregando oQue="os seus servidores" />;
  if (servidores.isError || perfis.isError) {
    return <FalhaAoCarregar oQue="os seus servidores" detalhe={explicarFalha(servidores.error ?? perfis.error, "abrir o perfil")}
      aoTentarDeNovo={() => { void servidores.refetch(); void perfis.refetch(); }} />;
  }
  const lista = servidores.data ?? [];
  if (lista.length === 0) {
    return <p className="perfil-nota">{"Você ainda não está em nenhum servidor. Quando entrar, dá para ter um apelido e um \"sobre mim\" em cada um."}</p>;
  }
  const guardados = new Map((perfis.data ?? []).map((p) => [p.servidor, { apelido: p.apelido, sobre: p.sobre }]));
  const guardado = (id: string) => guardados.get(id) ?? { apelido: "", sobre: "" };
  const atualDe = (id: string) => rascunhos[id] ?? guardado(id);
  const mudados = Object.keys(rascunhos).filter((id) => patchDoServidor(guardado(id), rascunhos[id]!) !== null);
  const servidor = lista.find((s) => s.id === escolhido) ?? lista[0]!;
  const atual = atualDe(servidor.id);

  const mudar = (campo: "apelido" | "sobre", valor: string) =>
    setRascunhos((r) => ({ ...r, [servidor.id]: { ...atualDe(servidor.id), ...r[servidor.id], [campo]: valor } }));

  async function salvar() {
    if (salvando) return;
    setErro(null);
    const erros: { apelido?: string; sobre?: string } = {};
    for (const id of mudados) {
      const r = rascunhos[id]!;
      const a = r.apelido.trim() ? await mensagemDoCampo("apelido", r.apelido) : undefined;
      const s = r.sobre.trim() ? await mensagemDoCampo("sobre_mim", r.sobre) : undefined;
      if (a || s) {
        setEscolhido(id);
        if (a) erros.apelido = a;
        if (s) erros.sobre = s;
        setErrosDosCampos(erros);
        return;
      }
    }
    setErrosDosCampos({});
    setSalvando(true);
    try {
      for (const id of mudados) {
        const patch = patchDoServidor(guardado(id), rascunhos[id]!);
        if (patch) await api.salvarPerfilNoServidor(acesso, id, patch);
      }
      await Promise.all([
        cliente.invalidateQueries({ queryKey: CHAVE_DOS_PERFIS }),
        cliente.invalidateQueries({ queryKey: chavesDeConsulta.meusServidores }),
        cliente.invalidateQueries({ queryKey: ["guild"] }),
      ]);
      setRascunhos({});
      mostrar("Perfil salvo.");
    } catch (e) {
      setErro(explicarFalha(e, "salvar o perfil do servidor"));
    } finally {
      setSalvando(false);
    }
  }

  return (
    <div className="perfil-servidores">
      <fieldset className="perfil-servidores__lista">
        <legend>Escolha o servidor</legend>
        {lista.map((s) => {
          const a = atualDe(s.id);
          const personalizado = a.apelido.trim() !== "" || a.sobre.trim() !== "";
          return (
            <label key={s.id} className="perfil-servidores__item">
              <input type="radio" name="servidor-do-perfil" className="sr-only" checked={s.id === servidor.id} onChange={() => setEscolhido(s.id)}
                aria-label={`${s.nome}${personalizado ? " (personalizado)" : ""}`} />
              <span aria-hidden="true" className="perfil-servidores__icone">
                <Avatar nome={s.nome} semente={s.id} imagem={s.icone?.startsWith("foto:") ? s.icone : null} tamanho={32} />
              </span>
              <span aria-hidden="true">{s.nome}</span>
              {personalizado ? <span className="perfil-servidores__ponto" aria-hidden="true" /> : null}
            </label>
          );
        })}
      </fieldset>
      <div className="perfil-servidores__campos">
        <p>Em <strong>{servidor.nome}</strong>{estreito ? ", o que ficar vazio usa o perfil principal." : ", o que você deixar vazio usa o perfil principal."}</p>
        <div className="contas-campo">
          <label htmlFor="perfil-apelido">Apelido no servidor</label>
          <input id="perfil-apelido" value={atual.apelido} placeholder={`${previa.nome} (perfil principal)`} aria-invalid={errosDosCampos.apelido ? true : undefined}
            onChange={(e) => mudar("apelido", cortar(e.target.value, LIMITES.apelido))} />
          <Contador n={contar(atual.apelido)} max={LIMITES.apelido} />
          {errosDosCampos.apelido ? <p className="contas-campo__erro">{errosDosCampos.apelido}</p> : null}
        </div>
        <div className="contas-campo">
          <label htmlFor="perfil-sobre-servidor">Sobre mim neste servidor</label>
          <textarea id="perfil-sobre-servidor" rows={3} value={atual.sobre} placeholder="Vazio = usa o “Sobre mim” principal"
            aria-invalid={errosDosCampos.sobre ? true : undefined} onChange={(e) => mudar("sobre", cortar(e.target.value, LIMITES.sobreNoServidor))} />
          <Contador n={contar(atual.sobre)} max={LIMITES.sobreNoServidor} />
          {errosDosCampos.sobre ? <p className="contas-campo__erro">{errosDosCampos.sobre}</p> : null}
        </div>
        <CartaoDaPrevia servidor={servidor.nome} d={{
          ...previa,
          nome: atual.apelido.trim() || previa.nome,
          sobre: atual.sobre.trim() ? atual.sobre : previa.sobre,
        }} />
      </div>
      {erro ? <LinhaDeAlerta>{erro}</LinhaDeAlerta> : null}
      {mudados.length > 0 ? (
        <div className="perfil-barra" role="region" aria-label="Alterações">
          <p>{textoDasAlteracoes(mudados.length)}</p>
          <Botao variante="secundario" onClick={() => { setRascunhos({}); setErrosDosCampos({}); }} disabled={salvando}>Desfazer</Botao>
          <Botao ocupado={salvando} textoOcupado="Salvando…" onClick={() => void salvar()}>Salvar</Botao>
        </div>
      ) : null}
    </div>
  );
}
