// The settings page in the built program's window, signed in by e-mail: the
// notification status reads as granted, the start-with-the-system switch
// shows the native setting and changes it both ways, and the data export is
// saved into the Downloads folder with the saved notice.
//   node --experimental-websocket ajustes-desktop.mjs <pirela> <the build's API base URL>
import fs from "node:fs";
import path from "node:path";
import { entrarDoZero, prepararPrograma, REGRA_DO_PAREAMENTO, sessaoDeTeste as sessao } from "../apoio/programa-com-api.mjs";

const [programa, baseDaApi] = process.argv.slice(2);
const { api, ambiente, iniciar, parar, esperar, falhar, sair, recebidos } =
  await prepararPrograma({ programa, baseDaApi, prefixo: "contas-ajustes-desktop" });

// A Downloads folder of another name, as a localised desktop has.
fs.mkdirSync(ambiente.XDG_CONFIG_HOME, { recursive: true });
fs.writeFileSync(path.join(ambiente.XDG_CONFIG_HOME, "user-dirs.dirs"), 'XDG_DOWNLOAD_DIR="$HOME/Baixados"\n');
const SALVO = path.join(ambiente.HOME, "Baixados", "meus-dados.json");

const EXPORTADOS = { conta: { nome: "Ana", username: "ana" }, servidores: [{ id: "9", nome: "Brejo" }] };
api.roteiro([
  { metodo: "POST", caminho: "/auth/login", status: 200, corpo: sessao("acesso-da-entrada", "refresh-da-entrada") },
  { metodo: "POST", caminho: "/auth/refresh", status: 200, corpo: sessao("acesso-renovado", "refresh-renovado") },
  REGRA_DO_PAREAMENTO,
]);

const pagina = await iniciar();
await entrarDoZero(pagina, esperar, recebidos);

// The inspector does not wait for promises: the outcome is parked on the page and read back.
let contador = 0;
async function esperarNaPagina(expressao) {
  const id = `p${++contador}`;
  await pagina.avaliar(`(window.__res = window.__res || {}, Promise.resolve(${expressao}).then(
    v => { __res.${id} = {v: v === undefined ? null : v}; }, e => { __res.${id} = {e: String(e)}; }), 0)`);
  const r = await esperar(async () => {
    const lido = await pagina.avaliar(`JSON.stringify(window.__res?.${id} ?? null)`);
    return lido ? JSON.parse(lido) : null;
  }, `the page's answer to ${expressao}`);
  if ("e" in r) falhar(`${expressao} rejected: ${r.e}`);
  return r.v;
}
const nativo = () => esperarNaPagina("window.__PIRELA_IPC__.invocar('abrir_com_o_sistema')");
const ROTULO = "[...document.querySelectorAll('label')].find(l => l.textContent === 'Abrir o Pirela com o computador')";
const CHAVE = `(() => { const l = ${ROTULO}; return l ? document.getElementById(l.htmlFor) : null; })()`;
const estadoDaChave = () => pagina.avaliar(`${CHAVE}?.getAttribute('aria-checked') ?? null`);
const texto = (t) => pagina.avaliar(`document.body.textContent.includes(${JSON.stringify(t)})`);

// 1. Notifications: always granted here, and the switch follows the native setting both ways.
await pagina.avaliar("(location.assign('/configuracoes?secao=notificacoes'), true)");
await esperar(async () => typeof (await estadoDaChave()) === "string", "the start-with-the-system switch");
await esperar(async () => (await texto("Ativas neste aparelho — chegam mesmo com o Pirela fechado.")) === true, "the desktop's notification status");
if ((await texto("Ativar notificações")) !== false) falhar("the desktop offers to turn notifications on");
for (let vez = 0; vez < 2; vez++) {
  const antes = await nativo();
  if (typeof antes !== "boolean") falhar(`abrir_com_o_sistema answered ${JSON.stringify(antes)}`);
  await esperar(async () => (await estadoDaChave()) === String(antes), `the switch to read ${antes}`);
  await pagina.avaliar(`(${CHAVE}.click(), true)`);
  await esperar(async () => (await estadoDaChave()) === String(!antes), `the switch to turn ${!antes}`);
  await esperar(async () => (await nativo()) === !antes, `the native setting to turn ${!antes}`);
}

// 2. The export, saved into Downloads through the native command, with its
// notice. The window's own requests do not reach the stand-in (only the
// program's client goes through the proxy), so the page is handed the two
// REST answers in place and moves there through its router, keeping them.
await pagina.avaliar(`(() => {
  const respostas = {
    "/users/@me/requests": ${JSON.stringify(JSON.stringify([{ id: "r9", direito: "portabilidade", situacao: "concluido", vence_em: "2027-01-15", desistivel_ate: null }]))},
    "/users/@me/exports/r9": ${JSON.stringify(JSON.stringify(EXPORTADOS))},
  };
  const original = window.fetch;
  window.fetch = (entrada, opcoes) => {
    const caminho = new URL(String(entrada), location.href).pathname.replace(/^.*\\/api\\/v1/, "");
    return caminho in respostas
      ? Promise.resolve(new Response(respostas[caminho], { status: 200, headers: { "content-type": "application/json" } }))
      : original(entrada, opcoes);
  };
  window.next.router.push('/configuracoes?secao=privacidade');
  return true; })()`);
const BOTAO = "[...document.querySelectorAll('button')].find(b => b.textContent === 'Baixar meus dados')";
await esperar(async () => (await pagina.avaliar(`!!${BOTAO}`)) === true, "the export's download button");
await pagina.avaliar(`(${BOTAO}.click(), true)`);
await esperar(async () => fs.existsSync(SALVO) && fs.readFileSync(SALVO, "utf8") === JSON.stringify(EXPORTADOS, null, 2),
  "meus-dados.json in Downloads, indented by two spaces");
await esperar(async () => (await pagina.avaliar("document.querySelector('.toast__texto')?.textContent ?? ''")) === "Salvo em Baixados: meus-dados.json",
  "the saved notice");
pagina.fechar();
await parar();
console.log("ok: notification status, start with the system both ways, the export in Downloads");
await sair(0);
