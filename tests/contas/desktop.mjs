// E-mail sign-in end to end in the built program's window: the page calls
// sessao_entrar, the native side posts to the stand-in API and keeps the
// renewal token in the keyring; a restart stays signed in through
// sessao_renovar; sessao_sair signs out, and the next start is signed out;
// then the QR tab pairs through the native commands and signs in.
//   node --experimental-websocket desktop.mjs <pirela> <the build's API base URL>
import { entrarPorEmail, prepararPrograma, sessaoDeTeste as sessao } from "../apoio/programa-com-api.mjs";

const [programa, baseDaApi] = process.argv.slice(2);
const { api, urlDaBase, iniciar, parar, esperar, falhar, sair, recebidos } =
  await prepararPrograma({ programa, baseDaApi, prefixo: "contas-desktop" });

const CODIGO = "Pz-_" + "q".repeat(40);
api.roteiro([
  { metodo: "POST", caminho: "/auth/login", status: 200, corpo: sessao("acesso-da-entrada", "refresh-da-entrada") },
  { metodo: "POST", caminho: "/auth/refresh", status: 200, corpo: sessao("acesso-renovado", "refresh-renovado") },
  { metodo: "POST", caminho: "/auth/logout", status: 204 },
  { metodo: "POST", caminho: "/auth/pairing", status: 200, corpo: { codigo: CODIGO, vale_por_s: 120 } },
]);

// Opens /entrar (a full load) and answers where the page settles: "/" when
// it left for home (signed in), "/entrar" when it stays (signed out: the QR
// tab then asks for a pairing code, which only happens once the session is
// known to be out).
async function abrirEntrar(pagina) {
  const codigosAntes = recebidos("POST", "/auth/pairing").length;
  await pagina.avaliar("(window.__velha = true, location.assign('/entrar'), true)");
  return esperar(async () => {
    const onde = await pagina.avaliar("JSON.stringify({ p: location.pathname, velha: window.__velha === true, pronto: document.readyState })");
    if (!onde) return false;
    const { p, velha, pronto } = JSON.parse(onde);
    if (velha || pronto !== "complete") return false;
    if (p === "/") return "/";
    if (p.startsWith("/entrar") && recebidos("POST", "/auth/pairing").length > codigosAntes) return "/entrar";
    return false;
  }, "/entrar to settle");
}

// 1. Signed out at first: /entrar stays, with the e-mail tab and no phone tab.
let pagina = await iniciar();
if ((await abrirEntrar(pagina)) !== "/entrar") falhar("signed in before any sign-in");
await esperar(async () => (await pagina.avaliar("!!document.getElementById('aba-email')")) === true, "the e-mail tab");
const abas = await pagina.avaliar("JSON.stringify([...document.querySelectorAll('[role=tab]')].map(t => t.textContent))");
if (abas !== JSON.stringify(["QR code pelo app", "E-mail"])) falhar(`tabs on the desktop: ${abas}`);

// 2. Sign in through the e-mail form.
await entrarPorEmail(pagina, esperar);
const logins = recebidos("POST", "/auth/login");
if (logins.length !== 1) falhar(`${logins.length} login requests`);
if (logins[0].corpo !== JSON.stringify({ codigo_mfa: null, email: "ana@exemplo.com", plataforma: "windows", senha: "senha certa" })) {
  falhar(`login body ${logins[0].corpo}`);
}
pagina.fechar();

// 3. A restart stays signed in: the renewal token came from the keyring.
await parar();
const antes = recebidos("POST", "/auth/refresh").length;
pagina = await iniciar();
if ((await abrirEntrar(pagina)) !== "/") falhar("after a restart the page was signed out");
const renovacoes = recebidos("POST", "/auth/refresh").slice(antes);
if (renovacoes.length < 1 || renovacoes[0].corpo !== JSON.stringify({ refresh: "refresh-da-entrada" })) {
  falhar(`renewal after restart: ${JSON.stringify(renovacoes.map((r) => r.corpo))}`);
}

// 4. Sign out through the native command, with the current access token.
const resposta = await pagina.avaliar(`(window.__saiu = null, window.__PIRELA_IPC__.invocar('sessao_sair', { acesso: 'acesso-renovado' })
  .then(v => { window.__saiu = JSON.stringify({ v }); }, e => { window.__saiu = JSON.stringify({ e }); }), true)`);
if (resposta !== true) falhar("could not call sessao_sair");
const saida = await esperar(async () => await pagina.avaliar("window.__saiu"), "sessao_sair to answer");
if (saida !== JSON.stringify({ v: null })) falhar(`sessao_sair answered ${saida}`);
const logout = recebidos("POST", "/auth/logout");
const autorizacao = logout[0]?.cabecalhos.find(([n]) => n.toLowerCase() === "authorization")?.[1];
if (logout.length !== 1 || autorizacao !== "Bearer acesso-renovado") falhar(`logout: ${JSON.stringify(logout.map((r) => r.cabecalhos))}`);
pagina.fechar();

// 5. Signed out, also after a restart, and no renewal is even sent.
await parar();
const depoisDeSair = recebidos("POST", "/auth/refresh").length;
pagina = await iniciar();
if ((await abrirEntrar(pagina)) !== "/entrar") falhar("after signing out the page was still signed in");
if (recebidos("POST", "/auth/refresh").length !== depoisDeSair) falhar("a renewal was sent with no stored token");

// 6. The QR tab: a code on the web origin, made natively; approved, it signs in.
const link = await esperar(async () => await pagina.avaliar("document.querySelector('[data-pareamento] img') && document.querySelector('[data-pareamento]').getAttribute('data-pareamento')"),
  "the QR code");
const ultimo = recebidos("POST", "/auth/pairing").map((r) => JSON.parse(r.corpo)).at(-1);
if (link !== `${urlDaBase.origin}/parear#${CODIGO}`) falhar(`pairing link ${link}`);
if (JSON.stringify(ultimo) !== JSON.stringify({ dispositivo: "App do Pirela no computador", lembrar: true, plataforma: "windows" })) {
  falhar(`pairing request ${JSON.stringify(ultimo)}`);
}
api.regra({ metodo: "GET", caminho: `/auth/pairing/${CODIGO}`, status: 200, corpo: sessao("acesso-pareado", "refresh-pareado") });
await esperar(async () => (await pagina.avaliar("location.pathname")) === "/", "the page to leave /entrar once the code is approved");
pagina.fechar();
await parar();
console.log("ok: sign-in, restart, sign-out, QR pairing");
await sair(0);
