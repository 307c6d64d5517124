"use client";
// Section "Notificações": this device's permission, push in a browser, the
// test push, the devices that receive pushes and, on the desktop, starting
// with the computer. Also a block of the compact list.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { useToast } from "@/fundacao/layout";
import { noDesktop, permissaoDeNotificacao, useAbreComOSistema, type Permissao } from "@/fundacao/ponte";
import { inscreverPush, registroDoTrabalhador } from "@/fundacao/push";
import { Botao } from "../componentes/Pecas";
import { useNoDesktop } from "../ganchos";
import * as api from "./apiDosAjustes";
import { useAcesso } from "./consultas";
import { chavesDosAjustes, useAparelhosDePush } from "./consultasDosAjustes";
import { LinhaDeChave } from "./Pecas";
import { tempoRelativo } from "./regras";
import {
  eIphoneSemApp, FALHA_DO_TESTE_DE_PUSH, linhaDasNotificacoes, podeAtivarNotificacoes, textoDoTesteDePush,
} from "./regrasDoApp";

function instaladoComoApp(): boolean {
  const standalone = (navigator as Navigator & { standalone?: boolean }).standalone === true;
  return standalone || (typeof matchMedia === "function" && matchMedia("(display-mode: standalone)").matches);
}

/** This browser's push endpoint, looked up at most once a minute; none on the desktop. */
function useEndpointDoPush() {
  return useQuery({
    queryKey: chavesDosAjustes.endpointDoPush,
    queryFn: async () => (await registroDoTrabalhador()?.pushManager.getSubscription())?.endpoint ?? null,
    staleTime: 60_000,
    retry: false,
  });
}

function AbrirComOComputador() {
  const { ligado, definir } = useAbreComOSistema();
  return (
    <LinhaDeChave titulo="Abrir o Pirela com o computador"
      descricao="Começa na bandeja, sem janela, para os avisos chegarem com o app fechado."
      ligada={ligado} aoMudar={definir} />
  );
}

function AparelhosQueRecebem() {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const aparelhos = useAparelhosDePush();
  const endpoint = useEndpointDoPush();
  const tirar = useMutation({
    mutationFn: (id: string) => api.tirarAparelhoDePush(acesso, id),
    onSettled: () => cliente.invalidateQueries({ queryKey: chavesDosAjustes.aparelhosDePush }),
  });
  const lista = aparelhos.data ?? [];
  if (lista.length === 0) return null;
  return (
    <section aria-labelledby="aparelhos-de-push" className="config-grupo">
      <h3 id="aparelhos-de-push">Aparelhos que recebem aviso</h3>
      <ul className="config-lista">
        {lista.map((a) => (
          <li key={a.id} className="config-linha">
            <div>
              <span className="config-resumo__titulo">
                {a.nome}
                {a.endpoint !== null && endpoint.data && a.endpoint === endpoint.data ? " · este aparelho" : ""}
              </span>
              <span className="config-resumo__valor">{`Visto ${tempoRelativo(a.visto_em)}`}</span>
            </div>
            <Botao variante="secundario" ocupado={tirar.isPending && tirar.variables === a.id}
              onClick={() => tirar.mutate(a.id)}>Tirar</Botao>
          </li>
        ))}
      </ul>
    </section>
  );
}

/** The notification block: also shown in the compact list. */
/** `titulo` heads the block where it stands alone, in the compact list. */
export function BlocoDeNotificacoes({ titulo }: { titulo?: string }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const mostrar = useToast();
  const desktop = useNoDesktop();
  const [permissao, setPermissao] = useState<Permissao>(() => permissaoDeNotificacao());
  const [iphoneSemApp] = useState(() => !noDesktop() && eIphoneSemApp(navigator.userAgent, instaladoComoApp()));
  const ambiente = { permissao, iphoneSemApp };

  const ativar = useMutation({
    mutationFn: async () => {
      const escolha = await Notification.requestPermission();
      setPermissao(escolha);
      if (escolha === "granted") await inscreverPush(acesso);
    },
    onSettled: () => Promise.all([
      cliente.invalidateQueries({ queryKey: chavesDosAjustes.aparelhosDePush }),
      cliente.invalidateQueries({ queryKey: chavesDosAjustes.endpointDoPush }),
    ]),
  });
  const testar = useMutation({
    mutationFn: () => api.testarPush(acesso),
    onSuccess: (enviados) => mostrar(textoDoTesteDePush(enviados)),
  });

  return (
    <section aria-label={titulo ?? "Notificações"} className="config-cartao">
      {titulo ? <h3>{titulo}</h3> : null}
      <p role="status">{linhaDasNotificacoes(ambiente)}</p>
      {podeAtivarNotificacoes(ambiente) ? (
        <Botao ocupado={ativar.isPending} onClick={() => ativar.mutate()}>Ativar notificações</Botao>
      ) : null}
      {permissao === "granted" ? (
        <Botao variante="secundario" ocupado={testar.isPending} onClick={() => testar.mutate()}>Mandar notificação de teste</Botao>
      ) : null}
      {testar.isError ? <p role="alert" className="contas-alerta">{FALHA_DO_TESTE_DE_PUSH}</p> : null}
      {desktop ? <AbrirComOComputador /> : null}
      <AparelhosQueRecebem />
    </section>
  );
}

export function SecaoNotificacoes() {
  return (
    <>
      <header className="config-cabecalho">
        <h2>Notificações</h2>
      </header>
      <BlocoDeNotificacoes />
    </>
  );
}
