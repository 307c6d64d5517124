"use client";
// Section "Mensagens diretas": whether encryption is ready in this browser,
// the recovery key of the message history, the account's devices in
// encrypted conversations and what the encryption does not protect.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { dispositivo_local, estado_do_backup, nova_chave, publicar_pacotes, remover_aparelho, restaurar_backup } from "@/e2ee";
import { explicarFalha } from "@/fundacao/api";
import { DialogoDeConfirmacao, LIMITES_DA_CRIPTOGRAFIA, TITULO_DOS_LIMITES_DA_CRIPTOGRAFIA } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { Botao, Campo, LinhaDeAlerta } from "../componentes/Pecas";
import { chavesDosAjustes, useAparelhosCifrados } from "./consultasDosAjustes";
import { Dialogo } from "./Pecas";
import { formatarDataEHora } from "./regrasDaPrivacidade";

const CHAVE_DAS_CONVERSAS = ["dms"] as const;

export const ROTULOS_DOS_LIMITES: Record<string, string> = {
  metadado: "Quem conversa com quem",
  captura_de_tela: "Captura de tela",
  dispositivo_comprometido: "Aparelho invadido",
  denuncia_do_participante: "Denúncia de quem recebeu",
  historico_sem_chave_de_recuperacao: "Histórico sem chave de recuperação",
};

/** The explanation with one final full stop. */
export const comPonto = (texto: string) => (/[.!?]$/.test(texto.trim()) ? texto.trim() : `${texto.trim()}.`);

function useSessaoDaConta() {
  const { acesso, conta } = useSessao();
  return { acesso: acesso ?? "", conta: conta ?? "", pronta: !!acesso && !!conta };
}

function ChaveNova({ chave, aoFechar }: { chave: string; aoFechar: () => void }) {
  return (
    <Dialogo titulo="Guarde a sua chave de recuperação" aoFechar={aoFechar}
      descricao="Ela aparece só agora. Anote num lugar seguro: é com ela que o histórico volta num aparelho novo. O Pirela não a guarda e não consegue recuperá-la.">
      <p className="config-segredo"><code>{chave}</code></p>
      <Botao onClick={aoFechar}>Já guardei</Botao>
    </Dialogo>
  );
}

function Restaurar({ aoFechar }: { aoFechar: () => void }) {
  const { acesso, conta } = useSessaoDaConta();
  const cliente = useQueryClient();
  const [chave, setChave] = useState("");
  const restaurar = useMutation({
    mutationFn: () => restaurar_backup(acesso, conta, chave.trim()),
    onSuccess: async () => {
      await Promise.all([
        cliente.invalidateQueries({ queryKey: ["estado-do-backup", conta] }),
        cliente.invalidateQueries({ queryKey: CHAVE_DAS_CONVERSAS }),
      ]);
      aoFechar();
    },
  });
  return (
    <Dialogo titulo="Restaurar histórico" podeFechar={!restaurar.isPending} aoFechar={aoFechar}
      descricao="Digite a chave de recuperação que você guardou.">
      <form className="contas-formulario" noValidate onSubmit={(e) => {
        e.preventDefault();
        if (chave.trim() !== "" && !restaurar.isPending) restaurar.mutate();
      }}>
        <Campo rotulo="Chave de recuperação" autoComplete="off" spellCheck={false} autoCorrect="off" autoCapitalize="off"
          value={chave} onChange={(e) => setChave(e.target.value)} />
        {restaurar.isError ? <LinhaDeAlerta>Essa chave não abre o histórico. Confira e tente de novo.</LinhaDeAlerta> : null}
        <Botao type="submit" ocupado={restaurar.isPending}>Restaurar</Botao>
      </form>
    </Dialogo>
  );
}

function ChaveDeRecuperacao() {
  const { acesso, conta } = useSessaoDaConta();
  const cliente = useQueryClient();
  const estado = useQuery({
    queryKey: ["estado-do-backup", conta],
    queryFn: () => estado_do_backup(acesso, conta),
    retry: false,
  });
  const [dialogo, setDialogo] = useState<"restaurar" | "substituir" | null>(null);
  const criar = useMutation({
    mutationFn: () => nova_chave(acesso, conta),
    onSuccess: () => {
      setDialogo(null);
      void cliente.invalidateQueries({ queryKey: ["estado-do-backup", conta] });
    },
  });
  let corpo;
  if (estado.isPending) corpo = <p role="status">Carregando…</p>;
  else if (estado.isError) corpo = <LinhaDeAlerta>{explicarFalha(estado.error, "ver a chave de recuperação")}</LinhaDeAlerta>;
  else if (estado.data.chaveAqui) corpo = <p>O histórico das conversas está guardado, cifrado com a sua chave.</p>;
  else if (estado.data.cofreNoServidor) {
    corpo = (
      <>
        <p>Há um histórico guardado. Com a sua chave, ele volta para este navegador.</p>
        <div className="config-acoes">
          <Botao onClick={() => setDialogo("restaurar")}>Restaurar histórico</Botao>
          <Botao variante="link" onClick={() => setDialogo("substituir")}>Não tenho a chave: criar outra</Botao>
        </div>
      </>
    );
  } else {
    corpo = (
      <>
        <p>Sem ela, trocar de navegador perde o histórico — nem o Pirela consegue devolvê-lo.</p>
        <Botao ocupado={criar.isPending} onClick={() => criar.mutate()}>Criar chave de recuperação</Botao>
      </>
    );
  }
  return (
    <section aria-labelledby="chave-de-recuperacao" className="config-cartao">
      <h3 id="chave-de-recuperacao">Chave de recuperação</h3>
      {corpo}
      {criar.isError && dialogo === null ? <LinhaDeAlerta>{explicarFalha(criar.error, "criar a chave")}</LinhaDeAlerta> : null}
      {criar.isSuccess ? <ChaveNova chave={criar.data} aoFechar={() => criar.reset()} /> : null}
      {dialogo === "restaurar" ? <Restaurar aoFechar={() => setDialogo(null)} /> : null}
      <DialogoDeConfirmacao aberto={dialogo === "substituir"} perigosa titulo="Criar uma chave nova?"
        texto="O histórico guardado com a chave antiga não volta mais — nem o Pirela consegue abri-lo. Daqui em diante, o histórico fica guardado com a chave nova."
        confirmar="Criar chave nova" ocupado={criar.isPending} erro={criar.isError ? explicarFalha(criar.error, "criar a chave") : null}
        aoConfirmar={() => criar.mutate()} aoMudar={(aberto) => {
          if (!aberto && !criar.isPending) setDialogo(null);
        }} />
    </section>
  );
}

