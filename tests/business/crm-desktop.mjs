// The native CRM's authorisation in the built program's window: the https
// address is handed to the system browser (a stand-in xdg-open on PATH) and
// the window stays on the integrations section.
//   node --experimental-websocket crm-desktop.mjs <pirela> <the build's API base URL>
import fs from "node:fs";
import path from "node:path";
import { EMPRESA, perfilDaEmpresa, permissoesDoCargo } from "../apoio/business.mjs";
import { entrarPorEmail, prepararPrograma, sessaoDeTeste as sessao } from "../apoio/programa-com-api.mjs";

const [programa, baseDaApi] = process.argv.slice(2);
const { api, ambiente, iniciar, parar, esperar, falhar, sair, recebidos } =
  await prepararPrograma({ programa, baseDaApi, prefixo: "business-crm-desktop" });

// The system browser: an xdg-open that notes each address it is given.
const pasta = path.join(ambiente.HOME, "bin");
const ABERTOS = path.join(ambiente.HOME, "abertos.txt");
fs.mkdirSync(pasta, { recursive: true });
fs.writeFileSync(path.join(pasta, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${ABERTOS}'\n`, { mode: 0o755 });
ambiente.PATH = `${pasta}:${ambiente.PATH ?? "/usr/bin:/bin"}`;

api.roteiro([
  { metodo: "POST", caminho: "/auth/login", status: 200, corpo: sessao("acesso-da-entrada", "refresh-da-entrada") },
  { metodo: "POST", caminho: "/auth/refresh", status: 200, corpo: sessao("acesso-renovado", "refresh-renovado") },
  { metodo: "POST", caminho: "/auth/pairing", status: 200, corpo: { codigo: "Pz-_" + "q".repeat(40), vale_por_s: 120 } },
]);

const pagina = await iniciar();
await pagina.avaliar("(location.assign('/entrar'), true)");
await esperar(async () => recebidos("POST", "/auth/pairing").length > 0
  && (await pagina.avaliar("!!document.getElementById('aba-email')")) === true, "the signed-out sign-in page");
await entrarPorEmail(pagina, esperar);

// Only the program's own client reaches the stand-in: the window's reads
// fail until the console's REST answers are handed to the page in place, and
// its "Tentar de novo" reads them.
await pagina.avaliar(`(location.assign('/business?conta=${EMPRESA.id}&secao=crm'), true)`);
const DE_NOVO = "[...document.querySelectorAll('button')].find(b => b.textContent === 'Tentar de novo')";
await esperar(async () => (await pagina.avaliar(`!!${DE_NOVO}`)) === true, "the console's failed first read");
const C = `/business/${EMPRESA.id}`;
const AUTORIZACAO = "https://vemra.exemplo/oauth/authorize?estado=e1";
const respostas = {
  "GET /users/@me": { conta: "7", username: "ana", nome_de_exibicao: "Ana" },
  "GET /business": [EMPRESA],
  "GET /business/invites": [],
  [`GET ${C}/permissions/me`]: permissoesDoCargo("dono"),
  [`GET ${C}`]: perfilDaEmpresa(),
  [`GET ${C}/integrations`]: {
    conectado: null, vemra_disponivel: true, reconectar_pelo_cnpj: false, outros: [], eventos: [], produtos_sem_fiscal: null,
    nativo: { nome: "Vemra", descricao: "O CRM do Pirela.", modulos: [] },
  },
  [`POST ${C}/integrations/vemra/authorize`]: { url: AUTORIZACAO },
};
await pagina.avaliar(`(() => {
  const respostas = ${JSON.stringify(respostas)};
  window.__autorizacoes = 0;
  const original = window.fetch;
  window.fetch = (entrada, opcoes = {}) => {
    const url = new URL(String(entrada instanceof Request ? entrada.url : entrada), location.href);
    const caminho = url.pathname.replace(/^.*\\/api\\/v1/, "");
    if (!caminho.startsWith("/business") && caminho !== "/users/@me") return original(entrada, opcoes);
    const chave = (opcoes.method || "GET").toUpperCase() + " " + caminho;
    if (chave.endsWith("/vemra/authorize")) window.__autorizacoes += 1;
    const corpo = chave in respostas ? respostas[chave] : { code: "NAO_ENCONTRADO" };
    return Promise.resolve(new Response(JSON.stringify(corpo), { status: chave in respostas ? 200 : 404, headers: { "content-type": "application/json" } }));
  };
  return true; })()`);
await pagina.avaliar(`(${DE_NOVO}.click(), true)`);

const BOTAO = "[...document.querySelectorAll('button')].find(b => b.textContent === 'Conectar com Vemra')";
await esperar(async () => (await pagina.avaliar(`!!${BOTAO}`)) === true, "the native CRM's connect button");
await pagina.avaliar(`(${BOTAO}.click(), true)`);
await esperar(async () => fs.existsSync(ABERTOS) && fs.readFileSync(ABERTOS, "utf8").split("\n").includes(AUTORIZACAO),
  "the authorisation address handed to xdg-open");
// The window stays where it was, with the page that asked.
await new Promise((ok) => setTimeout(ok, 1000));
const onde = await pagina.avaliar("location.pathname + location.search");
if (onde !== `/business?conta=${EMPRESA.id}&secao=crm`) falhar(`the window left the section: ${onde}`);
if ((await pagina.avaliar("window.__autorizacoes")) !== 1) falhar("the page that asked for the authorisation is gone");
if ((await pagina.avaliar("document.querySelector('h1')?.textContent")) !== "Integração com CRM") falhar("the integrations heading is gone");
pagina.fechar();
await parar();
console.log("ok: the native CRM's authorisation goes to the system browser and the window stays");
await sair(0);
