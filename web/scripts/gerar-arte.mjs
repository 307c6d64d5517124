// Renders the interface art into public/ (and the touch icon into src/app/)
// from the SVG sources in arte/ and the avatar and emoji templates below.
// Deterministic: the same sources give the same bytes.
import { Resvg } from "@resvg/resvg-js";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const WEB = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const ARTE = path.join(WEB, "arte");
const PUBLICO = path.join(WEB, "public");

function gravar(destino, conteudo) {
  fs.mkdirSync(path.dirname(destino), { recursive: true });
  const novo = typeof conteudo === "string" ? Buffer.from(conteudo) : conteudo;
  if (fs.existsSync(destino) && fs.readFileSync(destino).equals(novo)) return;
  fs.writeFileSync(destino, novo);
}

function png(svg, lado) {
  return new Resvg(svg, { fitTo: { mode: "width", value: lado }, font: { loadSystemFonts: false } }).render().asPng();
}

// 32-bit FNV-1a, to pick stable variations from an id.
function hash(texto) {
  let h = 0x811c9dc5;
  for (const c of Buffer.from(texto)) h = Math.imul(h ^ c, 0x01000193) >>> 0;
  return h;
}

const FUNDOS = ["#1b2520", "#0e2738", "#2a1e0a", "#3a1a1c", "#2d2640", "#15402a", "#134b6e", "#24312a"];
const PELES = ["#52d18b", "#2fb46e", "#7fe3a8", "#f5b841", "#6bb8f2", "#ff9ba8", "#b98cff", "#ff6a3d", "#5cf2ff", "#a9edc6"];
const DETALHES = ["#f5b841", "#00f0ff", "#ff2bd6", "#eef5f0", "#c9443f", "#e9b949", "#7cc4f5", "#0b100d"];

function acessorio(tipo, cor) {
  switch (tipo) {
    case 0: return `<path d="M30 30h40l-4-14H34z" fill="${cor}"/>`; // cap
    case 1: return `<rect x="26" y="38" width="48" height="12" rx="6" fill="${cor}" opacity=".9"/>`; // visor
    case 2: return `<path d="M28 34c6-12 38-12 44 0" stroke="${cor}" stroke-width="6" fill="none"/>`; // headband
    case 3: return `<path d="M36 26l6-12 8 10 8-10 6 12z" fill="${cor}"/>`; // crown
    case 4: return `<path d="M22 70c10 8 46 8 56 0v10H22z" fill="${cor}"/>`; // scarf
    default: return `<circle cx="50" cy="18" r="6" fill="${cor}"/>`; // antenna
  }
}

function avatar(id, comFundo) {
  const h = hash(id);
  const fundo = FUNDOS[h % FUNDOS.length];
  const pele = PELES[(h >>> 4) % PELES.length];
  const detalhe = DETALHES[(h >>> 8) % DETALHES.length];
  const extra = acessorio((h >>> 12) % 6, detalhe);
  const boca = (h >>> 16) % 2 === 0
    ? `<path d="M38 64c7 5 17 5 24 0" stroke="#04130a" stroke-width="3" fill="none" stroke-linecap="round"/>`
    : `<path d="M40 62h20" stroke="#04130a" stroke-width="3" stroke-linecap="round"/>`;
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">`,
    comFundo ? `<circle cx="50" cy="50" r="50" fill="${fundo}"/>` : "",
    `<ellipse cx="50" cy="60" rx="30" ry="24" fill="${pele}"/>`,
    `<circle cx="37" cy="42" r="10" fill="${pele}"/><circle cx="63" cy="42" r="10" fill="${pele}"/>`,
    `<circle cx="37" cy="42" r="6" fill="#eef5f0"/><circle cx="63" cy="42" r="6" fill="#eef5f0"/>`,
    `<circle cx="38" cy="43" r="3" fill="#04130a"/><circle cx="64" cy="43" r="3" fill="#04130a"/>`,
    boca,
    extra,
    `</svg>\n`,
  ].join("");
}

function emoji(shortcode) {
  const h = hash(shortcode);
  const fundo = PELES[h % PELES.length];
  const detalhe = DETALHES[(h >>> 5) % DETALHES.length];
  const forma = (h >>> 10) % 3;
  const corpo = forma === 0
    ? `<circle cx="64" cy="68" r="48" fill="${fundo}"/>`
    : forma === 1
      ? `<rect x="18" y="22" width="92" height="92" rx="28" fill="${fundo}"/>`
      : `<path d="M64 14 114 64 64 114 14 64z" fill="${fundo}"/>`;
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128" width="128" height="128">`,
    corpo,
    `<circle cx="46" cy="56" r="12" fill="#eef5f0"/><circle cx="82" cy="56" r="12" fill="#eef5f0"/>`,
    `<circle cx="47" cy="57" r="6" fill="#04130a"/><circle cx="83" cy="57" r="6" fill="#04130a"/>`,
    `<path d="M44 84c12 10 28 10 40 0" stroke="#04130a" stroke-width="6" fill="none" stroke-linecap="round"/>`,
    acessorio((h >>> 14) % 6, detalhe).replace(/(\d+(\.\d+)?)/g, (n) => String(Math.round(Number(n) * 1.28 * 10) / 10)),
    `</svg>\n`,
  ].join("");
}

// Brand marks and theme pictures.
const icone = fs.readFileSync(path.join(ARTE, "marca", "pirela-app-icon.svg"), "utf8");
for (const arquivo of fs.readdirSync(path.join(ARTE, "marca"))) {
  gravar(path.join(PUBLICO, "marca", arquivo), fs.readFileSync(path.join(ARTE, "marca", arquivo)));
}
gravar(path.join(PUBLICO, "marca", "pirela-app-icon-192.png"), png(icone, 192));
gravar(path.join(PUBLICO, "marca", "pirela-app-icon-512.png"), png(icone, 512));
gravar(path.join(WEB, "src", "app", "apple-icon.png"), png(icone, 180));
gravar(path.join(PUBLICO, "mundos", "classico.svg"), icone);
for (const arquivo of fs.readdirSync(path.join(ARTE, "mundos"))) {
  gravar(path.join(PUBLICO, "mundos", arquivo), fs.readFileSync(path.join(ARTE, "mundos", arquivo)));
}

// Avatar catalogue, with and without background.
const catalogo = JSON.parse(fs.readFileSync(path.join(WEB, "src", "fundacao", "kit", "avatares.json"), "utf8"));
for (const { id } of [...catalogo.classicos, ...catalogo.temas]) {
  gravar(path.join(PUBLICO, "avatares", `${id}.svg`), avatar(id, true));
  gravar(path.join(PUBLICO, "avatares", "sem-fundo", `${id}.svg`), avatar(id, false));
}

// Service emoji at 64 and 128 px, named by the catalogue's `arquivo`.
const catalogoDeEmojis = JSON.parse(fs.readFileSync(path.join(ARTE, "emojis.json"), "utf8"));
for (const { shortcode, png64, png128 } of catalogoDeEmojis.emojis) {
  const svg = emoji(shortcode);
  gravar(path.join(PUBLICO, png128), png(svg, 128));
  gravar(path.join(PUBLICO, png64), png(svg, 64));
}
