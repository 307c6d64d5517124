"use client";
// The new device's side of pairing: a QR code that renews itself and signs
// the page in once another device approves it.
import { useQuery } from "@tanstack/react-query";
import QRCode from "qrcode";
import { useEffect, useState } from "react";
import { apiNativa, DISPOSITIVO_DO_DESKTOP, noDesktop, type CodigoDePareamento } from "@/fundacao/ponte";
import { nomeDoNavegador, useSessao } from "@/fundacao/sessao";
import { criarCodigoNoNavegador } from "../api";
import { formatarContagem, linkDePareamento, segundosRestantes } from "../regras";
import { Botao } from "./Pecas";

export interface OfertaDePareamento extends CodigoDePareamento {
  url: string;
  imagem: string;
  vence: number;
}

export async function criarOferta(lembrar: boolean): Promise<OfertaDePareamento> {
  const codigo = noDesktop()
    ? await apiNativa.pareamentoCriar(DISPOSITIVO_DO_DESKTOP, lembrar)
    : await criarCodigoNoNavegador(nomeDoNavegador(), lembrar);
  const recebido = Date.now();
  const url = linkDePareamento(codigo.codigo);
  const imagem = await QRCode.toDataURL(url, { margin: 1, width: 352 });
  return { codigo: codigo.codigo, vale_por_s: codigo.vale_por_s, url, imagem, vence: recebido + 1000 * codigo.vale_por_s };
}

export function PainelDoQr({ lembrar }: { lembrar: boolean }) {
  const { entrarPeloPareamento, situacao } = useSessao();
  const [contador, setContador] = useState(0);
  // A code is made only once the session is known to be out: the provider
  // empties the cache when it settles there, which would waste one.
  const fora = situacao === "fora";

  const oferta = useQuery({
    queryKey: ["pareamento", contador, lembrar],
    queryFn: () => criarOferta(lembrar),
    enabled: fora,
    staleTime: Infinity,
    gcTime: 0,
    retry: 1,
    refetchOnReconnect: false,
    refetchOnMount: false,
  });
  const codigo = oferta.data?.codigo ?? null;

  const desfecho = useQuery({
    queryKey: ["pareamento-desfecho", codigo],
    queryFn: async () => {
      const r = await entrarPeloPareamento(codigo as string, lembrar);
      return r === null ? "entrou" : r;
    },
    enabled: fora && codigo !== null,
    refetchInterval: (q) => (q.state.data === "entrou" ? false : 2000),
    staleTime: 0,
    gcTime: 0,
    retry: false,
  });

  // An expired code is replaced at once.
  const vencido = desfecho.data === "vencido" && desfecho.dataUpdatedAt;
  useEffect(() => {
    if (vencido) setContador((c) => c + 1);
  }, [vencido]);

  const instante = desfecho.dataUpdatedAt || Date.now();
  const restantes = oferta.data ? segundosRestantes(oferta.data.vence, instante) : null;

  return (
    <div className="contas-qr">
      <div className="contas-qr__caixa" data-pareamento={oferta.data?.url}>
        {oferta.data ? (
          // eslint-disable-next-line @next/next/no-img-element
          <img src={oferta.data.imagem} alt="QR code para entrar pelo celular" width={176} height={176} />
        ) : oferta.isError ? (
          <span>Falhou</span>
        ) : (
          <span>Gerando…</span>
        )}
      </div>
      <div className="contas-qr__lado">
        <ol className="contas-qr__passos">
          <li>Abra o <strong>Pirela</strong> no celular, com a sua conta</li>
          <li>Aponte a câmera para este código (ou menu lateral › <strong>Aparelhos conectados</strong>)</li>
          <li>Confirme a entrada no celular</li>
        </ol>
        <p className="contas-qr__contagem">
          {restantes !== null ? <>Código novo em {formatarContagem(restantes)} · </> : null}
          <Botao variante="link" onClick={() => setContador((c) => c + 1)}>gerar outro</Botao>
        </p>
      </div>
    </div>
  );
}
