/** The device name browser sign-ins send, e.g. "Chrome no Linux". */
export function nomeDoNavegador(agente?: string): string {
  const ua = agente ?? (typeof navigator !== "undefined" ? navigator.userAgent : undefined);
  if (ua === undefined) return "Navegador";
  const navegadores: [string, string][] = [
    ["Edg/", "Edge"], ["OPR/", "Opera"], ["Firefox/", "Firefox"], ["Chrome/", "Chrome"], ["Safari/", "Safari"],
  ];
  const navegador = navegadores.find(([marca]) => ua.includes(marca))?.[1] ?? "Navegador";
  let sistema: string | null = null;
  if (ua.includes("Android")) sistema = "Android";
  else if (ua.includes("iPhone") || ua.includes("iPad")) sistema = "iPhone";
  else if (ua.includes("Windows")) sistema = "Windows";
  else if (ua.includes("Mac OS X")) sistema = "macOS";
  else if (ua.includes("Linux")) sistema = "Linux";
  return sistema ? `${navegador} no ${sistema}` : navegador;
}
