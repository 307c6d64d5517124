"use client";
// What the showcase pages share: the one change operation (every query of the
// section goes stale after it), the reads under the section's key, a native
// choice list, the linked feed items and the QR code of an address.
import { useMutation, useQuery, useQueryClient, type Query } from "@tanstack/react-query";
import QRCode from "qrcode";
import { useEffect, useState, type ReactNode } from "react";
import { pedir } from "../api";
import { chaveDaVitrine } from "../vitrine";
import { useConsole } from "./comum";

type Metodo = "POST" | "PUT" | "PATCH" | "DELETE";
export interface Mudanca { metodo: Metodo; modelo: string; parametros?: readonly (string | number)[]; corpo?: unknown }

/** A request to "/business/{conta}/vitrine{caminho}"; on success the section reads again. */
export function useMudarNaVitrine<R = unknown>(aoTerminar?: { onSuccess?: (r: R, m: Mudanca) => void; onError?: (e: unknown, m: Mudanca) => void }) {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: (m: Mudanca) => pedir<R>(acesso, m.metodo, `/business/{}/vitrine${m.modelo}`, [conta, ...(m.parametros ?? [])], m.corpo),
    onSuccess: (r, m) => {
      void cliente.invalidateQueries({ queryKey: chaveDaVitrine(conta) });
      aoTerminar?.onSuccess?.(r, m);
    },
    onError: aoTerminar?.onError,
  });
}

/** A read under "/business/{conta}/vitrine/…", never retried on its own. */
export function useLerDaVitrine<T>(chave: readonly unknown[], modelo: string, parametros: readonly (string | number)[] = [],
  consulta?: Record<string, string | number | null | undefined>,
  opcoes: { refetchInterval?: number | false | ((q: Query<T, Error, T, readonly unknown[]>) => number | false); enabled?: boolean } = {}) {
  const { conta, acesso } = useConsole();
  return useQuery({
    queryKey: chaveDaVitrine(conta, ...chave),
    queryFn: () => pedir<T>(acesso, "GET", `/business/{}/vitrine${modelo}`, [conta, ...parametros], undefined, consulta),
    retry: false,
    ...opcoes,
  });
}

export interface ItemDoFeed { id: string; titulo: string; preco_texto: string; produto: { id: string; titulo: string } | null }

export function useItensDoFeed() {
  return useLerDaVitrine<ItemDoFeed[]>(["itens"], "/itens");
}

/** The feed items already linked to a showcase product, as choices. */
export function produtosLigados(itens: readonly ItemDoFeed[] | undefined): { id: string; rotulo: string; titulo: string }[] {
  const vistos = new Set<string>();
  const lista: { id: string; rotulo: string; titulo: string }[] = [];
  for (const i of itens ?? []) {
    if (!i.produto || vistos.has(i.produto.id)) continue;
    vistos.add(i.produto.id);
    lista.push({ id: i.produto.id, titulo: i.produto.titulo, rotulo: `${i.titulo} · ${i.preco_texto}` });
  }
  return lista;
}

export function Escolha({ rotulo, valor, aoMudar, opcoes, erro, vazia, indisponivel }: {
  rotulo: string; valor: string; aoMudar: (v: string) => void; opcoes: readonly (readonly [string, string])[];
  erro?: string | null; vazia?: string; indisponivel?: boolean;
}) {
  return (
    <label className="campo">
      <span className="campo__rotulo">{rotulo}</span>
      <select className="campo__entrada" value={valor} onChange={(e) => aoMudar(e.target.value)} disabled={indisponivel}
        aria-invalid={erro ? true : undefined}>
        {vazia !== undefined ? <option value="">{vazia}</option> : null}
        {opcoes.map(([v, r]) => <option key={v} value={v}>{r}</option>)}
      </select>
      {erro ? <span className="campo__erro" role="alert">{erro}</span> : null}
    </label>
  );
}

/** The QR code of an address: drawn at 336 pixels with margin 1, shown at 168. */
export function useQr(endereco: string | null): string | null {
  const [imagem, setImagem] = useState<string | null>(null);
  useEffect(() => {
    let vivo = true;
    setImagem(null);
    if (endereco) void QRCode.toDataURL(endereco, { width: 336, margin: 1 }).then((d) => { if (vivo) setImagem(d); }, () => undefined);
    return () => { vivo = false; };
  }, [endereco]);
  return imagem;
}

export function ImagemDoQr({ imagem, rotulo }: { imagem: string | null; rotulo: string }): ReactNode {
  // eslint-disable-next-line @next/next/no-img-element
  return imagem ? <img src={imagem} alt={rotulo} width={168} height={168} /> : <span>Gerando…</span>;
}

/** The bytes of a data address (the QR image) for a download. */
export function bytesDoEndereco(dados: string): Uint8Array {
  const base64 = dados.slice(dados.indexOf(",") + 1);
  const binario = atob(base64);
  const bytes = new Uint8Array(binario.length);
  for (let i = 0; i < binario.length; i++) bytes[i] = binario.charCodeAt(i);
  return bytes;
}

export function copiar(texto: string): Promise<boolean> {
  return navigator.clipboard ? navigator.clipboard.writeText(texto).then(() => true, () => false) : Promise.resolve(false);
}

export function lista<T>(v: unknown, chave?: string): T[] {
  if (Array.isArray(v)) return v as T[];
  if (chave && v && typeof v === "object" && Array.isArray((v as Record<string, unknown>)[chave])) return (v as Record<string, T[]>)[chave]!;
  return [];
}

/** The web origin plus a link's path. */
export function enderecoCompleto(caminho: string): string {
  return `${window.location.origin}${caminho.startsWith("/") ? "" : "/"}${caminho}`;
}
