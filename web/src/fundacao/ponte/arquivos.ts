import { invocarComando, noDesktop } from "./ponte";

export type ResultadoDoDownload =
  | { onde: "pasta"; caminho: string }
  | { onde: "navegador" };

/** "Salvo em <pasta>: <arquivo>" for a path the native side saved to. */
export function avisoDeSalvo(caminho: string): string {
  const partes = caminho.split(/[/\\]/);
  const arquivo = partes[partes.length - 1] ?? caminho;
  const pasta = partes.length >= 2 ? partes[partes.length - 2] : undefined;
  return `Salvo em ${pasta || "Downloads"}: ${arquivo}`;
}

async function bytesDe(conteudo: Blob | ArrayBuffer | Uint8Array): Promise<Uint8Array> {
  if (conteudo instanceof Uint8Array) return conteudo;
  if (conteudo instanceof ArrayBuffer) return new Uint8Array(conteudo);
  return new Uint8Array(await conteudo.arrayBuffer());
}

/**
 * Saves a file: into Downloads through the native side on the desktop (the
 * caller shows avisoDeSalvo), or as a browser download elsewhere.
 */
export async function baixarArquivo(
  nome: string,
  conteudo: Blob | ArrayBuffer | Uint8Array,
  tipo = "application/octet-stream",
): Promise<ResultadoDoDownload> {
  if (noDesktop()) {
    const bytes = await bytesDe(conteudo);
    const caminho = await invocarComando<string>("salvar_arquivo", bytes, {
      headers: { "x-nome": encodeURIComponent(nome) },
    });
    return { onde: "pasta", caminho };
  }
  const blob = conteudo instanceof Blob ? conteudo : new Blob([await bytesDe(conteudo) as BlobPart], { type: tipo });
  const url = URL.createObjectURL(blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = nome;
  a.rel = "noopener";
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
  return { onde: "navegador" };
}
