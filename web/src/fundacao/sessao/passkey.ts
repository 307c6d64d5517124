import { chamarApi } from "../api/cliente";

// URL-safe base64 without padding.
export function paraBase64Url(bytes: ArrayBuffer | Uint8Array): string {
  const u8 = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  let binario = "";
  for (const b of u8) binario += String.fromCharCode(b);
  return btoa(binario).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

export function deBase64Url(texto: string): Uint8Array<ArrayBuffer> {
  let b64 = texto.replace(/-/g, "+").replace(/_/g, "/");
  while (b64.length % 4 !== 0) b64 += "=";
  const binario = atob(b64);
  const u8 = new Uint8Array(binario.length);
  for (let i = 0; i < binario.length; i++) u8[i] = binario.charCodeAt(i);
  return u8;
}

export interface OpcoesDeObter {
  desafio: string;
  rp_id?: string;
}

export interface Assercao {
  desafio: string;
  credencial: string;
  client_data_json: string;
  authenticator_data: string;
  assinatura: string;
}

export interface OpcoesDeCriar {
  desafio: string;
  rp_id?: string;
  rp_nome: string;
  usuario_id: string;
  usuario_nome: string;
  usuario_exibicao: string;
  excluir?: string[];
}

export interface NovaPasskey {
  desafio: string;
  client_data_json: string;
  attestation_object: string;
}

/** Asks the browser for an assertion; null when the user gave none. */
export async function obterPasskey(opcoes: OpcoesDeObter): Promise<Assercao | null> {
  const credencial = (await navigator.credentials.get({
    publicKey: {
      challenge: deBase64Url(opcoes.desafio),
      ...(opcoes.rp_id ? { rpId: opcoes.rp_id } : {}),
      userVerification: "required",
      timeout: 120_000,
    },
  })) as PublicKeyCredential | null;
  if (!credencial) return null;
  const r = credencial.response as AuthenticatorAssertionResponse;
  return {
    desafio: opcoes.desafio,
    credencial: paraBase64Url(credencial.rawId),
    client_data_json: paraBase64Url(r.clientDataJSON),
    authenticator_data: paraBase64Url(r.authenticatorData),
    assinatura: paraBase64Url(r.signature),
  };
}

/** Creates a passkey; null when the user gave none. */
export async function criarPasskey(opcoes: OpcoesDeCriar): Promise<NovaPasskey | null> {
  const credencial = (await navigator.credentials.create({
    publicKey: {
      challenge: deBase64Url(opcoes.desafio),
      rp: { ...(opcoes.rp_id ? { id: opcoes.rp_id } : {}), name: opcoes.rp_nome },
      user: {
        id: deBase64Url(opcoes.usuario_id),
        name: opcoes.usuario_nome,
        displayName: opcoes.usuario_exibicao,
      },
      pubKeyCredParams: [{ type: "public-key", alg: -7 }],
      authenticatorSelection: { residentKey: "required", requireResidentKey: true, userVerification: "required" },
      attestation: "none",
      excludeCredentials: (opcoes.excluir ?? []).map((id) => ({ type: "public-key" as const, id: deBase64Url(id) })),
      timeout: 120_000,
    },
  })) as PublicKeyCredential | null;
  if (!credencial) return null;
  const r = credencial.response as AuthenticatorAttestationResponse;
  return {
    desafio: opcoes.desafio,
    client_data_json: paraBase64Url(r.clientDataJSON),
    attestation_object: paraBase64Url(r.attestationObject),
  };
}

/**
 * Step-up for a request refused with "PASSKEY_REQUIRED": true when confirmed,
 * false when the user cancelled. API failures are thrown for the page to word.
 */
export async function confirmarComPasskey(acesso: string): Promise<boolean> {
  const opcoes = await chamarApi<OpcoesDeObter>("/me/session/passkey/options", acesso, { method: "POST" });
  const assercao = await obterPasskey(opcoes);
  if (!assercao) return false;
  await chamarApi("/me/session/passkey", acesso, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(assercao),
  });
  return true;
}
