// The stand-in API's direct-message service: devices and their key-package
// pools, conversations with generations and an epoch per group (a second
// commit in one epoch is refused "MLS_EPOCH_TAKEN"), Welcomes per device,
// GroupInfos, the message log, the account channel and the backup vault.
//
// Accounts come from the bearer token: "conta-<id>" (anything after a
// further "-" is ignored) is account <id>; the default sign-in's "acesso-N"
// is account "1". Ids start above 2^53 so the page must order them as
// integers, not as numbers.
//
// Switches for the tests (on the object `criarMensagensDiretas` answers):
//   reescrever(dm, mensagem) -> mensagem   what GET messages hands out (a
//                                          server that relabels authors)
//   perderProximaResposta                  the next message post is kept but
//                                          its connection drops before the answer
//   exigirProva                            POST /users/@me/dms wants the proof header
//   aoPublicar(dm, mensagem)               called for every message kept
//                                          (the gateway stand-in pushes "dm.message")
//   nomes                                  account id -> display name
//   anexos                                 id -> { dm, conta, bytes } (the ciphertext kept)
//   falhasDeDownload                       the download-failure reports, in order
//   recibos(dm, id) -> lista               what GET .../receipts answers (default [])

const PRIMEIRO_ID = 2n ** 53n + 100n;
const EPOCA_DOS_IDS = BigInt(Date.UTC(2026, 0, 1));

