// The profile section of the settings page and its image editor in headless
// Chromium, against the stand-in REST API. Run:
// node --test tests/contas/perfil.test.mjs (needs web/out). With
// PIRELA_CAPTURAS=folder it also saves screenshots of the editor there.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { suiteDePaginas } from "../apoio/paginas.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const IMAGENS = path.join(AQUI, "imagens");
const ESPERA = { timeout: 20_000 };
const LARGA = { width: 1280, height: 900 };
const ESTREITA = { width: 390, height: 860 };
const CAPTURAS = process.env.PIRELA_CAPTURAS;

const suite = suiteDePaginas("configuracoes.html", {
  argumentos: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"],
});

const responder = (metodo, caminho, corpo, status = 200, extra = {}) => ({ metodo, caminho, status, corpo, ...extra });

function conta({ adulto = true, perfil = {}, ...resto } = {}) {
  return {
    conta: "1", username: "ana", nome_de_exibicao: "Ana", avatar: null, email: "ana@exemplo.com", email_verificado: true,
    faixa_etaria: adulto ? "adulto" : "de13a15", pode_subir_foto: adulto, desde: "2025-03-10T12:00:00Z",
    perfil: {
      pronomes: "ela/dela", sobre: "Oi, eu sou **Ana**.", status: null, cor_destaque: "lagoa", capa_cor: null, capa_imagem: null,
      visibilidade: { status: true, servidores_em_comum: false, desde: false }, ...perfil,
    },
    ...resto,
  };
}

async function abrir(regras = [], { viewport = LARGA, rota = "/configuracoes?secao=perfil", eu = conta() } = {}) {
  suite.api.roteiro([responder("GET", "/users/@me", eu), ...regras]);
  const { ctx } = await suite.contexto({ viewport, permissions: ["camera"] });
  const pagina = await ctx.newPage();
  await pagina.goto(suite.paginas.origem + rota);
  return pagina;
}

const recebidos = (metodo, caminho) => suite.api.requisicoes().filter((r) => r.metodo === metodo && r.caminho === caminho);
const corpos = (metodo, caminho) => recebidos(metodo, caminho).map((r) => JSON.parse(r.corpo));

async function esperarPedidos(pagina, metodo, caminho, n = 1) {
  for (let i = 0; i < 100 && recebidos(metodo, caminho).length < n; i++) await pagina.waitForTimeout(100);
  return recebidos(metodo, caminho);
}

/** Width, height and kind of uploaded bytes, decoded by the page's own engine. */
async function lerImagem(pagina, base64) {
  const bytes = Buffer.from(base64, "base64");
  const tipo = bytes.subarray(0, 4).toString("latin1") === "RIFF" && bytes.subarray(8, 12).toString("latin1") === "WEBP" ? "webp"
    : bytes[0] === 0xff && bytes[1] === 0xd8 ? "jpeg" : bytes[1] === 0x50 ? "png" : "?";
  const [largura, altura] = await pagina.evaluate(async (b64) => {
    const b = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const mapa = await createImageBitmap(new Blob([b]));
    return [mapa.width, mapa.height];
  }, base64);
  return { tipo, largura, altura, tamanho: bytes.length };
}

async function escolherArquivo(pagina, botao, arquivo) {
  const [seletor] = await Promise.all([pagina.waitForEvent("filechooser", ESPERA), botao.click()]);
  await seletor.setFiles(path.join(IMAGENS, arquivo));
}

async function capturar(alvo, nome) {
  if (!CAPTURAS) return;
  fs.mkdirSync(CAPTURAS, { recursive: true });
  await alvo.screenshot({ path: path.join(CAPTURAS, nome) });
}

