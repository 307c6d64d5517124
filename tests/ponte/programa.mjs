// The built program from outside: its window under Xvfb, its tray icon and
// menu on the session bus, its page through the web inspector.
//   node --experimental-websocket programa.mjs <pirela> <fechar_janela>
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, rmSync, mkdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ambienteIsolado, conectarAPagina, criarEspera, dormir, iniciarComInspetor } from "../apoio/inspetor.mjs";

const [programa, fecharJanela] = process.argv.slice(2);
const raiz = mkdtempSync(join(tmpdir(), "ponte-programa-"));
const ambiente = ambienteIsolado(raiz);
mkdirSync(ambiente.XDG_CONFIG_HOME, { recursive: true });
writeFileSync(join(ambiente.XDG_CONFIG_HOME, "user-dirs.dirs"), 'XDG_DOWNLOAD_DIR="$HOME/Baixados"\n');

let primeira;
const sair = (codigo, texto) => {
  if (texto) console.error(texto);
  try { primeira?.kill("SIGKILL"); } catch {}
  rmSync(raiz, { recursive: true, force: true });
  process.exit(codigo);
};
const falhar = (texto) => sair(1, `FALHOU: ${texto}`);
setTimeout(() => falhar("time-out"), 240_000).unref();

const esperar = criarEspera({ limite: 60_000, intervalo: 100, falhar });

