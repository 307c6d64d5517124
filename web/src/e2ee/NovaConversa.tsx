"use client";
// Starting a conversation: a search for people, the proof of work some new
// accounts pay, the guardian's consent for protected accounts, and the
// in-person friend code drawn as a QR image.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useRouter } from "next/navigation";
import QRCode from "qrcode";
import { useEffect, useState } from "react";
import { chamarApi, FalhaDaApi } from "@/fundacao/api";
import { Botao, Dialogo } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { origemDaWeb } from "@/contas";
import { CHAVE_DAS_DMS } from "./avisos";
import { criar_dm } from "./motor";

export const TEXTO_DA_PROVA =
  "Confirmando que é você — contas novas fazem isso ao abrir muitas conversas. Leva alguns segundos.";

export interface PessoaEncontrada {
  id: string;
  nome: string;
  usuario: string;
}

function lerPessoas(v: unknown): PessoaEncontrada[] {
  const lista = Array.isArray(v) ? v : Array.isArray((v as { usuarios?: unknown })?.usuarios) ? (v as { usuarios: unknown[] }).usuarios : [];
  return lista.flatMap((x) => {
    if (x === null || typeof x !== "object") return [];
    const o = x as Record<string, unknown>;
    const id = typeof o.id === "string" || typeof o.id === "number" ? String(o.id) : typeof o.conta === "string" ? o.conta : "";
    if (!/^[0-9]+$/.test(id)) return [];
    const usuario = typeof o.usuario === "string" ? o.usuario : typeof o.username === "string" ? o.username : "";
    const nome = typeof o.nome === "string" && o.nome !== "" ? o.nome : typeof o.nome_exibicao === "string" ? o.nome_exibicao : usuario;
    return [{ id, nome, usuario }];
  });
}

/** How often the friend code is fetched again: max(30, validity − 20) seconds. */
export function renovarCodigoEm(valePorS: number | undefined): number {
  return Math.max(30, (valePorS ?? 300) - 20);
}

export function linkDoEncontro(codigo: string, origem: string = origemDaWeb()): string {
  return `${origem}/adicionar#${codigo}`;
}

function CodigoDoEncontro() {
  const { acesso } = useSessao();
  const codigo = useQuery({
    queryKey: ["codigo-do-encontro"],
    queryFn: async () => {
      const r = await chamarApi<{ codigo?: unknown; vale_por_s?: unknown }>("/me/friend-code", acesso, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: "{}",
      });
      if (typeof r?.codigo !== "string" || r.codigo === "") throw new Error("sem código");
      return { codigo: r.codigo, vale: typeof r.vale_por_s === "number" ? r.vale_por_s : undefined };
    },
    enabled: !!acesso,
    staleTime: 0,
    gcTime: 0,
    refetchInterval: (q) => renovarCodigoEm(q.state.data?.vale) * 1000,
    retry: false,
  });
  const [imagem, setImagem] = useState<string | null>(null);
  const link = codigo.data ? linkDoEncontro(codigo.data.codigo) : null;
  useEffect(() => {
    if (!link) return;
    let vivo = true;
    QRCode.toDataURL(link, { width: 320, margin: 1 })
      .then((url) => vivo && setImagem(url))
      .catch(() => vivo && setImagem(null));
    return () => {
      vivo = false;
    };
  }, [link]);
  if (codigo.isError) return <p role="alert">Não consegui gerar o código agora. Tente de novo em instantes.</p>;
  if (!imagem) return <p role="status">Carregando…</p>;
  return (
    <figure className="nova-conversa__qr">
      {/* eslint-disable-next-line @next/next/no-img-element */}
      <img src={imagem} alt="QR code para adicionar você pessoalmente" width={320} height={320} />
      <figcaption>Vale por 5 minutos e para uma pessoa só.</figcaption>
    </figure>
  );
}

