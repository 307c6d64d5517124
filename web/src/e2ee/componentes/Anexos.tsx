"use client";
// What messages carry: DM attachments (decrypted here, on this device) and
// channel attachments, each drawn by its type, and the text preview both use.
import "./composicao.css";
import { useQuery } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { Dialogo } from "@/fundacao/kit";
import { useBaixarArquivo } from "@/fundacao/ponte";
import { useSessao } from "@/fundacao/sessao";
import {
  baixar_anexo_da_dm,
  bytesDaUrl,
  BYTES_DA_PREVIA,
  comoMostrar,
  extensaoDe,
  FalhaAoBaixar,
  lerPrevia,
  relatar_falha_de_download,
  tipoSeguro,
} from "../anexos";
import { tamanhoLegivel, textoDaFalhaDeAnexo, type FalhaDeAnexo } from "../conversa";
import type { AnexoCifrado } from "../formatos";

const MEIA_HORA_MS = 30 * 60_000;
const LINHAS_DA_PREVIA = 12;

/** Duration as minutes, a colon and two-digit seconds. */
export function duracaoLegivel(ms: number): string {
  const s = Math.round(ms / 1000);
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}

/**
 * The object URL of a decrypted DM attachment ("anexo-da-dm", never stale,
 * kept 30 minutes); a failed download is reported with its stage.
 */
export function useUrlDoAnexo(acesso: string | null, a: AnexoCifrado) {
  return useQuery({
    queryKey: ["anexo-da-dm", a.id],
    queryFn: async (): Promise<string> => {
      try {
        const bytes = await baixar_anexo_da_dm(acesso!, a);
        return URL.createObjectURL(new Blob([bytes], { type: tipoSeguro(a) }));
      } catch (e) {
        if (e instanceof FalhaAoBaixar) relatar_falha_de_download(acesso!, a, { etapa: e.etapa, status: e.status, erro: e.causa });
        throw e;
      }
    },
    enabled: !!acesso,
    staleTime: Infinity,
    gcTime: MEIA_HORA_MS,
    retry: false,
  });
}

function falhaDe(erro: unknown): FalhaDeAnexo {
  if (erro instanceof FalhaAoBaixar) return erro.etapa === "decifrar" ? { etapa: "decifrar" } : { etapa: "buscar", status: erro.status };
  return { etapa: "buscar", status: null };
}

/** Saves through the page's download routine; a failure becomes the "salvar" line. */
function useSalvar(nome: string, tipo: string) {
  const baixar = useBaixarArquivo();
  const [falhou, setFalhou] = useState(false);
  const salvar = async (bytes: Uint8Array | Blob) => {
    setFalhou(false);
    try {
      await baixar(nome, bytes, tipo);
    } catch {
      setFalhou(true);
    }
  };
  return { salvar, falhou };
}

function BotaoDeArquivo({ nome, tamanho, aoBaixar, rotulo }: { nome: string; tamanho: number; aoBaixar: () => void; rotulo?: string }) {
  return (
    <button type="button" className="anexo__arquivo" onClick={aoBaixar} aria-label={`${rotulo ?? "Baixar"} ${nome} (${tamanhoLegivel(tamanho)})`}>
      <span className="anexo__nome">{nome}</span>
      <small>{tamanhoLegivel(tamanho)}</small>
      {rotulo && <span>{rotulo}</span>}
    </button>
  );
}

/** The first lines of a text file, with its name, extension, size and a download button. */
export function PreviaDeTexto({
  nome,
  tamanho,
  bytes,
  falhou,
  aoBaixar,
}: {
  nome: string;
  tamanho: number;
  bytes: Uint8Array | null;
  falhou?: boolean;
  aoBaixar: () => void;
}) {
  const [aberta, setAberta] = useState(false);
  const extensao = extensaoDe(nome) || "texto";
  const previa = bytes ? lerPrevia(bytes, tamanho) : null;
  const linhas = previa?.linhas ?? [];
  const mais = linhas.length > LINHAS_DA_PREVIA;
  return (
    <figure className="anexo__texto" aria-label={nome}>
      <figcaption>
        <span className="anexo__nome">{nome}</span> <small>{extensao} · {tamanhoLegivel(tamanho)}</small>
        <button type="button" onClick={aoBaixar}>
          Baixar
        </button>
      </figcaption>
      {falhou ? (
        <p role="alert">Não consegui abrir a prévia.</p>
      ) : previa ? (
        <>
          <pre>{(aberta ? linhas : linhas.slice(0, LINHAS_DA_PREVIA)).join("\n")}</pre>
          {mais && (
            <button type="button" onClick={() => setAberta((a) => !a)}>
              {aberta ? "Recolher" : `Expandir (${linhas.length})`}
            </button>
          )}
          {aberta && previa.cortado && <p className="anexo__nota">A prévia mostra o começo; baixe para ver o arquivo inteiro.</p>}
        </>
      ) : (
        <p>…</p>
      )}
    </figure>
  );
}

