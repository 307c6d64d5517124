"use client";
// The dialogs of an open conversation: the verification code, the message's
// delivery and read data, and forwarding to another conversation.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { apiConversas } from "@/fundacao/api";
import { Botao, Dialogo } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { CHAVE_DAS_DMS, chaveDaDm } from "./avisos";
import { avisoDeEncaminhadas, lerConversas, nomeDaConversa, tituloDoEncaminhamento, type MensagemMostrada } from "./conversa";
import { encaminhar, type ParaEncaminhar } from "./encaminhar";
import { canal_da_conta, gravar_conferido } from "./motor";
import { idDoServidor } from "./ordem";
import { rest } from "./rest";

export function DialogoDeVerificacao({
  aberto,
  aoMudar,
  conta,
  dm,
  nome,
  codigo,
  verificado,
}: {
  aberto: boolean;
  aoMudar: (a: boolean) => void;
  conta: string;
  dm: string;
  nome: string;
  codigo: string;
  verificado: boolean;
}) {
  const dados = useQueryClient();
  const [falhou, setFalhou] = useState(false);
  return (
    <Dialogo
      aberto={aberto}
      aoMudar={aoMudar}
      titulo="Código de verificação"
      descricao={`Compare este código com ${nome} pessoalmente ou por outro meio. Se for o mesmo nos dois aparelhos, ninguém está no meio da conversa.`}
      rodape={
        verificado ? (
          <Botao onClick={() => aoMudar(false)}>Fechar</Botao>
        ) : (
          <>
            <Botao onClick={() => aoMudar(false)}>Agora não</Botao>
            <Botao
              variante="principal"
              onClick={() => {
                setFalhou(false);
                gravar_conferido(conta, dm, codigo)
                  .then(async () => {
                    await dados.invalidateQueries({ queryKey: ["dm-conferido", dm] });
                    aoMudar(false);
                  })
                  .catch(() => setFalhou(true));
              }}
            >
              É o mesmo código
            </Botao>
          </>
        )
      }
    >
      <p className="conversa__codigo">{codigo}</p>
      {verificado && <p>Você conferiu este código com {nome} neste aparelho.</p>}
      {falhou && <p role="alert">Não consegui aplicar agora. Tente de novo.</p>}
    </Dialogo>
  );
}

interface Recibo {
  conta: string;
  nome: string;
  lida_em: string | null;
  entregue_em: string | null;
}

function lerRecibos(v: unknown): Recibo[] {
  if (!Array.isArray(v)) return [];
  return v.flatMap((r) => {
    if (r === null || typeof r !== "object") return [];
    const o = r as Record<string, unknown>;
    const texto = (x: unknown) => (typeof x === "string" && x !== "" ? x : null);
    return [{ conta: String(o.conta ?? ""), nome: texto(o.nome) ?? "Alguém", lida_em: texto(o.lida_em), entregue_em: texto(o.entregue_em) }];
  });
}

const quando = (iso: string) => {
  const d = new Date(iso);
  return Number.isNaN(d.getTime()) ? iso : d.toLocaleString("pt-BR", { dateStyle: "short", timeStyle: "short" });
};

/** "Dados da mensagem": read and delivery per recipient. */
export function DialogoDosDados({
  dm,
  mensagem,
  texto,
  varios,
  aoFechar,
}: {
  dm: string;
  mensagem: MensagemMostrada;
  texto: string;
  varios: boolean;
  aoFechar: () => void;
}) {
  const { acesso } = useSessao();
  const id = idDoServidor(mensagem.id);
  const recibos = useQuery({
    queryKey: [...chaveDaDm(dm), "recibos", id],
    queryFn: async () => lerRecibos(await apiConversas.recibos(acesso!, dm, id)),
    enabled: !!acesso,
    retry: false,
  });
  return (
    <Dialogo aberto aoMudar={(a) => !a && aoFechar()} titulo="Dados da mensagem">
      <blockquote className="conversa__dados-texto">{texto}</blockquote>
      {recibos.isError ? (
        <p role="alert">Não consegui buscar os dados agora.</p>
      ) : !recibos.data ? (
        <p role="status">Carregando…</p>
      ) : (
        <dl className="conversa__recibos">
          {recibos.data.map((r) => (
            <div key={r.conta}>
              {varios && <dt>{r.nome}</dt>}
              <dd>Lida: {r.lida_em ? quando(r.lida_em) : "—"}</dd>
              <dd>Entregue: {r.entregue_em ? quando(r.entregue_em) : "Ainda não chegou"}</dd>
            </div>
          ))}
        </dl>
      )}
      <p className="conversa__sub">A hora da leitura só aparece quando os dois lados mantêm a confirmação de leitura ligada.</p>
    </Dialogo>
  );
}

export type { ParaEncaminhar };

export function DialogoDeEncaminhar({
  de,
  textos,
  aoFechar,
}: {
  de: string;
  textos: ParaEncaminhar[];
  aoFechar: (aviso: string | null) => void;
}) {
  const { acesso, conta } = useSessao();
  const dados = useQueryClient();
  const dms = useQuery({ queryKey: CHAVE_DAS_DMS, queryFn: () => rest.minhasDms(acesso!), enabled: !!acesso, select: lerConversas });
  const canal = useQuery({ queryKey: ["canal-da-conta"], queryFn: () => canal_da_conta(acesso!, conta!), enabled: !!acesso && !!conta, staleTime: Infinity });
  const [indo, setIndo] = useState<string | null>(null);
  const [falhou, setFalhou] = useState(false);
  const alvos = [
    ...(canal.data && canal.data !== de ? [{ dm: canal.data, nome: "Só você" }] : []),
    ...(dms.data ?? []).filter((c) => c.dm !== de && !c.pedido).map((c) => ({ dm: c.dm, nome: nomeDaConversa(c.com) })),
  ];
  const ir = async (alvo: { dm: string; nome: string }) => {
    setIndo(alvo.dm);
    setFalhou(false);
    try {
      await encaminhar(acesso!, conta!, alvo.dm, textos);
      void dados.invalidateQueries({ queryKey: chaveDaDm(alvo.dm) });
      void dados.invalidateQueries({ queryKey: CHAVE_DAS_DMS });
      aoFechar(avisoDeEncaminhadas(textos.length, alvo.nome));
    } catch {
      setFalhou(true);
    } finally {
      setIndo(null);
    }
  };
  return (
    <Dialogo
      aberto
      aoMudar={(a) => !a && indo === null && aoFechar(null)}
      titulo={tituloDoEncaminhamento(textos.length)}
      descricao="A mensagem vai cifrada de novo para a conversa que você escolher. Quem recebe vê que foi encaminhada."
    >
      {falhou && <p role="alert">Não consegui encaminhar agora. Tente de novo.</p>}
      {dms.isPending ? (
        <p role="status">Carregando…</p>
      ) : alvos.length === 0 ? (
        <p>Você não tem outra conversa para encaminhar.</p>
      ) : (
        <ul className="conversa__alvos">
          {alvos.map((a) => (
            <li key={a.dm}>
              <span>{a.nome}</span>
              <Botao
                ocupado={indo === a.dm}
                indisponivel={indo !== null && indo !== a.dm ? "Encaminhando para outra conversa." : null}
                aria-label={`Encaminhar para ${a.nome}`}
                onClick={() => void ir(a)}
              >
                Enviar
              </Botao>
            </li>
          ))}
        </ul>
      )}
    </Dialogo>
  );
}
