"use client";
import { createContext, useCallback, useContext, useEffect, useRef, useState } from "react";
import { Icone } from "../kit/Icone";

export interface OpcoesDoToast {
  duracaoMs?: number;
  acao?: { rotulo: string; fazer: () => void };
}

interface Toast {
  texto: string;
  vez: number;
  opcoes: OpcoesDoToast;
}

type Mostrar = (texto: string, opcoes?: OpcoesDoToast) => void;

const ContextoDoToast = createContext<Mostrar | null>(null);

export function useToast(): Mostrar {
  const mostrar = useContext(ContextoDoToast);
  if (!mostrar) throw new Error("useToast fora do ProvedorDeToast");
  return mostrar;
}

export function ProvedorDeToast({ children }: { children: React.ReactNode }) {
  const [toast, setToast] = useState<Toast | null>(null);
  const mostrados = useRef(0);

  const mostrar = useCallback<Mostrar>((texto, opcoes = {}) => {
    mostrados.current += 1;
    setToast({ texto, opcoes, vez: mostrados.current });
  }, []);

  const vez = toast?.vez;
  const duracao = toast?.opcoes.duracaoMs ?? 3800;
  useEffect(() => {
    if (vez === undefined) return;
    const t = setTimeout(() => setToast((atual) => (atual && atual.vez === vez ? null : atual)), duracao);
    return () => clearTimeout(t);
  }, [vez, duracao]);

  return (
    <ContextoDoToast.Provider value={mostrar}>
      {children}
      <div role="status" aria-live="polite" className="regiao-do-toast">
        {toast ? (
          <div className="toast" key={toast.vez} data-vez={toast.vez}>
            <Icone nome="check" tamanho={18} />
            <span className="toast__texto">{toast.texto}</span>
            {toast.opcoes.acao ? (
              <button
                type="button"
                className="toast__acao"
                onClick={() => {
                  toast.opcoes.acao?.fazer();
                  setToast(null);
                }}
              >
                {toast.opcoes.acao.rotulo}
              </button>
            ) : null}
          </div>
        ) : null}
      </div>
    </ContextoDoToast.Provider>
  );
}
