// Build-time settings of the page (inlined by the bundler from next.config).
export const BASE_DA_API: string =
  process.env.NEXT_PUBLIC_BASE_DA_API ?? "https://pirela.com.br/api/v1";

export const ENDERECO_DO_GATEWAY: string =
  process.env.NEXT_PUBLIC_ENDERECO_DO_GATEWAY ?? "wss://gateway.pirela.com.br/gateway";

/** Origin of BASE_DA_API (also the web application's origin), or null. */
export function origemDaApi(): string | null {
  try {
    return new URL(BASE_DA_API).origin;
  } catch {
    return null;
  }
}
