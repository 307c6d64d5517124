// The built program's own page calls sessao_entrar with a codigoMfa nested
// deeper than the engine's JSON writer goes, and not as deep: each time the
// shell's argument error comes back, and the program keeps answering.
//   node --experimental-websocket json-profundo.mjs <pirela>
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ambienteIsolado, conectarAPagina, criarEspera, iniciarComInspetor } from "../apoio/inspetor.mjs";

const [programa] = process.argv.slice(2);
const raiz = mkdtempSync(join(tmpdir(), "ponte-profundo-"));
let processo;
const sair = (codigo, texto) => {
  if (texto) console.error(texto);
  try { processo?.kill("SIGKILL"); } catch {}
  rmSync(raiz, { recursive: true, force: true });
  process.exit(codigo);
};
const falhar = (texto) => sair(1, `FALHOU: ${texto}`);
setTimeout(() => falhar("time-out"), 240_000).unref();
const esperar = criarEspera({ limite: 60_000, intervalo: 100, falhar });

let porta;
({ processo, porta } = await iniciarComInspetor(programa, ambienteIsolado(raiz)));
processo.on("exit", (codigo, sinal) => falhar(`the program ended (${codigo ?? sinal})`));
const pagina = await conectarAPagina(porta, esperar);
const avaliar = async (expressao) => {
  const v = await pagina.avaliar(expressao, { limite: 10_000 });
  return !v || v.error || v.result?.wasThrown ? undefined : v.result.result.value;
};

await esperar(async () => (await avaliar("typeof window.__PIRELA_IPC__ === 'object' && document.readyState === 'complete'")) === true,
  "the page and its IPC object");

// The inspector does not wait for promises: the outcome is parked on the page and read back.
let contador = 0;
async function chamar(comando, argumentos) {
  const id = `r${++contador}`;
  await avaliar(`(window.__r = window.__r || {}, window.__PIRELA_IPC__.invocar(${JSON.stringify(comando)}, ${argumentos})
    .then(v => { __r.${id} = JSON.stringify({ v }); }, e => { __r.${id} = JSON.stringify({ e: typeof e === "string" ? e : String(e) }); }), true)`);
  return JSON.parse(await esperar(() => avaliar(`window.__r.${id}`), `the answer to ${comando}`));
}

for (const niveis of [20_000, 100_000]) {
  const r = await chamar("sessao_entrar",
    `{ email: "ana@exemplo.com", senha: "s", codigoMfa: JSON.parse("[".repeat(${niveis}) + "]".repeat(${niveis})) }`);
  const esperado = "invalid args `codigoMfa` for command `sessao_entrar`: the value nests deeper than 512 levels";
  if (r.e !== esperado) falhar(`${niveis} levels: ${JSON.stringify(r).slice(0, 300)}`);
  const depois = await chamar("abrir_com_o_sistema", "{}");
  if (typeof depois.v !== "boolean") falhar(`after ${niveis} levels: ${JSON.stringify(depois)}`);
}
processo.removeAllListeners("exit");
pagina.fechar();
sair(0);
