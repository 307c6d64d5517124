// Pages of the static export in a real headless Chromium, against a loopback
// stand-in. Run: node --test tests/web/navegador.test.mjs (needs web/out).
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { iniciarServidor } from "./servidor.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const WEB = path.resolve(AQUI, "../../web");
const OUT = path.join(WEB, "out");
const require = createRequire(path.join(WEB, "package.json"));
const { chromium } = require("playwright-core");
const CHROMIUM = process.env.PIRELA_CHROMIUM ?? "/usr/bin/chromium";
const HOST_FALSO = "pirela.teste";

let navegador;
let servidor;

before(async () => {
  assert.ok(fs.existsSync(path.join(OUT, "index.html")), "web/out is missing: build the web interface first");
  servidor = await iniciarServidor(OUT, () => ({ status: 401, corpo: { code: "UNAUTHORIZED" } }));
  navegador = await chromium.launch({
    executablePath: CHROMIUM,
    args: [
      `--host-resolver-rules=MAP ${HOST_FALSO} 127.0.0.1`,
      `--unsafely-treat-insecure-origin-as-secure=http://${HOST_FALSO}:${servidor.porta}`,
    ],
  });
});

after(async () => {
  await navegador?.close();
  await servidor?.fechar();
});

async function abrir(rota, opcoes = {}) {
  const { antes, ...contexto } = opcoes;
  const ctx = await navegador.newContext({ viewport: { width: 1200, height: 800 }, ...contexto });
  const pagina = await ctx.newPage();
  if (antes) await pagina.addInitScript(antes);
  await pagina.goto(servidor.origem + rota);
  await pagina.waitForLoadState("networkidle");
  return { ctx, pagina };
}

