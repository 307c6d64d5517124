// The built program against the stand-in API, for tests that sign in in its
// real window. The program's HTTPS client reaches the stand-in through a
// CONNECT proxy that tunnels only the web host, with a certificate for that
// host signed by a throw-away CA that the client trusts as its system roots.
// Run under node --experimental-websocket (the inspector speaks WebSocket).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { criarApiDeTeste } from "./api-de-teste.mjs";
import { ambienteIsolado, conectarAPagina, criarEspera, dormir, iniciarComInspetor } from "./inspetor.mjs";
import { certificados } from "./paginas.mjs";

/** A session answer of the stand-in for account "7". */
export const sessaoDeTeste = (acesso, refresh) => ({
  acesso, acesso_expira_em: new Date(Date.now() + 3_600_000).toISOString(),
  expira_em: new Date(Date.now() + 30 * 86_400_000).toISOString(), conta: "7", refresh,
});

/**
 * Everything a window test needs: `api` (the stand-in), `iniciar()` (starts the program and answers
 * its page once the IPC object is there), `parar()`, `esperar`, `falhar(texto)` and `sair(codigo)`,
 * which both clean up and end the process, and `recebidos(metodo, caminho)`.
 */
export async function prepararPrograma({ programa, baseDaApi, prefixo, limiteTotal = 240_000 }) {
  const urlDaBase = new URL(baseDaApi);
  const autoridade = `${urlDaBase.hostname}:${urlDaBase.port || "443"}`;
  const raiz = fs.mkdtempSync(path.join(os.tmpdir(), `${prefixo}-`));
  let processo = null;
  let api = null;
  let proxy = null;
  let pastaDaCa = null;

  async function sair(codigo, texto) {
    if (texto) console.error(texto);
    try { processo?.kill("SIGKILL"); } catch {}
    try { proxy?.close(); } catch {}
    try { await api?.fechar(); } catch {}
    fs.rmSync(raiz, { recursive: true, force: true });
    if (pastaDaCa) fs.rmSync(pastaDaCa, { recursive: true, force: true });
    process.exit(codigo);
  }
  const falhar = (texto) => sair(1, `FALHOU: ${texto}`);
  setTimeout(() => falhar("time-out"), limiteTotal).unref();
  const esperar = criarEspera({ limite: 60_000, intervalo: 150, falhar });

  // The stand-in API, with a certificate that also names the web host.
  pastaDaCa = certificados([urlDaBase.hostname]);
  api = await criarApiDeTeste({ certificados: pastaDaCa, base: urlDaBase.pathname });
  const raizes = path.join(raiz, "raizes");
  fs.mkdirSync(raizes);
  fs.copyFileSync(path.join(pastaDaCa, "ca.pem"), path.join(raizes, "ca.pem"));
  execFileSync("openssl", ["rehash", raizes]);

  // CONNECT proxy: the web host goes to the stand-in, anything else is refused.
  proxy = net.createServer((cliente) => {
    cliente.once("data", (cabeca) => {
      const linha = cabeca.toString("latin1").split("\r\n")[0] ?? "";
      const [, alvo] = /^CONNECT (\S+) HTTP\/1\.[01]$/.exec(linha) ?? [];
      if (alvo !== autoridade) {
        cliente.end("HTTP/1.1 403 Forbidden\r\n\r\n");
        return;
      }
      const destino = net.connect(api.porta, "127.0.0.1", () => {
        cliente.write("HTTP/1.1 200 Connection Established\r\n\r\n");
        destino.pipe(cliente);
        cliente.pipe(destino);
      });
      destino.on("error", () => cliente.destroy());
      cliente.on("error", () => destino.destroy());
    });
  });
  await new Promise((ok) => proxy.listen(0, "127.0.0.1", ok));
  const enderecoDoProxy = `http://127.0.0.1:${proxy.address().port}`;

  const ambiente = {
    ...ambienteIsolado(raiz),
    https_proxy: enderecoDoProxy, HTTPS_PROXY: enderecoDoProxy, no_proxy: "", NO_PROXY: "",
    SSL_CERT_DIR: raizes, SSL_CERT_FILE: path.join(raizes, "ca.pem"),
  };

  // The page, through the web inspector; an evaluation that fails (a page
  // being replaced) answers undefined instead of ending the test.
  async function conectar(porta) {
    const pagina = await conectarAPagina(porta, esperar);
    const avaliar = async (expressao) => {
      const r = await pagina.avaliar(expressao, { limite: 5000 });
      if (!r || r.error || r.result?.wasThrown) return undefined;
      return r.result.result.value;
    };
    return { avaliar, fechar: pagina.fechar };
  }

  async function iniciar() {
    let porta;
    ({ processo, porta } = await iniciarComInspetor(programa, ambiente));
    const pagina = await conectar(porta);
    await esperar(async () => (await pagina.avaliar("typeof window.__PIRELA_IPC__ === 'object' && document.readyState === 'complete'")) === true,
      "the page and its IPC object");
    return pagina;
  }

  async function parar() {
    const fim = new Promise((ok) => processo.once("exit", ok));
    processo.kill("SIGTERM");
    const morto = await Promise.race([fim.then(() => true), dormir(10_000).then(() => false)]);
    if (!morto) {
      processo.kill("SIGKILL");
      await fim;
    }
    processo = null;
  }

  const recebidos = (metodo, caminho) => api.requisicoes().filter((r) => r.metodo === metodo && r.caminho === caminho);
  return { api, urlDaBase, ambiente, iniciar, parar, esperar, falhar, sair, recebidos };
}

/** The pairing code the stand-in hands a signed-out /entrar, for `entrarDoZero`'s rules. */
export const REGRA_DO_PAREAMENTO = { metodo: "POST", caminho: "/auth/pairing", status: 200, corpo: { codigo: "Pz-_" + "q".repeat(40), vale_por_s: 120 } };

/**
 * Opens /entrar, waits until the page knows it is signed out (its QR tab asks for a
 * code, answered by REGRA_DO_PAREAMENTO) and signs in by e-mail.
 */
export async function entrarDoZero(pagina, esperar, recebidos) {
  await pagina.avaliar("(location.assign('/entrar'), true)");
  await esperar(async () => recebidos("POST", "/auth/pairing").length > 0
    && (await pagina.avaliar("!!document.getElementById('aba-email')")) === true, "the signed-out sign-in page");
  await entrarPorEmail(pagina, esperar);
}

/** Signs in through the e-mail form of /entrar and waits for the page to leave it. */
export async function entrarPorEmail(pagina, esperar, { email = "ana@exemplo.com", senha = "senha certa" } = {}) {
  await pagina.avaliar("(document.getElementById('aba-email').click(), true)");
  await esperar(async () => (await pagina.avaliar("!!document.querySelector('input[type=password]')")) === true, "the e-mail form");
  await pagina.avaliar(`(() => {
    const por = (campo, valor) => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(campo, valor);
      campo.dispatchEvent(new Event('input', { bubbles: true }));
    };
    por(document.querySelector('input[type=email]'), ${JSON.stringify(email)});
    por(document.querySelector('input[type=password]'), ${JSON.stringify(senha)});
    [...document.querySelectorAll('button[type=submit]')].find(b => b.textContent === 'Entrar').click();
    return true; })()`);
  await esperar(async () => (await pagina.avaliar("location.pathname")) === "/", "the page to leave /entrar after signing in");
}