function janelaVisivel(pid) {
  try {
    return execFileSync("xdotool", ["search", "--onlyvisible", "--pid", String(pid), "--name", "^Pirela$"],
      { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim().split("\n")[0] || "";
  } catch { return ""; }
}
function janelaQualquer(pid) {
  try {
    return execFileSync("xdotool", ["search", "--pid", String(pid), "--name", "^Pirela$"],
      { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim().split("\n")[0] || "";
  } catch { return ""; }
}

function dbus(destino, caminho, metodo, ...args) {
  execFileSync("dbus-send", ["--session", "--print-reply", `--dest=${destino}`, caminho, metodo, ...args],
    { stdio: "ignore", env: ambiente });
}
const icone = () => `org.kde.StatusNotifierItem-${primeira.pid}-1`;
const cliqueEsquerdo = () => dbus(icone(), "/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0");
const cliqueDireito = () => dbus(icone(), "/StatusNotifierItem", "org.kde.StatusNotifierItem.ContextMenu", "int32:0", "int32:0");
// Menu items are numbered from 1 in menu order: "abrir", then "sair".
const menu = (n) => dbus(icone(), "/MenuBar", "com.canonical.dbusmenu.Event", `int32:${n}`, "string:clicked",
  "variant:int32:0", "uint32:0");

// The page, through the inspector protocol; a failed evaluation ends the test.
async function conectar(porta) {
  const pagina = await conectarAPagina(porta, esperar);
  return async (expressao) => {
    const r = await pagina.avaliar(expressao, { parametros: { awaitPromise: true } });
    if (r.error || r.result?.wasThrown) falhar(`evaluate ${expressao}: ${JSON.stringify(r)}`);
    return r.result.result.value;
  };
}

// The inspector does not wait for promises: the outcome is parked on the page and read back.
let contador = 0;
async function esperarNaPagina(avaliar, expressao) {
  const id = `p${++contador}`;
  await avaliar(`(window.__res = window.__res || {}, Promise.resolve(${expressao}).then(
    v => { __res.${id} = {v: v === undefined ? null : v}; }, e => { __res.${id} = {e: String(e)}; }), 0)`);
  const r = await esperar(async () => JSON.parse(await avaliar(`JSON.stringify(window.__res.${id} ?? null)`)),
    `the page's answer to ${expressao}`);
  if ("e" in r) falhar(`${expressao} rejected: ${r.e}`);
  return r.v;
}

const { processo: lancada, porta } = await iniciarComInspetor(programa, ambiente);
primeira = lancada;
let fimDaPrimeira = null;
primeira.on("exit", (codigo, sinal) => { fimDaPrimeira = { codigo, sinal }; });

await esperar(() => janelaVisivel(primeira.pid), "the window to map");
const idDaJanela = janelaVisivel(primeira.pid);
const avaliar = await conectar(porta);
await esperar(() => avaliar("typeof window.__PIRELA_IPC__ === 'object' && document.readyState === 'complete'"),
  "the page and its IPC object");

// Every "pirela:abrir" is kept in session storage, which a navigation keeps.
const OUVIR = `(() => { if (window.__ouvindo) return true; window.__ouvindo = true;
  addEventListener('pirela:abrir', e => { const a = JSON.parse(sessionStorage.getItem('abertos') || '[]');
    a.push(e.detail); sessionStorage.setItem('abertos', JSON.stringify(a)); }); return true; })()`;
const abertos = async () => { await avaliar(OUVIR); return JSON.parse(await avaliar("sessionStorage.getItem('abertos') || '[]'")); };
// A route handed to the page moves it on (signed out, it ends on "/entrar"),
// and a page loaded anew has lost the listener: wait until the address has
// held still for a second, then listen again.
async function assentar() {
  let antes = "";
  let desde = Date.now();
  await esperar(async () => {
    const agora = await avaliar("location.href + '|' + document.readyState");
    if (agora !== antes) [antes, desde] = [agora, Date.now()];
    return agora.endsWith("|complete") && Date.now() - desde >= 1000;
  }, "the page to settle");
  await abertos();
}
const notificar = (url) => esperarNaPagina(avaliar, `window.__PIRELA_IPC__.invocar('notificar_nativo',
  {titulo: 'Nova mensagem', corpo: 'Ana: oi', url: ${JSON.stringify(url)}})`);
const fechar = async () => {
  execFileSync(fecharJanela, [idDaJanela], { stdio: "ignore" });
  await esperar(() => !janelaVisivel(primeira.pid), "the window to hide on close");
  if (fimDaPrimeira) falhar("closing the window ended the program");
  if (!janelaQualquer(primeira.pid)) falhar("closing destroyed the window");
};

// 0. The page's Notification object reports "granted", and its requests are refused.
if ((await avaliar("Notification.permission")) !== "granted") falhar("Notification.permission is not granted");
const pedido = await esperarNaPagina(avaliar, "Notification.requestPermission().then(() => 'resolvida', e => e)");
if (pedido !== "Command plugin:notification|request_permission not allowed by ACL")
  falhar(`Notification.requestPermission gave ${JSON.stringify(pedido)}`);

// Start-with-the-system and saving through the application's own services.
// The first run turned starting with the system on.
if ((await esperarNaPagina(avaliar, "window.__PIRELA_IPC__.invocar('abrir_com_o_sistema')")) !== true)
  falhar("abrir_com_o_sistema is not true after the first run");
if ((await esperarNaPagina(avaliar, "window.__PIRELA_IPC__.invocar('definir_abrir_com_o_sistema', {ligar: false})")) !== true)
  falhar("definir_abrir_com_o_sistema(false) failed");
if ((await esperarNaPagina(avaliar, "window.__PIRELA_IPC__.invocar('abrir_com_o_sistema')")) !== false)
  falhar("abrir_com_o_sistema is not false after turning it off");
const salvo = await esperarNaPagina(avaliar, `window.__PIRELA_IPC__.invocar('salvar_arquivo',
  new TextEncoder().encode('oi'), {headers: {'x-nome': encodeURIComponent('nota: 1.txt')}})`);
if (salvo !== join(ambiente.HOME, "Baixados", "nota_ 1.txt")) falhar(`salvar_arquivo answered ${salvo}`);

// 1. Close hides; a route with a quote, a backslash and a line break reaches the page once.
await abertos();
const rota = '/mensagens?de="a\\b"\nfim';
const resposta = await notificar(rota);
if (resposta !== null) falhar(`notificar_nativo answered ${JSON.stringify(resposta)}`);
await fechar();
cliqueDireito();
await dormir(500);
if (janelaVisivel(primeira.pid)) falhar("a right click brought the window forward");
cliqueEsquerdo();
await esperar(() => janelaVisivel(primeira.pid), "a left click to show the window");
await esperar(async () => (await abertos()).length === 1, "pirela:abrir after the left click");
if (JSON.stringify(await abertos()) !== JSON.stringify([rota])) falhar(`page got ${JSON.stringify(await abertos())}`);
cliqueEsquerdo();
await dormir(500);
if ((await abertos()).length !== 1) falhar("a second click sent the route again");
await assentar();

// 2. Two notifications: only the second route; "Abrir o Pirela" brings it.
await notificar("/primeira");
await notificar("/segunda");
await notificar("https://exemplo.com/");
await fechar();
menu(1);
await esperar(() => janelaVisivel(primeira.pid), "'Abrir o Pirela' to show the window");
await esperar(async () => (await abertos()).length === 2, "pirela:abrir after 'Abrir o Pirela'");
if ((await abertos())[1] !== "/segunda") falhar(`page got ${JSON.stringify(await abertos())}`);
await assentar();

// 3. A second launch (arguments and all) exits 0 and brings the first window forward.
await notificar("/terceira");
await fechar();
const segunda = spawn(programa, ["--oculto", "qualquer coisa"], { env: ambiente, stdio: "ignore" });
const codigoDaSegunda = await new Promise((ok) => segunda.on("exit", (c) => ok(c)));
if (codigoDaSegunda !== 0) falhar(`the second launch exited ${codigoDaSegunda}`);
await esperar(() => janelaVisivel(primeira.pid), "the second launch to bring the window forward");
await esperar(async () => (await abertos()).length === 3, "pirela:abrir after the second launch");

// 4. "Sair" ends the program with code 0, here with the window hidden.
await fechar();
menu(2);
await esperar(() => fimDaPrimeira, "'Sair' to end the program");
if (fimDaPrimeira.codigo !== 0) falhar(`'Sair' exited with ${JSON.stringify(fimDaPrimeira)}`);
primeira = null;
console.log("ok");
sair(0);