describe("theme", () => {
  const casos = [
    { caso: "nothing stored", guardado: null, esquema: "light", tema: "dark", fundo: "#151d18", logo: "dark" },
    { caso: "escuro", guardado: "escuro", esquema: "light", tema: "dark", fundo: "#151d18", logo: "dark" },
    { caso: "garbage", guardado: "roxo", esquema: "light", tema: "dark", fundo: "#151d18", logo: "dark" },
    { caso: "claro", guardado: "claro", esquema: "dark", tema: "light", fundo: "#fff", logo: "light" },
    { caso: "sistema, light system", guardado: "sistema", esquema: "light", tema: null, fundo: "#fff", logo: "light" },
    { caso: "sistema, dark system", guardado: "sistema", esquema: "dark", tema: null, fundo: "#151d18", logo: "dark" },
  ];
  for (const c of casos) {
    it(`${c.caso}: data-theme ${c.tema}, --bg-chat ${c.fundo}`, async () => {
      const { ctx, pagina } = await abrir("/", {
        colorScheme: c.esquema,
        antes: c.guardado === null ? undefined : `localStorage.setItem("pirela.tema", ${JSON.stringify(c.guardado)})`,
      });
      const r = await pagina.evaluate(() => {
        const raiz = document.documentElement;
        // The theme-only helper classes, as the two horizontal logos use them.
        for (const [classe, src] of [["so-escuro", "horizontal-dark.svg"], ["so-claro", "horizontal-light.svg"]]) {
          const img = document.createElement("img");
          img.className = classe;
          img.src = "/marca/pirela-logo-" + src;
          img.dataset.teste = src;
          document.body.append(img);
        }
        const visivel = (sel) => { const e = document.querySelector(sel); return !!e && getComputedStyle(e).display !== "none"; };
        return {
          tema: raiz.getAttribute("data-theme"),
          fundo: getComputedStyle(raiz).getPropertyValue("--bg-chat").trim(),
          corpo: getComputedStyle(document.body).backgroundColor,
          lang: raiz.lang,
          logo: visivel('img[data-teste="horizontal-light.svg"]') ? "light" : visivel('img[data-teste="horizontal-dark.svg"]') ? "dark" : null,
        };
      });
      assert.equal(r.tema, c.tema);
      assert.equal(r.fundo, c.fundo);
      assert.equal(r.corpo, c.fundo === "#fff" ? "rgb(255, 255, 255)" : "rgb(21, 29, 24)");
      assert.equal(r.lang, "pt-BR");
      assert.equal(r.logo, c.logo);
      await ctx.close();
    });
  }

  for (const movimento of ["reduce", "no-preference"]) {
    it(`motion tokens and the greeting's animations with reduced motion ${movimento}`, async () => {
      const { ctx, pagina } = await abrir("/", { reducedMotion: movimento });
      const r = await pagina.evaluate(() => {
        const s = getComputedStyle(document.documentElement);
        // The greeting's markup, to read the sheet's rules for it.
        const camada = document.createElement("div");
        camada.className = "boas-vindas boas-vindas--neo-brejo";
        camada.innerHTML = '<div class="boas-vindas__conteudo"><img class="boas-vindas__logo"><div class="boas-vindas__wordmark">PIRELA</div></div><span class="boas-vindas__relogio"></span>';
        document.body.append(camada);
        const animacao = (sel) => getComputedStyle(camada.querySelector(sel)).animationName;
        return {
          tokens: [s.getPropertyValue("--dur-fast").trim(), s.getPropertyValue("--dur-panel").trim()],
          logo: animacao(".boas-vindas__logo"),
          wordmark: animacao(".boas-vindas__wordmark"),
          relogio: [animacao(".boas-vindas__relogio"), getComputedStyle(camada.querySelector(".boas-vindas__relogio")).animationDuration],
        };
      });
      if (movimento === "reduce") {
        assert.deepEqual(r.tokens, ["0s", "0s"]);
        assert.equal(r.logo, "none");
        assert.equal(r.wordmark, "none");
      } else {
        // The minifier may write 0.12s as .12s: compare the durations themselves.
        assert.deepEqual(r.tokens.map((t) => [parseFloat(t), t.endsWith("s") && !t.endsWith("ms")]), [[0.12, true], [0.2, true]]);
        assert.equal(r.logo, "boas-vindas-glitch");
        assert.equal(r.wordmark, "boas-vindas-sobe");
      }
      // The timer that closes the greeting runs its 1.8 s either way.
      assert.deepEqual(r.relogio, ["boas-vindas-relogio", "1.8s"]);
      await ctx.close();
    });
  }

  it("the theme applies before the page becomes interactive", async () => {
    const { ctx, pagina } = await abrir("/entrar", {
      antes: `localStorage.setItem("pirela.tema", "claro");
        document.addEventListener("readystatechange", () => {
          if (document.readyState === "interactive") window.__temaNoInicio = document.documentElement.getAttribute("data-theme");
        });`,
    });
    assert.equal(await pagina.evaluate(() => window.__temaNoInicio), "light");
    await ctx.close();
  });
});

describe("offline banner", () => {
  it("follows the browser's offline and online events", async () => {
    const { ctx, pagina } = await abrir("/privacidade");
    const texto = "Sem conexão. O Pirela volta sozinho quando a rede voltar.";
    assert.equal(await pagina.getByText(texto).count(), 0);
    await ctx.setOffline(true);
    await pagina.getByText(texto).waitFor({ state: "visible", timeout: 15_000 });
    await ctx.setOffline(false);
    await pagina.getByText(texto).waitFor({ state: "detached", timeout: 15_000 });
    await ctx.close();
  });
});

