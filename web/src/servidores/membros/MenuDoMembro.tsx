"use client";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useRouter } from "next/navigation";
import { useEffect, useState } from "react";
import { Avatar, AreaDeTexto, Botao, Dialogo } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import * as api from "../api";
import { useItensDeCargos, DialogoDePermissoes } from "../componentes/Cargos";
import { useMeusServidores, usePapeis, usePode } from "../ganchos";
import { usarSala } from "@/e2ee";
import type { ItemDoMenu } from "../menu/itens";
import { nomeDoMembro, type Membro } from "../tipos";
import { useCanais, useSalasDeVoz } from "../canais/ganchos";
import { abrirConversaCom, denunciar, mencionar, motorDaSala } from "../canais/sala";

const chaveDaNota = (conta: string) => ["nota", conta] as const;

/** "Nota pessoal (só você vê)": saved on leaving the field when it changed. */
export function NotaPessoal({ conta, rotulo = "Nota pessoal (só você vê)" }: { conta: string; rotulo?: string }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const dados = useQueryClient();
  const lida = useQuery({ queryKey: chaveDaNota(conta), queryFn: () => api.nota(acesso!, conta), enabled: Boolean(acesso) });
  const [texto, setTexto] = useState("");
  const [salvo, setSalvo] = useState<string | null>(null);
  useEffect(() => {
    if (lida.data && salvo === null) {
      setTexto(lida.data.texto ?? "");
      setSalvo(lida.data.texto ?? "");
    }
  }, [lida.data, salvo]);
  return (
    <AreaDeTexto rotulo={rotulo} rows={2} maxLength={256} value={texto} onChange={(e) => setTexto(e.target.value)}
      onBlur={() => {
        if (texto === (salvo ?? "")) return;
        const enviado = texto;
        api.salvarNota(acesso!, conta, enviado).then(() => {
          setSalvo(enviado);
          dados.setQueryData(chaveDaNota(conta), { texto: enviado });
          toast("Nota salva.");
        }).catch(() => toast("Não consegui salvar a nota."));
      }} />
  );
}

export async function copiarArroba(username: string, toast: (t: string) => void, texto = `@${username} copiado.`) {
  try {
    await navigator.clipboard.writeText(`@${username}`);
    toast(texto);
  } catch {
    toast("Não consegui copiar.");
  }
}

function dataCurta(instante: string | undefined): string | null {
  const t = instante ? Date.parse(instante) : NaN;
  return Number.isFinite(t) ? new Date(t).toLocaleDateString("pt-BR") : null;
}

/** "Silenciar para mim", "Volume para mim" and "Ocultar vídeo para mim" for someone in a room. */
export function useItensDoOuvinte(conta: string, camera: boolean, naSala: boolean): ItemDoMenu[] {
  const silenciado = usarSala((s) => s.silenciadosPorMim.has(conta));
  const volume = usarSala((s) => s.volumesPorMim.get(conta) ?? 1);
  const oculto = usarSala((s) => s.ocultosPorMim.has(conta));
  const sala = usarSala.getState;
  if (!naSala) {
    return [{ rotulo: "Silenciar para mim", icone: "micoff", fazer: () => {}, indisponivel: "Entre na sala para silenciar alguém para você." }];
  }
  const itens: ItemDoMenu[] = [
    { rotulo: "Silenciar para mim", icone: "micoff", marcada: silenciado, fazer: () => sala().silenciarParaMim(conta) },
    {
      tipo: "deslizante", rotulo: "Volume para mim", valor: Math.round(volume * 100), minimo: 0, maximo: 200,
      aoMudar: (v) => sala().mudarVolumeParaMim(conta, v / 100),
    },
  ];
  if (camera || oculto) itens.push({ rotulo: "Ocultar vídeo para mim", icone: "video", marcada: oculto, fazer: () => sala().ocultarVideoParaMim(conta) });
  return itens;
}

/** The room the account is in now, or null. */
export function useMinhaSala(): string | null {
  return usarSala((s) => (s.situacao.tipo === "fora" ? null : (s.chamada?.canal ?? null)));
}