describe("image editor", () => {
  it("a photo is cropped, filtered and sent as a 512×512 WebP; the editor's presets show", async () => {
    const pagina = await abrir([responder("PUT", "/users/@me/avatar/foto", { avatar: "foto:" + "a".repeat(64) + ".webp" })]);
    await escolherArquivo(pagina, pagina.getByRole("button", { name: "Enviar foto", exact: true }).first(), "foto-900x700.png");
    const editor = pagina.getByRole("dialog", { name: "Editar foto de perfil" });
    await editor.getByLabel("Quadro de recorte. Arraste a imagem ou use as setas.").waitFor(ESPERA);
    await editor.getByRole("button", { name: "Noite" }).click();
    await capturar(editor, "editor-noite.png");
    await editor.getByRole("button", { name: "Mono verde" }).click();
    await editor.getByRole("tab", { name: "Ajustes" }).click();
    await editor.getByLabel("Vinheta").fill("80");
    await capturar(editor, "editor-mono-verde.png");
    // Keys and a drag move the crop; "Girar 90°" and "Espelhar" change it too.
    const quadro = editor.getByLabel("Quadro de recorte. Arraste a imagem ou use as setas.");
    await quadro.focus();
    await pagina.keyboard.press("Shift+ArrowRight");
    assert.equal(await editor.getByLabel("Horizontal").inputValue(), "10");
    const caixa = await quadro.boundingBox();
    await pagina.mouse.move(caixa.x + 200, caixa.y + 200);
    await pagina.mouse.down();
    await pagina.mouse.move(caixa.x + 200, caixa.y + 160, { steps: 4 });
    await pagina.mouse.up();
    assert.equal(await editor.getByLabel("Vertical").inputValue(), "-10");
    await editor.getByRole("button", { name: "Girar 90°" }).click();
    await editor.getByRole("button", { name: "Espelhar" }).click();
    await editor.getByRole("button", { name: "Aplicar" }).click();
    await pagina.getByText("Foto de perfil salva.").waitFor(ESPERA);
    const [envio] = await esperarPedidos(pagina, "PUT", "/users/@me/avatar/foto");
    assert.equal(new Map(envio.cabecalhos.map(([k, v]) => [k.toLowerCase(), v])).get("content-type"), "application/octet-stream");
    assert.deepEqual(await lerImagem(pagina, envio.corpo_base64).then(({ tipo, largura, altura }) => ({ tipo, largura, altura })),
      { tipo: "webp", largura: 512, altura: 512 });
    assert.equal(await editor.count(), 0);
  });

  it("a cover is straightened and sent as a 1500×500 WebP", async () => {
    const pagina = await abrir([responder("PUT", "/users/@me/cover/foto", null, 204)]);
    await pagina.getByRole("button", { name: "Editar capa" }).click();
        await escolherArquivo(pagina, pagina.getByRole("button", { name: "Enviar imagem de capa (3:1)" }), "capa-1800x600.jpg");
    const editor = pagina.getByRole("dialog", { name: "Editar capa" });
    await editor.getByLabel("Endireitar").fill("15");
    await editor.getByRole("button", { name: "Vintage" }).click();
    await capturar(editor, "editor-capa-vintage.png");
    await editor.getByRole("button", { name: "Aplicar" }).click();
    await pagina.getByText("Capa salva.").waitFor(ESPERA);
    const [envio] = await esperarPedidos(pagina, "PUT", "/users/@me/cover/foto");
    const imagem = await lerImagem(pagina, envio.corpo_base64);
    assert.deepEqual([imagem.tipo, imagem.largura, imagem.altura], ["webp", 1500, 500]);
    assert.ok(imagem.tamanho < 2_097_152);
  });

  it("refusals: a too small image before the editor, a 413 and a worded failure after it", async () => {
    const pagina = await abrir([
      responder("PUT", "/users/@me/avatar/foto", { code: "PAYLOAD_TOO_LARGE" }, 413, { vezes: 1 }),
      responder("PUT", "/users/@me/avatar/foto", { code: "INVALID_PAYLOAD", message: "Formato recusado." }, 400, { vezes: 1 }),
    ]);
    const enviar = pagina.getByRole("button", { name: "Enviar foto", exact: true }).first();
    await escolherArquivo(pagina, enviar, "pequena-255x400.png");
    await pagina.getByText("A imagem precisa ter pelo menos 256×256 pixels.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("dialog").count(), 0);
    await escolherArquivo(pagina, enviar, "foto-900x700.png");
    const editor = pagina.getByRole("dialog", { name: "Editar foto de perfil" });
    await editor.getByRole("button", { name: "Aplicar" }).click();
    await editor.getByText("A foto pode ter até 2 MB.").waitFor(ESPERA);
    await editor.getByRole("button", { name: "Aplicar" }).click();
    await editor.getByText("Formato recusado.").waitFor(ESPERA);
    assert.equal(recebidos("PUT", "/users/@me/avatar/foto").length, 2);
  });
});

describe("profile form", () => {
  it("saves only what changed: the name first, then the profile patch", async () => {
    const pagina = await abrir([
      responder("PATCH", "/users/@me", conta({ nome_de_exibicao: "Ana Lu" })),
      responder("PATCH", "/users/@me/profile", {}),
    ]);
    await pagina.getByLabel("Nome de exibição").fill("  Ana Lu ");
    await pagina.getByLabel("Pronomes · opcional").fill("");
    await pagina.getByRole("button", { name: "Escolher emoji do status" }).click();
    await pagina.getByRole("button", { name: "Emoji do status: 🎧. Trocar" }).click();
    await pagina.getByLabel("Status", { exact: true }).fill("jogando");
    await pagina.getByLabel("Não limpar").check();
    await pagina.getByRole("switch", { name: "Mostrar “No Pirela desde”" }).click();
    await pagina.getByText("Você tem alterações não salvas.").waitFor(ESPERA);
    await capturar(pagina, "secao-larga.png");
    // The preview follows the form.
    const cartao = pagina.getByRole("article", { name: "Cartão do perfil" });
    await cartao.getByText("🎮 jogando").waitFor(ESPERA);
    await cartao.getByText("No Pirela desde março de 2025").waitFor(ESPERA);
    await cartao.locator("strong", { hasText: "Ana" }).waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Salvar" }).click();
    await pagina.getByText("Perfil salvo.").waitFor(ESPERA);
    const ordem = suite.api.requisicoes().filter((r) => r.metodo === "PATCH").map((r) => r.caminho);
    assert.deepEqual(ordem, ["/users/@me", "/users/@me/profile"]);
    assert.deepEqual(corpos("PATCH", "/users/@me"), [{ nome_de_exibicao: "Ana Lu" }]);
    assert.deepEqual(corpos("PATCH", "/users/@me/profile"), [{
      pronomes: null, status: { emoji: "🎮", texto: "jogando", ate: null }, mostrar_desde: true,
    }]);
  });

  it("a blank name is refused by the field check and nothing is sent; 'Desfazer' restores", async () => {
    const pagina = await abrir();
    await pagina.getByLabel("Nome de exibição").fill("   ");
    await pagina.getByRole("button", { name: "Salvar" }).click();
    await pagina.locator("#perfil-nome-erro").waitFor(ESPERA);
    assert.equal(recebidos("PATCH", "/users/@me").length + recebidos("PATCH", "/users/@me/profile").length, 0);
    await pagina.getByRole("button", { name: "Desfazer" }).click();
    assert.equal(await pagina.getByLabel("Nome de exibição").inputValue(), "Ana");
    assert.equal(await pagina.getByText("Você tem alterações não salvas.").count(), 0);
  });

  it("a stored expiry reads 'Limpa em'; the accent as cover colour stores null and drops the cover image", async () => {
    const pagina = await abrir([responder("PATCH", "/users/@me/profile", {}), responder("DELETE", "/users/@me/cover", null, 204)], {
      eu: conta({ perfil: { status: { emoji: "📚", texto: "estudando", ate: "2027-05-04T18:30:00Z" }, capa_cor: "rosa", capa_imagem: "b".repeat(64) + ".webp" } }),
    });
    await pagina.getByText(/^Limpa em \d\d\/\d\d\/2027, \d\d:\d\d\.$/).waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Editar capa" }).click();
    await pagina.getByRole("button", { name: "Capa Lagoa" }).click();
    await pagina.getByRole("button", { name: "Salvar" }).click();
    await pagina.getByText("Perfil salvo.").waitFor(ESPERA);
    assert.equal(recebidos("DELETE", "/users/@me/cover").length, 1);
    assert.deepEqual(corpos("PATCH", "/users/@me/profile"), [{ capa_cor: null }]);
  });

  it("under 16: no photo or cover upload, with the texts that say why", async () => {
    const pagina = await abrir([], { eu: conta({ adulto: false }) });
    await pagina.getByText("Foto de perfil só a partir dos 16 anos. Escolha um avatar da biblioteca.").waitFor(ESPERA);
    await pagina.getByText("A foto de perfil fica disponível a partir dos 16 anos. Escolha um avatar da biblioteca.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Enviar foto", exact: true }).count(), 0);
    await pagina.getByRole("button", { name: "Editar capa" }).click();
    await pagina.getByText("Imagem de capa só a partir dos 16 anos.").waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: "Enviar imagem de capa (3:1)" }).count(), 0);
  });
});