describe("desktop links and native routes", () => {
  async function comLink(pagina, href) {
    await pagina.evaluate((h) => {
      window.__mesmaCarga = true;
      const a = document.createElement("a");
      a.href = h;
      a.id = "link-teste";
      a.textContent = "link";
      document.body.prepend(a);
    }, href);
  }

  it("a plain click on a product link opens the product page inside the app", async () => {
    const { ctx, pagina } = await abrir("/privacidade");
    await comLink(pagina, "/p/123?janela=2");
    await pagina.click("#link-teste");
    await pagina.waitForURL("**/vitrine/produto?id=123&janela=2", { timeout: 15_000 });
    assert.equal(await pagina.evaluate(() => window.__mesmaCarga), true, "the router switched pages without a reload");
    await ctx.close();
  });

  it("a Ctrl click on a product link is left to the browser", async () => {
    const { ctx, pagina } = await abrir("/privacidade");
    await comLink(pagina, "/p/123");
    const nova = ctx.waitForEvent("page", { timeout: 15_000 });
    await pagina.click("#link-teste", { modifiers: ["Control"] });
    const aberta = await nova;
    await aberta.waitForLoadState();
    assert.match(aberta.url(), /\/p\/123$/);
    assert.match(pagina.url(), /\/privacidade$/);
    await ctx.close();
  });

  it("a /guias link leaves for the web origin; /guiasx does not", async () => {
    const { ctx, pagina } = await abrir("/privacidade");
    await ctx.route("https://pirela.com.br/**", (rota) => rota.fulfill({ status: 200, contentType: "text/html", body: "<p>fora</p>" }));
    await comLink(pagina, "/guias/fones?ordem=preco");
    await pagina.click("#link-teste");
    await pagina.waitForURL("https://pirela.com.br/guias/fones?ordem=preco", { timeout: 15_000 });
    await pagina.goto(servidor.origem + "/privacidade");
    await comLink(pagina, "/guiasx");
    await pagina.click("#link-teste");
    await pagina.waitForURL(servidor.origem + "/guiasx", { timeout: 15_000 });
    await ctx.close();
  });

  it("pirela:abrir follows only in-app routes", async () => {
    const { ctx, pagina } = await abrir("/privacidade");
    for (const detalhe of ["//evil.example/x", "https://evil.example/", 42, null]) {
      await pagina.evaluate((d) => window.dispatchEvent(new CustomEvent("pirela:abrir", { detail: d })), detalhe);
    }
    await pagina.waitForTimeout(300);
    assert.match(pagina.url(), /\/privacidade$/);
    await pagina.evaluate(() => window.dispatchEvent(new CustomEvent("pirela:abrir", { detail: "/vitrine?aba=ofertas" })));
    await pagina.waitForURL("**/vitrine?aba=ofertas", { timeout: 15_000 });
    await ctx.close();
  });
});

