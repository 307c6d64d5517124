"use client";
import { useCallback } from "react";
import { useToast } from "../layout/ProvedorDeToast";
import { avisoDeSalvo, baixarArquivo, type ResultadoDoDownload } from "./arquivos";

/** The page's download routine: on the desktop it confirms with "Salvo em …". */
export function useBaixarArquivo() {
  const mostrar = useToast();
  return useCallback(
    async (nome: string, conteudo: Blob | ArrayBuffer | Uint8Array, tipo?: string): Promise<ResultadoDoDownload> => {
      const resultado = await baixarArquivo(nome, conteudo, tipo);
      if (resultado.onde === "pasta") mostrar(avisoDeSalvo(resultado.caminho));
      return resultado;
    },
    [mostrar],
  );
}