describe("avatar catalogue", () => {
  it("search, the keyboard grid and the background reach the request", async () => {
    const pagina = await abrir([responder("PUT", "/users/@me/avatar", {})]);
    await pagina.getByRole("button", { name: "Escolher avatar" }).first().click();
    const dialogo = pagina.getByRole("dialog", { name: "Avatares" });
    const usar = dialogo.getByRole("button", { name: /^Usar este avatar/ });
    assert.equal(await usar.isDisabled(), true);
    await dialogo.getByRole("searchbox").fill("zzzz nada");
    await dialogo.getByText("Nenhum avatar encontrado. Tente outro termo.").waitFor(ESPERA);
    await dialogo.getByRole("searchbox").fill("Synthwave");
    await dialogo.getByText(/^Resultados para “Synthwave” · [1-9]\d*$/).waitFor(ESPERA);
    const grade = dialogo.getByRole("listbox", { name: "Avatares" });
    await grade.focus();
    await pagina.keyboard.press("Space");
    await pagina.keyboard.press("End");
    await pagina.keyboard.press("Home");
    const primeiro = await grade.getByRole("option").first().getAttribute("id");
    assert.equal(await grade.getAttribute("aria-activedescendant"), primeiro);
    await dialogo.getByLabel("Lagoa").check();
    await grade.focus();
    await pagina.keyboard.press("Enter");
    await pagina.getByText("Avatar salvo.").waitFor(ESPERA);
    assert.deepEqual(corpos("PUT", "/users/@me/avatar"), [{ biblioteca: primeiro.replace(/^avatar-/, ""), fundo: "lagoa" }]);
  });
});

