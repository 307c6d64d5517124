"use client";
// The product's videos: an uploaded MP4 plays from a local copy read with the
// session's token; YouTube and Vimeo are credited and open outside, because
// the page embeds no outside frame.
import { useEffect, useRef, useState, type ChangeEvent } from "react";
import { Botao, Campo } from "@/fundacao/kit";
import { baixarEnderecoDaApi, enviarArquivo, falhaDaAcao, pedir } from "../api";
import { erroDoLinkDoVideo, NOMES_DAS_PLATAFORMAS, TAMANHO_MAXIMO_DO_VIDEO, type InfoDoVideo } from "../videos";
import { Alerta, useConsole } from "./comum";

export const MAXIMO_DE_VIDEOS = 4;

export function Videos({ videos, info, mudar, mudarInfo, desligado }: {
  videos: string[]; info: Record<string, InfoDoVideo>; mudar: (v: string[]) => void; mudarInfo: (i: Record<string, InfoDoVideo>) => void; desligado: boolean;
}) {
  const { conta, acesso } = useConsole();
  const [link, setLink] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const [ocupado, setOcupado] = useState(false);
  const entrada = useRef<HTMLInputElement>(null);
  const acrescentar = (r: { arquivo: string } & InfoDoVideo) => {
    const { arquivo, ...fatos } = r;
    mudar([...videos, arquivo]);
    mudarInfo({ ...info, [arquivo]: fatos });
  };
  async function enviar(e: ChangeEvent<HTMLInputElement>) {
    const arquivo = e.target.files?.[0];
    e.target.value = "";
    if (!arquivo) return;
    if (arquivo.size > TAMANHO_MAXIMO_DO_VIDEO) { setErro("O vídeo passa de 30 MB. Envie um vídeo curto, de até 60 segundos."); return; }
    setErro(null);
    setOcupado(true);
    try {
      const mp4 = new Blob([arquivo], { type: "video/mp4" });
      acrescentar(await enviarArquivo<{ arquivo: string } & InfoDoVideo>(acesso, "/business/{}/products/videos", [conta], mp4));
    } catch (falha) {
      setErro(falhaDaAcao(falha, "enviar o vídeo"));
    } finally {
      setOcupado(false);
    }
  }
  async function usarLink() {
    const problema = erroDoLinkDoVideo(link);
    setErro(problema);
    if (problema) return;
    setOcupado(true);
    try {
      acrescentar(await pedir<{ arquivo: string } & InfoDoVideo>(acesso, "POST", "/business/{}/products/videos/link", [conta], { url: link.trim() }));
      setLink("");
    } catch (falha) {
      setErro(falhaDaAcao(falha, "usar o link do vídeo"));
    } finally {
      setOcupado(false);
    }
  }
  const cheio = videos.length >= MAXIMO_DE_VIDEOS ? "Já são 4 vídeos." : null;
  return (
    <section className="bz-cartao" aria-label="Vídeos">
      <h3>Vídeos <span className="bz-fraco">{`${videos.length} de 4 · YouTube, Vimeo ou MP4 de até 60 s`}</span></h3>
      <p className="bz-fraco">YouTube e Vimeo tocam aqui mesmo, com o crédito do autor (o vídeo não é copiado). O MP4 da loja, de até 60 segundos e 30 MB, fica hospedado no Pirela.</p>
      <ol className="bz-lista">
        {videos.map((v, i) => (
          <li key={v}>
            <Video fatos={info[v]} />
            {desligado ? null : <Botao onClick={() => mudar(videos.filter((_, j) => j !== i))} aria-label={`Remover o vídeo ${i + 1}`}>Remover</Botao>}
          </li>
        ))}
      </ol>
      {desligado ? null : (
        <>
          <input ref={entrada} type="file" accept="video/mp4,.mp4" hidden onChange={(e) => void enviar(e)} aria-label="Enviar vídeo MP4" />
          <Botao indisponivel={cheio} ocupado={ocupado} onClick={() => entrada.current?.click()}>Enviar MP4</Botao>
          <Campo rotulo="Link do vídeo (YouTube, Vimeo ou MP4)" value={link} onChange={(e) => setLink(e.target.value)} inputMode="url" />
          <Botao indisponivel={cheio} ocupado={ocupado} onClick={() => void usarLink()}>Usar link do vídeo</Botao>
        </>
      )}
      <Alerta texto={erro} />
    </section>
  );
}

function abrirFora(endereco: string) {
  // A new window is handed to the system browser on the desktop.
  window.open(endereco, "_blank", "noopener");
}

function Video({ fatos }: { fatos: InfoDoVideo | undefined }) {
  if (!fatos) return <span>Vídeo</span>;
  if (fatos.plataforma) {
    const nome = NOMES_DAS_PLATAFORMAS[fatos.plataforma] ?? fatos.plataforma;
    const endereco = fatos.origem_url ?? "";
    return (
      <span className="bz-video">
        <button type="button" className="bz-video__botao" onClick={() => { if (endereco) abrirFora(endereco); }}>
          {`▶ ${fatos.titulo ?? "Vídeo"} · ${fatos.autor ?? ""} · ${nome}`}
        </button>
        <span className="bz-fraco">{`Vídeo de ${fatos.autor ?? "autor desconhecido"}, no ${nome}. `}</span>
        {endereco ? <button type="button" className="bz-link" onClick={() => abrirFora(endereco)}>{`Ver no ${nome}`}</button> : null}
      </span>
    );
  }
  return <VideoDaLoja endereco={fatos.origem_url ?? null} />;
}

/** The shop's own MP4: read with the token into a local object address. */
function VideoDaLoja({ endereco }: { endereco: string | null }) {
  const { acesso } = useConsole();
  const [local, setLocal] = useState<string | null>(null);
  const [falhou, setFalhou] = useState(false);
  useEffect(() => {
    let vivo = true;
    let criado: string | null = null;
    setFalhou(false);
    if (!endereco) { setFalhou(true); return; }
    baixarEnderecoDaApi(acesso, endereco).then((bytes) => {
      if (!vivo) return;
      criado = URL.createObjectURL(bytes.type ? bytes : new Blob([bytes], { type: "video/mp4" }));
      setLocal(criado);
    }, () => { if (vivo) setFalhou(true); });
    return () => { vivo = false; if (criado) URL.revokeObjectURL(criado); };
  }, [acesso, endereco]);
  if (falhou) return <span>vídeo indisponível</span>;
  if (!local) return <span>Carregando o vídeo…</span>;
  return <video controls preload="metadata" src={local} width={240} aria-label="Vídeo da loja" />;
}
