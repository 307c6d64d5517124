"use client";
// The owner's side of the gateway shell: one connection per library instance,
// its reports turned into the state, the messages in flight and the page's
// caches, listeners and notifications.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useRef, useState } from "react";
import { BASE_DA_API, ENDERECO_DO_GATEWAY } from "@/fundacao/config";
import { useToast } from "@/fundacao/layout/ProvedorDeToast";
import { useSessaoOpcional } from "@/fundacao/sessao";
import { ConexaoDoGateway, type AvisoDoGateway, type Despachante, type EstadoDaConexao, type SituacaoDoEnvio } from "./ConexaoDoGateway";
import { reagirAoEvento, type ReacoesAoEvento } from "./eventos";

/** GUILDS | GUILD_MESSAGES | DIRECT_MESSAGES, plus GUILD_VOICE and GUILD_PRESENCES. */
export const INTENTS_DA_PAGINA = 61;

export interface EnvioEmVoo {
  nonce: string;
  canal: string;
  conteudo: string;
  situacao: SituacaoDoEnvio;
}

export interface GatewayDaPagina {
  estado: EstadoDaConexao;
  emVoo: EnvioEmVoo[];
  enviar(canal: string, texto: string, respondeA?: string, anexos?: string[]): void;
  reenviar(nonce: string): void;
  descartar(nonce: string): void;
  presenca(status: string): void;
}

export interface OpcoesDoGateway extends Omit<ReacoesAoEvento, "dados" | "conta"> {
  /** Called with every new message: from the gateway, or a local one once a queued message is confirmed. */
  chegou(mensagem: unknown): void;
  enderecos?: { gateway: string; api: string };
}

// Both providers sit above the page shell's ProvedorDeNucleo; a bare mount
// (tests, a lone page) runs without caches or toasts.
function dadosOpcionais(): QueryClient | null {
  try {
    return useQueryClient();
  } catch {
    return null;
  }
}

function toastOpcional(): ((texto: string) => void) | null {
  try {
    return useToast();
  } catch {
    return null;
  }
}