describe("per-server profiles", () => {
  const servidores = [
    { id: "10", nome: "Clube do Sapo", icone: null, sou_dono: false },
    { id: "20", nome: "Turma B", icone: null, sou_dono: false },
  ];

  it("drafts kept per server, one PATCH each with only its changed fields", async () => {
    const pagina = await abrir([
      responder("GET", "/users/@me/guilds", servidores),
      responder("GET", "/users/@me/guild-profiles", [{ servidor: "20", apelido: "Aninha", sobre: "" }]),
      responder("PATCH", "/guilds/10/members/@me", {}),
      responder("PATCH", "/guilds/20/members/@me", {}),
    ]);
    await pagina.getByRole("tab", { name: "Perfis por servidor" }).click();
    await pagina.getByRole("radio", { name: "Turma B (personalizado)" }).waitFor(ESPERA);
    assert.equal(await pagina.getByRole("radio", { name: "Clube do Sapo", exact: true }).isChecked(), true);
    const apelido = pagina.getByLabel("Apelido no servidor");
    assert.equal(await apelido.getAttribute("placeholder"), "Ana (perfil principal)");
    await apelido.fill("Ana do Sapo");
    await pagina.getByRole("radio", { name: "Turma B (personalizado)" }).check({ force: true });
    assert.equal(await apelido.inputValue(), "Aninha");
    await apelido.fill("");
    await pagina.getByText("Você tem alterações não salvas em 2 servidores.").waitFor(ESPERA);
    await pagina.getByRole("radio", { name: "Clube do Sapo (personalizado)" }).check({ force: true });
    assert.equal(await apelido.inputValue(), "Ana do Sapo");
    await pagina.getByRole("button", { name: "Salvar" }).click();
    await pagina.getByText("Perfil salvo.").waitFor(ESPERA);
    assert.deepEqual(corpos("PATCH", "/guilds/10/members/@me"), [{ apelido: "Ana do Sapo" }]);
    assert.deepEqual(corpos("PATCH", "/guilds/20/members/@me"), [{ apelido: null }]);
  });

  it("no server yet", async () => {
    const pagina = await abrir([responder("GET", "/users/@me/guilds", []), responder("GET", "/users/@me/guild-profiles", [])]);
    await pagina.getByRole("tab", { name: "Perfis por servidor" }).click();
    await pagina.getByText("Você ainda não está em nenhum servidor. Quando entrar, dá para ter um apelido e um \"sobre mim\" em cada um.").waitFor(ESPERA);
  });
});

