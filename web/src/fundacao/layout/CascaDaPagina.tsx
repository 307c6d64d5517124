"use client";
import { Suspense } from "react";
import { ProvedorDeDados } from "../api/ProvedorDeDados";
import { ProvedorDeSessao } from "../sessao/ProvedorDeSessao";
import { AtividadeDeJogo } from "./AtividadeDeJogo";
import { AtualizacaoDoDesktop } from "./AtualizacaoDoDesktop";
import { BoasVindas } from "./BoasVindas";
import { ChamadaGlobal, HistoricoDaConta, TelaDaLigacao } from "@/e2ee";
import { ProvedorDeNucleo } from "@/nucleo";
import { ModalDoPerfil } from "./ModalDoPerfil";
import { ProvedorDeToast } from "./ProvedorDeToast";
import { PushDoNavegador } from "./PushDoNavegador";
import { RotasDoDesktop } from "./RotasDoDesktop";
import { SemConexao } from "./SemConexao";

/** The five providers around every page, then the nine global pieces, in order. */
export function CascaDaPagina({ children }: { children: React.ReactNode }) {
  return (
    <ProvedorDeDados>
      <ProvedorDeSessao>
        <ProvedorDeToast>
          <ProvedorDeNucleo>
            <RotasDoDesktop>
              {children}
              <ChamadaGlobal />
              <PushDoNavegador />
              <Suspense fallback={null}>
                <TelaDaLigacao />
              </Suspense>
              <SemConexao />
              <HistoricoDaConta />
              {/* Pieces that read the query string wait for it on the client. */}
              <Suspense fallback={null}>
                <ModalDoPerfil />
                <BoasVindas />
              </Suspense>
              <AtividadeDeJogo />
              <AtualizacaoDoDesktop />
            </RotasDoDesktop>
          </ProvedorDeNucleo>
        </ProvedorDeToast>
      </ProvedorDeSessao>
    </ProvedorDeDados>
  );
}
