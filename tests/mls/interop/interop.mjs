// Interoperation scenarios between this library (the native test peer, driven over
// stdin/stdout JSON lines) and ts-mls running in node. Usage: node interop.mjs <par> <cenario>
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import assert from "node:assert/strict";
import {
  createApplicationMessage, createCommit, createGroup, createGroupInfoWithExternalPubAndRatchetTree,
  decodeMlsMessage, defaultCapabilities, defaultLifetime, emptyPskIndex, encodeMlsMessage,
  generateKeyPackage, getCiphersuiteFromName, getCiphersuiteImpl, joinGroup, joinGroupExternal,
  processPrivateMessage, processPublicMessage,
} from "ts-mls";

const [, , caminhoDoPar, cenario] = process.argv;
const cs = await getCiphersuiteImpl(getCiphersuiteFromName("MLS_128_DHKEMX25519_AES128GCM_SHA256_Ed25519"));
const cod = new TextEncoder();
const dec = new TextDecoder();
const grupo = "dm-42.1";

const paraHex = (b) => Buffer.from(b).toString("hex");
const deHex = (h) => new Uint8Array(Buffer.from(h, "hex"));

// --- the native side ---
const filho = spawn(caminhoDoPar, [], { stdio: ["pipe", "pipe", "inherit"] });
const linhas = createInterface({ input: filho.stdout });
const esperando = [];
linhas.on("line", (l) => esperando.shift()(JSON.parse(l)));
function nativo(pedido) {
  return new Promise((resolve) => {
    esperando.push(resolve);
    filho.stdin.write(JSON.stringify(pedido) + "\n");
  });
}
async function certo(pedido) {
  const r = await nativo(pedido);
  if (!r.ok) throw new Error(`${pedido.op} de ${pedido.quem}: ${r.erro}`);
  return r;
}
async function recusado(pedido) {
  const r = await nativo(pedido);
  assert.equal(r.ok, false, `${pedido.op} de ${pedido.quem} deveria ser recusado`);
  return r.erro;
}
async function nossoMembro(nome) {
  await certo({ op: "novo", quem: nome, identidade: nome });
  return nome;
}

// --- the independent peer ---
async function peer(nome) {
  const credencial = { credentialType: "basic", identity: cod.encode(nome) };
  const kp = await generateKeyPackage(credencial, defaultCapabilities(), defaultLifetime, [], cs);
  return { nome, kp, estado: undefined };
}
// Our key packages travel bare; the peer's decoder reads MLSMessages.
const mensagemDePacote = (hex) => decodeMlsMessage(deHex("00010005" + hex), 0)[0].keyPackage;
const pacoteNu = (kp) => paraHex(encodeMlsMessage({ keyPackage: kp, wireformat: "mls_key_package", version: "mls10" })).slice(8);
const codificar = (m) => paraHex(encodeMlsMessage(m));
const decodificar = (hex) => decodeMlsMessage(deHex(hex), 0)[0];

async function peerCommit(p, propostas) {
  const r = await createCommit({ state: p.estado, cipherSuite: cs }, { extraProposals: propostas, ratchetTreeExtension: true });
  p.estado = r.newState;
  return { commit: codificar(r.commit), welcome: r.welcome && codificar({ welcome: r.welcome, wireformat: "mls_welcome", version: "mls10" }) };
}
async function peerCifra(p, texto) {
  const r = await createApplicationMessage(p.estado, cod.encode(texto), cs);
  p.estado = r.newState;
  return codificar({ privateMessage: r.privateMessage, wireformat: "mls_private_message", version: "mls10" });
}
async function peerRecebe(p, hex) {
  const m = decodificar(hex);
  if (m.wireformat === "mls_public_message") {
    const r = await processPublicMessage(p.estado, m.publicMessage, emptyPskIndex, cs);
    p.estado = r.newState;
    return { kind: "newState" };
  }
  assert.equal(m.wireformat, "mls_private_message");
  const r = await processPrivateMessage(p.estado, m.privateMessage, emptyPskIndex, cs);
  p.estado = r.newState;
  return r.kind === "applicationMessage" ? { kind: r.kind, texto: dec.decode(r.message) } : { kind: r.kind };
}
async function peerEntra(p, welcomeHex) {
  p.estado = await joinGroup(decodificar(welcomeHex).welcome, p.kp.publicPackage, p.kp.privatePackage, emptyPskIndex, cs);
}
const peerEpoca = (p) => Number(p.estado.groupContext.epoch);
const adicao = (kp) => ({ proposalType: "add", add: { keyPackage: kp } });
const remocao = (folha) => ({ proposalType: "remove", remove: { removed: folha } });
function folhaDe(p, identidade) {
  const nos = p.estado.ratchetTree;
  for (let i = 0; i < nos.length; i += 2) {
    const n = nos[i];
    if (n && dec.decode(n.leaf.credential.identity) === identidade) return i / 2;
  }
  throw new Error(`sem folha para ${identidade}`);
}