export function useGateway(nucleo: Despachante | null, acesso: string | null, opcoes: OpcoesDoGateway): GatewayDaPagina {
  const dados = dadosOpcionais();
  const toast = toastOpcional();
  const [estado, setEstado] = useState<EstadoDaConexao>("ocioso");
  const [emVoo, setEmVoo] = useState<EnvioEmVoo[]>([]);
  const conexao = useRef<ConexaoDoGateway | null>(null);
  const estadoAtual = useRef<EstadoDaConexao>("ocioso");
  // The token the gateway last connected with: a refused gateway connects
  // again only with a different one, once per token.
  const tokenDoGateway = useRef<string | null>(null);
  const acessoAtual = useRef(acesso);
  acessoAtual.current = acesso;
  const conta = useRef<string | null>(null);
  // Until the gateway's "ready" names the account, the session's own says it.
  const contaDaSessao = useRef<string | null>(null);
  contaDaSessao.current = useSessaoOpcional()?.conta ?? null;
  const lembrados = useRef(new Map<string, { canal: string; conteudo: string }>());
  const opcoesAtuais = useRef(opcoes);
  opcoesAtuais.current = opcoes;
  const dadosAtuais = useRef(dados);
  dadosAtuais.current = dados;
  const toastAtual = useRef(toast);
  toastAtual.current = toast;

  const reconectarSeRecusado = useCallback(() => {
    const c = conexao.current;
    const token = acessoAtual.current;
    if (!c || !token || estadoAtual.current !== "recusado" || token === tokenDoGateway.current) return;
    tokenDoGateway.current = token;
    c.conectar(token, INTENTS_DA_PAGINA);
  }, []);

  useEffect(() => {
    if (!nucleo) return;
    const enderecos = opcoesAtuais.current.enderecos ?? { gateway: ENDERECO_DO_GATEWAY, api: BASE_DA_API };
    const avisar = (aviso: AvisoDoGateway) => {
      switch (aviso.tipo) {
        case "estado":
          estadoAtual.current = aviso.estado;
          setEstado(aviso.estado);
          if (aviso.estado === "pronto")
            void dadosAtuais.current?.invalidateQueries({ predicate: (q) => q.queryKey[0] === "guild" && q.queryKey[2] === "voz" });
          return;
        case "pronta":
          conta.current = aviso.conta;
          return;
        case "precisa_login":
          // Outside the library's call: the connection feeds it again.
          queueMicrotask(reconectarSeRecusado);
          return;
        case "enfileirado":
          lembrados.current.set(aviso.nonce, { canal: aviso.canal, conteudo: aviso.conteudo });
          return;
        case "envio": {
          const m = lembrados.current.get(aviso.nonce);
          if (!m) return;
          const linha = { nonce: aviso.nonce, canal: m.canal, conteudo: m.conteudo, situacao: aviso.situacao };
          setEmVoo((lista) => [...lista.filter((x) => x.nonce !== aviso.nonce), linha]);
          return;
        }
        case "confirmada": {
          const m = lembrados.current.get(aviso.nonce);
          if (m) {
            opcoesAtuais.current.chegou({
              id: aviso.mensagem,
              canal: m.canal,
              autor: conta.current ?? contaDaSessao.current,
              conteudo: m.conteudo,
              flags: 0,
              local: true,
            });
          }
          lembrados.current.delete(aviso.nonce);
          setEmVoo((lista) => lista.filter((x) => x.nonce !== aviso.nonce));
          return;
        }
        case "evento":
          reagirAoEvento(aviso.evento, aviso.dados, {
            toast: toastAtual.current ?? undefined,
            ...opcoesAtuais.current,
            dados: dadosAtuais.current,
            conta: conta.current ?? contaDaSessao.current,
          });
          return;
      }
    };
    // The owner may free the library instance a render before this effect is
    // cleaned up: a late socket or timer event then closes the shell instead.
    const vivo = (): boolean => (nucleo as { interno?: { isDeleted?(): boolean } }).interno?.isDeleted?.() !== true;
    const despachante: Despachante = {
      despachar: (entrada) => {
        if (vivo()) return nucleo.despachar(entrada);
        c.encerrar();
        return [];
      },
    };
    const c = new ConexaoDoGateway(despachante, enderecos, avisar);
    conexao.current = c;
    const token = acessoAtual.current;
    if (token) {
      tokenDoGateway.current = token;
      c.conectar(token, INTENTS_DA_PAGINA);
    }
    const deste = lembrados.current;
    return () => {
      c.encerrar();
      conexao.current = null;
      tokenDoGateway.current = null;
      estadoAtual.current = "ocioso";
      conta.current = null;
      deste.clear();
      setEstado("ocioso");
      setEmVoo([]);
    };
  }, [nucleo, reconectarSeRecusado]);

  useEffect(() => {
    const c = conexao.current;
    if (!c || !acesso) return;
    if (tokenDoGateway.current === null) {
      // Signed in before a token was known: the first one connects.
      tokenDoGateway.current = acesso;
      c.conectar(acesso, INTENTS_DA_PAGINA);
      return;
    }
    if (c.acesso === acesso) return;
    c.trocarAcesso(acesso);
    reconectarSeRecusado();
  }, [acesso, reconectarSeRecusado]);

  const enviar = useCallback<GatewayDaPagina["enviar"]>((canal, texto, respondeA, anexos) => {
    conexao.current?.enviar(canal, texto, respondeA, anexos);
  }, []);
  const reenviar = useCallback<GatewayDaPagina["reenviar"]>((nonce) => conexao.current?.reenviar(nonce), []);
  const descartar = useCallback<GatewayDaPagina["descartar"]>((nonce) => {
    lembrados.current.delete(nonce);
    setEmVoo((lista) => lista.filter((m) => m.nonce !== nonce));
    conexao.current?.descartar(nonce);
  }, []);
  const presenca = useCallback<GatewayDaPagina["presenca"]>((status) => conexao.current?.presenca(status), []);

  return { estado, emVoo, enviar, reenviar, descartar, presenca };
}