export function criarMensagensDiretas() {
  let proximo = PRIMEIRO_ID;
  // Like the service's: the creation time (ms since 2026-01-01) above bit 22,
  // and always increasing.
  const novoId = () => {
    const doRelogio = (BigInt(Date.now()) - EPOCA_DOS_IDS) << 22n;
    proximo = doRelogio > proximo ? doRelogio : proximo;
    return String(proximo++);
  };
  const dispositivos = new Map(); // id -> { conta, desde, pacotes, welcomes, removido }
  const dms = new Map(); // dm -> { membros, geracao, grupos: Map, mensagens, nonces, canal }
  const canais = new Map(); // conta -> dm
  const cofres = new Map(); // conta -> cofre
  const perdidos = new Set(); // nonces whose answers never arrive

  const s = {
    dispositivos,
    dms,
    cofres,
    nomes: {},
    exigirProva: false,
    perderProximaResposta: false,
    reescrever: null,
    aoPublicar: null,
    anexos: new Map(),
    falhasDeDownload: [],
    recibos: null,
    /** The DM between two accounts, made when missing. */
    dmEntre(a, b) {
      for (const [id, d] of dms) if (!d.canal && d.membros.length === 2 && d.membros.includes(a) && d.membros.includes(b)) return id;
      const id = novoId();
      dms.set(id, novaDm([a, b]));
      return id;
    },
    atender,
  };

  function novaDm(membros, canal = false) {
    return { membros, geracao: 1, grupos: new Map(), mensagens: [], nonces: new Map(), canal };
  }

  function grupo(d, geracao = d.geracao) {
    let g = d.grupos.get(geracao);
    if (!g) d.grupos.set(geracao, (g = { existe: false, epoca: 0, info: null, infoEpoca: -1 }));
    return g;
  }

  const vivos = (conta) => [...dispositivos].filter(([, v]) => v.conta === conta && !v.removido).map(([id]) => id);

  function contaDoToken(req) {
    const m = /^Bearer (.+)$/.exec(req.headers.authorization ?? "");
    if (!m) return null;
    if (/^acesso-\d+$/.test(m[1])) return "1";
    const c = /^conta-([^-]+)/.exec(m[1]);
    return c ? c[1] : null;
  }

  function entregar(welcomes, idBase) {
    for (const w of Array.isArray(welcomes) ? welcomes : []) {
      const d = dispositivos.get(String(w.dispositivo));
      if (d && !d.removido) d.welcomes.push({ id: `${idBase}-${w.dispositivo}`, welcome: w.welcome });
    }
  }

  function guardarMensagem(dmId, d, corpo, conta, tipo) {
    const id = novoId();
    const m = { id, dispositivo: String(corpo.dispositivo), autor: conta, payload: corpo.payload ?? corpo.commit, tipo };
    d.mensagens.push(m);
    d.nonces.set(corpo.nonce, id);
    s.aoPublicar?.(dmId, m);
    return id;
  }

  /** Answers a direct-message call; false when the path is not one of them. */
  function atender(req, res, caminho, corpoBruto, json) {
    const url = new URL(req.url, "https://x");
    const m = req.method;
    const partes = caminho.split("/").filter(Boolean).map(decodeURIComponent);
    const eDm =
      partes[0] === "dms" || partes[0] === "e2ee" || partes[0] === "dm-attachments" ||
      (partes[0] === "users" && ["dms", "notification-settings", "download-failures"].includes(partes[2]));
    if (!eDm) return false;
    const conta = contaDoToken(req);
    if (conta === null) return json(res, 401, { code: "UNAUTHORIZED" }), true;
    // Attachments travel as raw ciphertext, never as JSON.
    if (partes[0] === "dms" && partes[2] === "attachments" && partes.length === 3 && m === "POST") {
      const d = dms.get(partes[1]);
      if (!d) return json(res, 404, { code: "UNKNOWN_DM" }), true;
      if (!d.membros.includes(conta)) return json(res, 403, { code: "MISSING_ACCESS" }), true;
      if (corpoBruto.length > 26_214_400 + 16) return json(res, 413, { code: "TOO_LARGE", message: "O arquivo passa do limite." }), true;
      const id = novoId();
      s.anexos.set(id, { dm: partes[1], conta, bytes: Buffer.from(corpoBruto), tipo: req.headers["content-type"] ?? null });
      return json(res, 200, { id }), true;
    }
    if (partes[0] === "dm-attachments" && partes.length === 2 && m === "GET") {
      const a = s.anexos.get(partes[1]);
      if (!a || !dms.get(a.dm)?.membros.includes(conta)) return json(res, 404, { code: "UNKNOWN_ATTACHMENT" }), true;
      res.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": a.bytes.length });
      return res.end(a.bytes), true;
    }
    let corpo = {};
    try {
      corpo = corpoBruto.length ? JSON.parse(corpoBruto.toString("utf8")) : {};
    } catch {
      return json(res, 400, { code: "INVALID_PAYLOAD" }), true;
    }
    const falha = (status, code) => (json(res, status, { code }), true);
    const ok = (valor) => (json(res, 200, valor ?? {}), true);
    const meu = (id) => {
      const d = dispositivos.get(id);
      return d && d.conta === conta && !d.removido ? d : null;
    };

    // /e2ee/...
    if (partes[0] === "e2ee") {
      if (partes[1] === "devices" && partes.length === 2) {
        if (m === "POST") {
          const id = novoId();
          dispositivos.set(id, { conta, desde: new Date().toISOString(), pacotes: [], welcomes: [], removido: false });
          return ok({ id });
        }
        if (m === "GET") return ok(vivos(conta).map((id) => ({ id, desde: dispositivos.get(id).desde })));
      }
      if (partes[1] === "devices" && partes.length >= 3) {
        const d = meu(partes[2]);
        if (!d) return falha(404, "UNKNOWN_DEVICE");
        if (partes.length === 3 && m === "DELETE") {
          d.removido = true;
          return res.writeHead(204).end(), true;
        }
        if (partes[3] === "key-packages" && m === "POST") {
          if (!Array.isArray(corpo.pacotes) || !corpo.pacotes.every((p) => typeof p === "string")) return falha(400, "INVALID_PAYLOAD");
          d.pacotes.push(...corpo.pacotes);
          return ok({});
        }
        if (partes[3] === "welcomes" && partes.length === 4 && m === "GET") return ok(d.welcomes);
        if (partes[3] === "welcomes" && partes[4] === "ack" && m === "POST") {
          const ids = new Set(Array.isArray(corpo.ids) ? corpo.ids : []);
          d.welcomes = d.welcomes.filter((w) => !ids.has(w.id));
          return ok({});
        }
      }
      if (partes[1] === "account-channel" && m === "POST") {
        let dm = canais.get(conta);
        if (!dm) {
          dm = novoId();
          dms.set(dm, novaDm([conta], true));
          canais.set(conta, dm);
        }
        return ok({ dm });
      }
      if (partes[1] === "backup") {
        if (m === "GET") return ok(cofres.has(conta) ? { cofre: cofres.get(conta) } : {});
        if (m === "PUT") {
          if (typeof corpo.cofre !== "string") return falha(400, "INVALID_PAYLOAD");
          cofres.set(conta, corpo.cofre);
          return ok({});
        }
      }
      return falha(404, "NAO_ENCONTRADO");
    }

    if (partes[0] === "users") {
      if (partes[2] === "notification-settings" && m === "GET") return ok({ nao_perturbe: false });
      if (partes[2] === "download-failures" && m === "POST") {
        s.falhasDeDownload.push({ conta, ...corpo });
        return res.writeHead(204).end(), true;
      }
      if (m === "GET") {
        return ok([...dms].filter(([, d]) => !d.canal && d.membros.includes(conta)).map(([dm, d]) => ({
          dm,
          com: d.membros.filter((c) => c !== conta).map((c) => ({ conta: c, nome: s.nomes[c] ?? `Conta ${c}` })),
          pedido: false,
          silenciada: false,
        })));
      }
      if (m === "POST") {
        if (s.exigirProva && !req.headers["x-tuq-prova"]) return falha(403, "VERIFICATION_REQUIRED");
        const alvo = String(corpo.alvo ?? "");
        if (alvo === "" || alvo === conta) return falha(400, "INVALID_PAYLOAD");
        const dm = s.dmEntre(conta, alvo);
        const d = dms.get(dm);
        const g = grupo(d);
        const pacotes = g.existe ? [] : tirarPacotes(d, [...vivos(conta), ...vivos(alvo)].filter((x) => x !== String(corpo.dispositivo)));
        return ok({ dm, geracao: d.geracao, grupo_existe: g.existe, pacotes });
      }
    }

    // /dms/{dm}/...
    const dmId = partes[1];
    const d = dms.get(dmId);
    if (!d) return falha(404, "UNKNOWN_DM");
    if (!d.membros.includes(conta)) return falha(403, "MISSING_ACCESS");
    const g = grupo(d);
    const acao = partes.slice(2).join("/");
    if (acao === "devices" && m === "GET") {
      const aparelhos = d.membros.flatMap((c) => vivos(c).map((dispositivo) => ({ dispositivo, conta: c })));
      return ok({ geracao: d.geracao, grupo_existe: g.existe, info_em_dia: g.info !== null && g.infoEpoca === g.epoca, aparelhos });
    }
    if (acao === "key-packages" && m === "POST") {
      const pedidos = (Array.isArray(corpo.dispositivos) ? corpo.dispositivos : []).map(String);
      return ok(tirarPacotes(d, pedidos));
    }
    if (acao === "welcomes" && m === "POST") {
      if (corpo.geracao !== d.geracao || g.existe) return falha(409, "MLS_EPOCH_TAKEN");
      g.existe = true;
      g.epoca = Number(corpo.epoca);
      entregar(corpo.welcomes, novoId());
      return ok({});
    }
    if (acao === "commits" && m === "POST") {
      const repetido = d.nonces.get(corpo.nonce);
      if (repetido) return ok({ id: repetido });
      if (corpo.geracao !== d.geracao || Number(corpo.epoca) !== g.epoca) return falha(409, "MLS_EPOCH_TAKEN");
      g.existe = true;
      g.epoca += 1;
      const id = guardarMensagem(dmId, d, corpo, conta, "commit");
      entregar(corpo.welcomes, id);
      return ok({ id });
    }
    if (acao === "mls/group-info") {
      if (m === "GET") return g.info === null ? falha(404, "NAO_ENCONTRADO") : ok({ geracao: d.geracao, epoca: g.infoEpoca, group_info: g.info });
      if (m === "PUT") {
        if (corpo.geracao !== d.geracao || Number(corpo.epoca) !== g.epoca) return falha(409, "MLS_EPOCH_TAKEN");
        g.info = corpo.group_info;
        g.infoEpoca = g.epoca;
        return ok({});
      }
    }
    if (acao === "messages" && m === "GET") {
      const limite = Number(url.searchParams.get("limite") ?? "50");
      const depois = url.searchParams.has("depois") ? BigInt(url.searchParams.get("depois")) : -1n;
      const lista = d.mensagens.filter((x) => BigInt(x.id) > depois).slice(0, limite);
      return ok(lista.map((x) => {
        const publica = { id: x.id, dispositivo: x.dispositivo, autor: x.autor, payload: x.payload };
        return s.reescrever ? s.reescrever(dmId, publica) : publica;
      }));
    }
    if (acao === "messages" && m === "POST") {
      const repetido = d.nonces.get(corpo.nonce);
      const id = repetido ?? guardarMensagem(dmId, d, corpo, conta, corpo.tipo ?? null);
      // The browser may send the post again on a fresh connection: every
      // attempt with that nonce loses its answer.
      if (s.perderProximaResposta) {
        s.perderProximaResposta = false;
        perdidos.add(corpo.nonce);
      }
      if (perdidos.has(corpo.nonce)) return req.socket.destroy(), true;
      return ok({ id });
    }
    if (partes[2] === "messages" && partes[4] === "receipts" && partes.length === 5 && m === "GET") {
      return ok(s.recibos ? s.recibos(dmId, partes[3]) : []);
    }
    if (acao === "restart" && m === "POST") {
      d.geracao += 1;
      return ok({});
    }
    // Read marks are kept per reader, in the order they came.
    if (acao === "read" && m === "POST") {
      if (typeof corpo.ate !== "string" || !/^[0-9]+$/.test(corpo.ate)) return falha(400, "INVALID_PAYLOAD");
      (d.leituras ??= []).push({ conta, ate: corpo.ate });
      return ok({});
    }
    return falha(404, "NAO_ENCONTRADO");
  }

  // One fresh key package per listed device of the conversation that has one.
  function tirarPacotes(d, pedidos) {
    const r = [];
    for (const id of pedidos) {
      const x = dispositivos.get(id);
      if (!x || x.removido || !d.membros.includes(x.conta) || x.pacotes.length === 0) continue;
      r.push({ dispositivo: id, pacote: x.pacotes.shift() });
    }
    return r;
  }

  return s;
}
