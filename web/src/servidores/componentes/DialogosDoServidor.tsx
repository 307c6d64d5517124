"use client";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useRouter } from "next/navigation";
import { useEffect, useRef, useState, type FormEvent } from "react";
import { chavesDeConsulta, explicarFalha } from "@/fundacao/api";
import { BASE_DA_API } from "@/fundacao/config";
import { Botao, Campo, Dialogo, DialogoDeConfirmacao, Selecao, tocarSom } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { mensagemDoCampo } from "@/nucleo";
import * as api from "../api";
import { useEducacionalAprovado, useMembros } from "../ganchos";

interface Aberto {
  aberto: boolean;
  aoMudar: (aberto: boolean) => void;
}

/** "Criar servidor": on success hands the new server's id to `aoCriar`. */
export function DialogoCriarServidor({ aberto, aoMudar, aoCriar }: Aberto & { aoCriar: (id: string) => void }) {
  const { acesso } = useSessao();
  const clienteDeDados = useQueryClient();
  const aprovado = useEducacionalAprovado(aberto);
  const [nome, setNome] = useState("");
  const [escolar, setEscolar] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const criar = useMutation({
    mutationFn: () => api.criarServidor(acesso!, nome.trim(), aprovado && escolar),
    onSuccess: async (novo) => {
      await clienteDeDados.invalidateQueries({ queryKey: chavesDeConsulta.meusServidores });
      aoMudar(false);
      aoCriar(String(novo.id));
    },
    onError: (e) => setErro(explicarFalha(e, "criar o servidor")),
  });
  useEffect(() => {
    if (!aberto) {
      setNome("");
      setEscolar(false);
      setErro(null);
    }
  }, [aberto]);

  async function enviar(e: FormEvent) {
    e.preventDefault();
    if (criar.isPending) return;
    const local = (await mensagemDoCampo("nome_do_servidor", nome)) ?? null;
    setErro(local);
    if (local === null) criar.mutate();
  }

  return (
    <Dialogo aberto={aberto} aoMudar={aoMudar} titulo="Criar servidor"
      descricao="Um lugar para a sua turma conversar. Você vira dono e pode convidar quem quiser.">
      <form noValidate onSubmit={enviar}>
        <Campo rotulo="Nome do servidor" maxLength={100} value={nome} erro={erro} autoFocus
          onChange={(e) => setNome(e.target.value)} />
        {aprovado ? (
          <label className="servidores-marcar">
            <input type="checkbox" checked={escolar} onChange={(e) => setEscolar(e.target.checked)} />
            <span>Servidor da instituição — com turmas, alunos protegidos e a aula em que só quem ensina transmite.</span>
          </label>
        ) : null}
        <footer className="dialogo__rodape">
          <Botao type="submit" variante="principal" ocupado={criar.isPending}>Criar servidor</Botao>
        </footer>
      </form>
    </Dialogo>
  );
}

const VALIDADES = [
  { valor: "1", rotulo: "1 hora" },
  { valor: "24", rotulo: "1 dia" },
  { valor: "168", rotulo: "7 dias" },
  { valor: "720", rotulo: "30 dias" },
];
const LIMITES = [
  { valor: "0", rotulo: "Sem limite" },
  { valor: "1", rotulo: "1 pessoa" },
  { valor: "5", rotulo: "5 pessoas" },
  { valor: "10", rotulo: "10 pessoas" },
  { valor: "25", rotulo: "25 pessoas" },
  { valor: "100", rotulo: "100 pessoas" },
];

/** The invite link for a code: the API base's origin when it is a web address, else the page's. */
export function linkDoConvite(codigo: string, base: string = BASE_DA_API, daPagina: string = window.location.origin): string {
  let origem = daPagina;
  if (base.startsWith("http")) {
    try {
      origem = new URL(base).origin;
    } catch {
      // keep the page's origin
    }
  }
  return `${origem}/convite?codigo=${encodeURIComponent(codigo)}`;
}

// "07/01/2027 18:30": no comma, so the use count after it reads clearly.
function dataCurta(iso: string): string {
  const d = new Date(iso);
  return `${d.toLocaleDateString("pt-BR")} ${d.toLocaleTimeString("pt-BR", { hour: "2-digit", minute: "2-digit" })}`;
}

