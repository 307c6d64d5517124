// The built web interface as the desktop window runs it, for the page suites
// of the messages: the shell's flag and IPC object (native notifications
// kept in `window.__notificacoes`), REST calls sent to the stand-in API and
// the gateway's socket relayed to the stand-in gateway.
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const BASE_DA_API = new URL(process.env.PIRELA_BASE_DA_API ?? "https://pirela.com.br/api/v1");
const WebSocket = createRequire(path.resolve(AQUI, "../gateway/package.json"))("ws");

const PONTE = `
  window.__notificacoes = [];
  Object.defineProperty(window, "__PIRELA_DESKTOP__", { value: true });
  Object.defineProperty(window, "__PIRELA_IPC__", { value: { invocar: async (c, a) => {
    if (c === "sessao_renovar") {
      return { acesso: "conta-81", conta: "81", acesso_expira_em: new Date(Date.now() + 3600e3).toISOString(), expira_em: "" };
    }
    if (c === "notificar_nativo") window.__notificacoes.push(a);
    return null;
  } } });`;

/** A signed-in page of account 81 at `rota`; `antes` runs in the page before its scripts. */
export async function abrirNaJanela({ cena, servidor, gateway, rota, antes = "", contexto = {} }) {
  const ctx = await cena.navegador.newContext({ ignoreHTTPSErrors: true, ...contexto });
  await ctx.route(
    (url) => url.origin === BASE_DA_API.origin && url.pathname.startsWith(BASE_DA_API.pathname + "/"),
    async (rota) => {
      const url = new URL(rota.request().url());
      const abaixo = url.pathname.slice(BASE_DA_API.pathname.length);
      try {
        const resposta = await rota.fetch({ url: `https://127.0.0.1:${cena.api.porta}/api/v1${abaixo}${url.search}`, timeout: 20_000 });
        await rota.fulfill({ response: resposta });
      } catch {
        await rota.abort("connectionfailed").catch(() => {});
      }
    },
  );
  await ctx.routeWebSocket(/\/gateway$/, (rota) => {
    const acima = new WebSocket(gateway.endereco);
    const espera = [];
    acima.on("open", () => espera.splice(0).forEach((m) => acima.send(m)));
    acima.on("message", (m) => rota.send(String(m)));
    acima.on("close", () => rota.close().catch(() => {}));
    rota.onMessage((m) => (acima.readyState === WebSocket.OPEN ? acima.send(m) : espera.push(m)));
    rota.onClose(() => acima.close());
  });
  const pagina = await ctx.newPage();
  await pagina.addInitScript(PONTE + antes);
  await pagina.goto(servidor.origem + rota);
  return { ctx, pagina };
}
