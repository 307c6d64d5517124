#!/usr/bin/env node
// Stand-in REST API for tests: HTTPS on loopback with a test-CA certificate,
// scripted answers, and a record of every request it received.
//
//   node api-de-teste.mjs --certificados PASTA [--base /api/v1] [--porta 0]
//
// PASTA holds servidor.pem and servidor.key (see ca-de-teste). Once listening
// it prints one line "porta=N" on stdout. It ends on SIGTERM or when its
// stdin closes, so a test that dies takes it along.
//
// Control (outside the base path, never recorded):
//   POST /__controle/roteiro    {"regras":[regra...]}  replaces the rules
//   POST /__controle/regra      regra                  adds one rule at the end
//   GET  /__controle/requisicoes                       the record, oldest first
//   POST /__controle/limpar                            drops rules and record
//
// A rule: {"metodo":"POST", "caminho":"/auth/login" | "prefixo":"/auth/pairing/",
//   "status":200, "corpo": text or any JSON value (sent as its JSON text),
//   "corpo_base64": exact bytes, "cabecalhos":{...}, "atraso_ms":0,
//   "acao": "responder" | "silencio" (never answers) | "fechar" (drops the
//   connection before any answer) | "cortar" (sends the head and half the
//   body, then drops the connection), "vezes": n (uses left; default unlimited),
//   "pedacos": [text...] or "pedacos_base64": [bytes...] (the body sent in these
//   pieces, "intervalo_ms" apart, with no length; the stream the assistant reads)}.
// Paths are relative to the base. The first rule that matches and has uses
// left answers; without one, a small default API answers (sign-in, renewal,
// sign-out, pairing, the settings page's reads of api-das-configuracoes.mjs,
// the stateful direct-message service of mensagens-diretas.mjs, reachable as
// `api.mensagens`, the educational account, invites and friend codes of
// contas-de-teste.mjs, reachable as `api.contas`, the server settings of
// configuracoes-do-servidor.mjs, reachable as `api.servidor`, the showcase of
// vitrine-de-teste.mjs with the shopping assistant of assistente-de-teste.mjs,
// `api.assistente`, and the customer's side of two companies of
// lojas-de-teste.mjs, `api.lojas`) so pages can run against it.
//
// From JavaScript in the same process (vitest, playwright):
//   import { criarApiDeTeste } from "./api-de-teste.mjs";
//   const api = await criarApiDeTeste({ certificados: PASTA });
//   api.porta; api.roteiro([...]); api.regra({...}); api.requisicoes(); api.limpar();
//   await api.fechar();
//
// Recorded request: {"ordem", "metodo", "caminho" (relative to the base),
//   "url" (as received), "cabecalhos" ([[name, value], ...] as received, the
//   values' bytes read as UTF-8), "cabeca" (the request head exactly as it
//   came on the wire, up to and including the blank line; the parsed values
//   lose trailing blanks), "corpo" (text), "corpo_base64" (exact bytes), "em_ms"}.

import https from "node:https";
import fs from "node:fs";
import path from "node:path";
import crypto from "node:crypto";
import { pathToFileURL } from "node:url";
import { padraoDasConfiguracoes } from "./api-das-configuracoes.mjs";
import { criarMensagensDiretas } from "./mensagens-diretas.mjs";
import { criarSalasDeVoz } from "./salas-de-voz.mjs";
import { criarContasDeTeste } from "./contas-de-teste.mjs";
import { criarConfiguracoesDoServidor } from "./configuracoes-do-servidor.mjs";
export { PAPEIS_DE_TESTE, APPS_DE_TESTE } from "./configuracoes-do-servidor.mjs";
export { regrasDoConsole, permissoesDoCargo, perfilDaEmpresa, EMPRESA } from "./business.mjs";
import { catalogoDeTeste, criarVitrineDeTeste } from "./vitrine-de-teste.mjs";
import { criarAssistenteDeTeste, enviarEmPedacos } from "./assistente-de-teste.mjs";
export { regrasDoCanal, idDaMensagem } from "./mensagens-do-canal.mjs";
import { criarLojasDeTeste } from "./lojas-de-teste.mjs";
import { criarConversaDoCanal } from "./conversa-do-canal.mjs";
export { CAFE, DOCES, PIX_DE_TESTE } from "./lojas-de-teste.mjs";
export { regrasDosCanais, BREJO, LAGOA, EVERYONE_DO_BREJO, CANAIS_DO_BREJO, MEMBROS_DO_BREJO } from "./canais.mjs";

function argumento(nome, padrao) {
  const i = process.argv.indexOf(`--${nome}`);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : padrao;
}

