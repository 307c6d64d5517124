// The engine's overhead over the bare library, in one headless Chromium page
// per device against the stand-in API: a fresh device synchronises 1,000
// messages and then sends 100, beside the library's own decrypt of the same
// 1,000 texts and encrypt of the same 100 in that page.
// Usage: node bench/mensagens/medir.mjs (needs the built library in
// web/src/nucleo/gerado or PIRELA_E2EE_GERADO)
import { iniciarCena } from "../../tests/mensagens/apoio.mjs";

const RECEBIDAS = 1000;
const ENVIADAS = 100;

const cena = await iniciarCena();
try {
  const [b, a] = [await cena.aparelho("2"), await cena.aparelho("1")];
  const { dm } = await b.ok("criar_dm", b.acesso, "2", "1");
  await a.sincronizar(dm);
  await b.sincronizar(dm);

  // b's device encrypts the 1,000 messages and posts them in order.
  const base = `https://127.0.0.1:${cena.api.porta}/api/v1`;
  await b.pagina.evaluate(
    async ([acesso, conta, dm, n, base]) => {
      const cargas = await globalThis.motor.com_aparelho(acesso, conta, (ap, dispositivo) => {
        const grupo = `${dm}.1`;
        return Array.from({ length: n }, (_, i) => ({ dispositivo, payload: ap.cifrar(grupo, `mensagem ${i} ` + "x".repeat(80)) }));
      });
      for (const c of cargas) {
        await fetch(`${base}/dms/${dm}/messages`, {
          method: "POST",
          headers: { "content-type": "application/json", authorization: `Bearer ${acesso}` },
          body: JSON.stringify({ ...c, nonce: crypto.randomUUID().replaceAll("-", "") }),
        });
      }
    },
    [b.acesso, "2", dm, RECEBIDAS, base],
  );

  const r = await a.pagina.evaluate(
    async ([acesso, conta, dm, recebidas, enviadas, base]) => {
      const m = globalThis.motor;
      const t0 = performance.now();
      let linhas = 0;
      let chamadas = 0;
      while (linhas < recebidas) {
        linhas = (await m.sincronizar_dm(acesso, conta, dm)).mensagens.filter((l) => !l.aviso).length;
        chamadas += 1;
      }
      const sincronizar = performance.now() - t0;
      const t1 = performance.now();
      for (let i = 0; i < enviadas; i++) await m.enviar_dm(acesso, conta, dm, `resposta ${i} ` + "y".repeat(80));
      const enviar = performance.now() - t1;

      // The bare library on the same texts, in this page.
      const lib = await m.carregarE2ee();
      const x = new lib.aparelho("x");
      const y = new lib.aparelho("y");
      y.entrar(x.abrirConversa("g", [y.pacoteDeChave()]));
      const cargas = Array.from({ length: recebidas }, (_, i) => x.cifrar("g", `mensagem ${i} ` + "x".repeat(80)));
      const t2 = performance.now();
      for (const c of cargas) y.decifrar("g", c);
      const decifrar = performance.now() - t2;
      const t3 = performance.now();
      for (let i = 0; i < enviadas; i++) x.cifrar("g", `resposta ${i} ` + "y".repeat(80));
      const cifrar = performance.now() - t3;
      x.free();
      y.free();

      // What one REST round trip to the stand-in costs, to tell the network from the engine.
      const t4 = performance.now();
      for (let i = 0; i < 20; i++) await (await fetch(`${base}/dms/${dm}/devices`, { headers: { authorization: `Bearer ${acesso}` } })).json();
      const idaEVolta = (performance.now() - t4) / 20;
      return { sincronizar, chamadas, enviar, decifrar, cifrar, idaEVolta };
    },
    [a.acesso, "1", dm, RECEBIDAS, ENVIADAS, base],
  );
  const ms = (v) => `${v.toFixed(1)} ms`;
  console.log(`synchronise ${RECEBIDAS} messages into a fresh device: ${ms(r.sincronizar)} in ${r.chamadas} calls (bare decrypt ${ms(r.decifrar)}): ${(r.sincronizar / r.decifrar).toFixed(1)}x`);
  console.log(`send ${ENVIADAS} messages: ${ms(r.enviar)} (bare encrypt ${ms(r.cifrar)}): ${(r.enviar / r.cifrar).toFixed(1)}x`);
  console.log(`one REST round trip to the stand-in: ${ms(r.idaEVolta)} (a send makes three, a synchronisation at least three)`);
  console.log(`per message: synchronise ${ms(r.sincronizar / RECEBIDAS)} vs ${ms(r.decifrar / RECEBIDAS)}; send ${ms(r.enviar / ENVIADAS)} vs ${ms(r.cifrar / ENVIADAS)}`);
} finally {
  await cena.fechar();
}