// Native `quem` creates the group with the given native members and peers in one Welcome.
async function nossoGrupo(quem, nativos, peers) {
  await certo({ op: "criar", quem, grupo });
  const pacotes = [];
  for (const n of nativos) pacotes.push((await certo({ op: "pacote", quem: n })).pacote);
  for (const p of peers) pacotes.push(pacoteNu(p.kp.publicPackage));
  const r = await certo({ op: "adicionar", quem, grupo, pacotes });
  await certo({ op: "confirmar", quem, grupo });
  for (const n of nativos) await certo({ op: "entrar", quem: n, boas_vindas: r.boas_vindas });
  for (const p of peers) await peerEntra(p, r.boas_vindas);
}

async function conversam(nativos, peers, rotulo) {
  for (const remetente of nativos) {
    const { mensagem } = await certo({ op: "cifrar", quem: remetente, grupo, texto: `${rotulo} de ${remetente}` });
    for (const p of peers) assert.deepEqual(await peerRecebe(p, mensagem), { kind: "applicationMessage", texto: `${rotulo} de ${remetente}` });
    for (const n of nativos.filter((x) => x !== remetente)) assert.equal((await certo({ op: "receber", quem: n, grupo, mensagem })).texto, `${rotulo} de ${remetente}`);
  }
  for (const p of peers) {
    const mensagem = await peerCifra(p, `${rotulo} de ${p.nome}`);
    for (const n of nativos) assert.equal((await certo({ op: "receber", quem: n, grupo, mensagem })).texto, `${rotulo} de ${p.nome}`);
    for (const q of peers.filter((x) => x !== p)) assert.equal((await peerRecebe(q, mensagem)).texto, `${rotulo} de ${p.nome}`);
  }
}