/** One DM attachment, decrypted on this device and drawn by its type. */
export function AnexoDaDm({ anexo }: { anexo: AnexoCifrado }) {
  const { acesso } = useSessao();
  const consulta = useUrlDoAnexo(acesso, anexo);
  const url = consulta.data;
  const { salvar, falhou: falhouAoSalvar } = useSalvar(anexo.nome, tipoSeguro(anexo));
  const como = comoMostrar(anexo);
  const previa = useQuery({
    queryKey: ["previa-da-dm", anexo.id, url],
    queryFn: () => bytesDaUrl(url!, BYTES_DA_PREVIA),
    enabled: !!url && como === "texto",
    staleTime: Infinity,
    gcTime: MEIA_HORA_MS,
    retry: false,
  });
  const baixar = () => url && void bytesDaUrl(url).then((b) => salvar(b)).catch(() => {});

  let corpo: ReactNode;
  if (consulta.isError) {
    corpo = (
      <p role="alert" className="anexo__falha">
        {textoDaFalhaDeAnexo(falhaDe(consulta.error), anexo.nome)}{" "}
        <button type="button" onClick={() => void consulta.refetch()}>
          Tentar de novo
        </button>
      </p>
    );
  } else if (!url) {
    corpo = (
      <p className="anexo__decifrando" role="status">
        Decifrando {anexo.nome}…
      </p>
    );
  } else if (como === "voz" || como === "audio") {
    corpo = (
      <audio
        controls
        preload="metadata"
        src={url}
        aria-label={`Mensagem de voz, ${duracaoLegivel(anexo.duracao_ms ?? 0)}`}
      />
    );
  } else if (como === "imagem") {
    corpo = (
      <a href={url} target="_blank" rel="noopener noreferrer" className="anexo__imagem">
        {/* eslint-disable-next-line @next/next/no-img-element */}
        <img src={url} alt={anexo.nome} loading="lazy" />
      </a>
    );
  } else if (como === "video") {
    corpo = <video controls preload="metadata" src={url} aria-label={anexo.nome} />;
  } else if (como === "texto") {
    corpo = (
      <PreviaDeTexto nome={anexo.nome} tamanho={anexo.tamanho} bytes={previa.data ?? null} falhou={previa.isError} aoBaixar={baixar} />
    );
  } else {
    corpo = <BotaoDeArquivo nome={anexo.nome} tamanho={anexo.tamanho} aoBaixar={baixar} />;
  }
  return (
    <div className="anexo">
      {corpo}
      {falhouAoSalvar && <p role="alert">{textoDaFalhaDeAnexo({ etapa: "salvar" }, anexo.nome)}</p>}
    </div>
  );
}

export function AnexosDaDm({ anexos }: { anexos: readonly AnexoCifrado[] }) {
  if (anexos.length === 0) return null;
  return (
    <ul className="anexos" aria-label="Anexos">
      {anexos.map((a) => (
        <li key={a.id}>
          <AnexoDaDm anexo={a} />
        </li>
      ))}
    </ul>
  );
}

/** An attachment of a channel message, as the channel API describes it. */
export interface AnexoDoCanal {
  id: string;
  nome: string;
  tipo: string;
  tamanho: number;
  removido: boolean;
  miniatura: boolean;
  largura?: number | null;
  altura?: number | null;
}

/** How channel attachments reach the bytes: the channel client's downloads, with the bearer token. */
export interface BaixadorDoCanal {
  baixar: (id: string) => Promise<Blob>;
  baixarMiniatura: (id: string) => Promise<Blob>;
}

const LARGURA_DA_CAIXA = 420;
const ALTURA_DA_CAIXA = 300;

/** The size that fits 420 × 300 keeping the proportions. */
export function caixaDaImagem(largura?: number | null, altura?: number | null): { width: number; height: number } | null {
  if (!largura || !altura || largura <= 0 || altura <= 0) return null;
  const escala = Math.min(1, LARGURA_DA_CAIXA / largura, ALTURA_DA_CAIXA / altura);
  return { width: Math.round(largura * escala), height: Math.round(altura * escala) };
}

function useUrlDoCanal(chave: string, id: string, buscar: (id: string) => Promise<Blob>, ligado = true) {
  return useQuery({
    queryKey: [chave, id],
    queryFn: async () => URL.createObjectURL(await buscar(id)),
    enabled: ligado,
    staleTime: Infinity,
    gcTime: MEIA_HORA_MS,
    retry: false,
  });
}

function CartaoDeArquivo({ anexo, baixador }: { anexo: AnexoDoCanal; baixador: BaixadorDoCanal }) {
  const { salvar } = useSalvar(anexo.nome, "application/octet-stream");
  return (
    <div className="anexo__cartao">
      <span className="anexo__nome">{anexo.nome}</span> <small>{tamanhoLegivel(anexo.tamanho)}</small>
      <button type="button" onClick={() => void baixador.baixar(anexo.id).then((b) => salvar(b)).catch(() => {})}>
        Baixar
      </button>
    </div>
  );
}

