"use client";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Botao, DialogoDeConfirmacao, Icone, Vazio } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { useCanais } from "../canais/ganchos";
import { ehVoz } from "../canais/modelo";
import * as api from "../configuracoes/api";
import { CabecalhoDaSecao, Leitura, semPermissao } from "../configuracoes/comum";
import { chaveDosAppsDoServidor, useAppsDoServidor, useCatalogoDeApps } from "./ganchos";
import {
  canaisAposAlternar, fraseDoBloqueio, linhaDoEscopo, opcionaisIniciais, TIPOS_DE_CANAL_DO_APP, tituloDoEscopo,
} from "./regras";

const REGRA_DA_PLATAFORMA = "Regras da plataforma valem para todo bot: sem acesso a mensagens diretas, sem receber nem retransmitir vídeo ou tela, "
  + "sem gravar chamadas, sem contornar restrições de idade, e dados usados só para a finalidade declarada (LGPD, art. 6º).";

function CanaisDoApp({ servidor, app, instalado }: { servidor: string; app: api.App; instalado: api.AppInstalado }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const clienteDeDados = useQueryClient();
  const canais = useCanais(servidor);
  const chave = chaveDosAppsDoServidor(servidor);
  // The ticks show the choice from the click on, and a reload already on its
  // way is dropped, so the old list does not flash back.
  const [emVoo, setEmVoo] = useState<{ lista: string[] | null } | null>(null);
  const salvar = useMutation({
    onMutate: () => clienteDeDados.cancelQueries({ queryKey: chave }),
    mutationFn: (lista: string[] | null) => api.canaisDoApp(acesso!, servidor, app.id, lista),
    onSuccess: (_r, lista) => {
      clienteDeDados.setQueryData<api.AppInstalado[]>(chave, (antes) => antes?.map((i) => (i.app === app.id ? { ...i, canais: lista } : i)));
      toast("Canais do app salvos.");
    },
    onError: (e) => toast(explicarFalha(e, "mudar os canais do app")),
    onSettled: (_r, _e, lista) => {
      setEmVoo((v) => (v?.lista === lista ? null : v));
      return clienteDeDados.invalidateQueries({ queryKey: chave });
    },
  });
  const guardar = (lista: string[] | null) => {
    setEmVoo({ lista });
    salvar.mutate(lista);
  };
  const marcados = emVoo ? emVoo.lista : instalado.canais;
  const todos = marcados === null;
  const doApp = (canais.data ?? []).filter((c) => (TIPOS_DE_CANAL_DO_APP as readonly string[]).includes(c.tipo));
  return (
    <fieldset className="app-canais">
      <legend>Ativo nos canais</legend>
      <label className="servidores-marcar">
        <input type="radio" name={`todos-${app.id}`} checked={todos} disabled={salvar.isPending}
          onChange={() => guardar(null)} />
        <span>Todos os canais</span>
      </label>
      {doApp.map((c) => (
        <label key={c.id} className="servidores-marcar">
          {/* While "Todos os canais" is on no channel is ticked: a tick means only the ticked ones. */}
          <input type="checkbox" checked={!todos && marcados!.includes(c.id)} disabled={salvar.isPending}
            onChange={() => guardar(canaisAposAlternar(marcados, c.id))} />
          <span>{ehVoz(c) ? c.nome : `#${c.nome}`}</span>
        </label>
      ))}
      {marcados?.length === 0 ? (
        <p className="linha-de-alerta">O app não está ativo em nenhum canal: ninguém consegue usar os comandos dele.</p>
      ) : null}
    </fieldset>
  );
}

