"use client";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useDeferredValue, useEffect, useRef, useState } from "react";
import { chavesDeConsulta, explicarFalha, FalhaDaApi } from "@/fundacao/api";
import {
  Avatar, Botao, buscarAvatares, Campo, Dialogo, DialogoDeConfirmacao, imagemDoAvatar, LIMITE_DA_FOTO, TIPOS_DA_FOTO,
} from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useEu, useSessao } from "@/fundacao/sessao";
import { useMembrosPaginados, usePode } from "../ganchos";
import { nomeDoMembro, type Membro, type Servidor } from "../tipos";
import * as api from "./api";
import { CabecalhoDaSecao } from "./comum";
import { iniciaisDoServidor } from "./regras";

const FOTO_GRANDE = "A foto pode ter até 2 MB.";

/** The avatar reference of a server icon: a photo as it is, a catalogue id as a library image. */
export function referenciaDoIcone(icone: string | null | undefined): string | null {
  if (!icone) return null;
  return icone.startsWith("foto:") || icone.startsWith("biblioteca:") ? icone : `biblioteca:${icone}`;
}

function IconeDoServidor({ dados, tamanho }: { dados: Servidor | undefined; tamanho: number }) {
  const imagem = imagemDoAvatar(referenciaDoIcone(dados?.icone));
  if (imagem) {
    // eslint-disable-next-line @next/next/no-img-element
    return <img className="servidor-icone" src={imagem.src} alt="" width={tamanho} height={tamanho} style={{ background: imagem.fundo }} />;
  }
  return <span className="servidor-icone servidor-icone--iniciais" style={{ width: tamanho, height: tamanho }}>{iniciaisDoServidor(dados?.nome ?? "")}</span>;
}

function falhaDaImagem(e: unknown): string {
  if (e instanceof FalhaDaApi) return e.status === 413 ? FOTO_GRANDE : e.mensagem?.trim() || "Não consegui enviar a imagem.";
  return "Não consegui enviar a imagem.";
}

type Escolha = { tipo: "biblioteca"; id: string } | { tipo: "foto"; arquivo: File } | { tipo: "remover" };

/** The icon picker: the avatar catalogue, a photo for those who may upload one, and removal. */
function EscolherIcone({ servidor, dados, aberto, aoMudar }: {
  servidor: string; dados: Servidor | undefined; aberto: boolean; aoMudar: (a: boolean) => void;
}) {
  const { acesso } = useSessao();
  const eu = useEu();
  const toast = useToast();
  const clienteDeDados = useQueryClient();
  const [busca, setBusca] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const arquivo = useRef<HTMLInputElement>(null);
  const podeSubir = (eu.data as { pode_subir_foto?: boolean } | undefined)?.pode_subir_foto === true;
  const salvar = useMutation({
    mutationFn: (e: Escolha) => e.tipo === "biblioteca" ? api.iconeDaBiblioteca(acesso!, servidor, e.id)
      : e.tipo === "foto" ? api.iconeDaFoto(acesso!, servidor, e.arquivo) : api.removerIcone(acesso!, servidor),
    onSuccess: async (_r, e) => {
      await clienteDeDados.invalidateQueries({ queryKey: chavesDeConsulta.meusServidores });
      toast(e.tipo === "remover" ? "Ícone removido." : "Ícone salvo.");
      aoMudar(false);
    },
    onError: (e, escolha) => setErro(escolha.tipo === "remover" ? explicarFalha(e, "remover o ícone") : falhaDaImagem(e)),
  });
  useEffect(() => {
    if (!aberto) {
      setErro(null);
      setBusca("");
    }
  }, [aberto]);
  const achados = buscarAvatares(busca).slice(0, 60);
  return (
    <Dialogo aberto={aberto} aoMudar={(a) => !salvar.isPending && aoMudar(a)} titulo="Ícone do servidor"
      descricao="Aparece na barra de servidores de todo mundo que está aqui." className="servidor-icone-dialogo">
      <Campo rotulo="Buscar na biblioteca" type="search" value={busca} onChange={(e) => setBusca(e.target.value)} />
      <ul className="servidor-icone-grade">
        {achados.map((a) => (
          <li key={a.id}>
            <button type="button" aria-label={a.nome} title={a.legenda} disabled={salvar.isPending}
              onClick={() => salvar.mutate({ tipo: "biblioteca", id: a.id })}>
              {/* eslint-disable-next-line @next/next/no-img-element */}
              <img src={imagemDoAvatar(`biblioteca:${a.id}`)?.src} alt="" width={48} height={48} />
            </button>
          </li>
        ))}
      </ul>
      {podeSubir ? (
        <>
          <input ref={arquivo} type="file" accept={TIPOS_DA_FOTO} hidden aria-label="Foto do ícone"
            onChange={(e) => {
              const f = e.target.files?.[0];
              e.target.value = "";
              if (!f) return;
              if (f.size > LIMITE_DA_FOTO) return setErro(FOTO_GRANDE);
              setErro(null);
              salvar.mutate({ tipo: "foto", arquivo: f });
            }} />
          <Botao onClick={() => arquivo.current?.click()} ocupado={salvar.isPending && salvar.variables?.tipo === "foto"}>Enviar uma foto</Botao>
        </>
      ) : <p className="servidor-nota">A foto do ícone fica disponível para quem tem 16 anos ou mais. Escolha um ícone da biblioteca.</p>}
      {erro ? <p className="linha-de-alerta" role="alert">{erro}</p> : null}
      <footer className="dialogo__rodape">
        {dados?.icone ? (
          <Botao className="botao--perigosa" ocupado={salvar.isPending && salvar.variables?.tipo === "remover"}
            onClick={() => salvar.mutate({ tipo: "remover" })}>Remover ícone</Botao>
        ) : null}
      </footer>
    </Dialogo>
  );
}