describe("documents", () => {
  it("the manifest holds the exact values, and its icons are the PNGs it names", async () => {
    const manifesto = await (await fetch(servidor.origem + "/manifest.webmanifest")).json();
    const { icons, ...campos } = manifesto;
    assert.deepEqual(campos, {
      name: "Pirela",
      short_name: "Pirela",
      description: "Conversas, voz e comunidades — com proteção para quem é menor de idade.",
      lang: "pt-BR",
      start_url: "/",
      scope: "/",
      display: "standalone",
      orientation: "portrait",
      background_color: "#151D18",
      theme_color: "#111814",
    });
    // [src, width, maskable]: each file is served and really is a PNG of that size.
    const esperados = [
      ["/marca/pirela-app-icon-192.png", 192, false],
      ["/marca/pirela-app-icon-512.png", 512, false],
      ["/marca/pirela-app-icon-512.png", 512, true],
    ];
    assert.equal(icons.length, esperados.length);
    for (const [i, [src, lado, mascaravel]] of esperados.entries()) {
      const esperado = { src, sizes: `${lado}x${lado}`, type: "image/png" };
      assert.deepEqual(icons[i], mascaravel ? { ...esperado, purpose: "maskable" } : esperado);
      const png = Buffer.from(await (await fetch(servidor.origem + src)).arrayBuffer());
      assert.equal(png.subarray(0, 8).toString("hex"), "89504e470d0a1a0a", src);
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [lado, lado], src);
    }
  });

  it("the app links statement names the package and a colon-separated fingerprint", async () => {
    const r = await (await fetch(servidor.origem + "/.well-known/assetlinks.json")).json();
    assert.equal(r.length, 1);
    assert.deepEqual(r[0].relation, ["delegate_permission/common.handle_all_urls"]);
    assert.equal(r[0].target.namespace, "android_app");
    assert.equal(r[0].target.package_name, "br.com.pirela.app");
    assert.match(r[0].target.sha256_cert_fingerprints[0], /^([0-9A-F]{2}:){31}[0-9A-F]{2}$/);
  });

  it("the head carries the page metadata", async () => {
    const { ctx, pagina } = await abrir("/privacidade");
    const r = await pagina.evaluate(() => ({
      titulo: document.title,
      cores: [...document.querySelectorAll('meta[name="theme-color"]')].map((m) => [m.content, m.media]),
      descricao: document.querySelector('meta[name="description"]')?.content,
      manifesto: document.querySelector('link[rel="manifest"]')?.getAttribute("href"),
      icone: document.querySelector('link[rel="icon"]')?.getAttribute("href"),
      toque: document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute("sizes"),
    }));
    assert.equal(r.titulo, "Privacidade · Pirela");
    assert.deepEqual(r.cores, [["#151D18", "(prefers-color-scheme: dark)"], ["#FFFFFF", "(prefers-color-scheme: light)"]]);
    assert.equal(r.descricao, "Comunicação por voz, vídeo e texto.");
    assert.equal(r.manifesto, "/manifest.webmanifest");
    assert.match(r.icone, /^\/icon\.svg\?/);
    assert.equal(r.toque, "180x180");
    await ctx.close();
  });

  for (const [rota, esquema, fundo] of [
    ["/404", "light", "rgb(255, 255, 255)"],
    ["/_not-found", "dark", "rgb(0, 0, 0)"],
    ["/design-system", "light", "rgb(255, 255, 255)"],
  ]) {
    it(`${rota} shows the router's not-found screen (${esquema} system)`, async () => {
      const { ctx, pagina } = await abrir(rota, { colorScheme: esquema });
      assert.equal(await pagina.title(), "404: This page could not be found.");
      assert.equal(await pagina.locator("h1").first().textContent(), "404");
      assert.equal(await pagina.locator("h2").first().textContent(), "This page could not be found.");
      assert.equal(await pagina.evaluate(() => getComputedStyle(document.body).backgroundColor), fundo);
      await ctx.close();
    });
  }

  for (const [rota, destino] of [
    ["/seguranca?secao=voz", "/configuracoes?secao=voz"],
    ["/seguranca?secao=inventada", "/configuracoes?secao=idade"],
    ["/seguranca", "/configuracoes?secao=idade"],
    ["/me", "/configuracoes?secao=perfil"],
  ]) {
    it(`${rota} sends the user on to ${destino}`, async () => {
      // Signed out, the settings page itself moves on to /entrar at once: the
      // addresses the page went through are noted as they come.
      const { ctx, pagina } = await abrir(rota, {
        antes: () => {
          const anotar = () => {
            const vistos = JSON.parse(sessionStorage.getItem("enderecos") ?? "[]");
            vistos.push(location.pathname + location.search);
            sessionStorage.setItem("enderecos", JSON.stringify(vistos));
          };
          for (const nome of ["pushState", "replaceState"]) {
            const original = history[nome];
            history[nome] = function (...argumentos) {
              const r = original.apply(this, argumentos);
              anotar();
              return r;
            };
          }
          anotar();
        },
      });
      await pagina.waitForFunction((d) => JSON.parse(sessionStorage.getItem("enderecos") ?? "[]").includes(d), destino, { timeout: 15_000 });
      await ctx.close();
    });
  }
});

