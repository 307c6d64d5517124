#!/usr/bin/env node
// Screenshots of the messages home for looking at: the list and a
// conversation (text, a text file and an image) at 1200 and 740 px wide in
// the dark and the light theme, the calls tab and the new-conversation dialog.
//
//   node tests/mensagens/capturas.mjs PASTA     (needs web/out, like pagina.test.mjs)
import fs from "node:fs";
import zlib from "node:zlib";
import path from "node:path";
import { emitirMensagensDiretas, esperarAte, iniciarGateway } from "../gateway/gateway-de-teste.mjs";
import { iniciarServidor } from "../web/servidor.mjs";
import { iniciarCena } from "./apoio.mjs";
import { abrirNaJanela } from "./janela.mjs";

// A small gradient PNG: a real image for the attachment.
function imagemDeTeste(largura, altura) {
  const crc = (b) => {
    let c = ~0;
    for (const x of b) {
      c ^= x;
      for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
    }
    return ~c >>> 0;
  };
  const pedaco = (tipo, dados) => {
    const t = Buffer.concat([Buffer.from(tipo), dados]);
    const n = Buffer.alloc(4);
    n.writeUInt32BE(dados.length);
    const c = Buffer.alloc(4);
    c.writeUInt32BE(crc(t));
    return Buffer.concat([n, t, c]);
  };
  const cab = Buffer.alloc(13);
  cab.writeUInt32BE(largura, 0);
  cab.writeUInt32BE(altura, 4);
  cab.set([8, 2, 0, 0, 0], 8);
  const linhas = [];
  for (let y = 0; y < altura; y++) {
    linhas.push(0);
    for (let x = 0; x < largura; x++) linhas.push(40 + (x * 180) / largura, 120 + (y * 100) / altura, 90);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pedaco("IHDR", cab),
    pedaco("IDAT", zlib.deflateSync(Buffer.from(linhas))),
    pedaco("IEND", Buffer.alloc(0)),
  ]);
}

const pasta = path.resolve(process.argv[2] ?? "capturas-das-mensagens");
fs.mkdirSync(pasta, { recursive: true });
const OUT = path.resolve(import.meta.dirname, "../../web/out");

const cena = await iniciarCena();
const servidor = await iniciarServidor(OUT);
const gateway = await iniciarGateway({ tokens: ["conta-81"], conta: "81" });
const parar = emitirMensagensDiretas(gateway, cena.servico);
try {
  const bruna = await cena.aparelho("82");
  cena.servico.nomes["82"] = "Bruna Lima";
  cena.servico.nomes["83"] = "Caio";
  const { dm } = await bruna.ok("criar_dm", bruna.acesso, "82", "81");
  const caio = await cena.aparelho("83");
  await caio.ok("criar_dm", caio.acesso, "83", "81");

  const { ctx, pagina } = await abrirNaJanela({ cena, servidor, gateway, rota: `/mensagens?dm=${dm}`, contexto: { viewport: { width: 1200, height: 760 } } });
  const conversa = pagina.getByRole("region", { name: "Bruna Lima" });
  await conversa.getByText(/^Este navegador entrou na conversa cifrada\./).waitFor({ timeout: 30_000 });
  await bruna.enviar(dm, "Oi! Viu o **novo mapa** do jogo? 🐸");
  await conversa.getByText(/Viu o/).waitFor({ timeout: 20_000 });
  const caixa = conversa.getByRole("textbox");
  await caixa.fill("Vi sim, ficou incrível :qz_frevo:");
  await caixa.press("Control+Enter");
  await esperarAte(async () => (await caixa.inputValue()) === "", 20_000, "sent");
  await conversa.locator('input[type="file"]').setInputFiles({ name: "anotacoes.md", mimeType: "text/markdown", buffer: Buffer.from("# Plano\n- juntar moedas\n- abrir o baú\n") });
  await conversa.getByRole("figure", { name: "anotacoes.md" }).getByText("juntar moedas").waitFor({ timeout: 20_000 });
  const png = imagemDeTeste(160, 90);
  await conversa.locator('input[type="file"]').setInputFiles({ name: "mapa.png", mimeType: "image/png", buffer: png });
  await conversa.getByRole("img", { name: "mapa.png" }).waitFor({ timeout: 20_000 });
  await bruna.enviar(dm, "Bora jogar hoje à noite?");
  await conversa.getByText("Bora jogar hoje à noite?").waitFor({ timeout: 20_000 });

  for (const tema of ["escuro", "claro"]) {
    await pagina.evaluate((t) => localStorage.setItem("pirela.tema", t), tema);
    for (const largura of [1200, 740]) {
      await pagina.setViewportSize({ width: largura, height: 760 });
      await pagina.goto(`${servidor.origem}/mensagens?dm=${dm}`);
      await conversa.getByText("Bora jogar hoje à noite?").waitFor({ timeout: 30_000 });
      await pagina.waitForTimeout(800);
      await pagina.screenshot({ path: path.join(pasta, `conversa-${largura}-${tema}.png`) });
      await pagina.goto(`${servidor.origem}/mensagens`);
      await pagina.getByRole("navigation", { name: "Conversas" }).getByText("Bruna Lima").waitFor({ timeout: 30_000 });
      await pagina.waitForTimeout(800);
      await pagina.screenshot({ path: path.join(pasta, `lista-${largura}-${tema}.png`) });
    }
  }
  // The calls tab and the new-conversation dialog, in the light theme left by the loop.
  await pagina.setViewportSize({ width: 1200, height: 760 });
  await pagina.goto(`${servidor.origem}/mensagens?aba=chamadas`);
  await pagina.getByRole("region", { name: "Chamadas" }).waitFor({ timeout: 30_000 });
  await pagina.waitForTimeout(800);
  await pagina.screenshot({ path: path.join(pasta, "chamadas-1200-claro.png") });
  await pagina.goto(`${servidor.origem}/mensagens`);
  await pagina.getByRole("button", { name: "Nova conversa" }).first().click();
  await pagina.getByRole("dialog", { name: "Nova conversa" }).waitFor();
  await pagina.waitForTimeout(400);
  await pagina.screenshot({ path: path.join(pasta, "nova-conversa-1200-claro.png") });
  await ctx.close();
  console.log(`capturas em ${pasta}`);
} finally {
  parar();
  await cena.fechar();
  await servidor.fechar();
  await gateway.fechar();
}