/** "Convidar para {servidor}": opening it creates an invite with the current choices. */
export function DialogoConvite({ aberto, aoMudar, servidor, nomeDoServidor }: Aberto & { servidor: string; nomeDoServidor: string }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const [horas, setHoras] = useState("168");
  const [maxUsos, setMaxUsos] = useState("0");
  const criar = useMutation({
    mutationFn: (escolha: { horas: number; maxUsos: number }) => api.criarConvite(acesso!, servidor, escolha.horas, escolha.maxUsos),
  });
  const { mutate, reset } = criar;
  const gerar = (h = horas, m = maxUsos) => mutate({ horas: Number(h), maxUsos: Number(m) });
  // One invite per opening; a failure waits for the user.
  const abriu = useRef(false);
  useEffect(() => {
    if (aberto && !abriu.current) mutate({ horas: Number(horas), maxUsos: Number(maxUsos) });
    if (!aberto) reset();
    abriu.current = aberto;
  }, [aberto, horas, maxUsos, mutate, reset]);

  const convite = criar.data;
  const link = convite ? linkDoConvite(convite.codigo) : "";
  const usos = Number(maxUsos);
  const dica = convite?.expira_em
    ? usos > 0
      ? `Vale até ${dataCurta(convite.expira_em)}, para ${usos === 1 ? "1 pessoa" : `${usos} pessoas`}.`
      : `Vale até ${dataCurta(convite.expira_em)}.`
    : undefined;

  async function copiar() {
    try {
      await navigator.clipboard.writeText(link);
      toast("Link de convite copiado.");
    } catch {
      toast("Não consegui copiar. Selecione o link e copie à mão.");
    }
  }

  return (
    <Dialogo aberto={aberto} aoMudar={aoMudar} titulo={`Convidar para ${nomeDoServidor}`}
      descricao="Quem abrir o link entra no servidor depois de entrar ou criar a conta.">
      <div className="servidores-linha">
        <Selecao rotulo="Vale por" valor={horas} opcoes={VALIDADES} aoMudar={(v) => { setHoras(v); gerar(v, maxUsos); }} />
        <Selecao rotulo="Quantas pessoas" valor={maxUsos} opcoes={LIMITES} aoMudar={(v) => { setMaxUsos(v); gerar(horas, v); }} />
      </div>
      {criar.isPending ? <p role="status" aria-live="polite">Gerando o link…</p> : null}
      {criar.isError ? <p className="linha-de-alerta" role="alert">{explicarFalha(criar.error, "criar o convite")}</p> : null}
      {convite && !criar.isPending ? (
        <>
          <Campo rotulo="Link de convite" readOnly value={link} dica={dica} onFocus={(e) => e.currentTarget.select()} />
          <footer className="dialogo__rodape">
            <Botao onClick={() => gerar()}>Gerar outro</Botao>
            <Botao variante="principal" onClick={copiar}>Copiar link</Botao>
          </footer>
        </>
      ) : null}
    </Dialogo>
  );
}

/** "Mudar apelido": opens with the current nickname once the members are loaded. */
export function DialogoApelido({ aberto, aoMudar, servidor, nomeDoServidor }: Aberto & { servidor: string; nomeDoServidor: string }) {
  const { acesso, conta } = useSessao();
  const toast = useToast();
  const clienteDeDados = useQueryClient();
  const lista = useMembros(aberto ? servidor : null);
  const eu = lista.data?.find((m) => m.conta === conta);
  const [apelido, setApelido] = useState<string | null>(null);
  const [erro, setErro] = useState<string | null>(null);
  const texto = apelido ?? eu?.apelido ?? "";
  useEffect(() => {
    if (!aberto) {
      setApelido(null);
      setErro(null);
    }
  }, [aberto]);
  const salvar = useMutation({
    mutationFn: (valor: string | null) => api.mudarMeuApelido(acesso!, servidor, valor),
    onSuccess: async () => {
      await clienteDeDados.invalidateQueries({ queryKey: chavesDeConsulta.guild.membros(servidor) });
      toast("Apelido salvo.");
      aoMudar(false);
    },
    onError: (e) => setErro(explicarFalha(e, "mudar o apelido")),
  });

  async function enviar(e: FormEvent) {
    e.preventDefault();
    if (salvar.isPending) return;
    const limpo = texto.trim();
    const local = limpo === "" ? null : ((await mensagemDoCampo("apelido", limpo)) ?? null);
    setErro(local);
    if (local === null) salvar.mutate(limpo === "" ? null : limpo);
  }

  return (
    <Dialogo aberto={aberto} aoMudar={aoMudar} titulo="Mudar apelido"
      descricao={`Como você aparece em ${nomeDoServidor}. Deixe vazio para usar seu nome de exibição.`}>
      {lista.data === undefined ? (
        <p role="status" aria-live="polite">Carregando…</p>
      ) : (
        <form noValidate onSubmit={enviar}>
          <Campo rotulo="Apelido" maxLength={64} value={texto} erro={erro} autoFocus
            onChange={(e) => setApelido(e.target.value)} />
          <footer className="dialogo__rodape">
            <Botao type="submit" variante="principal" ocupado={salvar.isPending}>Salvar</Botao>
          </footer>
        </form>
      )}
    </Dialogo>
  );
}

/** "Sair de {nome}?": on success the sound, the servers refetched and "/canais". */
export function DialogoSairDoServidor({ aberto, aoMudar, servidor, nomeDoServidor }: Aberto & { servidor: string; nomeDoServidor: string }) {
  const { acesso } = useSessao();
  const roteador = useRouter();
  const clienteDeDados = useQueryClient();
  const sair = useMutation({
    mutationFn: () => api.sairDoServidor(acesso!, servidor),
    onSuccess: async () => {
      tocarSom("saiuDoServidor");
      await clienteDeDados.invalidateQueries({ queryKey: chavesDeConsulta.meusServidores });
      aoMudar(false);
      roteador.replace("/canais");
    },
  });
  return (
    <DialogoDeConfirmacao
      aberto={aberto}
      aoMudar={(a) => {
        if (!a) sair.reset();
        aoMudar(a);
      }}
      titulo={`Sair de ${nomeDoServidor}?`}
      texto={sair.isError
        ? explicarFalha(sair.error, "sair do servidor")
        : "Você deixa de ver os canais e as mensagens novas. Para voltar, precisa de um convite."}
      confirmar="Sair do servidor"
      perigosa
      ocupado={sair.isPending}
      aoConfirmar={() => sair.mutate()}
    />
  );
}
