"use client";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useState, type FormEvent, type ReactNode } from "react";
import { chavesDeConsulta, explicarFalha } from "@/fundacao/api";
import { AreaDeTexto, Botao, Campo, Dialogo } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { nomeDoMembro, type Membro } from "../tipos";
import * as api from "../configuracoes/api";
import { aparadoOuNulo } from "../configuracoes/comum";
import type { DuracaoDoCastigo } from "./itens";

interface Comum {
  servidor: string;
  membro: Membro;
  aoFechar: () => void;
}

const MOTIVO_DA_AUDITORIA = "Motivo (vai para o registro de auditoria)";

/** A dialog that cannot be closed while its call runs. */
function DialogoOcupado({ ocupado, aoFechar, titulo, descricao, aoEnviar, children, rodape }: {
  ocupado: boolean; aoFechar: () => void; titulo: string; descricao: string;
  aoEnviar: () => void; children: ReactNode; rodape: ReactNode;
}) {
  return (
    <Dialogo aberto aoMudar={(a) => !a && !ocupado && aoFechar()} titulo={titulo} descricao={descricao}>
      <form noValidate onSubmit={(e: FormEvent) => {
        e.preventDefault();
        if (!ocupado) aoEnviar();
      }}>
        {children}
        <footer className="dialogo__rodape">
          <Botao onClick={() => !ocupado && aoFechar()}>Cancelar</Botao>
          {rodape}
        </footer>
      </form>
    </Dialogo>
  );
}

function useInvalidarMembros(servidor: string) {
  const clienteDeDados = useQueryClient();
  return () => clienteDeDados.invalidateQueries({ queryKey: chavesDeConsulta.guild.membros(servidor) });
}

/** Time-out with a duration, or lifting it (`duracao` null). */
export function DialogoDeCastigo({ servidor, membro, aoFechar, duracao }: Comum & { duracao: DuracaoDoCastigo | null }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const invalidar = useInvalidarMembros(servidor);
  const [motivo, setMotivo] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const nome = nomeDoMembro(membro);
  const aplicar = useMutation({
    mutationFn: () => api.castigar(acesso!, servidor, membro.conta, duracao?.segundos ?? null, aparadoOuNulo(motivo)),
    onSuccess: async () => {
      await invalidar();
      toast(duracao ? `Castigo aplicado a ${nome}.` : `Castigo de ${nome} tirado.`);
      aoFechar();
    },
    onError: (e) => setErro(explicarFalha(e, duracao ? "aplicar o castigo" : "tirar o castigo")),
  });
  return (
    <DialogoOcupado ocupado={aplicar.isPending} aoFechar={aoFechar} aoEnviar={() => aplicar.mutate()}
      titulo={duracao ? `Castigo de ${duracao.rotulo} para ${nome}?` : `Tirar o castigo de ${nome}?`}
      descricao={duracao
        ? "Durante o castigo a pessoa lê os canais, mas não envia mensagens, não reage e não entra em voz — só neste servidor."
        : "A pessoa volta a enviar mensagens, reagir e entrar em voz neste servidor."}
      rodape={(
        <Botao type="submit" variante="principal" className={duracao ? "botao--perigosa" : undefined} ocupado={aplicar.isPending}>
          {duracao ? "Aplicar castigo" : "Tirar castigo"}
        </Botao>
      )}>
      <AreaDeTexto rotulo={MOTIVO_DA_AUDITORIA} dica="O resto do servidor não vê." maxLength={500} rows={2}
        value={motivo} erro={erro} onChange={(e) => setMotivo(e.target.value)} />
    </DialogoOcupado>
  );
}