describe("phone", () => {
  it("the current photo opens in the editor, a missing one says so, and the photo can be removed", async () => {
    const foto = "c".repeat(64) + ".png";
    const eu = conta({ avatar: `foto:${foto}` });
    const pagina = await abrir([responder("GET", `/avatars/${foto}`, undefined, 404)],
      { viewport: ESTREITA, rota: "/configuracoes?secao=perfil&editar=1", eu });
    const folha = async () => {
      await pagina.getByRole("button", { name: "Foto de perfil" }).click();
      return pagina.getByRole("dialog", { name: "Foto de perfil" });
    };
    await (await folha()).getByRole("button", { name: "Ajustar foto atual" }).click();
    await pagina.getByText("Não consegui abrir a foto atual.").waitFor(ESPERA);
    suite.api.roteiro([
      responder("GET", "/users/@me", eu),
      { metodo: "GET", caminho: `/avatars/${foto}`, status: 200, cabecalhos: { "Content-Type": "image/png", "Access-Control-Allow-Origin": "*" },
        corpo_base64: fs.readFileSync(path.join(IMAGENS, "foto-900x700.png")).toString("base64") },
      responder("DELETE", "/users/@me/avatar", null, 204),
    ]);
    await (await folha()).getByRole("button", { name: "Ajustar foto atual" }).click();
    const editor = pagina.getByRole("dialog", { name: "Editar foto de perfil" });
    await editor.getByRole("button", { name: "Cancelar" }).click();
    await editor.waitFor({ state: "detached", ...ESPERA });
    await (await folha()).getByRole("button", { name: /^Remover foto/ }).click();
    await pagina.getByText("Foto removida.").waitFor(ESPERA);
    assert.equal(recebidos("DELETE", "/users/@me/avatar").length, 1);
  });

  it("the camera sheet takes a photo into the full-screen editor; Concluir sends it", async () => {
    const pagina = await abrir([responder("PUT", "/users/@me/avatar/foto", {})], {
      viewport: ESTREITA, rota: "/configuracoes?secao=perfil&editar=1",
    });
    await pagina.getByRole("heading", { name: "Editar perfil" }).waitFor(ESPERA);
    assert.equal(await pagina.getByRole("button", { name: /^Salvar/ }).isDisabled(), true);
    await pagina.getByRole("tab", { name: "Principal", exact: true }).waitFor(ESPERA);
    await capturar(pagina, "secao-no-celular.png");
    await pagina.getByRole("button", { name: "Foto de perfil" }).click();
    await pagina.getByRole("button", { name: /Tirar foto/ }).click();
    await pagina.getByText("Para tirar a foto do perfil, o Pirela precisa acessar a câmera. A foto só é enviada depois que você tocar em Concluir.").waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Abrir a câmera" }).click();
    const video = pagina.getByLabel("Câmera");
    await pagina.waitForFunction(() => (document.querySelector("video")?.videoWidth ?? 0) > 0, null, ESPERA);
    await video.waitFor(ESPERA);
    await pagina.getByRole("button", { name: "Tirar foto", exact: true }).click();
    const editor = pagina.getByRole("dialog", { name: "Editar foto de perfil" });
    await editor.getByRole("tab", { name: "Recortar" }).waitFor(ESPERA);
    const quadro = await editor.getByLabel("Quadro de recorte. Arraste a imagem ou use as setas.").boundingBox();
    assert.equal(Math.round(quadro.width), 358);
    await capturar(pagina, "editor-no-celular.png");
    await editor.getByRole("button", { name: "Concluir" }).click();
    await pagina.getByText("Foto de perfil salva.").waitFor(ESPERA);
    const [envio] = await esperarPedidos(pagina, "PUT", "/users/@me/avatar/foto");
    const imagem = await lerImagem(pagina, envio.corpo_base64);
    assert.deepEqual([imagem.tipo, imagem.largura, imagem.altura], ["webp", 512, 512]);
  });
});