function ImagemDoCanal({ anexo, baixador }: { anexo: AnexoDoCanal; baixador: BaixadorDoCanal }) {
  const [aberta, setAberta] = useState(false);
  const miniatura = useUrlDoCanal("anexo-miniatura", anexo.id, baixador.baixarMiniatura, anexo.miniatura);
  const cheia = useUrlDoCanal("anexo-do-canal", anexo.id, baixador.baixar, !anexo.miniatura || aberta);
  const { salvar } = useSalvar(anexo.nome, "application/octet-stream");
  if (anexo.miniatura && miniatura.isError) return <CartaoDeArquivo anexo={anexo} baixador={baixador} />;
  const src = anexo.miniatura ? miniatura.data : cheia.data;
  const caixa = caixaDaImagem(anexo.largura, anexo.altura);
  return (
    <>
      <button type="button" className="anexo__imagem" onClick={() => setAberta(true)} aria-label={`Abrir ${anexo.nome}`}>
        {src ? (
          // eslint-disable-next-line @next/next/no-img-element
          <img src={src} alt={anexo.nome} loading="lazy" style={caixa ?? { maxWidth: LARGURA_DA_CAIXA, maxHeight: ALTURA_DA_CAIXA }} />
        ) : !anexo.miniatura && cheia.isError ? (
          <span>Não conseguimos abrir a imagem agora.</span>
        ) : (
          <span style={caixa ?? undefined}>…</span>
        )}
      </button>
      <Dialogo aberto={aberta} aoMudar={setAberta} titulo={anexo.nome} className="anexo__visor">
        {cheia.isError ? (
          <p role="alert">Não conseguimos abrir a imagem agora.</p>
        ) : cheia.data ? (
          // eslint-disable-next-line @next/next/no-img-element
          <img src={cheia.data} alt={anexo.nome} />
        ) : (
          <p role="status">…</p>
        )}
        <button type="button" onClick={() => void baixador.baixar(anexo.id).then((b) => salvar(b)).catch(() => {})}>
          Baixar original
        </button>
      </Dialogo>
    </>
  );
}

function MidiaDoCanal({ anexo, baixador, video }: { anexo: AnexoDoCanal; baixador: BaixadorDoCanal; video: boolean }) {
  const cheia = useUrlDoCanal("anexo-do-canal", anexo.id, baixador.baixar);
  if (cheia.isError) return <CartaoDeArquivo anexo={anexo} baixador={baixador} />;
  if (!cheia.data) return <p role="status">…</p>;
  return video ? (
    <video controls preload="metadata" src={cheia.data} aria-label={anexo.nome} />
  ) : (
    <audio controls preload="metadata" src={cheia.data} aria-label={anexo.nome} />
  );
}

function TextoDoCanal({ anexo, baixador }: { anexo: AnexoDoCanal; baixador: BaixadorDoCanal }) {
  const bytes = useQuery({
    queryKey: ["anexo-texto-do-canal", anexo.id],
    queryFn: async () => new Uint8Array(await (await baixador.baixar(anexo.id)).slice(0, 65_536).arrayBuffer()),
    staleTime: Infinity,
    gcTime: MEIA_HORA_MS,
    retry: false,
  });
  const { salvar } = useSalvar(anexo.nome, "application/octet-stream");
  return (
    <PreviaDeTexto
      nome={anexo.nome}
      tamanho={anexo.tamanho}
      bytes={bytes.data ?? null}
      falhou={bytes.isError}
      aoBaixar={() => void baixador.baixar(anexo.id).then((b) => salvar(b)).catch(() => {})}
    />
  );
}

/** The "Anexos" list of a channel message. */
export function AnexosDoCanal({ anexos, baixador }: { anexos: readonly AnexoDoCanal[]; baixador: BaixadorDoCanal }) {
  if (anexos.length === 0) return null;
  return (
    <ul className="anexos" aria-label="Anexos">
      {anexos.map((a) => {
        const como = comoMostrar(a, "canal");
        return (
          <li key={a.id} className="anexo">
            {a.removido ? (
              <p className="anexo__removido">Anexo removido</p>
            ) : como === "imagem" ? (
              <ImagemDoCanal anexo={a} baixador={baixador} />
            ) : como === "video" || como === "audio" || como === "voz" ? (
              <MidiaDoCanal anexo={a} baixador={baixador} video={como === "video"} />
            ) : como === "texto" ? (
              <TextoDoCanal anexo={a} baixador={baixador} />
            ) : (
              <CartaoDeArquivo anexo={a} baixador={baixador} />
            )}
          </li>
        );
      })}
    </ul>
  );
}
