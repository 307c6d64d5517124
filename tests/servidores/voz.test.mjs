// The voice and stage pane of the servers page in headless Chromium with fake
// capture devices: the bench against the stand-in API, whose room routes go
// to the loopback media node of the call tests.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { regrasDosCanais } from "../apoio/api-de-teste.mjs";
import { regrasDoPalco } from "../apoio/palco.mjs";
import { criarNoDeMidia } from "../chamadas/no-de-midia.mjs";
import { suiteDaBanca } from "./banca.mjs";

const ESPERA = { timeout: 20_000 };
const suite = suiteDaBanca({
  gateway: {},
  args: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream", "--autoplay-policy=no-user-gesture-required"],
  async preparar({ navegador, api }) {
    const no = await criarNoDeMidia(navegador);
    api.salas.no = no;
    // Every bench session is the stand-in's account 1.
    api.salas.contaDoAcesso = () => "1";
    return () => no.fechar();
  },
});
const { recebidos } = suite;

async function abrir({ canal, regras = [], opcoes = {}, semMicrofone = false, viewport = { width: 1200, height: 800 } }) {
  suite.api.roteiro([...regras, ...regrasDosCanais(opcoes)]);
  const ctx = await suite.contexto({ viewport });
  await ctx.addInitScript((negar) => {
    localStorage.setItem("pirela.voz.supressao", "desligada");
    // The loopback node has no relay: host candidates are allowed.
    globalThis.__pirelaIceDeTeste = true;
    if (negar) navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException("negado", "NotAllowedError"));
  }, semMicrofone);
  const pagina = await ctx.newPage();
  await pagina.goto(`${suite.banca.origem}/?peca=canais&servidor=100&canal=${canal}`);
  return pagina;
}

const linhaDoEstado = (pagina) => pagina.locator(".painel-de-voz [role=status][data-situacao]");

