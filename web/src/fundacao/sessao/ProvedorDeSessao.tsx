"use client";
import { useQueryClient } from "@tanstack/react-query";
import { z } from "zod";
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState } from "react";
import { apiNativa, codigoDoErro, noDesktop } from "../ponte/ponte";
import { desinscreverPush } from "../push/push";
import { nomeDoNavegador } from "./navegador";
import { CODIGOS_PASSAGEIROS, falhaDeEntrada, falhaSemCodigo, semConexao, type FalhaDeEntrada } from "./palavras";
import { obterPasskey, type OpcoesDeObter } from "./passkey";
import { esperaAteRenovar, esperaDoRecuo } from "./tempos";
import { chamarAuth, codigoDoCorpo, e2xx, gravarSemSalvar, lerSemSalvar } from "./web";

export type EstadoDaSessao =
  | { situacao: "verificando" }
  | { situacao: "dentro"; conta: string; acesso: string; expiraEm: number }
  | { situacao: "fora" };

export interface Sessao {
  situacao: EstadoDaSessao["situacao"];
  estado: EstadoDaSessao;
  conta: string | null;
  acesso: string | null;
  expiraEm: number | null;
  entrar(email: string, senha: string, codigoMfa?: string | null, lembrar?: boolean): Promise<FalhaDeEntrada | null>;
  entrarPeloCelular(numero: string, codigo: string, lembrar: boolean, codigoMfa?: string | null): Promise<FalhaDeEntrada | null>;
  entrarPeloPareamento(codigo: string, lembrar: boolean): Promise<"pendente" | "vencido" | null>;
  entrarComPasskey(lembrar?: boolean): Promise<FalhaDeEntrada | null>;
  sair(): Promise<void>;
  renovarSessao(): Promise<void>;
}

const ContextoDaSessao = createContext<Sessao | null>(null);

export function useSessao(): Sessao {
  const sessao = useContext(ContextoDaSessao);
  if (!sessao) throw new Error("useSessao fora do ProvedorDeSessao");
  return sessao;
}

/** The session, or null outside the provider (for pieces mounted in both places). */
export function useSessaoOpcional(): Sessao | null {
  return useContext(ContextoDaSessao);
}

function codigoMfaComoNumero(codigo: string | null | undefined): number | null {
  if (codigo === null || codigo === undefined) return null;
  const limpo = codigo.trim();
  return limpo === "" ? null : Number(limpo);
}

// What the provider reads of a session answer; anything else in it is ignored.
const esquemaDoResumo = z.object({
  acesso: z.string().min(1),
  conta: z.union([z.string(), z.number()]).transform(String),
  // An expiry that does not read as a date renews after a minute (see tempos.ts).
  acesso_expira_em: z.unknown().transform((v) => (typeof v === "string" ? v : "")),
});

function lerResumo(corpo: unknown): z.infer<typeof esquemaDoResumo> | null {
  const lido = esquemaDoResumo.safeParse(corpo);
  return lido.success ? lido.data : null;
}

type Desfecho = "ok" | "passageira" | "recusada";

