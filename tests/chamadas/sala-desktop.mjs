// A voice room in the built program's window: this web view has no WebRTC,
// so a double click on a room in the channel list leaves the lobby showing
// the reason, and asks the service for nothing it cannot use.
//   node --experimental-websocket sala-desktop.mjs <pirela> <the build's API base URL>
import { regrasDosCanais } from "../apoio/canais.mjs";
import { entrarDoZero, prepararPrograma, REGRA_DO_PAREAMENTO, sessaoDeTeste } from "../apoio/programa-com-api.mjs";

const AVISO = "Chamadas e salas de voz não funcionam nesta janela: o navegador do sistema não tem WebRTC.";
const [programa, baseDaApi] = process.argv.slice(2);
const { api, iniciar, parar, esperar, falhar, sair, recebidos } = await prepararPrograma({ programa, baseDaApi, prefixo: "sala-desktop" });
api.roteiro([
  { metodo: "POST", caminho: "/auth/login", status: 200, corpo: sessaoDeTeste("acesso-da-entrada", "refresh-da-entrada") },
  // A fresh page load renews the session.
  { metodo: "POST", caminho: "/auth/refresh", status: 200, corpo: sessaoDeTeste("acesso-renovado", "refresh-renovado") },
  REGRA_DO_PAREAMENTO,
]);

const pagina = await iniciar();
await entrarDoZero(pagina, esperar, recebidos);

// The window's own requests do not reach the stand-in (only the program's
// client goes through the proxy): the page is handed the servers' answers in
// place and moves to the room through its router, keeping them.
const respostas = Object.fromEntries(regrasDosCanais()
  .filter((r) => r.metodo === "GET" && r.caminho && r.corpo !== undefined)
  .map((r) => [r.caminho, JSON.stringify(r.corpo)]));
respostas["/guilds/100/members/7/permissions"] = JSON.stringify({ efetiva: "3", passos: [] });
await pagina.avaliar(`(() => {
  const respostas = ${JSON.stringify(respostas)};
  window.__pedidos = [];
  const original = window.fetch;
  window.fetch = (entrada, opcoes) => {
    const url = new URL(entrada instanceof Request ? entrada.url : String(entrada), location.href);
    // The page's own files (the router's payloads) load as usual.
    if (url.origin === location.origin) return original(entrada, opcoes);
    const caminho = url.pathname;
    window.__pedidos.push(caminho);
    // The API's base path comes before the service's own paths.
    const chave = Object.keys(respostas).find((k) => caminho.endsWith(k));
    return Promise.resolve(chave
      ? new Response(respostas[chave], { status: 200, headers: { "content-type": "application/json" } })
      : new Response('{"code":"NOT_FOUND"}', { status: 404, headers: { "content-type": "application/json" } }));
  };
  window.next.router.push('/canais?servidor=100&canal=22');
  return true; })()`);
await esperar(async () => (await pagina.avaliar(`(() => !!document.querySelector('section.painel-de-voz button') && !!document.querySelector('a[title="Clique duas vezes para entrar na voz"]'))()`)) === true,
  "the room's lobby and the channel list");
await pagina.avaliar(`(document.querySelector('a[title="Clique duas vezes para entrar na voz"]')
  .dispatchEvent(new MouseEvent('dblclick', { bubbles: true, cancelable: true })), true)`);
const lido = await esperar(async () => {
  const v = await pagina.avaliar(`(() => {
    const falha = document.querySelector('section.painel-de-voz [role=alert]')?.textContent;
    const linha = document.querySelector('section.painel-de-voz [role=status][data-situacao]')?.textContent;
    return falha ? JSON.stringify({ falha, linha }) : null; })()`);
  return v ?? false;
}, "the lobby's failure line");
const { falha, linha } = JSON.parse(lido);
if (falha !== AVISO) falhar(`failure line: ${falha}`);
if (linha !== AVISO) falhar(`state line: ${linha}`);
const pedidos = JSON.parse(await pagina.avaliar("JSON.stringify(window.__pedidos)"));
if (pedidos.some((c) => c.includes("/voice/ice-servers") || c.endsWith("/channels/22/voice"))) {
  falhar("the window asked for room servers it cannot use");
}
pagina.fechar();
await parar();
console.log("ok: a double click on a room shows the no-WebRTC reason in the lobby");
await sair(0);