function SeusAparelhos() {
  const { acesso, conta } = useSessaoDaConta();
  const cliente = useQueryClient();
  const aparelhos = useAparelhosCifrados(true);
  const local = useQuery({ queryKey: ["dispositivo-local", conta], queryFn: () => dispositivo_local(conta), retry: false });
  const [removendo, setRemovendo] = useState<string | null>(null);
  const remover = useMutation({
    mutationFn: (id: string) => remover_aparelho(acesso, id),
    onSuccess: async () => {
      setRemovendo(null);
      await Promise.all([
        cliente.invalidateQueries({ queryKey: chavesDosAjustes.aparelhosCifrados }),
        cliente.invalidateQueries({ queryKey: CHAVE_DAS_CONVERSAS }),
      ]);
    },
  });
  const lista = aparelhos.data ?? [];
  if (lista.length < 2) return null;
  return (
    <section aria-labelledby="seus-aparelhos" className="config-cartao">
      <h3 id="seus-aparelhos">Seus aparelhos</h3>
      <ul className="config-lista">
        {lista.map((a) => {
          const este = local.data !== undefined && local.data !== null && a.id === local.data;
          return (
            <li key={a.id} className="config-linha">
              <span>{`${este ? "Este navegador" : "Outro aparelho"} · desde ${formatarDataEHora(a.desde)}`}</span>
              {este ? null : <Botao variante="secundario" onClick={() => setRemovendo(a.id)}>Remover</Botao>}
            </li>
          );
        })}
      </ul>
      <DialogoDeConfirmacao aberto={removendo !== null} perigosa titulo="Remover este aparelho das mensagens diretas?"
        texto="Ele sai de todas as conversas cifradas e as chaves são trocadas: daqui em diante, nada do que for dito chega a ele. Use quando o aparelho se perdeu ou não é mais seu."
        confirmar="Remover" ocupado={remover.isPending} erro={remover.isError ? explicarFalha(remover.error, "remover o aparelho") : null}
        aoConfirmar={() => removendo && remover.mutate(removendo)} aoMudar={(aberto) => {
          if (!aberto && !remover.isPending) {
            setRemovendo(null);
            remover.reset();
          }
        }} />
    </section>
  );
}

export function LimitesDaCriptografia() {
  return (
    <section aria-labelledby="limites" className="config-cartao">
      <h3 id="limites">{TITULO_DOS_LIMITES_DA_CRIPTOGRAFIA}</h3>
      <ul className="config-limites">
        {LIMITES_DA_CRIPTOGRAFIA.map((l) => (
          <li key={l.o_que}><strong>{ROTULOS_DOS_LIMITES[l.o_que] ?? l.o_que}</strong>{`: ${comPonto(l.explicacao)}`}</li>
        ))}
      </ul>
    </section>
  );
}

export function SecaoMensagens() {
  const { acesso, conta, pronta } = useSessaoDaConta();
  // The device registers (and tops up its key packages) once per session, as the messages page does.
  const preparo = useQuery({
    queryKey: ["aparelho-preparado", conta],
    queryFn: async () => {
      await publicar_pacotes(acesso, conta);
      return true;
    },
    enabled: pronta,
    staleTime: Infinity,
    retry: false,
  });
  return (
    <>
      <header className="config-cabecalho">
        <h2>Mensagens diretas</h2>
        <p>As mensagens diretas são criptografadas de ponta a ponta: só quem está na conversa consegue ler, nem o Pirela.</p>
      </header>
      <p role="status" className={preparo.isError ? "contas-alerta" : "config-nota"}>
        {preparo.isError
          ? "A criptografia não ficou pronta neste navegador. Recarregue a página."
          : preparo.isSuccess ? "Criptografia pronta neste navegador" : "Preparando a criptografia neste navegador…"}
      </p>
      {preparo.isSuccess ? (
        <>
          <ChaveDeRecuperacao />
          <SeusAparelhos />
        </>
      ) : null}
      <LimitesDaCriptografia />
    </>
  );
}
