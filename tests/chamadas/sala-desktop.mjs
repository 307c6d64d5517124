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
  REGRA_DO_PAREAMENTO,
  ...regrasDosCanais(),
]);

const pagina = await iniciar();
await entrarDoZero(pagina, esperar, recebidos);

await pagina.avaliar("(window.__velha = true, location.assign('/canais?servidor=100&canal=22'), true)");
await esperar(async () => (await pagina.avaliar(`(() => !window.__velha
  && !!document.querySelector('section.painel-de-voz button') && !!document.querySelector('a[title="Clique duas vezes para entrar na voz"]'))()`)) === true,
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
if (api.requisicoes().some((r) => r.caminho.startsWith("/voice/") || /^\/channels\/22\/voice/.test(r.caminho))) {
  falhar("the window asked for room servers it cannot use");
}
pagina.fechar();
await parar();
console.log("ok: a double click on a room shows the no-WebRTC reason in the lobby");
await sair(0);
