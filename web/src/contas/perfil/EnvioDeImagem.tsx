"use client";
// From a file, the camera or the current photo to the editor, and from the
// editor to the upload; the caches that show the avatar are refreshed after.
import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { chavesDeConsulta } from "@/fundacao/api";
import { TIPOS_DA_FOTO, urlDaFoto } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { Botao, LinhaDeAlerta } from "../componentes/Pecas";
import { useAcesso } from "../configuracoes/consultas";
import { baixarFoto, enviarImagem, falhaDoEnvio } from "./api";
import { abrirImagem, FalhaDaImagem, type ImagemAberta } from "./desenho";
import { EditorDeImagem } from "./EditorDeImagem";
import { Folha } from "./Folha";
import type { Forma } from "./imagem";

const TIPO_PELA_EXTENSAO: Record<string, string> = { png: "image/png", jpg: "image/jpeg", webp: "image/webp" };

/** After an avatar change: the account, the servers' members and the conversations show it. */
export function useAtualizarAvatar() {
  const cliente = useQueryClient();
  return () => Promise.all([
    cliente.invalidateQueries({ queryKey: chavesDeConsulta.eu }),
    cliente.invalidateQueries({ queryKey: chavesDeConsulta.meusServidores }),
    cliente.invalidateQueries({ queryKey: ["guild"] }),
    cliente.invalidateQueries({ queryKey: ["dms"] }),
  ]);
}

export interface EnvioDeImagem {
  escolher: (forma: Forma) => void;
  abrirArquivo: (forma: Forma, arquivo: Blob) => Promise<void>;
  ajustarFotoAtual: (avatar: string) => Promise<void>;
  erro: string | null;
  elementos: React.ReactNode;
}

export function useEnvioDeImagem(estreito: boolean): EnvioDeImagem {
  const acesso = useAcesso();
  const mostrar = useToast();
  const cliente = useQueryClient();
  const atualizarAvatar = useAtualizarAvatar();
  const entrada = useRef<HTMLInputElement>(null);
  const [forma, setForma] = useState<Forma>("avatar");
  const [aberta, setAberta] = useState<ImagemAberta | null>(null);
  const [erro, setErro] = useState<string | null>(null);

  // The decoded pixels go when the editor closes or the image is replaced.
  useEffect(() => () => aberta?.soltar(), [aberta]);

  async function abrirArquivo(qual: Forma, arquivo: Blob) {
    setErro(null);
    try {
      const imagem = await abrirImagem(arquivo);
      setForma(qual);
      setAberta(imagem);
    } catch (e) {
      setErro(e instanceof FalhaDaImagem ? e.message : "Não consegui abrir essa imagem. Escolha outra.");
    }
  }

  async function ajustarFotoAtual(avatar: string) {
    setErro(null);
    const endereco = urlDaFoto(avatar.replace(/^foto:/, ""));
    try {
      if (!endereco) throw new Error("sem foto");
      const bytes = await baixarFoto(endereco);
      // The stored name says the type when the answer does not.
      const tipo = bytes.type.startsWith("image/") ? bytes.type : TIPO_PELA_EXTENSAO[endereco.slice(endereco.lastIndexOf(".") + 1)] ?? "";
      const imagem = await abrirImagem(new File([bytes], "foto", { type: tipo }));
      setForma("avatar");
      setAberta(imagem);
    } catch {
      setErro("Não consegui abrir a foto atual.");
    }
  }

  function escolher(qual: Forma) {
    setForma(qual);
    if (entrada.current) {
      entrada.current.value = "";
      entrada.current.click();
    }
  }

  async function aplicar(saida: Blob): Promise<string | null> {
    try {
      await enviarImagem(acesso, forma, saida);
    } catch (e) {
      return falhaDoEnvio(e);
    }
    if (forma === "avatar") await atualizarAvatar();
    else await cliente.invalidateQueries({ queryKey: chavesDeConsulta.eu });
    mostrar(forma === "avatar" ? "Foto de perfil salva." : "Capa salva.");
    setAberta(null);
    setErro(null);
    return null;
  }

  const elementos = (
    <>
      <input ref={entrada} type="file" accept={TIPOS_DA_FOTO} className="sr-only" tabIndex={-1} aria-hidden="true"
        data-forma={forma} onChange={(e) => {
          const arquivo = e.target.files?.[0];
          if (arquivo) void abrirArquivo(forma, arquivo);
        }} />
      {aberta ? (
        <EditorDeImagem forma={forma} imagem={aberta} estreito={estreito} erroDeFora={erro}
          aoTrocar={() => escolher(forma)} aoCancelar={() => { setAberta(null); setErro(null); }} aoAplicar={aplicar} />
      ) : null}
    </>
  );
  return { escolher, abrirArquivo, ajustarFotoAtual, erro: aberta ? null : erro, elementos };
}

/** "Usar a câmera" then the camera itself; the frame goes to the editor. */
export function FolhaDaCamera({ aoFoto, aoFechar }: { aoFoto: (foto: Blob) => void; aoFechar: () => void }) {
  const [aberta, setAberta] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const video = useRef<HTMLVideoElement>(null);
  const fluxo = useRef<MediaStream | null>(null);

  useEffect(() => () => fluxo.current?.getTracks().forEach((t) => t.stop()), []);

  async function abrir() {
    setErro(null);
    try {
      if (!navigator.mediaDevices?.getUserMedia) throw new Error("sem câmera");
      fluxo.current = await navigator.mediaDevices.getUserMedia({ video: { facingMode: "user", width: { ideal: 1280 }, height: { ideal: 1280 } }, audio: false });
      setAberta(true);
    } catch {
      setErro("Não consegui abrir a câmera. Confira a permissão e tente de novo.");
    }
  }

  useEffect(() => {
    if (aberta && video.current && fluxo.current) {
      video.current.srcObject = fluxo.current;
      void video.current.play().catch(() => undefined);
    }
  }, [aberta]);

  function capturar() {
    const v = video.current;
    if (!v || v.videoWidth === 0) return;
    const tela = document.createElement("canvas");
    tela.width = v.videoWidth;
    tela.height = v.videoHeight;
    tela.getContext("2d")?.drawImage(v, 0, 0);
    tela.toBlob((foto) => {
      if (!foto) {
        setErro("Não consegui tirar a foto. Tente de novo.");
        return;
      }
      fluxo.current?.getTracks().forEach((t) => t.stop());
      aoFoto(foto);
    }, "image/jpeg", 0.92);
  }

  if (!aberta) {
    return (
      <Folha titulo="Usar a câmera" aoFechar={aoFechar}>
        <p>Para tirar a foto do perfil, o Pirela precisa acessar a câmera. A foto só é enviada depois que você tocar em Concluir.</p>
        {erro ? <LinhaDeAlerta>{erro}</LinhaDeAlerta> : null}
        <div className="perfil-folha__botoes">
          <Botao onClick={() => void abrir()}>Abrir a câmera</Botao>
          <Botao variante="secundario" onClick={aoFechar}>Agora não</Botao>
        </div>
      </Folha>
    );
  }
  return (
    <Folha titulo="Tirar foto" aoFechar={aoFechar}>
      <video ref={video} className="perfil-camera" muted playsInline aria-label="Câmera" />
      {erro ? <LinhaDeAlerta>{erro}</LinhaDeAlerta> : null}
      <div className="perfil-folha__botoes">
        <Botao onClick={capturar}>Tirar foto</Botao>
        <Botao variante="secundario" onClick={aoFechar}>Cancelar</Botao>
      </div>
    </Folha>
  );
}
