// Loopback stand-in for the browser tests: serves web/out with the same path
// rules and content types as the embedded store, plus a small session API
// under /api/v1/auth whose answers each test sets.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const TIPOS = {
  html: "text/html", js: "text/javascript", mjs: "text/javascript", css: "text/css", svg: "image/svg+xml",
  png: "image/png", woff: "application/font-woff", woff2: "application/font-woff", wasm: "application/wasm",
  txt: "text/plain", json: "application/json", webmanifest: "text/html", ico: "image/vnd.microsoft.icon",
};

function arquivoDe(raiz, caminhoUrl) {
  let p = caminhoUrl;
  if (p.endsWith("/")) p = p.slice(0, -1);
  try {
    p = decodeURIComponent(p);
  } catch {
    // keep as is
  }
  p = p.replace(/^\//, "");
  if (p === "") p = "index.html";
  const partes = p.split(/[/\\]/).filter((c) => c !== "" && c !== "." && c !== "..");
  const chave = "/" + partes.join("/");
  for (const c of [chave, chave + ".html", chave + "/index.html", "/index.html"]) {
    const f = path.join(raiz, c);
    if (fs.existsSync(f) && fs.statSync(f).isFile()) return { arquivo: f, pedido: p };
  }
  return null;
}

function tipoDe(pedido) {
  const ext = pedido.includes(".") ? pedido.split(".").pop() : "";
  return TIPOS[ext] ?? (ext === "" ? "text/html" : "text/html");
}

/**
 * Starts the server on a free loopback port.
 * `api(metodo, caminho, corpo)` answers /api/v1/* as { status, corpo, cabecalhos } or null (connection dropped).
 */
export async function iniciarServidor(raiz, api = () => ({ status: 404, corpo: { code: "NOT_FOUND" } })) {
  const pedidos = [];
  const estado = { api, offline: false };
  const servidor = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    let corpo = "";
    req.on("data", (c) => (corpo += c));
    req.on("end", () => {
      pedidos.push({ metodo: req.method, caminho: url.pathname + url.search, corpo, cabecalhos: req.headers });
      if (estado.offline) return req.socket.destroy();
      if (url.pathname.startsWith("/api/")) {
        const r = estado.api(req.method, url.pathname + url.search, corpo);
        if (r === null) return req.socket.destroy();
        res.writeHead(r.status, { "content-type": "application/json", ...(r.cabecalhos ?? {}) });
        return res.end(r.corpo === undefined ? "" : typeof r.corpo === "string" ? r.corpo : JSON.stringify(r.corpo));
      }
      const achado = arquivoDe(raiz, url.pathname);
      if (!achado) {
        res.writeHead(404);
        return res.end();
      }
      const bytes = fs.readFileSync(achado.arquivo);
      const tipo = achado.arquivo.endsWith(".html") ? "text/html" : tipoDe(achado.pedido);
      res.writeHead(200, { "content-type": tipo, "cache-control": "no-cache" });
      res.end(bytes);
    });
  });
  await new Promise((r) => servidor.listen(0, "127.0.0.1", r));
  const porta = servidor.address().port;
  return {
    porta,
    origem: `http://127.0.0.1:${porta}`,
    pedidos,
    definirApi(nova) {
      estado.api = nova;
    },
    definirOffline(v) {
      estado.offline = v;
    },
    fechar: () => new Promise((r) => { servidor.closeAllConnections?.(); servidor.close(r); }),
  };
}