function PedirAoResponsavel({ pessoa, aoVoltar }: { pessoa: PessoaEncontrada; aoVoltar: () => void }) {
  const { acesso } = useSessao();
  const [situacao, setSituacao] = useState<"pronto" | "indo" | "feito">("pronto");
  const [falha, setFalha] = useState<string | null>(null);
  const pedir = async () => {
    setSituacao("indo");
    setFalha(null);
    try {
      await chamarApi("/me/contact-approvals", acesso, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({ contato: pessoa.id }),
      });
      setSituacao("feito");
    } catch (e) {
      setFalha(e instanceof FalhaDaApi && e.mensagem ? e.mensagem : "Não consegui pedir agora. Tente de novo em instantes.");
      setSituacao("pronto");
    }
  };
  return (
    <div className="nova-conversa__responsavel">
      <h3>Pedir ao seu responsável</h3>
      <p>
        Para conversar com {pessoa.nome} (@{pessoa.usuario}), seu responsável precisa aprovar. Ele vê só quem é a pessoa, nunca as
        mensagens.
      </p>
      {situacao === "feito" ? (
        <p role="status">Pedido enviado. Quando seu responsável aprovar, a conversa abre.</p>
      ) : (
        <div className="nova-conversa__acoes">
          <Botao onClick={aoVoltar}>Voltar</Botao>
          <Botao variante="principal" ocupado={situacao === "indo"} onClick={() => void pedir()}>
            Pedir ao responsável
          </Botao>
        </div>
      )}
      {falha && <p role="alert">{falha}</p>}
    </div>
  );
}

/** "Nova conversa". */
export function DialogoDeNovaConversa({ aberto, aoMudar }: { aberto: boolean; aoMudar: (a: boolean) => void }) {
  const { acesso, conta } = useSessao();
  const dados = useQueryClient();
  const roteador = useRouter();
  const mostrar = useToast();
  const [termo, setTermo] = useState("");
  const [qr, setQr] = useState(false);
  const [abrindo, setAbrindo] = useState<string | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  const [consentimento, setConsentimento] = useState<PessoaEncontrada | null>(null);
  const busca = termo.trim();
  const pessoas = useQuery({
    queryKey: ["pessoas", busca],
    queryFn: async () => lerPessoas(await chamarApi(`/users/search?${new URLSearchParams({ q: busca })}`, acesso)),
    enabled: !!acesso && busca.length >= 2,
    staleTime: 30_000,
  });

  const abrir = async (p: PessoaEncontrada) => {
    setAbrindo(p.id);
    setFalha(null);
    try {
      const { dm } = await criar_dm(acesso!, conta!, p.id, () => mostrar(TEXTO_DA_PROVA, { duracaoMs: 8000 }));
      await dados.invalidateQueries({ queryKey: CHAVE_DAS_DMS });
      aoMudar(false);
      roteador.push(`/mensagens?dm=${dm}`);
    } catch (e) {
      if (e instanceof FalhaDaApi && e.codigo === "GUARDIAN_CONSENT_REQUIRED") setConsentimento(p);
      else setFalha(e instanceof FalhaDaApi && e.mensagem ? e.mensagem : "Não consegui abrir a conversa agora. Tente de novo.");
    } finally {
      setAbrindo(null);
    }
  };

  return (
    <Dialogo
      aberto={aberto}
      aoMudar={(a) => {
        aoMudar(a);
        if (!a) {
          setTermo("");
          setQr(false);
          setConsentimento(null);
          setFalha(null);
        }
      }}
      titulo="Nova conversa"
      descricao="Procure a pessoa pelo @usuário, pelo nome ou pelo número de celular."
    >
      {consentimento ? (
        <PedirAoResponsavel pessoa={consentimento} aoVoltar={() => setConsentimento(null)} />
      ) : qr ? (
        <>
          <CodigoDoEncontro />
          <Botao onClick={() => setQr(false)}>Voltar à busca</Botao>
        </>
      ) : (
        <>
          <input
            type="search"
            className="mensagens__busca"
            aria-label="Procurar pessoa"
            placeholder="@usuário, nome ou celular"
            autoFocus
            value={termo}
            onChange={(e) => setTermo(e.target.value)}
          />
          {falha && <p role="alert">{falha}</p>}
          {busca.length < 2 ? (
            <p className="nova-conversa__dica">Digite ao menos duas letras.</p>
          ) : pessoas.isPending ? (
            <p role="status">Carregando…</p>
          ) : pessoas.isError ? (
            <p role="alert">Não consegui procurar agora. Tente de novo.</p>
          ) : pessoas.data.length === 0 ? (
            <p>Ninguém encontrado com “{busca}”.</p>
          ) : (
            <ul className="nova-conversa__pessoas">
              {pessoas.data.map((p) => (
                <li key={p.id}>
                  <button type="button" disabled={abrindo !== null} onClick={() => void abrir(p)}>
                    <strong>{p.nome}</strong> <small>@{p.usuario}</small>
                  </button>
                </li>
              ))}
            </ul>
          )}
          <Botao onClick={() => setQr(true)}>Adicionar pessoalmente (QR)</Botao>
        </>
      )}
    </Dialogo>
  );
}
