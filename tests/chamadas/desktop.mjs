// A call link in the built program's window: this web view has no WebRTC,
// so the call screen says so in place, with a way to close it, instead of
// ringing or showing buttons that cannot work.
//   node --experimental-websocket desktop.mjs <pirela> <the build's API base URL>
import { entrarDoZero, prepararPrograma, REGRA_DO_PAREAMENTO, sessaoDeTeste } from "../apoio/programa-com-api.mjs";

const AVISO = "Chamadas e salas de voz não funcionam nesta janela: o navegador do sistema não tem WebRTC.";
const [programa, baseDaApi] = process.argv.slice(2);
const { api, iniciar, parar, esperar, falhar, sair, recebidos } = await prepararPrograma({ programa, baseDaApi, prefixo: "chamadas-desktop" });
api.roteiro([
  { metodo: "POST", caminho: "/auth/login", status: 200, corpo: sessaoDeTeste("acesso-da-entrada", "refresh-da-entrada") },
  REGRA_DO_PAREAMENTO,
]);

const pagina = await iniciar();
await entrarDoZero(pagina, esperar, recebidos);

// A direct conversation's call link, as a notification or another device opens it.
await pagina.avaliar("(window.__velha = true, location.assign('/mensagens?dm=5&ligacao=1'), true)");
const tela = await esperar(async () => {
  const v = await pagina.avaliar(`(() => {
    if (window.__velha) return null;
    const d = document.querySelector('section[role=dialog][aria-label="Ligação"]');
    return d ? JSON.stringify({ aviso: d.querySelector('[role=status]')?.textContent,
      botoes: [...d.querySelectorAll('button')].map(b => b.textContent) }) : null; })()`);
  return v ?? false;
}, "the call screen");
const { aviso, botoes } = JSON.parse(tela);
if (aviso !== AVISO) falhar(`notice: ${aviso}`);
if (JSON.stringify(botoes) !== JSON.stringify(["Fechar"])) falhar(`buttons on the notice: ${JSON.stringify(botoes)}`);
if (api.requisicoes().some((r) => r.caminho.startsWith("/voice/"))) falhar("the window asked for call servers it cannot use");

await pagina.avaliar("(document.querySelector('section[role=dialog][aria-label=\"Ligação\"] button').click(), true)");
await esperar(async () => (await pagina.avaliar("!document.querySelector('section[role=dialog][aria-label=\"Ligação\"]')")) === true,
  "the notice to close");
pagina.fechar();
await parar();
console.log("ok: the call link shows the no-WebRTC notice in the window");
await sair(0);