function NomeDoServidor({ servidor, dados }: { servidor: string; dados: Servidor | undefined }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const clienteDeDados = useQueryClient();
  const [nome, setNome] = useState<string | null>(null);
  const atual = dados?.nome ?? "";
  const texto = nome ?? atual;
  const salvar = useMutation({
    mutationFn: (novo: string) => api.renomear(acesso!, servidor, novo),
    onSuccess: async () => {
      await clienteDeDados.invalidateQueries({ queryKey: chavesDeConsulta.meusServidores });
      setNome(null);
      toast("Nome do servidor salvo.");
    },
    onError: (e) => toast(e instanceof FalhaDaApi && e.status === 403
      ? "Só quem gerencia o servidor muda o nome. Peça a quem administra."
      : explicarFalha(e, "salvar o nome")),
  });
  const aparado = texto.trim();
  const motivo = aparado === atual ? "O nome é o mesmo de agora." : [...aparado].length < 2 ? "O nome precisa de pelo menos 2 letras." : null;
  return (
    <form className="servidor-linha" noValidate onSubmit={(e) => {
      e.preventDefault();
      if (!motivo && !salvar.isPending) salvar.mutate(aparado);
    }}>
      <Campo rotulo="Nome do servidor" maxLength={100} value={texto} onChange={(e) => setNome(e.target.value)} />
      <Botao type="submit" variante="principal" indisponivel={motivo} ocupado={salvar.isPending}>Salvar</Botao>
    </form>
  );
}

function ResultadosDaBusca({ servidor, busca, aoEscolher }: { servidor: string; busca: string; aoEscolher: (m: Membro) => void }) {
  const { conta } = useSessao();
  const membros = useMembrosPaginados(servidor, busca);
  if (!membros.data) return null;
  const achados = membros.data.pages.flat().filter((m) => m.conta !== conta).slice(0, 8);
  if (achados.length === 0) return <p className="servidor-nota">Ninguém com esse nome neste servidor.</p>;
  return (
    <ul className="servidor-lista">
      {achados.map((m) => (
        <li key={m.conta}>
          <button type="button" className="servidor-membro" onClick={() => aoEscolher(m)}>
            <Avatar nome={nomeDoMembro(m)} imagem={m.avatar} semente={m.conta} tamanho={28} />
            <span>{nomeDoMembro(m)}</span>
            <span className="servidor-nota">@{m.username}</span>
          </button>
        </li>
      ))}
    </ul>
  );
}

function TransferirPosse({ servidor, dados }: { servidor: string; dados: Servidor }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const clienteDeDados = useQueryClient();
  const [texto, setTexto] = useState("");
  const adiado = useDeferredValue(texto.trim());
  const [escolhido, setEscolhido] = useState<Membro | null>(null);
  const transferir = useMutation({
    mutationFn: (m: Membro) => api.transferir(acesso!, servidor, m.conta, dados.nome),
    onSuccess: async (_r, m) => {
      setEscolhido(null);
      toast(`${nomeDoMembro(m)} agora tem a posse do servidor.`);
      await clienteDeDados.invalidateQueries({ queryKey: chavesDeConsulta.meusServidores });
    },
    onError: (e) => toast(explicarFalha(e, "transferir a posse")),
  });
  return (
    <section className="servidor-bloco" aria-labelledby="transferir-posse">
      <h3 id="transferir-posse">Transferir a posse</h3>
      <p>Quem receber passa a ter a posse do servidor, com todos os poderes. Você continua como membro, sem eles — e só quem recebeu pode devolver.</p>
      <Campo rotulo="Buscar membro pelo começo do nome" type="search" value={texto} onChange={(e) => setTexto(e.target.value)} />
      {adiado ? <ResultadosDaBusca servidor={servidor} busca={adiado} aoEscolher={setEscolhido} /> : null}
      {escolhido ? (
        <DialogoDeConfirmacao aberto aoMudar={(a) => !a && !transferir.isPending && setEscolhido(null)}
          titulo={`Passar ${dados.nome} para ${nomeDoMembro(escolhido)}?`}
          texto="Você perde a posse e os poderes que vêm com ela na hora. Só quem recebe pode devolver. Fica registrado na trilha do servidor."
          confirmar="Transferir" perigosa palavra={dados.nome.trim()} ocupado={transferir.isPending}
          aoConfirmar={() => transferir.mutate(escolhido)} />
      ) : null}
    </section>
  );
}

export function SecaoVisao({ servidor, dados }: { servidor: string; dados: Servidor | undefined }) {
  const { pode } = usePode(servidor);
  const [escolhendo, setEscolhendo] = useState(false);
  const podeMudar = Boolean(dados?.sou_dono) || pode("MANAGE_GUILD");
  return (
    <section className="servidor-secao">
      <CabecalhoDaSecao titulo="Visão geral" texto="O ícone e o nome aparecem no convite, na lista de servidores e para todos os membros." />
      <div className="servidor-bloco servidor-bloco--icone">
        <IconeDoServidor dados={dados} tamanho={80} />
        <div>
          <h3>Ícone do servidor</h3>
          {podeMudar ? (
            <>
              <p>Aparece na barra de servidores de todo mundo que está aqui.</p>
              <Botao onClick={() => setEscolhendo(true)}>Mudar ícone</Botao>
            </>
          ) : <p>Só quem gerencia o servidor muda o ícone.</p>}
        </div>
      </div>
      {escolhendo ? <EscolherIcone servidor={servidor} dados={dados} aberto aoMudar={setEscolhendo} /> : null}
      <NomeDoServidor servidor={servidor} dados={dados} />
      {dados?.sou_dono ? <TransferirPosse servidor={servidor} dados={dados} /> : null}
    </section>
  );
}
