"use client";
// Forwarding channel messages: to another text channel of any of the
// account's servers (files downloaded and uploaded again, the post marked
// forwarded), or to a direct conversation through the encrypted send.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { apiConversas, apiMensagens } from "@/fundacao/api";
import { Botao, Dialogo } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { canal_da_conta, clienteDoCanal, encaminhar_arquivos_para_dm, nomeDaConversa } from "@/e2ee";
import { useMeusServidores } from "../ganchos";
import { useCanais } from "../canais/ganchos";
import { novoNonce, type MensagemDoCanal } from "./historico";

interface AnexoLido { id: string; nome: string; tipo: string; removido?: boolean }

const anexosDe = (m: MensagemDoCanal): AnexoLido[] => (m.anexos ?? []).flatMap((a) => {
  const o = a !== null && typeof a === "object" ? (a as Record<string, unknown>) : {};
  if (typeof o.id !== "string" || o.removido === true) return [];
  return [{ id: o.id, nome: typeof o.nome === "string" ? o.nome : "arquivo", tipo: typeof o.tipo === "string" ? o.tipo : "application/octet-stream" }];
});

interface ConversaDireta { dm: string; nome: string }

function lerDiretas(v: unknown): ConversaDireta[] {
  if (!Array.isArray(v)) return [];
  return v.flatMap((x) => {
    const o = x !== null && typeof x === "object" ? (x as Record<string, unknown>) : {};
    if (typeof o.dm !== "string" || o.pedido === true) return [];
    const com = (Array.isArray(o.com) ? o.com : []).flatMap((p) => {
      const q = p !== null && typeof p === "object" ? (p as Record<string, unknown>) : {};
      return typeof q.conta === "string" ? [{ conta: q.conta, nome: typeof q.nome === "string" && q.nome ? q.nome : "Alguém" }] : [];
    });
    return [{ dm: o.dm, nome: com.length === 0 ? "Só você" : nomeDaConversa(com) }];
  });
}

export const tituloDoEncaminhamento = (n: number) => (n === 1 ? "Encaminhar mensagem" : `Encaminhar ${n} mensagens`);
export const avisoDoEncaminhamento = (n: number, destino: string) =>
  (n === 1 ? `Mensagem encaminhada para ${destino}.` : `${n} mensagens encaminhadas para ${destino}.`);

export function DialogoDeEncaminhar({ servidor, canal, mensagens, editadas, aoFechar }: {
  servidor: string; canal: string; mensagens: readonly MensagemDoCanal[]; editadas: Readonly<Record<string, string>>; aoFechar(): void;
}) {
  const { acesso, conta } = useSessao();
  const toast = useToast();
  const dados = useQueryClient();
  const servidores = useMeusServidores();
  const [escolhido, setEscolhido] = useState(servidor);
  const canais = useCanais(escolhido);
  const diretas = useQuery({ queryKey: ["dms"], queryFn: () => apiConversas.minhasDms<unknown>(acesso!), enabled: Boolean(acesso), select: lerDiretas });
  const propria = useQuery({ queryKey: ["canal-da-conta"], queryFn: () => canal_da_conta(acesso!, conta!), enabled: Boolean(acesso && conta), staleTime: Infinity });
  const [indo, setIndo] = useState<string | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  const destinos = (canais.data ?? []).filter((c) => (c.tipo === "texto" || c.tipo === "anuncio") && c.id !== canal);
  const dms: ConversaDireta[] = [
    ...(propria.data && !(diretas.data ?? []).some((d) => d.dm === propria.data) ? [{ dm: propria.data, nome: "Só você" }] : []),
    ...(diretas.data ?? []),
  ];
  const n = mensagens.length;

  const ir = async (chave: string, nome: string, enviar: (m: MensagemDoCanal, texto: string, arquivos: { dados: Blob; nome: string; tipo: string }[]) => Promise<unknown>, textoDaFalha: string) => {
    setIndo(chave);
    setFalha(null);
    try {
      for (const m of mensagens) {
        const arquivos = [];
        for (const a of anexosDe(m)) arquivos.push({ dados: await clienteDoCanal.baixarAnexo(acesso!, a.id), nome: a.nome, tipo: a.tipo });
        await enviar(m, editadas[m.id] ?? m.conteudo, arquivos);
      }
      toast(avisoDoEncaminhamento(n, nome));
      aoFechar();
    } catch {
      setFalha(textoDaFalha);
    } finally {
      setIndo(null);
    }
  };
  const paraCanal = (destino: string, nome: string) => ir(`canal:${destino}`, `#${nome}`, async (_m, texto, arquivos) => {
    const ids: string[] = [];
    for (const a of arquivos) {
      const r = await clienteDoCanal.subirAnexo(acesso!, destino, a.dados, a.nome);
      ids.push((r as { id: string }).id);
    }
    return apiMensagens.enviar(acesso!, destino, { conteudo: texto, nonce: novoNonce(), anexos: ids, encaminhada: true });
  }, "Não consegui encaminhar para esse canal. Você pode não ter permissão de escrever nele.");
  const paraDm = (d: ConversaDireta) => ir(`dm:${d.dm}`, d.nome, async (_m, texto, arquivos) => {
    await encaminhar_arquivos_para_dm(acesso!, conta!, d.dm, arquivos, texto);
    void dados.invalidateQueries({ queryKey: ["dms"] });
  }, "Não consegui encaminhar agora. Tente de novo.");

  const ocupadoEm = (chave: string) => ({
    ocupado: indo === chave,
    indisponivel: indo !== null && indo !== chave ? "Encaminhando para outro destino." : null,
  });
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a && indo === null) aoFechar(); }} titulo={tituloDoEncaminhamento(n)}
      descricao="Vai com a marca “Encaminhada”, sem dizer de quem nem de onde.">
      {falha ? <p role="alert">{falha}</p> : null}
      <section aria-label="Canais" className="encaminhar__grupo">
        <h3>Canais</h3>
        <label className="campo">
          <span className="campo__rotulo">Servidor</span>
          <select className="campo__entrada" value={escolhido} onChange={(e) => setEscolhido(e.target.value)}>
            {(servidores.data ?? []).map((s) => <option key={s.id} value={s.id}>{s.nome}</option>)}
          </select>
        </label>
        {canais.data && destinos.length === 0 ? <p>Nenhum outro canal de texto neste servidor.</p> : (
          <ul className="encaminhar__lista">
            {destinos.map((c) => (
              <li key={c.id}>
                <span>#{c.nome}</span>
                <Botao {...ocupadoEm(`canal:${c.id}`)} aria-label={`Encaminhar para #${c.nome}`} onClick={() => void paraCanal(c.id, c.nome)}>Enviar</Botao>
              </li>
            ))}
          </ul>
        )}
      </section>
      <section aria-label="Mensagens diretas" className="encaminhar__grupo">
        <h3>Mensagens diretas</h3>
        {diretas.isSuccess && dms.length === 0 ? <p>Você ainda não tem conversa direta.</p> : (
          <ul className="encaminhar__lista">
            {dms.map((d) => (
              <li key={d.dm}>
                <span>{d.nome}</span>
                <Botao {...ocupadoEm(`dm:${d.dm}`)} aria-label={`Encaminhar para ${d.nome}`} onClick={() => void paraDm(d)}>Enviar</Botao>
              </li>
            ))}
          </ul>
        )}
      </section>
    </Dialogo>
  );
}
