// Voice rooms against a loopback media node: three pages, each a headless
// Chromium context with fake capture devices, join one room through the
// stand-in API; one shares a screen and another watches it.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { iniciarCena } from "../mensagens/apoio.mjs";
import { criarNoDeMidia } from "./no-de-midia.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));

let cena;
let no;
before(async () => {
  cena = await iniciarCena({
    entrada: path.join(AQUI, "pagina/sala.ts"),
    argumentos: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream", "--autoplay-policy=no-user-gesture-required"],
  });
  no = await criarNoDeMidia(cena.navegador);
  cena.api.salas.no = no;
});
after(async () => {
  await no?.fechar();
  await cena?.fechar();
});

const SALA = { canal: "700", servidor: "70", nomeDoCanal: "geral", nomeDoServidor: "Brejo" };

async function participante(conta) {
  const a = await cena.aparelho(conta);
  await a.pagina.evaluate(([acesso, c]) => {
    localStorage.setItem("pirela.voz.supressao", "desligada");
    globalThis.sala.getState().definir_sessao_da_sala(acesso, c);
  }, [a.acesso, conta]);
  return Object.assign(a, {
    op: (nome, ...args) => a.pagina.evaluate(([n, xs]) => globalThis.sala.getState()[n](...xs), [nome, args]),
    situacao: () => a.pagina.evaluate(() => globalThis.sala.getState().situacao),
    esperarDentro: () => a.pagina.waitForFunction(() => globalThis.sala.getState().situacao.tipo === "dentro", null, { timeout: 20_000 }),
  });
}

/** Waits until audio packets from the node reach the page. */
async function ouvindo(p) {
  for (let i = 0; i < 40; i++) {
    if ((await p.pagina.evaluate(() => globalThis.vozesOuvidas()))?.perda !== null) return;
    await new Promise((r) => setTimeout(r, 500));
  }
  assert.fail(`page ${p.conta} hears nothing`);
}

describe("voice rooms", { timeout: 120_000 }, () => {
  it("three pages join one room, hear each other, and one watches another's screen", async () => {
    const ps = [await participante("81"), await participante("82"), await participante("83")];
    for (const p of ps) {
      await p.pagina.evaluate((s) => void globalThis.sala.getState().entrar(s), SALA);
      await p.esperarDentro();
    }
    // Every page receives audio packets from the node once the others speak.
    for (const p of ps) await ouvindo(p);
    const estados = cena.api.salas.estados.filter((e) => e.canal === SALA.canal);
    assert.deepEqual(new Set(estados.map((e) => e.conta)), new Set(["81", "82", "83"]));
    assert.ok(estados.every((e) => e.mudo === false && e.surdo === false && e.trilha.startsWith("trilha-")));

    assert.equal(await ps[1].op("assistir", "81"), "parou");
    assert.equal(await ps[0].op("compartilharTela"), true);
    assert.equal(await ps[0].pagina.evaluate(() => globalThis.sala.getState().transmitindo), true);
    assert.equal(await ps[1].op("assistir", "81"), "ok");
    const tamanho = await ps[1].pagina.evaluate(async () => {
      for (let i = 0; i < 40; i++) {
        const t = await globalThis.tamanhoDaTela();
        if (t) return t;
        await new Promise((p) => setTimeout(p, 250));
      }
      return null;
    });
    assert.ok(tamanho && tamanho[0] > 0 && tamanho[1] > 0, `screen frames: ${tamanho}`);

    await ps[2].op("alternarMudo");
    // The announcement goes out in the background.
    const ultimo = () => cena.api.salas.estados.filter((e) => e.conta === "83").at(-1);
    for (let i = 0; i < 50 && !ultimo().mudo; i++) await new Promise((r) => setTimeout(r, 100));
    assert.deepEqual([ultimo().mudo, ultimo().surdo], [true, false]);
    for (const p of ps) await p.op("sair");
    assert.deepEqual(await ps[0].situacao(), { tipo: "fora" });
  });
});

describe("a dropped room connection", { timeout: 120_000 }, () => {
  it("is restarted with a new offer and the page is back inside", async () => {
    const p = await participante("84");
    const q = await participante("85");
    for (const x of [p, q]) {
      await x.pagina.evaluate((s) => void globalThis.sala.getState().entrar(s), { ...SALA, canal: "701" });
      await x.esperarDentro();
    }
    const reinicios = () => cena.api.requisicoes().filter((r) => r.caminho === "/channels/701/voice/restart" && r.corpo.includes("trilha-84"));
    await no.derrubar("84");
    await p.pagina.waitForFunction(() => globalThis.sala.getState().situacao.tipo === "reconectando", null, { timeout: 60_000 });
    await p.esperarDentro();
    assert.ok(reinicios().length >= 1);
    // Audio flows again on the new connection.
    await ouvindo(p);
    for (const x of [p, q]) await x.op("sair");
  });
});