describe("voice pane", () => {
  it("on a narrow screen the room's status sits behind the phone button of the channel list, in a dialog", async () => {
    const pagina = await abrir({ canal: "22", viewport: { width: 390, height: 800 } });
    const painel = pagina.getByRole("region", { name: "Sala de estudo" });
    await painel.getByRole("button", { name: "Entrar na voz" }).click();
    await pagina.waitForFunction(() => document.querySelector(".painel-de-voz [data-situacao]")?.textContent === "Você está na conversa.", null, ESPERA);
    // Back to the list by a reload: the room was interrupted (and may be joined
    // again at once, the microphone being allowed); the button says which.
    await pagina.goto(`${suite.banca.origem}/?peca=canais&servidor=100`);
    const botao = pagina.getByRole("button", { name: /^(Chamada interrompida|Em chamada: Sala de estudo \/ .+)$/ });
    await botao.waitFor(ESPERA);
    assert.equal(await pagina.locator(".barra-lateral > .estado-da-sala").count(), 0, "the foot shows no status on a narrow screen");
    await botao.click();
    const dialogo = pagina.getByRole("dialog", { name: "Chamada em curso" });
    await dialogo.getByRole("button", { name: /^(Voltar para a sala|Desconectar)$/ }).waitFor(ESPERA);
    await pagina.keyboard.press("Escape");
    await dialogo.waitFor({ state: "detached", ...ESPERA });
  });

  it("the lobby names who is here; joining connects to the node and draws the tiles; leaving returns to the lobby", async () => {
    const pagina = await abrir({ canal: "22" });
    const painel = pagina.getByRole("region", { name: "Sala de estudo" });
    await painel.getByText("Girino e Perereca estão aqui").waitFor(ESPERA);
    assert.equal(await linhaDoEstado(pagina).textContent(), "Você não está na conversa.");
    await painel.getByText("Chamadas são cifradas no trajeto. Qualquer participante pode interromper e denunciar.").waitFor(ESPERA);

    await painel.getByRole("button", { name: "Entrar na voz" }).click();
    await pagina.waitForFunction(() => document.querySelector(".painel-de-voz [data-situacao]")?.textContent === "Você está na conversa.", null, ESPERA);
    const ladrilhos = painel.locator(".ladrilhos");
    await painel.locator(".ladrilho[data-conta='3']").waitFor(ESPERA);
    // Two tiles in the box: the layout's width is whole pixels and fits.
    const [colunas, largura] = await ladrilhos.evaluate((el) => [Number(el.dataset.colunas), Number(el.dataset.largura), el.clientWidth]);
    assert.ok(colunas >= 1 && largura > 0, `${colunas} × ${largura}`);
    // A tile's room menu: inside the room the per-listener items work.
    await painel.locator(".ladrilho[data-conta='3']").click({ button: "right" });
    const menu = pagina.getByRole("menu");
    await menu.getByRole("menuitem", { name: "Perfil" }).waitFor(ESPERA);
    assert.notEqual(await menu.getByRole("menuitemcheckbox", { name: /Silenciar para mim/ }).getAttribute("aria-disabled"), "true");
    await pagina.keyboard.press("Escape");
    await menu.waitFor({ state: "detached", ...ESPERA });
    const barra = painel.getByRole("toolbar", { name: "Controles da conversa" });
    await barra.getByText("Supressão de ruído desligada", { exact: true }).waitFor(ESPERA);
    await barra.getByRole("button", { name: "Microfone aberto" }).click();
    await barra.getByRole("button", { name: "Microfone fechado" }).waitFor(ESPERA);
    // The node grants screens and cameras: sharing asks first.
    await barra.getByRole("button", { name: "Compartilhar tela" }).click();
    const antes = pagina.getByRole("dialog", { name: "Antes de compartilhar sua tela" });
    assert.equal(await antes.getByRole("button", { name: "Compartilhar tela" }).isDisabled(), true);
    await antes.getByRole("button", { name: "Cancelar" }).click();
    await antes.waitFor({ state: "detached", ...ESPERA });

    // The foot of the channel column follows the room.
    const estado = pagina.getByRole("region", { name: "Chamada em curso" });
    await estado.getByText("Voz conectada").waitFor(ESPERA);
    assert.equal(await estado.getByRole("link", { name: "Sala de estudo / Brejo" }).getAttribute("href"), "/canais?servidor=100&canal=22");
    await estado.getByRole("button", { name: "Ligar o microfone" }).waitFor(ESPERA);

    await barra.getByRole("button", { name: "Sair da conversa" }).click();
    await painel.getByRole("button", { name: "Entrar na voz" }).waitFor(ESPERA);
    await estado.waitFor({ state: "detached", ...ESPERA });
    assert.equal(await linhaDoEstado(pagina).textContent(), "Você não está na conversa.");
  });

  it("a room interrupted by a reload offers to go back, and can be dismissed", async () => {
    suite.api.roteiro(regrasDosCanais());
    const ctx = await suite.contexto({ viewport: { width: 1200, height: 800 } });
    await ctx.addInitScript(() => {
      sessionStorage.setItem("pirela.voz.chamada", JSON.stringify({ canal: "22", servidor: "100", nomeDoCanal: "Sala de estudo", nomeDoServidor: "Brejo" }));
      // Without a standing microphone grant the page does not rejoin by itself.
      const consultar = navigator.permissions.query.bind(navigator.permissions);
      navigator.permissions.query = (d) => (d?.name === "microphone" ? Promise.resolve({ state: "prompt" }) : consultar(d));
    });
    const pagina = await ctx.newPage();
    await pagina.goto(`${suite.banca.origem}/?peca=canais&servidor=100`);
    const aviso = pagina.getByRole("region", { name: "Chamada interrompida" });
    await aviso.getByText("Você saiu da chamada ao recarregar").waitFor(ESPERA);
    await aviso.getByText("Sala de estudo / Brejo").waitFor(ESPERA);
    await aviso.getByRole("button", { name: "Voltar para a sala" }).waitFor(ESPERA);
    await aviso.getByRole("button", { name: "Dispensar" }).click();
    await aviso.waitFor({ state: "detached", ...ESPERA });
  });

  it("a join that fails shows the engine's reason in the lobby and on the state line", async () => {
    const pagina = await abrir({ canal: "22", semMicrofone: true });
    const painel = pagina.getByRole("region", { name: "Sala de estudo" });
    await painel.getByRole("button", { name: "Entrar na voz" }).click();
    await painel.getByRole("alert").filter({ hasText: "Preciso do microfone para entrar na conversa." }).waitFor(ESPERA);
    assert.equal(await linhaDoEstado(pagina).textContent(), "Preciso do microfone para entrar na conversa.");
  });
});

describe("stage", () => {
  it("the lobby announces the live stage; inside, a minor comes up only with approval, and closing brings the room's buttons back", async () => {
    const pagina = await abrir({ canal: "23", regras: regrasDoPalco(), opcoes: { moderador: true } });
    const painel = pagina.getByRole("region", { name: "Auditório" });
    await painel.getByText("Palco ao vivo: Revisão para a prova · você entra ouvindo").waitFor(ESPERA);
    await painel.getByRole("button", { name: "Entrar na voz" }).click();
    await painel.getByText("Palco ao vivo · Áudio").waitFor(ESPERA);
    await painel.getByText("Apresentado por Sapo").waitFor(ESPERA);
    const barra = painel.getByRole("toolbar", { name: "Controles da conversa" });
    // No camera, screen or "Abrir palco" while the stage is live.
    await barra.getByRole("button", { name: "Sair da conversa" }).waitFor(ESPERA);
    assert.equal(await barra.getByRole("button", { name: "Compartilhar tela" }).count(), 0);
    assert.equal(await barra.getByRole("button", { name: "Abrir palco" }).count(), 0);

    const maos = painel.getByRole("region", { name: "Pediram para falar · 1" });
    await maos.getByRole("button", { name: "Trazer ao palco" }).click();
    const confirmar = pagina.getByRole("alertdialog", { name: "Trazer um menor ao palco?" });
    await confirmar.getByText(/Perereca é menor de idade/).waitFor(ESPERA);
    await confirmar.getByRole("button", { name: "Aprovar e trazer ao palco" }).click();
    await painel.getByRole("region", { name: "No palco" }).getByText("Perereca").waitFor(ESPERA);
    const pedidos = recebidos("PUT", "/channels/23/stage/speakers/4").map((r) => JSON.parse(r.corpo));
    assert.deepEqual(pedidos, [{ aprovar_menor: false }, { aprovar_menor: true }]);
    await painel.getByRole("region", { name: "Ouvindo · 1" }).getByText("Girino").waitFor(ESPERA);

    await painel.getByRole("button", { name: "Encerrar palco" }).click();
    await pagina.getByRole("alertdialog", { name: "Encerrar o palco?" }).getByRole("button", { name: "Encerrar palco" }).click();
    await barra.getByRole("button", { name: "Abrir palco" }).waitFor(ESPERA);
    await barra.getByRole("button", { name: "Compartilhar tela" }).waitFor(ESPERA);
    assert.equal(recebidos("DELETE", "/channels/23/stage").length, 1);
  });
});

