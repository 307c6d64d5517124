import { origemDaApi } from "../config";

export type Destino = { tipo: "interna"; rota: string } | { tipo: "externa"; endereco: string };

// Pages of the web origin that the app does not carry.
const PREFIXOS_DE_FORA = ["/vitrines", "/guias", "/comparativos", "/reviews", "/transparencia"];

function comInterrogacao(consulta: string): string {
  const limpa = consulta.startsWith("?") ? consulta.slice(1) : consulta;
  return limpa === "" ? "" : "?" + limpa;
}

/** Maps a link of the web origin to an in-app route, an outside address, or null. */
export function traduzirRota(caminho: string, consulta = ""): Destino | null {
  const produto = /^\/(p|produtos)\/([^/]+)\/?$/.exec(caminho);
  if (produto) {
    let segmento: string;
    try {
      segmento = decodeURIComponent(produto[2]!);
    } catch {
      // A malformed escape maps to nothing: the link acts as usual.
      return null;
    }
    const params = new URLSearchParams();
    params.set(produto[1] === "p" ? "id" : "slug", segmento);
    const janela = new URLSearchParams(consulta).get("janela");
    if (janela !== null) params.set("janela", janela);
    return { tipo: "interna", rota: "/vitrine/produto?" + params.toString() };
  }
  if (PREFIXOS_DE_FORA.some((p) => caminho === p || caminho.startsWith(p + "/"))) {
    const origem = origemDaApi();
    if (origem === null) return null;
    return { tipo: "externa", endereco: origem + caminho + comInterrogacao(consulta) };
  }
  return null;
}

/** The origin of a URL, or null when it cannot be parsed. */
export function origemDoEndereco(endereco: string): string | null {
  try {
    const origem = new URL(endereco).origin;
    return origem === "null" ? null : origem;
  } catch {
    return null;
  }
}

/**
 * Opens a web-origin path: mapped ones load in this window (in-app routes
 * through `irPara` when given), others open in a new window.
 */
export function abrirLink(caminho: string, irPara?: (rota: string) => void): void {
  const destino = traduzirRota(caminho, "");
  if (destino?.tipo === "interna") {
    if (irPara) irPara(destino.rota);
    else window.location.assign(destino.rota);
  } else if (destino?.tipo === "externa") {
    window.location.assign(destino.endereco);
  } else {
    window.open(caminho, "_blank", "noopener");
  }
}

/**
 * The route a path stands for. The desktop window opens the start page as
 * "/index.html", and the router reports that path there: it is the route "/".
 */
export function rotaDoCaminho(caminho: string): string {
  if (caminho === "" || caminho === "/index.html" || caminho === "/index") return "/";
  return caminho;
}
