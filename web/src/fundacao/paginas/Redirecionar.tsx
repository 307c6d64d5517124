"use client";
import { useRouter, useSearchParams } from "next/navigation";
import { Suspense, useEffect } from "react";
import { eChaveDaSecao } from "../layout/secoes";

function Para({ destino }: { destino: (consulta: URLSearchParams) => string }) {
  const router = useRouter();
  const consulta = useSearchParams();
  useEffect(() => {
    router.replace(destino(new URLSearchParams(consulta?.toString() ?? "")));
  }, [router, consulta, destino]);
  return null;
}

/** A page that only sends the user on (the static export has no server redirects). */
export function Redirecionar({ destino }: { destino: (consulta: URLSearchParams) => string }) {
  return (
    <Suspense fallback={null}>
      <Para destino={destino} />
    </Suspense>
  );
}

export function destinoDaSeguranca(consulta: URLSearchParams): string {
  const secao = consulta.get("secao");
  return "/configuracoes?secao=" + (eChaveDaSecao(secao) ? secao : "idade");
}

export const destinoDoMe = () => "/configuracoes?secao=perfil";
