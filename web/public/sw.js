// Service worker of the browser build: offline shell, static cache, Web Push.
"use strict";

const CASCA = "pirela-casca-v1";
const ESTATICOS = "pirela-estaticos-v1";
const ATUAIS = [CASCA, ESTATICOS];
const ICONE = "/marca/pirela-app-icon-192.png";

const FORA_DO_CACHE = ["/api", "/gateway", "/console", "/ws"];
const ESTATICOS_PREFIXOS = ["/_next/static/", "/marca/", "/emojis/", "/sons/"];

function abaixoDe(caminho, raiz) {
  return caminho === raiz || caminho.startsWith(raiz + "/");
}

function rotaInterna(v) {
  return typeof v === "string" && v.startsWith("/") && !v.startsWith("//");
}

async function guardar(nome, chave, resposta) {
  try {
    const cache = await caches.open(nome);
    await cache.put(chave, resposta);
  } catch (_) {
    // a failed cache write never fails the request
  }
}

self.addEventListener("install", (evento) => {
  self.skipWaiting();
  evento.waitUntil(
    (async () => {
      try {
        const resposta = await fetch("/", { cache: "reload" });
        if (resposta.ok) await guardar(CASCA, "/", resposta);
      } catch (_) {
        // offline at install: the shell fills on the first visit
      }
    })(),
  );
});

self.addEventListener("activate", (evento) => {
  evento.waitUntil(
    (async () => {
      const nomes = await caches.keys();
      await Promise.all(
        nomes.filter((n) => n.startsWith("pirela-") && !ATUAIS.includes(n)).map((n) => caches.delete(n)),
      );
      await self.clients.claim();
    })(),
  );
});

async function navegacao(pedido, caminho) {
  try {
    const resposta = await fetch(pedido);
    if (resposta.ok && new URL(resposta.url || pedido.url).origin === self.location.origin) {
      await guardar(CASCA, caminho, resposta.clone());
    }
    return resposta;
  } catch (_) {
    const cache = await caches.open(CASCA);
    const guardada = (await cache.match(caminho)) || (await cache.match("/"));
    if (guardada) return guardada;
    return new Response("Sem conexão.", {
      status: 503,
      headers: { "Content-Type": "text/plain; charset=utf-8" },
    });
  }
}

async function estatico(pedido) {
  const cache = await caches.open(ESTATICOS);
  const guardada = await cache.match(pedido);
  if (guardada) return guardada;
  const resposta = await fetch(pedido);
  if (resposta.ok && resposta.type === "basic") await guardar(ESTATICOS, pedido, resposta.clone());
  return resposta;
}

self.addEventListener("fetch", (evento) => {
  const pedido = evento.request;
  if (pedido.method !== "GET") return;
  const url = new URL(pedido.url);
  if (url.origin !== self.location.origin) return;
  if (FORA_DO_CACHE.some((r) => abaixoDe(url.pathname, r))) return;
  if (pedido.mode === "navigate") {
    evento.respondWith(navegacao(pedido, url.pathname));
    return;
  }
  const local = self.location.hostname === "localhost" || self.location.hostname === "127.0.0.1";
  if (!local && ESTATICOS_PREFIXOS.some((p) => url.pathname.startsWith(p))) {
    evento.respondWith(estatico(pedido));
  }
});

function janelaOlhando(janelas, rota) {
  return janelas.some((j) => {
    if (!j.focused || j.visibilityState !== "visible") return false;
    const u = new URL(j.url);
    return (u.pathname + u.search).startsWith(rota);
  });
}

// Asks every open window to show the direct message itself; true when one did.
function pedirAsJanelas(janelas, dados) {
  return new Promise((resolver) => {
    let faltam = janelas.length;
    let feito = false;
    const terminar = (valor) => {
      if (feito) return;
      feito = true;
      clearTimeout(relogio);
      resolver(valor);
    };
    const relogio = setTimeout(() => terminar(false), 3000);
    for (const janela of janelas) {
      const canal = new MessageChannel();
      canal.port1.onmessage = (e) => {
        if (e.data === true) terminar(true);
        else if (--faltam === 0) terminar(false);
      };
      try {
        janela.postMessage(dados, [canal.port2]);
      } catch (_) {
        if (--faltam === 0) terminar(false);
      }
    }
  });
}

self.addEventListener("push", (evento) => {
  evento.waitUntil(
    (async () => {
      let carga = {};
      try {
        const lida = evento.data ? evento.data.json() : {};
        if (lida && typeof lida === "object") carga = lida;
      } catch (_) {
        carga = {};
      }
      const titulo = typeof carga.titulo === "string" ? carga.titulo : "Pirela";
      const rota = rotaInterna(carga.url) ? carga.url : "/";
      const tag = typeof carga.tag === "string" ? carga.tag : undefined;
      const janelas = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
      if (janelaOlhando(janelas, rota)) return;
      if (tag && tag.startsWith("dm-") && janelas.length > 0) {
        const mostrada = await pedirAsJanelas(janelas, {
          tipo: "push-dm",
          dm: tag.slice(3),
          titulo,
          url: rota,
          tag,
        });
        if (mostrada) return;
      }
      const opcoes = {
        body: typeof carga.corpo === "string" ? carga.corpo : "",
        icon: ICONE,
        badge: ICONE,
        data: { url: rota },
      };
      if (tag) {
        opcoes.tag = tag;
        opcoes.renotify = true;
      }
      await self.registration.showNotification(titulo, opcoes);
    })(),
  );
});

self.addEventListener("notificationclick", (evento) => {
  evento.notification.close();
  const dados = evento.notification.data;
  const rota = dados && typeof dados.url === "string" ? dados.url : "/";
  evento.waitUntil(
    (async () => {
      const janelas = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
      const primeira = janelas[0];
      if (primeira) {
        try {
          await primeira.focus();
        } catch (_) {
          // focus may be refused; the message still switches the page
        }
        primeira.postMessage({ tipo: "abrir", url: rota });
        return;
      }
      await self.clients.openWindow(rota);
    })(),
  );
});