describe("service worker", () => {
  async function controlada(pagina) {
    await pagina.waitForFunction(() => navigator.serviceWorker?.controller !== null, null, { timeout: 20_000 }).catch(async () => {
      await pagina.reload();
      await pagina.waitForFunction(() => navigator.serviceWorker?.controller !== null, null, { timeout: 20_000 });
    });
  }

  it("answers navigations from the shell when the network is gone", async () => {
    const { ctx, pagina } = await abrir("/entrar");
    await controlada(pagina);
    await pagina.goto(servidor.origem + "/cadastro");
    servidor.definirOffline(true);
    const bytes = (arquivo) => fs.readFileSync(path.join(OUT, arquivo), "utf8");
    try {
      // a visited page: its own stored copy
      let r = await pagina.goto(servidor.origem + "/cadastro");
      assert.equal(r.fromServiceWorker(), true);
      assert.equal(await r.text(), bytes("cadastro.html"));
      // never visited: the stored start page
      r = await pagina.goto(servidor.origem + "/turma");
      assert.equal(r.fromServiceWorker(), true);
      assert.equal(await r.text(), bytes("index.html"));
      // the API is never answered from a cache
      const api = await pagina.evaluate(() => fetch("/api/v1/auth/refresh").then((x) => x.status, () => "falhou"));
      assert.equal(api, "falhou");
    } finally {
      servidor.definirOffline(false);
    }
    await ctx.close();
  });

  it("a page never stored, with no start page either, answers 503 Sem conexão.", async () => {
    const { ctx, pagina } = await abrir("/entrar");
    await controlada(pagina);
    await pagina.evaluate(async () => {
      const c = await caches.open("pirela-casca-v1");
      for (const q of await c.keys()) await c.delete(q);
    });
    servidor.definirOffline(true);
    try {
      const r = await pagina.goto(servidor.origem + "/vitrine/score");
      assert.equal(r.status(), 503);
      assert.equal(r.headers()["content-type"], "text/plain; charset=utf-8");
      assert.equal(await r.text(), "Sem conexão.");
    } finally {
      servidor.definirOffline(false);
    }
    await ctx.close();
  });

  it("keeps static files on a non-local host and drops old caches of its own", async () => {
    const origem = `http://${HOST_FALSO}:${servidor.porta}`;
    const ctx = await navegador.newContext();
    const pagina = await ctx.newPage();
    // A page without scripts first, to leave caches from "an older version".
    await pagina.goto(origem + "/manifest.webmanifest");
    await pagina.evaluate(async () => {
      await (await caches.open("pirela-casca-v0")).put("/velho", new Response("x"));
      await (await caches.open("outro-app")).put("/x", new Response("x"));
    });
    await pagina.goto(origem + "/privacidade");
    await controlada(pagina);
    await pagina.reload();
    await pagina.waitForLoadState("networkidle");
    const r = await pagina.evaluate(async () => {
      const nomes = (await caches.keys()).sort();
      const estaticos = (await (await caches.open("pirela-estaticos-v1")).keys()).map((q) => new URL(q.url).pathname);
      return { nomes, estaticos };
    });
    assert.deepEqual(r.nomes, ["outro-app", "pirela-casca-v1", "pirela-estaticos-v1"]);
    assert.ok(r.estaticos.some((p) => p.startsWith("/_next/static/chunks/") && p.endsWith(".js")), JSON.stringify(r.estaticos));
    assert.ok(r.estaticos.every((p) => p.startsWith("/_next/static/") || p.startsWith("/marca/") || p.startsWith("/emojis/")));
    await ctx.close();
  });

  it("the page follows an abrir message of the service worker only to in-app routes", async () => {
    const { ctx, pagina } = await abrir("/privacidade");
    await controlada(pagina);
    // The page's handler of "abrir" follows in-app routes only.
    await pagina.evaluate(() => {
      const ev = new MessageEvent("message", { data: { tipo: "abrir", url: "//evil.example" } });
      navigator.serviceWorker.dispatchEvent(ev);
    });
    await pagina.waitForTimeout(200);
    assert.match(pagina.url(), /\/privacidade$/);
    await pagina.evaluate(() => {
      navigator.serviceWorker.dispatchEvent(new MessageEvent("message", { data: { tipo: "abrir", url: "/vitrine?x=1" } }));
    });
    await pagina.waitForURL("**/vitrine?x=1", { timeout: 15_000 });
    await ctx.close();
  });
});