/** The member menu's items and the dialogs they open. */
export function useItensDoMembro(servidor: string, membro: Membro) {
  const { conta: eu } = useSessao();
  const roteador = useRouter();
  const toast = useToast();
  const { pode } = usePode(servidor);
  const papeis = usePapeis(servidor);
  const canais = useCanais(servidor);
  const salas = useSalasDeVoz(servidor);
  const servidores = useMeusServidores();
  const minhaSala = useMinhaSala();
  const cargos = useItensDeCargos(servidor, membro.conta);
  const [perfil, setPerfil] = useState(false);
  const [nota, setNota] = useState(false);
  const [permissoes, setPermissoes] = useState(false);
  const nome = nomeDoMembro(membro);
  const proprio = membro.conta === eu;
  const noServidor = servidores.data?.find((x) => x.id === servidor);
  const ocupante = minhaSala ? salas.data?.find((x) => x.canal === minhaSala)?.participantes?.find((p) => p.conta === membro.conta) : undefined;
  const ouvinte = useItensDoOuvinte(membro.conta, Boolean(ocupante?.camera), true);

  const conversar = (ligar: boolean) => {
    abrirConversaCom(membro.conta).then((dm) => {
      roteador.push(`/mensagens?${new URLSearchParams({ dm })}`);
      const motor = motorDaSala();
      if (ligar && motor && !motor.salaAtual()) motor.ligar(dm, false);
    }).catch(() => toast(ligar ? `Não consegui ligar para ${nome}.` : `Não consegui abrir a conversa com ${nome}.`));
  };
  const acoes = {
    perfil: () => setPerfil(true),
    conversar,
    mencionar: () => { if (!mencionar({ conta: membro.conta, nome })) toast("Abra um canal de texto para mencionar."); },
    denunciar: () => { if (!denunciar({ tipo: "conta", id: membro.conta, nome })) toast("Não consegui abrir a denúncia agora."); },
  };

  const itens: ItemDoMenu[] = [{ rotulo: "Ver perfil", icone: "user", fazer: acoes.perfil }];
  if (!proprio) itens.push({ rotulo: "Mencionar", icone: "at", fazer: acoes.mencionar });
  if (!proprio && !membro.bot) {
    itens.push(
      { rotulo: "Enviar mensagem", icone: "text", fazer: () => conversar(false) },
      { rotulo: `Ligar para ${nome}`, icone: "phone", fazer: () => conversar(true) },
      { rotulo: "Adicionar nota", icone: "edit", fazer: () => setNota(true) },
    );
  }
  itens.push({ rotulo: "Copiar @user", icone: "link", fazer: () => void copiarArroba(membro.username, toast) });
  if (!proprio) {
    if (ocupante) itens.push({ tipo: "separador" }, ...ouvinte);
    if (cargos) itens.push(cargos);
    if (pode("MANAGE_ROLES") || noServidor?.sou_dono) itens.push({ rotulo: "Ver permissões", icone: "shield", fazer: () => setPermissoes(true) });
    // The moderation items of the server go right before the report.
    itens.push({ tipo: "separador" }, { rotulo: `Denunciar ${nome}`, icone: "flag", perigosa: true, fazer: acoes.denunciar });
  }

  const cabecalho = (
    <div className="menu-do-membro__cabecalho">
      <Avatar nome={nome} tamanho={32} imagem={membro.avatar} semente={membro.conta} />
      <span><strong>{nome}</strong><br />@{membro.username}</span>
    </div>
  );
  const desde = dataCurta(membro.entrou_em);
  const nomesDosCargos = (papeis.data ?? []).filter((p) => membro.papeis.includes(p.id) && p.nome !== "@everyone")
    .sort((a, b) => b.posicao - a.posicao).map((p) => p.nome);
  const dialogos = (
    <>
      {perfil ? (
        <Dialogo aberto aoMudar={setPerfil} titulo={nome}>
          <div className="perfil-curto">
            <Avatar nome={nome} tamanho={64} imagem={membro.avatar} semente={membro.conta} />
            {membro.bot ? <span className="selo-bot">BOT</span> : null}
            <p>@{membro.username}</p>
            {membro.apelido && membro.apelido !== membro.nome_de_exibicao ? <p>Nome na conta: {membro.nome_de_exibicao}</p> : null}
            {nomesDosCargos.length ? <p>{nomesDosCargos.join(", ")}</p> : null}
            {desde ? <p>No servidor desde {desde}</p> : null}
          </div>
        </Dialogo>
      ) : null}
      {nota ? (
        <Dialogo aberto aoMudar={setNota} titulo={`Nota sobre ${nome}`} descricao="Só você vê. Grava ao sair do campo.">
          <NotaPessoal conta={membro.conta} rotulo="Nota" />
          <footer className="dialogo__rodape"><Botao variante="principal" onClick={() => setNota(false)}>Pronto</Botao></footer>
        </Dialogo>
      ) : null}
      {permissoes ? (
        <DialogoDePermissoes aberto aoMudar={setPermissoes} servidor={servidor} conta={membro.conta} nome={nome}
          canais={(canais.data ?? []).map((c) => ({ id: c.id, nome: c.nome, tipo: c.tipo }))} />
      ) : null}
    </>
  );
  return { itens, cabecalho, dialogos, acoes, cargos };
}