const cenarios = {
  // Our group; the peer joins by our Welcome.
  async boas_vindas_nossas() {
    const a = await nossoMembro("a");
    const p = await peer("p");
    await nossoGrupo(a, [], [p]);
    assert.equal(peerEpoca(p), 1);
    await conversam([a], [p], "olá");
  },
  // The peer's group; ours joins by the peer's Welcome.
  async boas_vindas_do_par() {
    const p = await peer("p");
    p.estado = await createGroup(cod.encode(grupo), p.kp.publicPackage, p.kp.privatePackage, [], cs);
    const a = await nossoMembro("a");
    const b = await nossoMembro("b");
    const pacotes = [];
    for (const n of [a, b]) pacotes.push(mensagemDePacote((await certo({ op: "pacote", quem: n })).pacote));
    const { welcome } = await peerCommit(p, pacotes.map(adicao));
    for (const n of [a, b]) assert.equal((await certo({ op: "entrar", quem: n, boas_vindas: welcome })).grupo, grupo);
    assert.deepEqual((await certo({ op: "estado", quem: a, grupo })).membros, ["p", "a", "b"]);
    await conversam([a, b], [p], "oi");
  },
  // Ours joins the peer's group by an external commit from its GroupInfo.
  async entrada_externa() {
    const p = await peer("p");
    p.estado = await createGroup(cod.encode(grupo), p.kp.publicPackage, p.kp.privatePackage, [], cs);
    const q = await peer("q");
    const { welcome } = await peerCommit(p, [adicao(q.kp.publicPackage)]);
    await peerEntra(q, welcome);
    const info = await createGroupInfoWithExternalPubAndRatchetTree(p.estado, [], cs);
    const a = await nossoMembro("a");
    const r = await certo({ op: "entrar_por_fora", quem: a, info: codificar({ groupInfo: info, wireformat: "mls_group_info", version: "mls10" }) });
    assert.equal(decodificar(r.commit).wireformat, "mls_public_message");
    for (const x of [p, q]) await peerRecebe(x, r.commit);
    assert.equal(peerEpoca(p), 2);
    await conversam([a], [p, q], "de fora");
    // The reverse direction is not exercised: this peer version writes and reads the
    // external_pub extension as the bare key, without the HPKEPublicKey length prefix.
  },
  // Adds and removes made on both sides.
  async adicoes_e_remocoes() {
    const a = await nossoMembro("a");
    const p = await peer("p");
    await nossoGrupo(a, [], [p]);
    // The peer adds a native member.
    const b = await nossoMembro("b");
    const kpb = mensagemDePacote((await certo({ op: "pacote", quem: b })).pacote);
    const c1 = await peerCommit(p, [adicao(kpb)]);
    assert.deepEqual((await certo({ op: "receber", quem: a, grupo, mensagem: c1.commit })).entraram, ["b"]);
    await certo({ op: "entrar", quem: b, boas_vindas: c1.welcome });
    await conversam([a, b], [p], "três");
    // Ours adds a second peer.
    const q = await peer("q");
    const c2 = await certo({ op: "adicionar", quem: b, grupo, pacotes: [pacoteNu(q.kp.publicPackage)] });
    await certo({ op: "confirmar", quem: b, grupo });
    await certo({ op: "receber", quem: a, grupo, mensagem: c2.commit });
    await peerRecebe(p, c2.commit);
    await peerEntra(q, c2.boas_vindas);
    await conversam([a, b], [p, q], "quatro");
    // The peer removes a native member; ours removes a peer.
    const c3 = await peerCommit(p, [remocao(folhaDe(p, "a"))]);
    assert.equal((await certo({ op: "receber", quem: a, grupo, mensagem: c3.commit })).removido, true);
    await certo({ op: "receber", quem: b, grupo, mensagem: c3.commit });
    await peerRecebe(q, c3.commit);
    const c4 = await certo({ op: "remover", quem: b, grupo, identidades: ["q"] });
    await certo({ op: "confirmar", quem: b, grupo });
    await peerRecebe(p, c4.commit);
    assert.deepEqual((await certo({ op: "estado", quem: b, grupo })).membros.sort(), ["b", "p"]);
    assert.equal(peerEpoca(p), (await certo({ op: "estado", quem: b, grupo })).epoca);
    await conversam([b], [p], "dois");
    await recusado({ op: "cifrar", quem: a, grupo, texto: "removido" });
  },
  // Messages from the three epochs before the current one still decrypt; four back do not.
  async epocas_passadas() {
    const a = await nossoMembro("a");
    const p = await peer("p");
    await nossoGrupo(a, [], [p]);
    const antigas = [];
    for (let i = 0; i < 4; i++) {
      antigas.push(await peerCifra(p, `época ${i}`));
      const extra = await nossoMembro(`x${i}`);
      const { pacote } = await certo({ op: "pacote", quem: extra });
      const r = await certo({ op: "adicionar", quem: a, grupo, pacotes: [pacote] });
      await certo({ op: "confirmar", quem: a, grupo });
      await peerRecebe(p, r.commit);
    }
    await recusado({ op: "receber", quem: a, grupo, mensagem: antigas[0] });
    for (let i = 1; i < 4; i++) assert.equal((await certo({ op: "receber", quem: a, grupo, mensagem: antigas[i] })).texto, `época ${i}`);
  },
  // Out-of-order delivery within five generations works; beyond that, or too far ahead, it fails.
  async fora_de_ordem() {
    const a = await nossoMembro("a");
    const p = await peer("p");
    await nossoGrupo(a, [], [p]);
    const m = [];
    for (let i = 0; i < 1002; i++) m.push(await peerCifra(p, `m${i}`));
    await recusado({ op: "receber", quem: a, grupo, mensagem: m[1001] });
    assert.equal((await certo({ op: "receber", quem: a, grupo, mensagem: m[1000] })).texto, "m1000");
    for (let i = 995; i < 1000; i++) assert.equal((await certo({ op: "receber", quem: a, grupo, mensagem: m[i] })).texto, `m${i}`);
    await recusado({ op: "receber", quem: a, grupo, mensagem: m[994] });
    await recusado({ op: "receber", quem: a, grupo, mensagem: m[1000] });
    // And the peer reads ours out of order.
    const nossas = [];
    for (let i = 0; i < 4; i++) nossas.push((await certo({ op: "cifrar", quem: a, grupo, texto: `n${i}` })).mensagem);
    for (const i of [3, 1, 2, 0]) assert.equal((await peerRecebe(p, nossas[i])).texto, `n${i}`);
  },
};

try {
  if (!cenarios[cenario]) throw new Error(`cenário desconhecido: ${cenario}`);
  await cenarios[cenario]();
  console.log(`${cenario}: ok`);
  process.exitCode = 0;
} catch (e) {
  console.error(`${cenario}: ${e.stack ?? e}`);
  process.exitCode = 1;
} finally {
  filho.stdin.end();
}