describe("desktop contract (stand-in IPC object)", () => {
  // What the shell injects before any page script: the flag and the IPC object.
  const ipcFalso = `
    window.__chamadas = [];
    const respostas = {
      sessao_renovar: { acesso: "tok", conta: "42", acesso_expira_em: new Date(Date.now() + 3600e3).toISOString(), expira_em: "" },
      atualizacao_verificar: { versao: "9.9.9", notas: "notas" },
      jogo_aberto: "jogo.exe",
    };
    Object.defineProperty(window, "__PIRELA_DESKTOP__", { value: true });
    Object.defineProperty(window, "__PIRELA_IPC__", { value: { invocar: async (c, a) => {
      window.__chamadas.push([c, a]);
      if (c in respostas) return respostas[c];
      return null;
    } } });`;

  async function abrirNoDesktop(rota) {
    const ctx = await navegador.newContext();
    const api = [];
    await ctx.route("https://pirela.com.br/api/v1/**", async (r) => {
      const url = new URL(r.request().url());
      api.push([r.request().method(), url.pathname, r.request().postData()]);
      const corpos = {
        "/api/v1/users/@me/chat-privacy": { compartilhar_atividade: true },
        "/api/v1/games": [{ id: "g1", executaveis: ["JOGO.EXE"] }, { id: "g2", executaveis: ["jogo.exe"] }],
        "/api/v1/users/@me": { conta: "42", username: "ra" },
      };
      await r.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify(corpos[url.pathname] ?? null) });
    });
    const pagina = await ctx.newPage();
    await pagina.addInitScript(ipcFalso);
    await pagina.goto(servidor.origem + rota);
    return { ctx, pagina, api };
  }

  it("renews through the native side, reports the game and shows the update notice", async () => {
    const antes = servidor.pedidos.length;
    const { ctx, pagina, api } = await abrirNoDesktop("/privacidade");
    const aviso = pagina.getByRole("region", { name: "Atualização do Pirela" });
    await aviso.waitFor({ timeout: 15_000 });
    assert.match(await aviso.textContent(), /Nova versão do Pirela \(9\.9\.9\)/);
    assert.match(await aviso.textContent(), /O Pirela fecha e abre de novo sozinho, em menos de um minuto\./);
    assert.doesNotMatch(await aviso.textContent(), /notas/);
    await pagina.waitForFunction(() => window.__chamadas.some(([c]) => c === "jogo_aberto"), null, { timeout: 15_000 });
    const chamadas = await pagina.evaluate(() => window.__chamadas);
    assert.deepEqual(chamadas.find(([c]) => c === "sessao_renovar"), ["sessao_renovar", {}]);
    assert.deepEqual(chamadas.find(([c]) => c === "jogo_aberto"), ["jogo_aberto", { executaveis: ["JOGO.EXE", "jogo.exe"] }]);
    for (let i = 0; i < 50 && !api.some(([m, p]) => m === "PUT" && p === "/api/v1/users/@me/activity"); i++) await pagina.waitForTimeout(100);
    assert.deepEqual(api.find(([m, p]) => m === "PUT" && p === "/api/v1/users/@me/activity"), ["PUT", "/api/v1/users/@me/activity", '{"jogo":"g1"}']);
    // The cookie-based session calls of a browser are never made on the desktop.
    assert.deepEqual(servidor.pedidos.slice(antes).filter((p) => p.caminho.startsWith("/api/")), []);
    await pagina.getByRole("button", { name: "Depois" }).click();
    await aviso.waitFor({ state: "detached", timeout: 15_000 });
    assert.equal(await pagina.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length), 0);
    await ctx.close();
  });

  it("Atualizar agora calls the install command", async () => {
    const { ctx, pagina } = await abrirNoDesktop("/canais");
    await pagina.getByRole("button", { name: "Atualizar agora" }).click();
    await pagina.waitForFunction(() => window.__chamadas.some(([c]) => c === "atualizacao_instalar"), null, { timeout: 15_000 });
    await ctx.close();
  });
});
