"use client";
// Owns the client core's stateful part while the user is signed in and
// offers it to every page through useNucleo.
import { useRouter } from "next/navigation";
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState } from "react";
import { definirAoClicarNaNotificacao, eRotaInterna } from "@/fundacao/ponte";
import { useSessaoOpcional } from "@/fundacao/sessao";
import { CacheDeMarcacao, type NoDeMarcacao } from "./marcacao";
import { NucleoDoCliente } from "./NucleoDoCliente";
import { useGateway } from "@/gateway/useGateway";

export type EstadoDoGateway = "ocioso" | "conectando" | "identificando" | "pronto" | "esperando" | "recusado";

export interface MensagemEmVoo {
  nonce: string;
  canal: string;
  conteudo: string;
  situacao: unknown;
}

export interface MudancaDeVoz {
  guild: string | null;
  canal: string | null;
  participantes: unknown[];
}

export interface ValorDoNucleo {
  estado: EstadoDoGateway;
  emVoo: MensagemEmVoo[];
  enviar(canal: string, texto: string, respondeA?: string, anexos?: string[]): void;
  reenviar(nonce: string): void;
  descartar(nonce: string): void;
  marcar(texto: string): NoDeMarcacao[] | null;
  presenca(status: string): void;
  aoChegar(ouvinte: (mensagem: unknown) => void): () => void;
  aoMudarVoz(ouvinte: (mudanca: MudancaDeVoz) => void): () => void;
  /** Called by the area that merges "voz.estado" with each change it applied: every aoMudarVoz listener gets it. */
  avisarVoz(mudanca: MudancaDeVoz): void;
  /**
   * Called with the data of every gateway event of that name that the core
   * does not handle itself (voice, calls, direct messages…); answers the
   * function that removes it.
   */
  aoEvento(nome: string, ouvinte: (dados: unknown) => void): () => void;
}

/** The listeners of each event name; a throwing listener does not stop the others. */
export class OuvintesPorNome {
  private readonly porNome = new Map<string, Set<(dados: unknown) => void>>();

  adicionar(nome: string, ouvinte: (dados: unknown) => void): () => void {
    let lista = this.porNome.get(nome);
    if (!lista) this.porNome.set(nome, (lista = new Set()));
    lista.add(ouvinte);
    return () => {
      lista.delete(ouvinte);
      if (lista.size === 0 && this.porNome.get(nome) === lista) this.porNome.delete(nome);
    };
  }

  avisar(nome: string, dados: unknown): void {
    for (const o of [...(this.porNome.get(nome) ?? [])]) {
      try {
        o(dados);
      } catch (erro) {
        console.error(`o tratamento do evento ${nome} falhou`, erro);
      }
    }
  }
}

const ContextoDoNucleo = createContext<ValorDoNucleo | null>(null);

// Page-wide: a message list re-renders without parsing again.
const cacheDeMarcacao = new CacheDeMarcacao();

// The page shell mounts the provider under the app router; a bare mount
// (tests) has none, and clicks on notifications then only focus the window.
function routerOpcional(): ReturnType<typeof useRouter> | null {
  try {
    return useRouter();
  } catch {
    return null;
  }
}

export function useNucleo(): ValorDoNucleo {
  const valor = useContext(ContextoDoNucleo);
  if (!valor) throw new Error("useNucleo fora do ProvedorDeNucleo");
  return valor;
}

export function ProvedorDeNucleo({ children }: { children: React.ReactNode }) {
  const sessao = useSessaoOpcional();
  const dentro = sessao?.situacao === "dentro";
  const [nucleo, setNucleo] = useState<NucleoDoCliente | null>(null);
  const ouvintesDeChegada = useRef(new Set<(mensagem: unknown) => void>());
  const ouvintesDeVoz = useRef(new Set<(mudanca: MudancaDeVoz) => void>());
  const ouvintesPorNome = useRef(new OuvintesPorNome());
  const router = routerOpcional();

  // A clicked browser notification opens its route here, in-app routes only.
  useEffect(() => {
    if (!router) return;
    definirAoClicarNaNotificacao((rota) => {
      if (eRotaInterna(rota)) router.push(rota);
    });
    return () => definirAoClicarNaNotificacao(null);
  }, [router]);

  useEffect(() => {
    if (!dentro) return;
    let aberto: NucleoDoCliente | null = null;
    let ativo = true;
    NucleoDoCliente.abrir().then(
      (n) => {
        if (!ativo) {
          n.encerrar();
          return;
        }
        aberto = n;
        setNucleo(n);
      },
      (erro: unknown) => {
        // The page runs without realtime.
        console.error("o núcleo do cliente não carregou; a conversa fica sem tempo real");
        console.debug(erro);
      },
    );
    return () => {
      ativo = false;
      aberto?.encerrar();
      setNucleo(null);
    };
  }, [dentro]);

  const marcar = useCallback(
    (texto: string) => cacheDeMarcacao.marcar(texto, nucleo ? (t) => nucleo.marcacao(t) : null),
    [nucleo],
  );

  // The realtime gateway: the connection, the outgoing queue and the events.
  const { estado, emVoo, enviar, reenviar, descartar, presenca } = useGateway(nucleo, sessao?.acesso ?? null, {
    chegou: (mensagem) => ouvintesDeChegada.current.forEach((o) => o(mensagem)),
    outros: (evento, dados) => ouvintesPorNome.current.avisar(evento, dados),
  });

  const aoChegar = useCallback<ValorDoNucleo["aoChegar"]>((ouvinte) => {
    ouvintesDeChegada.current.add(ouvinte);
    return () => {
      ouvintesDeChegada.current.delete(ouvinte);
    };
  }, []);
  const aoMudarVoz = useCallback<ValorDoNucleo["aoMudarVoz"]>((ouvinte) => {
    ouvintesDeVoz.current.add(ouvinte);
    return () => {
      ouvintesDeVoz.current.delete(ouvinte);
    };
  }, []);

  // A throwing listener does not keep the change from the others.
  const avisarVoz = useCallback<ValorDoNucleo["avisarVoz"]>((mudanca) => {
    for (const o of [...ouvintesDeVoz.current]) {
      try {
        o(mudanca);
      } catch (erro) {
        console.error("um ouvinte de voz falhou", erro);
      }
    }
  }, []);

  const aoEvento = useCallback<ValorDoNucleo["aoEvento"]>((nome, ouvinte) => ouvintesPorNome.current.adicionar(nome, ouvinte), []);

  const valor = useMemo<ValorDoNucleo>(
    () => ({ estado, emVoo, enviar, reenviar, descartar, marcar, presenca, aoChegar, aoMudarVoz, avisarVoz, aoEvento }),
    [estado, emVoo, enviar, reenviar, descartar, marcar, presenca, aoChegar, aoMudarVoz, avisarVoz, aoEvento],
  );

  return <ContextoDoNucleo.Provider value={valor}>{children}</ContextoDoNucleo.Provider>;
}
