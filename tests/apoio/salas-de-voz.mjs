// Stand-in room endpoints of the REST API. The media itself is a test's
// business: it plugs a media node into `no` (for example a Chromium page
// answering with a real peer connection), and these routes call it.
//
//   salas.no = { entrar(conta, canal, oferta) -> {resposta, trilha, ...},
//                reiniciar(conta, canal, trilha, oferta) -> resposta,
//                assistir(conta, canal, trilha, apresentador) -> "ok" | error code }
//   salas.estados                    the POST .../voice/state bodies, in order
//   salas.contaDoAcesso(token)       the account of a token not of the form "conta-{id}"
//   GET /voice/ice-servers           always { ice_servers: [] }

export function criarSalasDeVoz() {
  const salas = { no: null, estados: [], contaDoAcesso: null, atender };

  function contaDoToken(req) {
    const m = /^Bearer (\S+)$/.exec(req.headers.authorization ?? "");
    if (!m) return null;
    // Pages signed in by the stand-in's own sessions name their account through `contaDoAcesso`.
    return m[1].startsWith("conta-") ? m[1].slice("conta-".length) : (salas.contaDoAcesso?.(m[1]) ?? null);
  }

  function atender(req, res, caminho, corpoBruto, json) {
    const partes = caminho.split("/").filter(Boolean).map(decodeURIComponent);
    if (req.method === "GET" && caminho === "/voice/ice-servers") return json(res, 200, { ice_servers: [] }), true;
    if (partes[0] !== "channels" || partes[2] !== "voice" || req.method !== "POST" || !salas.no) return false;
    const conta = contaDoToken(req);
    if (!conta) return json(res, 401, { code: "UNAUTHORIZED" }), true;
    let corpo = {};
    try {
      corpo = JSON.parse(corpoBruto.toString("utf8") || "{}");
    } catch {
      return json(res, 400, { code: "BAD_REQUEST" }), true;
    }
    const canal = partes[1];
    const acao = partes[3] ?? "entrar";
    const responder = (p) =>
      p.then(
        (v) => json(res, 200, v ?? {}),
        (e) => json(res, 409, { code: String(e?.message ?? e) }),
      );
    if (acao === "entrar") return responder(salas.no.entrar(conta, canal, corpo.oferta)), true;
    if (acao === "restart") return responder(salas.no.reiniciar(conta, canal, corpo.trilha, corpo.oferta).then((resposta) => ({ resposta }))), true;
    if (acao === "state") {
      salas.estados.push({ conta, canal, ...corpo });
      return json(res, 200, {}), true;
    }
    if (acao === "watch") {
      return (
        responder(
          salas.no.assistir(conta, canal, corpo.trilha, corpo.apresentador).then((r) => {
            if (r !== "ok") throw new Error(r);
            return {};
          }),
        ),
        true
      );
    }
    return false;
  }

  return salas;
}