function Detalhe({ servidor, app, instalado }: { servidor: string; app: api.App; instalado: api.AppInstalado | undefined }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const clienteDeDados = useQueryClient();
  const iniciais = opcionaisIniciais(app, instalado?.escopos ?? null);
  const [opcionais, setOpcionais] = useState<string[]>(iniciais);
  const [removendo, setRemovendo] = useState(false);
  const invalidar = () => clienteDeDados.invalidateQueries({ queryKey: chaveDosAppsDoServidor(servidor) });
  const instalar = useMutation({
    mutationFn: () => api.instalarApp(acesso!, servidor, app.id, opcionais),
    onSuccess: () => toast(instalado ? "Permissões salvas." : `${app.nome} instalado.`),
    onError: (e) => toast(explicarFalha(e, "instalar apps")),
    onSettled: invalidar,
  });
  const remover = useMutation({
    mutationFn: () => api.removerApp(acesso!, servidor, app.id),
    onSuccess: () => {
      setRemovendo(false);
      toast(`${app.nome} removido.`);
    },
    onError: (e) => toast(explicarFalha(e, "remover apps")),
    onSettled: invalidar,
  });
  const mudou = [...opcionais].sort().join() !== [...iniciais].sort().join();
  return (
    <article className="app-detalhe" aria-label={app.nome}>
      <header className="app-detalhe__topo">
        <Icone nome={app.instalavel ? "bot" : "alert"} tamanho={28} />
        <div>
          <h3>{app.nome} <span className="selo-bot">BOT</span></h3>
          <p className="servidor-nota">{`${app.verificado ? "Desenvolvedor verificado" : "Desenvolvedor não verificado"} · ${app.desenvolvedor}`}</p>
        </div>
        {!app.instalavel ? (
          <Botao indisponivel="A plataforma não permite este app em nenhum servidor.">Não permitido</Botao>
        ) : instalado ? (
          <Botao className="botao--perigosa botao--contorno" onClick={() => setRemovendo(true)}>Remover</Botao>
        ) : (
          <Botao variante="principal" ocupado={instalar.isPending} onClick={() => instalar.mutate()}>Instalar</Botao>
        )}
      </header>
      <p>{app.instalavel ? app.descricao : fraseDoBloqueio(app)}</p>
      <fieldset className="app-escopos">
        <legend>Permissões e dados acessados</legend>
        {app.escopos.map((e) => {
          const fixo = e.proibido || e.necessario || !app.instalavel;
          const marcado = e.proibido ? false : e.necessario ? true : opcionais.includes(e.escopo);
          return (
            <label key={e.escopo} className={`app-escopo${e.proibido ? " app-escopo--proibido" : ""}`}>
              <input type="checkbox" checked={marcado} disabled={fixo}
                onChange={(ev) => setOpcionais((o) => (ev.target.checked ? [...o, e.escopo] : o.filter((x) => x !== e.escopo)))} />
              <span>
                {tituloDoEscopo(e.escopo)}
                <br />
                <span className="servidor-nota">{linhaDoEscopo(e)}</span>
              </span>
            </label>
          );
        })}
      </fieldset>
      {instalado && mudou && app.instalavel ? (
        <Botao variante="principal" ocupado={instalar.isPending} onClick={() => instalar.mutate()}>Salvar permissões</Botao>
      ) : null}
      {instalado ? <CanaisDoApp servidor={servidor} app={app} instalado={instalado} /> : null}
      <p className="servidor-nota">{REGRA_DA_PLATAFORMA}</p>
      <DialogoDeConfirmacao aberto={removendo} aoMudar={(a) => !a && !remover.isPending && setRemovendo(false)}
        titulo={`Remover ${app.nome}?`} texto="O bot sai do servidor e perde todas as permissões. Dá para instalar de novo depois."
        confirmar="Remover" perigosa ocupado={remover.isPending} aoConfirmar={() => remover.mutate()} />
    </article>
  );
}

export function SecaoIntegracoes({ servidor }: { servidor: string }) {
  const catalogo = useCatalogoDeApps();
  const instalados = useAppsDoServidor(servidor);
  const [escolhido, setEscolhido] = useState<string | null>(null);
  return (
    <section className="servidor-secao">
      <CabecalhoDaSecao titulo="Integrações e bots"
        texto="Cada app mostra exatamente o que pode fazer e quais dados acessa. Você liga só o necessário." />
      <Leitura consultas={[catalogo, instalados]} recusaDe={instalados} recusa={semPermissao} oQue="as integrações" verbo="abrir as integrações">
        {() => {
          const apps = catalogo.data!;
          if (apps.length === 0) {
            return <Vazio titulo="Nenhum app disponível ainda" linha="Os apps entram no catálogo depois de revisados pela plataforma." />;
          }
          const app = apps.find((a) => a.id === escolhido) ?? apps[0]!;
          const instalado = instalados.data!.find((i) => i.app === app.id);
          return (
            <div className="apps">
              <ul className="apps__catalogo" aria-label="Catálogo de apps">
                {apps.map((a) => {
                  const chip = !a.instalavel ? "Bloqueado" : instalados.data!.some((i) => i.app === a.id) ? "Instalado" : "Disponível";
                  return (
                    <li key={a.id}>
                      <button type="button" className={`app-cartao${a.instalavel ? "" : " app-cartao--bloqueado"}`}
                        aria-current={a === app ? "true" : undefined} onClick={() => setEscolhido(a.id)}>
                        <Icone nome={a.instalavel ? "bot" : "alert"} tamanho={22} />
                        <span className="app-cartao__texto">
                          <strong>{a.nome}</strong>
                          <span className="servidor-nota">{a.descricao}</span>
                        </span>
                        <span className="chip">{chip}</span>
                      </button>
                    </li>
                  );
                })}
              </ul>
              <Detalhe key={`${app.id}:${(instalado?.escopos ?? []).join()}:${instalado ? 1 : 0}`} servidor={servidor} app={app} instalado={instalado} />
            </div>
          );
        }}
      </Leitura>
    </section>
  );
}