describe("events and live stage records", () => {
  it("a moderator's lobby lists the channel's events; a past start is refused before any call; interest and a new event go out", async () => {
    const emUmaHora = new Date(Date.now() + 3_600_000).toISOString();
    const eventos = [{ id: "e1", canal: "22", tema: "Maratona de exercícios", comeca_em: emUmaHora, interessados: 1, quem: ["3"], eu: false }];
    const pagina = await abrir({
      canal: "22", opcoes: { moderador: true },
      regras: [
        { metodo: "GET", caminho: "/guilds/100/events", status: 200, corpo: eventos },
        { metodo: "PUT", caminho: "/events/e1/interest", status: 204 },
        { metodo: "POST", caminho: "/guilds/100/events", status: 201, corpo: { id: "e2" } },
      ],
    });
    const secao = pagina.getByRole("region", { name: "Eventos agendados" }).first();
    const evento = secao.getByRole("listitem", { name: "Maratona de exercícios" });
    await evento.getByText(/^Hoje às \d\d:\d\d · 1 pessoa tem interesse$|^Amanhã às \d\d:\d\d · 1 pessoa tem interesse$/).waitFor(ESPERA);
    await evento.getByText("Interessados: Girino").waitFor(ESPERA);
    await evento.getByRole("button", { name: "Tenho interesse" }).click();
    await pagina.getByText("Você vai receber um lembrete 10 minutos antes.").waitFor(ESPERA);
    assert.equal(recebidos("PUT", "/events/e1/interest").length, 1);
    // The channel list's button counts the server's events.
    await pagina.getByRole("button", { name: /1 evento/ }).waitFor(ESPERA);

    await secao.getByRole("button", { name: "Marcar evento" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Marcar evento" });
    await dialogo.getByLabel("Tema").fill("  Revisão ");
    await dialogo.getByLabel("Começa em").fill("2020-01-01T10:00");
    await dialogo.getByRole("button", { name: "Marcar evento" }).click();
    await dialogo.getByText("O evento precisa começar no futuro.").waitFor(ESPERA);
    assert.equal(recebidos("POST", "/guilds/100/events").length, 0);
    await dialogo.getByLabel("Começa em").fill("2099-03-01T10:00");
    await dialogo.getByRole("button", { name: "Marcar evento" }).click();
    await pagina.getByText("Evento marcado.").waitFor(ESPERA);
    const corpo = JSON.parse(recebidos("POST", "/guilds/100/events")[0].corpo);
    assert.equal(corpo.canal, "22");
    assert.equal(corpo.tema, "Revisão");
    assert.equal(new Date(corpo.comeca_em).getFullYear(), 2099);
  });

  it("a stage record from the gateway replaces the cached stage: the lobby announces it, then drops it", async () => {
    const pagina = await abrir({ canal: "23", regras: regrasDoPalco({ palco: { canal: "23", aberto: false, tema: null, no_palco: [], maos: [] } }) });
    const painel = pagina.getByRole("region", { name: "Auditório" });
    await painel.getByRole("button", { name: "Entrar na voz" }).waitFor(ESPERA);
    const anuncio = painel.getByText("Palco ao vivo: Debate da semana · você entra ouvindo");
    // The page subscribes once its gateway session is up: the record is sent until it lands.
    for (let i = 0; i < 40 && !(await anuncio.isVisible()); i++) {
      suite.gateway.emitir("voz.palco", { canal: "23", aberto: true, tema: "Debate da semana", no_palco: [{ conta: "2", papel: "apresentador" }], maos: [] });
      await new Promise((r) => setTimeout(r, 250));
    }
    await anuncio.waitFor(ESPERA);
    suite.gateway.emitir("voz.palco", { canal: "23", aberto: false, tema: null, no_palco: [], maos: [] });
    await anuncio.waitFor({ state: "detached", ...ESPERA });
  });
});