function cors(req, res) {
  res.setHeader("Access-Control-Allow-Origin", req.headers.origin || "*");
  res.setHeader("Vary", "Origin");
  if (req.headers.origin) res.setHeader("Access-Control-Allow-Credentials", "true");
  res.setHeader("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
  res.setHeader("Access-Control-Allow-Headers", req.headers["access-control-request-headers"] || "content-type, authorization");
  res.setHeader("Access-Control-Expose-Headers", "retry-after");
  res.setHeader("Access-Control-Max-Age", "600");
}

function json(res, status, valor) {
  const texto = JSON.stringify(valor);
  res.writeHead(status, { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(texto) });
  res.end(texto);
}

function bytesDoCorpo(regra) {
  if (regra.corpo_base64 !== undefined) return Buffer.from(regra.corpo_base64, "base64");
  if (regra.corpo === undefined) return Buffer.alloc(0);
  return Buffer.from(typeof regra.corpo === "string" ? regra.corpo : JSON.stringify(regra.corpo), "utf8");
}

function casa(regra, metodo, caminho) {
  if (regra.vezes !== undefined && regra.vezes <= 0) return false;
  if (regra.metodo && regra.metodo.toUpperCase() !== metodo) return false;
  if (regra.caminho !== undefined) return regra.caminho === caminho;
  if (regra.prefixo !== undefined) return caminho.startsWith(regra.prefixo);
  return true;
}

function sessaoPadrao(estado) {
  estado.contador += 1;
  const agora = Date.now();
  return {
    acesso: `acesso-${estado.contador}`,
    acesso_expira_em: new Date(agora + 15 * 60 * 1000).toISOString(),
    expira_em: new Date(agora + 30 * 24 * 3600 * 1000).toISOString(),
    conta: "1",
    refresh: `refresh-${estado.contador}`,
  };
}

function padrao(estado, req, res, caminho) {
  const m = req.method;
  const vitrine = estado.vitrine.responder(m, caminho, (req.url || "").split("?")[1] ?? "");
  if (vitrine) return vitrine.corpo === undefined ? res.writeHead(vitrine.status).end() : json(res, vitrine.status, vitrine.corpo);
  if (m === "POST" && (caminho === "/auth/login" || caminho === "/auth/refresh")) return json(res, 200, sessaoPadrao(estado));
  if (m === "POST" && caminho === "/auth/logout") return res.writeHead(204).end();
  if (m === "POST" && caminho === "/auth/pairing") {
    return json(res, 200, { codigo: crypto.randomBytes(32).toString("base64url"), vale_por_s: 120 });
  }
  if (m === "GET" && caminho.startsWith("/auth/pairing/")) return json(res, 202, { estado: "pendente" });
  const configuracoes = padraoDasConfiguracoes(m, caminho);
  if (configuracoes) return json(res, configuracoes.status, configuracoes.corpo);
  return json(res, 404, { code: "NAO_ENCONTRADO" });
}

function responder(regra, req, res) {
  const acao = regra.acao || "responder";
  if (acao === "silencio") return;
  if (acao === "fechar") return req.socket.destroy();
  if (regra.pedacos || regra.pedacos_base64) {
    const pedacos = regra.pedacos_base64 ? regra.pedacos_base64.map((b) => Buffer.from(b, "base64")) : regra.pedacos;
    return enviarEmPedacos(res, regra.status ?? 200, regra.cabecalhos || {}, pedacos, Number(regra.intervalo_ms || 0));
  }
  const corpo = bytesDoCorpo(regra);
  const cabecalhos = { ...(regra.cabecalhos || {}) };
  if (corpo.length > 0 && !Object.keys(cabecalhos).some((k) => k.toLowerCase() === "content-type")) {
    cabecalhos["Content-Type"] = "application/json";
  }
  if (acao === "cortar") {
    cabecalhos["Content-Length"] = String(Math.max(corpo.length, 2));
    res.writeHead(regra.status ?? 200, cabecalhos);
    res.write(corpo.subarray(0, Math.floor(corpo.length / 2)));
    // Let the head and the first half leave before the connection drops.
    setTimeout(() => req.socket.destroy(), 50);
    return;
  }
  cabecalhos["Content-Length"] = String(corpo.length);
  res.writeHead(regra.status ?? 200, cabecalhos);
  res.end(corpo);
}

// The connection's bytes are kept as they arrive, so each request's head can
// be recorded exactly; a request's head starts where the previous one's body
// ended.
function cabecaBruta(socket, tamanhoDoCorpo) {
  const bruto = Buffer.concat(socket.pirelaBruto || []);
  const inicio = socket.pirelaLido || 0;
  const fim = bruto.indexOf("\r\n\r\n", inicio);
  if (fim < 0) return null;
  socket.pirelaLido = fim + 4 + tamanhoDoCorpo;
  return bruto.subarray(inicio, fim + 4).toString("utf8");
}

// Starts the server; resolves once it listens.
export function criarApiDeTeste({ certificados, base = "/api/v1", porta = 0 }) {
  base = base.replace(/\/+$/, "");
  const estado = { regras: [], registro: [], ordem: 0, contador: 0, vitrine: criarVitrineDeTeste() };
  const mensagens = criarMensagensDiretas();
  const conversa = criarConversaDoCanal();
  const salas = criarSalasDeVoz();
  const contas = criarContasDeTeste();
  const doServidor = criarConfiguracoesDoServidor();
  const lojas = criarLojasDeTeste();
  const assistente = criarAssistenteDeTeste(catalogoDeTeste());

  const api = {
    porta: 0,
    base,
    mensagens,
    conversa,
    salas,
    contas,
    servidor: doServidor,
    lojas,
    assistente,
    roteiro(regras) {
      estado.regras = Array.isArray(regras) ? regras.map((r) => ({ ...r })) : [];
    },
    regra(r) {
      estado.regras.push({ ...r });
    },
    requisicoes() {
      return estado.registro;
    },
    limpar() {
      estado.regras = [];
      estado.registro = [];
      estado.vitrine.limpar();
      contas.limpar();
      doServidor.limpar();
      conversa.limpar();
      lojas.limpar();
      assistente.limpar();
    },
    fechar() {
      return new Promise((resolve) => {
        servidor.closeAllConnections?.();
        servidor.close(() => resolve());
      });
    },
  };

  function controle(req, res, caminho, corpo) {
    let valor = null;
    try {
      valor = corpo.length ? JSON.parse(corpo.toString("utf8")) : null;
    } catch {
      return json(res, 400, { erro: "JSON ilegível" });
    }
    if (req.method === "POST" && caminho === "/__controle/roteiro") {
      api.roteiro(valor?.regras);
      return json(res, 200, { regras: estado.regras.length });
    }
    if (req.method === "POST" && caminho === "/__controle/regra") {
      api.regra(valor);
      return json(res, 200, { regras: estado.regras.length });
    }
    if (req.method === "GET" && caminho === "/__controle/requisicoes") return json(res, 200, estado.registro);
    if (req.method === "POST" && caminho === "/__controle/limpar") {
      api.limpar();
      return json(res, 200, {});
    }
    return json(res, 404, { erro: "controle desconhecido" });
  }

  const servidor = https.createServer(
    {
      key: fs.readFileSync(path.join(certificados, "servidor.key")),
      cert: fs.readFileSync(path.join(certificados, "servidor.pem")),
      requestTimeout: 0,
    },
    (req, res) => {
      const partes = [];
      req.on("data", (p) => partes.push(p));
      req.on("end", () => {
        const corpo = Buffer.concat(partes);
        const url = req.url || "/";
        const semConsulta = url.split("?")[0];
        const cabeca = cabecaBruta(req.socket, corpo.length);
        cors(req, res);
        if (semConsulta.startsWith("/__controle/")) return controle(req, res, semConsulta, corpo);
        const caminho = semConsulta.startsWith(base + "/") ? semConsulta.slice(base.length) : null;
        estado.registro.push({
          ordem: estado.ordem++,
          metodo: req.method,
          caminho: caminho ?? semConsulta,
          url,
          cabecalhos: Array.from({ length: req.rawHeaders.length / 2 }, (_, i) => [
            req.rawHeaders[2 * i],
            Buffer.from(req.rawHeaders[2 * i + 1], "latin1").toString("utf8"),
          ]),
          cabeca,
          corpo: corpo.toString("utf8"),
          corpo_base64: corpo.toString("base64"),
          em_ms: Date.now(),
        });
        if (req.method === "OPTIONS") return res.writeHead(204).end();
        if (caminho === null) return json(res, 404, { code: "NAO_ENCONTRADO" });
        const regra = estado.regras.find((r) => casa(r, req.method, caminho));
        if (!regra) {
          return conversa.atender(req, res, caminho, corpo, json) || mensagens.atender(req, res, caminho, corpo, json) || salas.atender(req, res, caminho, corpo, json)
            || contas.atender(req, res, caminho, corpo, json) || doServidor.atender(req, res, caminho, corpo, json)
            || lojas.atender(req, res, caminho, corpo, json)
            || assistente.atender(req, res, caminho, corpo, json)
            || padrao(estado, req, res, caminho);
        }
        if (regra.vezes !== undefined) regra.vezes -= 1;
        const atraso = Number(regra.atraso_ms || 0);
        if (atraso > 0) setTimeout(() => responder(regra, req, res), atraso);
        else responder(regra, req, res);
      });
    },
  );

  servidor.on("secureConnection", (socket) => {
    socket.pirelaBruto = [];
    socket.on("data", (parte) => socket.pirelaBruto.push(parte));
  });

  return new Promise((resolve, reject) => {
    servidor.once("error", reject);
    servidor.listen(porta, "127.0.0.1", () => {
      api.porta = servidor.address().port;
      resolve(api);
    });
  });
}

async function principal() {
  const certificados = argumento("certificados");
  if (!certificados) {
    process.stderr.write("uso: api-de-teste.mjs --certificados PASTA [--base /api/v1] [--porta 0]\n");
    process.exit(2);
  }
  const api = await criarApiDeTeste({
    certificados,
    base: argumento("base", "/api/v1"),
    porta: Number(argumento("porta", "0")),
  });
  const encerrar = () => {
    api.fechar().then(() => process.exit(0));
    setTimeout(() => process.exit(0), 500).unref();
  };
  process.on("SIGTERM", encerrar);
  process.on("SIGINT", encerrar);
  process.stdin.on("end", encerrar);
  process.stdin.on("error", encerrar);
  process.stdin.resume();
  process.stdout.write(`porta=${api.porta}\n`);
}

if (process.argv[1] && import.meta.url === pathToFileURL(fs.realpathSync(process.argv[1])).href) principal();
