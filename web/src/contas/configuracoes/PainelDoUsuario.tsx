"use client";
// The user panel at the foot of the side bar: the profile link with the age
// band, mute and deafen, and the settings menu with do-not-disturb, quiet
// hours, the theme and signing out.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { DropdownMenu } from "radix-ui";
import { Suspense, useState } from "react";
import { usarSala } from "@/e2ee";
import { Avatar, Icone } from "@/fundacao/kit";
import { enderecoDaSecao } from "@/fundacao/layout";
import { useEu, useSessao } from "@/fundacao/sessao";
import { definirTema, useTema, type Tema } from "@/fundacao/tema";
import { Botao, Campo } from "../componentes/Pecas";
import * as api from "./apiDosAjustes";
import { useAcesso } from "./consultas";
import { chavesDosAjustes, useAjustesDeNotificacao } from "./consultasDosAjustes";
import { Dialogo } from "./Pecas";
import { lerFaixa, verificarSilencio } from "./regras";
import {
  corpoDoSilencio, fusoDoAparelho, linhaDaFaixa, retornoDoPainel, SILENCIO_DESLIGADO, silencioLigado, type CorpoDoSilencio,
} from "./regrasDoApp";

/** PATCHes the account notification settings; the answer (or, without one, what was sent) replaces the cache. */
export function useMudarAjustesDeNotificacao() {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: (corpo: Record<string, unknown>) => api.mudarAjustesDeNotificacao(acesso, corpo),
    onSuccess: (resposta, corpo) => {
      cliente.setQueryData(chavesDosAjustes.notificacoes, (antes: unknown) =>
        resposta !== null && typeof resposta === "object" ? resposta : { ...(antes as object | undefined), ...corpo });
    },
  });
}

function DialogoDoSilencio({ aoFechar }: { aoFechar: () => void }) {
  const ajustes = useAjustesDeNotificacao();
  const mudar = useMudarAjustesDeNotificacao();
  const fuso = fusoDoAparelho();
  const ligado = silencioLigado(ajustes.data);
  const [inicio, setInicio] = useState<string | null>(null);
  const [fim, setFim] = useState<string | null>(null);
  const [erros, setErros] = useState<{ inicio?: string; fim?: string }>({});
  const valorDoInicio = inicio ?? ajustes.data?.silencio_inicio ?? "22:00";
  const valorDoFim = fim ?? ajustes.data?.silencio_fim ?? "07:00";
  const gravar = (corpo: CorpoDoSilencio) => mudar.mutate(corpo, { onSuccess: aoFechar });

  return (
    <Dialogo titulo="Horário de silêncio" podeFechar={!mudar.isPending} aoFechar={aoFechar}
      descricao="Todo dia, nesta janela, as notificações calam. Menção direta a você ainda chega.">
      {ajustes.isPending ? <p role="status">Carregando…</p> : (
        <form className="contas-formulario" noValidate onSubmit={(e) => {
          e.preventDefault();
          if (mudar.isPending) return;
          const r = verificarSilencio(valorDoInicio, valorDoFim);
          setErros(r);
          if (!r.inicio && !r.fim) gravar(corpoDoSilencio(valorDoInicio, valorDoFim, fuso));
        }}>
          <Campo rotulo="Começa às" type="time" value={valorDoInicio} erro={erros.inicio} onChange={(e) => setInicio(e.target.value)} />
          <Campo rotulo="Termina às" type="time" value={valorDoFim}
            erro={erros.fim ?? (mudar.isError ? "Não consegui salvar agora. Tente de novo em instantes." : null)}
            onChange={(e) => setFim(e.target.value)} />
          <p className="config-nota">{`No fuso deste aparelho (${fuso}). A janela pode passar da meia-noite.`}</p>
          <div className="config-acoes">
            {ligado ? (
              <Botao variante="secundario" disabled={mudar.isPending} onClick={() => gravar(SILENCIO_DESLIGADO)}>Desligar</Botao>
            ) : null}
            <Botao type="submit" ocupado={mudar.isPending}>{ligado ? "Salvar" : "Ligar"}</Botao>
          </div>
        </form>
      )}
    </Dialogo>
  );
}

const TEMAS: readonly [Tema, string][] = [["escuro", "Tema escuro"], ["claro", "Tema claro"], ["sistema", "Tema do sistema"]];

