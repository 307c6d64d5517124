// Forwarding into another DM: what goes is encrypted again for the target,
// attachments included (downloaded and decrypted here, uploaded with new keys).
import { baixar_anexo_da_dm, subir_anexos_da_dm, type ArquivoParaSubir } from "./anexos";
import { anexoEmTexto, type AnexoCifrado } from "./formatos";
import { enviar_dm, sincronizar_dm } from "./motor";

export interface ParaEncaminhar {
  texto: string;
  anexos: AnexoCifrado[];
}

/**
 * Sends texts to another DM: each attachment is downloaded and decrypted
 * here, then uploaded again with a new key for the target.
 */
export async function encaminhar(acesso: string, conta: string, alvo: string, textos: readonly ParaEncaminhar[]): Promise<void> {
  await sincronizar_dm(acesso, conta, alvo);
  for (const t of textos) {
    const arquivos: ArquivoParaSubir[] = [];
    for (const a of t.anexos) {
      const dados = await baixar_anexo_da_dm(acesso, a);
      arquivos.push({ dados, nome: a.nome, tipo: a.tipo, ...(a.voz ? { voz: true } : {}), ...(a.duracao_ms !== undefined ? { duracao_ms: a.duracao_ms } : {}) });
    }
    const novos = arquivos.length > 0 ? await subir_anexos_da_dm(acesso, alvo, arquivos) : [];
    await enviar_dm(acesso, conta, alvo, anexoEmTexto(t.texto, novos, { encaminhada: true }));
  }
}

/** Files from another screen (a channel) forwarded into a DM with a text. */
export async function encaminhar_arquivos_para_dm(
  acesso: string,
  conta: string,
  alvo: string,
  arquivos: readonly ArquivoParaSubir[],
  texto: string,
): Promise<void> {
  await sincronizar_dm(acesso, conta, alvo);
  const anexos = arquivos.length > 0 ? await subir_anexos_da_dm(acesso, alvo, arquivos) : [];
  await enviar_dm(acesso, conta, alvo, anexoEmTexto(texto, anexos, { encaminhada: true }));
}
