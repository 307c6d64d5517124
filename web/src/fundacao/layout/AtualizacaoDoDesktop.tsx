"use client";
import { useQuery } from "@tanstack/react-query";
import { useState, useSyncExternalStore } from "react";
import { Botao } from "../kit/Botao";
import { apiNativa, noDesktop } from "../ponte/ponte";
import { useEmChamada } from "./chamadas";

const semAssinatura = () => () => {};
const MOTIVO_NA_CHAMADA = "A instalação fecha o Pirela, e a chamada cairia.";

export function linhaDaAtualizacao(instalando: boolean, falhou: boolean, emChamada: boolean): string {
  if (instalando) return "Baixando e instalando… o Pirela fecha e abre de novo sozinho.";
  if (falhou) return "A atualização não terminou. Tente de novo em instantes.";
  if (emChamada) return "Dá para atualizar quando a chamada acabar: o Pirela fecha durante a instalação.";
  return "O Pirela fecha e abre de novo sozinho, em menos de um minuto.";
}

export function AtualizacaoDoDesktop() {
  const desktop = useSyncExternalStore(semAssinatura, noDesktop, () => false);
  const emChamada = useEmChamada();
  const [dispensada, setDispensada] = useState<string | null>(null);
  const [instalando, setInstalando] = useState(false);
  const [falhou, setFalhou] = useState(false);

  // At start, every 6 hours while visible, and on reconnect when older than a minute.
  const verificacao = useQuery({
    queryKey: ["atualizacao-do-desktop"],
    queryFn: () => apiNativa.atualizacaoVerificar(),
    enabled: desktop,
    staleTime: 60_000,
    refetchInterval: 21_600_000,
    refetchIntervalInBackground: false,
    refetchOnWindowFocus: false,
    refetchOnReconnect: true,
    retry: false,
  });

  const versao = verificacao.data?.versao;
  if (!desktop || !versao || versao === dispensada) return null;

  const instalar = async () => {
    setInstalando(true);
    setFalhou(false);
    try {
      await apiNativa.atualizacaoInstalar();
    } catch {
      setFalhou(true);
    } finally {
      setInstalando(false);
    }
  };

  return (
    <section className="atualizacao-do-desktop" aria-label="Atualização do Pirela">
      <h2>Nova versão do Pirela ({versao})</h2>
      <p role="status">{linhaDaAtualizacao(instalando, falhou, emChamada)}</p>
      <div className="atualizacao-do-desktop__botoes">
        <Botao onClick={() => setDispensada(versao)}>Depois</Botao>
        <Botao
          variante="principal"
          ocupado={instalando}
          indisponivel={emChamada ? MOTIVO_NA_CHAMADA : null}
          onClick={() => void instalar()}
        >
          Atualizar agora
        </Botao>
      </div>
    </section>
  );
}
