// One-to-one calls between real devices: each side is a headless Chromium
// context with fake capture devices, the signals go through the encrypted
// conversation on the stand-in API, and the media flow between the two.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { iniciarCena } from "../mensagens/apoio.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const WEB = path.resolve(AQUI, "../../web");
const RNNOISE = path.join(WEB, "node_modules/@jitsi/rnnoise-wasm/dist/rnnoise.wasm");

let cena;
before(async () => {
  cena = await iniciarCena({
    entrada: path.join(AQUI, "pagina/entrada.ts"),
    argumentos: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream", "--autoplay-policy=no-user-gesture-required"],
    arquivos: {
      "rnnoise.wasm": RNNOISE,
      "rnnoise_simd.wasm": RNNOISE,
      "rnnoise-worklet.js": path.join(WEB, "src/e2ee/ruido/rnnoise-worklet.js"),
    },
  });
  cena.api.regra({ metodo: "GET", caminho: "/voice/ice-servers", status: 200, corpo: { ice_servers: [] } });
});
after(async () => {
  await cena?.fechar();
});

/** A device bound to its session, with helpers over the call store. */
async function lado(conta) {
  const a = await cena.aparelho(conta);
  await a.pagina.evaluate(([acesso, c]) => globalThis.ligacao.getState().definir_sessao(acesso, c), [a.acesso, conta]);
  return Object.assign(a, {
    fase: () => a.pagina.evaluate(() => globalThis.ligacao.getState().fase),
    op: (nome, ...args) => a.pagina.evaluate(([n, xs]) => globalThis.ligacao.getState()[n](...xs), [nome, args]),
    async esperar(tipo, timeout = 20_000) {
      await a.pagina.waitForFunction((t) => globalThis.ligacao.getState().fase.tipo === t, tipo, { timeout });
      return a.fase();
    },
    /** Reads the conversation until the call has ended (signals are sent in the background). */
    async lerAteTerminar(dm) {
      for (const fim = Date.now() + 20_000; Date.now() < fim; await new Promise((r) => setTimeout(r, 500))) {
        await a.op("ao_mudar_dm", dm);
        if ((await a.fase()).tipo === "terminada") return;
      }
      throw new Error(`the call in ${dm} did not end`);
    },
    linhas: (dm) => a.pagina.evaluate(([c, d]) => globalThis.linhasDaLigacao(c, d), [conta, dm]),
    midia: () => a.pagina.evaluate(() => globalThis.midiaDaLigacao()),
  });
}

async function conversa(a, b) {
  const { dm } = await a.ok("criar_dm", a.acesso, a.conta, b.conta);
  await a.sincronizar(dm);
  await b.sincronizar(dm);
  return dm;
}

/** `a` calls and waits until the offer is out. */
async function ligar(a, dm, video = false) {
  await a.op("ligar", dm, video);
  assert.equal((await a.fase()).tipo, "chamando");
}

describe("calls between two devices", { timeout: 90_000 }, () => {
  it("a call placed, answered, muted and ended reads right on both sides", async () => {
    const [a, b] = [await lado("41"), await lado("42")];
    const dm = await conversa(a, b);
    await ligar(a, dm, false);
    await b.op("ao_mudar_dm", dm);
    assert.deepEqual(await b.fase(), { tipo: "tocando", video: false });
    await b.op("atender");
    await a.op("ao_mudar_dm", dm);
    await a.esperar("em_curso");
    await b.esperar("em_curso");
    // Each side hears the other: a live remote audio track.
    for (const x of [a, b]) {
      await x.pagina.waitForFunction(() => globalThis.midiaDaLigacao().remoto?.some((t) => t.tipo === "audio" && t.viva));
    }
    await a.op("alternarMudo");
    assert.equal((await a.pagina.evaluate(() => globalThis.ligacao.getState().mudo)), true);
    assert.deepEqual((await a.midia()).local.filter((t) => t.tipo === "audio").map((t) => t.ligada), [false]);
    await a.op("desligar");
    assert.deepEqual(await a.fase(), { tipo: "terminada", texto: "Ligação encerrada." });
    await a.pagina.waitForFunction(() => globalThis.ligacao.getState().local === null);
    // The end signal is sent in the background: b reads it once it is there.
    await b.lerAteTerminar(dm);
    assert.deepEqual(await b.fase(), { tipo: "terminada", texto: "Ligação encerrada." });
    await a.sincronizar(dm);
    const [la, lb] = [await a.linhas(dm), await b.linhas(dm)];
    assert.equal(la[0], "Você ligou");
    assert.equal(lb[0], "Ligação recebida");
    assert.match(la[1], /^Ligação encerrada · \d+:\d\d$/);
    assert.equal(lb[1], la[1]);
    assert.equal(la.length, 2);
    await a.esperar("nada");
  });

  it("a second caller hears busy while the callee's phone is ringing", async () => {
    const [a, b, c] = [await lado("43"), await lado("44"), await lado("45")];
    const dmAb = await conversa(a, b);
    const dmCb = await conversa(c, b);
    await ligar(a, dmAb);
    await b.op("ao_mudar_dm", dmAb);
    assert.equal((await b.fase()).tipo, "tocando");
    await ligar(c, dmCb);
    await b.op("ao_mudar_dm", dmCb);
    assert.deepEqual((await b.pagina.evaluate(() => globalThis.ligacao.getState().ligacao)).dm, dmAb);
    await c.lerAteTerminar(dmCb);
    assert.deepEqual(await c.fase(), { tipo: "terminada", texto: "Ocupado em outra ligação." });
    await a.op("desligar");
  });

  it("answering on one device stops the ring on the account's other device", async () => {
    const a = await lado("46");
    const b1 = await lado("47");
    const dm = await conversa(a, b1);
    const b2 = await lado("47");
    await b2.sincronizar(dm);
    await b1.sincronizar(dm);
    await a.sincronizar(dm);
    await ligar(a, dm, true);
    for (const b of [b1, b2]) {
      await b.op("ao_mudar_dm", dm);
      assert.deepEqual(await b.fase(), { tipo: "tocando", video: true });
    }
    await b1.op("atender");
    await b2.op("ao_mudar_dm", dm);
    assert.deepEqual(await b2.fase(), { tipo: "terminada", texto: "Atendida em outro aparelho." });
    await a.op("ao_mudar_dm", dm);
    await a.esperar("em_curso");
    // A video call carries both cameras.
    await a.pagina.waitForFunction(() => globalThis.midiaDaLigacao().remoto?.some((t) => t.tipo === "video" && t.viva));
    await a.op("desligar");
  });

  it("the microphone runs through RNNoise in its worklet", async () => {
    const a = await cena.aparelho("48");
    const r = await a.pagina.evaluate(async () => {
      const m = await globalThis.motor.abrir_microfone("pirela", null);
      const fluxo = new MediaStream([m.trilha]);
      const ctx = new AudioContext();
      const analisador = ctx.createAnalyser();
      ctx.createMediaStreamSource(fluxo).connect(analisador);
      const amostras = new Float32Array(analisador.fftSize);
      let maximo = 0;
      for (let i = 0; i < 30 && maximo === 0; i++) {
        await new Promise((p) => setTimeout(p, 100));
        analisador.getFloatTimeDomainData(amostras);
        maximo = Math.max(...amostras.map(Math.abs));
      }
      m.parar();
      await ctx.close();
      return { emUso: m.emUso, som: maximo > 0 };
    });
    assert.deepEqual(r, { emUso: "pirela", som: true });
  });
});
