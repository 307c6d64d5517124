"use client";
import { useRouter } from "next/navigation";
import { useEffect, useRef } from "react";
import { eRotaInterna } from "../ponte/ponte";
import { inscreverPush, registrarTrabalhador, registroDoTrabalhador } from "../push/push";
import { useSessao } from "../sessao/ProvedorDeSessao";
import { previaDaConversa } from "./previas";

export function PushDoNavegador() {
  const router = useRouter();
  const { acesso, conta } = useSessao();
  const acessoRef = useRef(acesso);
  acessoRef.current = acesso;

  // The native side hands back a notification's route on bring-forward.
  useEffect(() => {
    const aoAbrir = (e: Event) => {
      const rota = (e as CustomEvent<unknown>).detail;
      if (eRotaInterna(rota)) router.push(rota);
    };
    window.addEventListener("pirela:abrir", aoAbrir);
    return () => window.removeEventListener("pirela:abrir", aoAbrir);
  }, [router]);

  // Service worker: registered only in a browser (registrarTrabalhador checks).
  useEffect(() => {
    if (typeof navigator === "undefined" || !("serviceWorker" in navigator)) return;
    void registrarTrabalhador();
    const aoReceber = async (e: MessageEvent) => {
      const dados = e.data as Record<string, unknown> | null;
      if (!dados || typeof dados !== "object") return;
      if (dados.tipo === "abrir") {
        if (eRotaInterna(dados.url)) router.push(dados.url);
        return;
      }
      if (dados.tipo !== "push-dm") return;
      const porta = e.ports[0];
      if (!porta) return;
      const dm = dados.dm;
      const responder = (v: boolean) => porta.postMessage(v);
      const token = acessoRef.current;
      if (!token || typeof dm !== "string") return responder(false);
      try {
        const previa = await previaDaConversa(dm, token);
        const registro = registroDoTrabalhador() ?? (await navigator.serviceWorker.getRegistration("/")) ?? null;
        if (!previa || !registro) return responder(false);
        await registro.showNotification(typeof dados.titulo === "string" ? dados.titulo : "Pirela", {
          body: previa,
          tag: typeof dados.tag === "string" ? dados.tag : `dm-${dm}`,
          icon: "/marca/pirela-app-icon-192.png",
          data: { url: typeof dados.url === "string" ? dados.url : `/mensagens?dm=${dm}` },
        });
        responder(true);
      } catch {
        responder(false);
      }
    };
    const ouvinte = (e: MessageEvent) => void aoReceber(e);
    navigator.serviceWorker.addEventListener("message", ouvinte);
    return () => navigator.serviceWorker.removeEventListener("message", ouvinte);
  }, [router]);

  // A new account subscribes this browser again.
  useEffect(() => {
    if (conta === null || acessoRef.current === null) return;
    void inscreverPush(acessoRef.current);
  }, [conta]);

  return null;
}