export function ProvedorDeSessao({ children }: { children: React.ReactNode }) {
  const clienteDeDados = useQueryClient();
  const [estado, setEstado] = useState<EstadoDaSessao>({ situacao: "verificando" });
  const [falhas, setFalhas] = useState(0);
  const estadoRef = useRef(estado);
  estadoRef.current = estado;
  const emVoo = useRef<Promise<void> | null>(null);
  // Bumped by every sign-in and sign-out: a renewal that started before one
  // of them must not undo it when it answers late.
  const geracao = useRef(0);

  const entrarCom = useCallback((corpo: unknown): boolean => {
    const resumo = lerResumo(corpo);
    if (!resumo) return false;
    setEstado({
      situacao: "dentro",
      conta: resumo.conta,
      acesso: resumo.acesso,
      expiraEm: Date.parse(resumo.acesso_expira_em),
    });
    return true;
  }, []);

  const entrarPorLogin = useCallback((corpo: unknown): boolean => {
    if (!entrarCom(corpo)) return false;
    geracao.current += 1;
    return true;
  }, [entrarCom]);

  const ficarFora = useCallback(() => {
    // No data of the previous account may survive the sign-out.
    geracao.current += 1;
    clienteDeDados.clear();
    setFalhas(0);
    setEstado({ situacao: "fora" });
  }, [clienteDeDados]);

  const umaRenovacao = useCallback(async (inicio: number): Promise<Desfecho> => {
    const aceitar = (corpo: unknown) => (geracao.current === inicio ? entrarCom(corpo) : lerResumo(corpo) !== null);
    if (noDesktop()) {
      try {
        const resumo = await apiNativa.renovar();
        return aceitar(resumo) ? "ok" : "passageira";
      } catch (erro) {
        return CODIGOS_PASSAGEIROS.has(codigoDoErro(erro)) ? "passageira" : "recusada";
      }
    }
    const resposta = await chamarAuth(lerSemSalvar() ? "refresh?lembrar=0" : "refresh", "POST");
    if (resposta === null || resposta.status === 408 || resposta.status === 429 || resposta.status >= 500) {
      return "passageira";
    }
    if (!e2xx(resposta.status)) return "recusada";
    // A 2xx that is not a session answer is treated as a passing fault.
    return aceitar(resposta.corpo) ? "ok" : "passageira";
  }, [entrarCom]);

  const renovarSessao = useCallback(async (): Promise<void> => {
    if (!emVoo.current) {
      emVoo.current = (async () => {
        const inicio = geracao.current;
        try {
          const desfecho = await umaRenovacao(inicio);
          if (geracao.current !== inicio) return;
          if (desfecho === "ok") setFalhas(0);
          else if (desfecho === "passageira") setFalhas((n) => n + 1);
          else ficarFora();
        } finally {
          emVoo.current = null;
        }
      })();
    }
    const renovacao = emVoo.current;
    const locks = typeof navigator !== "undefined" ? navigator.locks : undefined;
    if (locks && typeof locks.request === "function") {
      try {
        await locks.request("tuq:renovar-sessao", () => renovacao);
        return;
      } catch {
        // fall through to a plain wait
      }
    }
    await renovacao;
  }, [umaRenovacao, ficarFora]);

  // At start, one renewal.
  const iniciado = useRef(false);
  useEffect(() => {
    if (iniciado.current) return;
    iniciado.current = true;
    void renovarSessao();
  }, [renovarSessao]);

  // Back-off after passing failures, and at once when the network returns.
  useEffect(() => {
    if (falhas <= 0) return;
    const temporizador = setTimeout(() => void renovarSessao(), esperaDoRecuo(falhas));
    const aoVoltar = () => void renovarSessao();
    window.addEventListener("online", aoVoltar);
    return () => {
      clearTimeout(temporizador);
      window.removeEventListener("online", aoVoltar);
    };
  }, [falhas, renovarSessao]);

  // Renew before the access token expires; every new state restarts this.
  useEffect(() => {
    if (estado.situacao !== "dentro") return;
    const temporizador = setTimeout(() => void renovarSessao(), esperaAteRenovar(estado.expiraEm));
    return () => clearTimeout(temporizador);
  }, [estado, renovarSessao]);

  const entrar = useCallback<Sessao["entrar"]>(async (email, senha, codigoMfa, lembrar = true) => {
    const mfa = codigoMfaComoNumero(codigoMfa);
    if (noDesktop()) {
      try {
        const resumo = await apiNativa.entrar(email, senha, mfa);
        return entrarPorLogin(resumo) ? null : falhaDeEntrada(null);
      } catch (erro) {
        const codigo = codigoDoErro(erro);
        return codigo === "SEM_REDE" ? semConexao() : falhaDeEntrada(codigo);
      }
    }
    const resposta = await chamarAuth("login", "POST", {
      email,
      senha,
      lembrar,
      plataforma: "web",
      dispositivo: nomeDoNavegador(),
      ...(mfa !== null ? { codigo_mfa: mfa } : {}),
    });
    if (resposta === null) return semConexao();
    if (e2xx(resposta.status)) {
      gravarSemSalvar(lembrar);
      return entrarPorLogin(resposta.corpo) ? null : falhaDeEntrada(null);
    }
    return falhaDeEntrada(codigoDoCorpo(resposta.corpo));
  }, [entrarPorLogin]);

  const entrarPeloCelular = useCallback<Sessao["entrarPeloCelular"]>(async (numero, codigo, lembrar, codigoMfa) => {
    gravarSemSalvar(lembrar);
    const mfa = codigoMfaComoNumero(codigoMfa);
    const resposta = await chamarAuth("phone", "POST", {
      numero,
      codigo,
      lembrar,
      plataforma: "web",
      dispositivo: nomeDoNavegador(),
      ...(mfa !== null ? { codigo_mfa: mfa } : {}),
    });
    if (resposta === null) return semConexao();
    if (e2xx(resposta.status)) return entrarPorLogin(resposta.corpo) ? null : falhaDeEntrada(null);
    const code = codigoDoCorpo(resposta.corpo);
    if (code === "UNAUTHORIZED") return { codigo: code, texto: "O código não confere, ou venceu. Peça outro.", pedeCodigo: false };
    return falhaDeEntrada(code);
  }, [entrarPorLogin]);

  const entrarPeloPareamento = useCallback<Sessao["entrarPeloPareamento"]>(async (codigo, lembrar) => {
    if (noDesktop()) {
      try {
        const resumo = await apiNativa.pareamentoDesfecho(codigo);
        if (resumo === null) return "pendente";
        return entrarPorLogin(resumo) ? null : "pendente";
      } catch (erro) {
        return codigoDoErro(erro) === "VENCIDO" ? "vencido" : "pendente";
      }
    }
    const resposta = await chamarAuth("pairing/" + encodeURIComponent(codigo), "GET");
    if (resposta === null || resposta.status === 202) return "pendente";
    if (e2xx(resposta.status)) {
      gravarSemSalvar(lembrar);
      return entrarPorLogin(resposta.corpo) ? null : "pendente";
    }
    return "vencido";
  }, [entrarPorLogin]);

  const entrarComPasskey = useCallback<Sessao["entrarComPasskey"]>(async (lembrar = true) => {
    const cancelada = falhaSemCodigo("Entrada com passkey cancelada.");
    try {
      const opcoes = await chamarAuth("passkey/options", "POST");
      if (opcoes === null || !e2xx(opcoes.status)) return falhaSemCodigo("Passkey indisponível agora.");
      const assercao = await obterPasskey(opcoes.corpo as OpcoesDeObter);
      if (!assercao) return cancelada;
      const resposta = await chamarAuth("passkey", "POST", {
        ...assercao,
        lembrar,
        plataforma: "web",
        dispositivo: nomeDoNavegador(),
      });
      if (resposta !== null && e2xx(resposta.status)) {
        gravarSemSalvar(lembrar);
        if (entrarPorLogin(resposta.corpo)) return null;
      }
      return falhaSemCodigo("Não deu para usar essa passkey. Tente de novo.");
    } catch {
      return cancelada;
    }
  }, [entrarPorLogin]);

  const sair = useCallback(async () => {
    const atual = estadoRef.current;
    if (noDesktop()) {
      if (atual.situacao === "dentro") {
        try {
          await apiNativa.sair(atual.acesso);
        } catch {
          // signed out locally whatever the native side says
        }
      }
    } else {
      if (atual.situacao === "dentro") await desinscreverPush(atual.acesso);
      await chamarAuth("logout", "POST");
    }
    ficarFora();
  }, [ficarFora]);

  const valor = useMemo<Sessao>(() => ({
    situacao: estado.situacao,
    estado,
    conta: estado.situacao === "dentro" ? estado.conta : null,
    acesso: estado.situacao === "dentro" ? estado.acesso : null,
    expiraEm: estado.situacao === "dentro" ? estado.expiraEm : null,
    entrar,
    entrarPeloCelular,
    entrarPeloPareamento,
    entrarComPasskey,
    sair,
    renovarSessao,
  }), [estado, entrar, entrarPeloCelular, entrarPeloPareamento, entrarComPasskey, sair, renovarSessao]);

  return <ContextoDaSessao.Provider value={valor}>{children}</ContextoDaSessao.Provider>;
}