/** A moderator's change of someone's nickname in this server. */
export function DialogoDeApelido({ servidor, membro, aoFechar }: Comum) {
  const { acesso } = useSessao();
  const toast = useToast();
  const invalidar = useInvalidarMembros(servidor);
  const [apelido, setApelido] = useState(membro.apelido ?? "");
  const [motivo, setMotivo] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const nome = nomeDoMembro(membro);
  const mudar = useMutation({
    mutationFn: (novo: string | null) => api.apelidoPelaModeracao(acesso!, servidor, membro.conta, novo, aparadoOuNulo(motivo)),
    onSuccess: async (_r, novo) => {
      await invalidar();
      toast(novo === null ? `Apelido de ${nome} tirado.` : `Apelido mudado para ${novo}.`);
      aoFechar();
    },
    onError: (e) => setErro(explicarFalha(e, "mudar o apelido")),
  });
  return (
    <DialogoOcupado ocupado={mudar.isPending} aoFechar={aoFechar} aoEnviar={() => mudar.mutate(aparadoOuNulo(apelido))}
      titulo={`Mudar o apelido de ${nome}`} descricao="O apelido vale só neste servidor. Vazio volta ao nome da pessoa."
      rodape={<Botao type="submit" variante="principal" ocupado={mudar.isPending}>Salvar</Botao>}>
      <Campo rotulo="Apelido" maxLength={32} placeholder={membro.nome_de_exibicao} value={apelido}
        onChange={(e) => setApelido(e.target.value)} />
      <AreaDeTexto rotulo={MOTIVO_DA_AUDITORIA} maxLength={500} rows={2} value={motivo} erro={erro}
        onChange={(e) => setMotivo(e.target.value)} />
    </DialogoOcupado>
  );
}

/** Expelling or banning. */
export function DialogoDeSaida({ servidor, membro, aoFechar, banir }: Comum & { banir: boolean }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const invalidar = useInvalidarMembros(servidor);
  const clienteDeDados = useQueryClient();
  const [motivo, setMotivo] = useState("");
  const [apagar, setApagar] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const nome = nomeDoMembro(membro);
  const agir = useMutation({
    mutationFn: () => banir
      ? api.banir(acesso!, servidor, membro.conta, aparadoOuNulo(motivo), apagar)
      : api.expulsar(acesso!, servidor, membro.conta, aparadoOuNulo(motivo)),
    onSuccess: async () => {
      await invalidar();
      if (banir) void clienteDeDados.invalidateQueries({ queryKey: ["guild", servidor, "banimentos"] });
      toast(banir ? `${nome} foi banido(a).` : `${nome} saiu do servidor.`);
      aoFechar();
    },
    onError: (e) => setErro(explicarFalha(e, banir ? "banir" : "expulsar")),
  });
  return (
    <DialogoOcupado ocupado={agir.isPending} aoFechar={aoFechar} aoEnviar={() => agir.mutate()}
      titulo={banir ? `Banir ${nome}?` : `Expulsar ${nome}?`}
      descricao={banir
        ? "A pessoa sai do servidor e não volta por convite até alguém desfazer o banimento."
        : "A pessoa sai do servidor, mas pode voltar com um convite novo."}
      rodape={(
        <Botao type="submit" variante="principal" className="botao--perigosa" ocupado={agir.isPending}>
          {banir ? "Banir" : "Expulsar"}
        </Botao>
      )}>
      <AreaDeTexto rotulo="Motivo (opcional)" dica="Vai para o registro de auditoria. O resto do servidor não vê." maxLength={500}
        rows={2} value={motivo} erro={erro} onChange={(e) => setMotivo(e.target.value)} />
      {banir ? (
        <label className="servidores-marcar">
          <input type="checkbox" checked={apagar} onChange={(e) => setApagar(e.target.checked)} />
          <span>
            <strong>Apagar mensagens das últimas 24 h</strong>
            <br />
            {`O que ${nome} escreveu neste servidor no último dia sai de todos os canais. Para desfazer o banimento: Configurações do servidor › Banimentos.`}
          </span>
        </label>
      ) : null}
    </DialogoOcupado>
  );
}
