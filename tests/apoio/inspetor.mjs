// Driving the built program from outside: its own home under a scratch
// folder, and its page through the WebKit inspector protocol, which the
// program serves over HTTP when WEBKIT_INSPECTOR_HTTP_SERVER names an address.
// How a failed wait or evaluation ends the test stays with each test: some
// exit through their own clean-up, some throw.
import { spawn } from "node:child_process";
import { chmodSync, mkdirSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";

export const dormir = (ms) => new Promise((ok) => setTimeout(ok, ms));

export const portaLivre = () => new Promise((ok) => {
  const s = createServer().listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => ok(p)); });
});

/** esperar(condicao, oque): polls until condicao answers something truthy; past limite, falhar("waited for <oque>"). */
export function criarEspera({ limite, intervalo, falhar }) {
  return async (condicao, oque) => {
    const fim = Date.now() + limite;
    for (;;) {
      const v = await condicao();
      if (v) return v;
      if (Date.now() > fim) return falhar(`waited for ${oque}`);
      await dormir(intervalo);
    }
  };
}

/** The environment of a program whose home, settings and runtime folder all live under raiz. */
export function ambienteIsolado(raiz) {
  const ambiente = {
    ...process.env,
    HOME: join(raiz, "casa"),
    XDG_RUNTIME_DIR: join(raiz, "run"),
    XDG_CONFIG_HOME: join(raiz, "casa", ".config"),
    XDG_DATA_HOME: join(raiz, "casa", ".local", "share"),
    ASAN_OPTIONS: `${process.env.ASAN_OPTIONS ?? ""}:detect_leaks=0`,
  };
  mkdirSync(ambiente.HOME, { recursive: true });
  mkdirSync(ambiente.XDG_RUNTIME_DIR, { recursive: true });
  chmodSync(ambiente.XDG_RUNTIME_DIR, 0o700);
  return ambiente;
}

/** Starts the program with its inspector on a free loopback port. */
export async function iniciarComInspetor(programa, ambiente) {
  const porta = await portaLivre();
  const processo = spawn(programa, [], { env: { ...ambiente, WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${porta}` },
    stdio: ["ignore", "ignore", "inherit"] });
  return { processo, porta };
}

/**
 * The page behind the inspector on porta. avaliar(expressao, { parametros, limite }) sends one
 * Runtime.evaluate (parametros join expression and returnByValue) and answers the page's reply as
 * it came, or null when limite ms pass first; reading the reply is the test's.
 */
export async function conectarAPagina(porta, esperar) {
  const lista = await esperar(async () => {
    try { const r = await fetch(`http://127.0.0.1:${porta}/`); const t = await r.text(); return t.includes("/socket/") && t; }
    catch { return false; }
  }, "the inspector's target list");
  const caminho = lista.match(/(\/socket\/[^']+\/WebPage)/)[1];
  const ws = new WebSocket(`ws://127.0.0.1:${porta}${caminho}`);
  let alvo, seq = 0;
  const pendentes = new Map();
  ws.onmessage = (m) => {
    const msg = JSON.parse(m.data);
    if (msg.method === "Target.targetCreated") alvo = msg.params.targetInfo.targetId;
    if (msg.method === "Target.dispatchMessageFromTarget") {
      const dentro = JSON.parse(msg.params.message);
      pendentes.get(dentro.id)?.(dentro);
      pendentes.delete(dentro.id);
    }
  };
  await new Promise((ok, erro) => { ws.onopen = ok; ws.onerror = erro; });
  await esperar(() => alvo, "the page target");
  const avaliar = (expressao, { parametros = {}, limite } = {}) => {
    const id = ++seq;
    const resposta = new Promise((ok) => {
      pendentes.set(id, ok);
      if (limite !== undefined) setTimeout(() => ok(null), limite);
    });
    ws.send(JSON.stringify({ id, method: "Target.sendMessageToTarget", params: { targetId: alvo,
      message: JSON.stringify({ id, method: "Runtime.evaluate",
        params: { expression: expressao, ...parametros, returnByValue: true } }) } }));
    return resposta;
  };
  return { avaliar, fechar: () => ws.close() };
}