function MenuDasConfiguracoes({ de, aoPedirSilencio }: { de: string; aoPedirSilencio: () => void }) {
  const router = useRouter();
  const { sair } = useSessao();
  const tema = useTema();
  const ajustes = useAjustesDeNotificacao();
  const mudar = useMudarAjustesDeNotificacao();
  const naoPerturbe = ajustes.data?.nao_perturbe === true;
  const abrir = (secao: string) => router.push(enderecoDaSecao(secao, de));
  const item = "painel-do-usuario__item";
  return (
    <DropdownMenu.Root modal={false}>
      <DropdownMenu.Trigger asChild>
        <button type="button" className="painel-do-usuario__botao" aria-label="Configurações" title="Configurações">
          <Icone nome="settings" tamanho={20} />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content side="top" align="end" sideOffset={8} className="painel-do-usuario__menu">
          <DropdownMenu.Item className={item} onSelect={() => abrir("perfil")}>Seu perfil</DropdownMenu.Item>
          <DropdownMenu.Item className={item} onSelect={() => abrir("conta")}>Conta e segurança</DropdownMenu.Item>
          <DropdownMenu.Item className={item} onSelect={() => abrir("voz")}>Voz e vídeo</DropdownMenu.Item>
          <DropdownMenu.Separator className="painel-do-usuario__separador" />
          <DropdownMenu.CheckboxItem className={item} checked={naoPerturbe}
            onCheckedChange={(v) => mudar.mutate({ nao_perturbe: v === true })}>
            <DropdownMenu.ItemIndicator><Icone nome="check" tamanho={14} /></DropdownMenu.ItemIndicator>
            Não perturbe
          </DropdownMenu.CheckboxItem>
          <DropdownMenu.Item className={item} onSelect={aoPedirSilencio}>Horário de silêncio…</DropdownMenu.Item>
          <DropdownMenu.Separator className="painel-do-usuario__separador" />
          <DropdownMenu.RadioGroup value={tema} onValueChange={(v) => definirTema(v as Tema)}>
            {TEMAS.map(([valor, rotulo]) => (
              <DropdownMenu.RadioItem key={valor} value={valor} className={item}>
                <DropdownMenu.ItemIndicator><Icone nome="check" tamanho={14} /></DropdownMenu.ItemIndicator>
                {rotulo}
              </DropdownMenu.RadioItem>
            ))}
          </DropdownMenu.RadioGroup>
          <DropdownMenu.Separator className="painel-do-usuario__separador" />
          <DropdownMenu.Item className={`${item} painel-do-usuario__item--perigo`} onSelect={() => {
            if (usarSala.getState().situacao.tipo !== "fora") usarSala.getState().sair();
            void sair();
          }}>Sair</DropdownMenu.Item>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}

function Painel() {
  const eu = useEu();
  const caminho = usePathname() ?? "/";
  const busca = useSearchParams();
  const ajustes = useAjustesDeNotificacao();
  const calado = usarSala((s) => s.calado);
  const surdo = usarSala((s) => s.surdo);
  const [silencioAberto, setSilencioAberto] = useState(false);
  if (!eu.data) return <div className="painel-do-usuario" aria-hidden="true" />;
  const nome = eu.data.nome_de_exibicao || eu.data.username;
  const de = retornoDoPainel(caminho, busca?.toString() ?? "");
  const faixa = linhaDaFaixa(lerFaixa(eu.data.faixa_etaria));
  const microfoneFechado = calado || surdo;
  return (
    <div className="painel-do-usuario">
      <Link href={enderecoDaSecao("perfil", de)} className="painel-do-usuario__perfil" aria-label={`${nome}: seu perfil`} title="Seu perfil">
        <Avatar nome={nome} semente={eu.data.conta} imagem={eu.data.avatar ?? null} tamanho={34}
          presenca={ajustes.data?.nao_perturbe ? "nao-perturbe" : "online"} fundo="bg-sidebar" />
        <span className="painel-do-usuario__textos">
          <span className="painel-do-usuario__nome">{nome}</span>
          <span className={`painel-do-usuario__faixa${faixa.verificada ? " painel-do-usuario__faixa--verificada" : ""}`}>
            <Icone nome="shield" tamanho={12} />
            {faixa.texto}
          </span>
        </span>
      </Link>
      <button type="button" className="painel-do-usuario__botao" aria-pressed={microfoneFechado}
        aria-label={microfoneFechado ? "Abrir microfone" : "Fechar microfone"} title={microfoneFechado ? "Abrir microfone" : "Fechar microfone"}
        onClick={() => usarSala.getState().alternarMudo()}>
        <Icone nome={microfoneFechado ? "micoff" : "mic"} tamanho={20} />
      </button>
      <button type="button" className={`painel-do-usuario__botao${surdo ? " painel-do-usuario__botao--cortado" : ""}`} aria-pressed={surdo}
        aria-label={surdo ? "Voltar a ouvir" : "Parar de ouvir"} title={surdo ? "Voltar a ouvir" : "Parar de ouvir"}
        onClick={() => usarSala.getState().alternarSurdo()}>
        <Icone nome="headphones" tamanho={20} />
      </button>
      <MenuDasConfiguracoes de={de} aoPedirSilencio={() => setSilencioAberto(true)} />
      {silencioAberto ? <DialogoDoSilencio aoFechar={() => setSilencioAberto(false)} /> : null}
    </div>
  );
}

/** The foot of the side bar; an empty strip of its height until the account record is loaded. */
export function PainelDoUsuario() {
  return (
    <Suspense fallback={<div className="painel-do-usuario" aria-hidden="true" />}>
      <Painel />
    </Suspense>
  );
}
