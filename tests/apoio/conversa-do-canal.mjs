// The stand-in API's channel histories for the conversation view's tests:
// channels opened with `historia` answer their pages (50, newest first,
// `?antes=`), take message posts (de-duplicated by nonce, with scripted
// failures and "retry-after"), read marks, commands and interactions.
//
//   api.conversa.historia("10", 500)         500 messages, a minute apart
//   api.conversa.acrescentar("10", 150)      messages the page did not see
//   api.conversa.roteiro = (canal, corpo, tentativa) => ({ status, corpo, cabecalhos }) | null
//   api.conversa.comandos["10"] = [{ comando, descricao, app, nome_do_app }]

const EPOCA_DOS_IDS = Date.UTC(2026, 0, 1);
const PAGINA = 50;

export function criarConversaDoCanal() {
  const historias = new Map(); // canal -> mensagens em ordem crescente
  const porNonce = new Map();
  let relogio = Date.now() - 2 * 86_400_000;
  const novoId = () => {
    relogio = Math.max(relogio + 60_000, relogio);
    return String(BigInt(relogio - EPOCA_DOS_IDS) << 22n);
  };
  const mensagem = (canal, i, extra = {}) => ({
    id: novoId(), canal, autor: i % 3 === 0 ? "1" : i % 3 === 1 ? "2" : "3", conteudo: `mensagem ${i}`,
    anexos: [], embed: null, responde_a: null, editada_em: null, flags: 0, reacoes: [], ...extra,
  });
  const s = {
    /** Messages per page (the service's default is 50). */
    tamanhoDaPagina: PAGINA,
    roteiro: null,
    comandos: {},
    invocacoes: [],
    historia(canal, n) {
      relogio = Date.now() - (n + 5) * 60_000;
      historias.set(canal, Array.from({ length: n }, (_, i) => mensagem(canal, i + 1)));
      return historias.get(canal);
    },
    /** Adds `n` messages (or the given one) without telling the gateway; answers them. */
    acrescentar(canal, n = 1, extra = {}) {
      const lista = historias.get(canal);
      relogio = Math.max(relogio, Date.now() - n * 1000);
      const novas = Array.from({ length: n }, (_, i) => ({ ...mensagem(canal, lista.length + i + 1), ...extra }));
      lista.push(...novas);
      return novas;
    },
    mensagens: (canal) => historias.get(canal) ?? [],
    limpar() {
      historias.clear();
      porNonce.clear();
      s.roteiro = null;
      s.tamanhoDaPagina = PAGINA;
      s.comandos = {};
      s.invocacoes = [];
    },
    atender(req, res, caminho, corpoBruto, json) {
      const m = /^\/channels\/(\d+)\/(messages|read|commands|interactions)$/.exec(caminho);
      if (!m || !historias.has(m[1])) return false;
      const [, canal, oque] = m;
      const lista = historias.get(canal);
      const corpo = corpoBruto.length ? JSON.parse(corpoBruto.toString("utf8")) : {};
      if (oque === "messages" && req.method === "GET") {
        const antes = new URL(req.url, "https://x").searchParams.get("antes");
        const ate = antes ? lista.findIndex((x) => x.id === antes) : lista.length;
        const fim = ate < 0 ? lista.length : ate;
        return json(res, 200, lista.slice(Math.max(0, fim - s.tamanhoDaPagina), fim).reverse()), true;
      }
      if (oque === "messages" && req.method === "POST") {
        const tentativa = (porNonce.get(`t:${corpo.nonce}`) ?? 0) + 1;
        porNonce.set(`t:${corpo.nonce}`, tentativa);
        const plano = s.roteiro?.(canal, corpo, tentativa);
        if (plano?.status) {
          res.writeHead(plano.status, { "content-type": "application/json", ...(plano.cabecalhos ?? {}) });
          res.end(JSON.stringify(plano.corpo ?? {}));
          return true;
        }
        let feita = porNonce.get(corpo.nonce);
        if (!feita) {
          feita = { ...mensagem(canal, lista.length + 1), id: novoId(), autor: "1", conteudo: corpo.conteudo, responde_a: corpo.responde_a ?? null };
          relogio = Math.max(relogio, Date.now());
          feita.id = String(BigInt(relogio - EPOCA_DOS_IDS) << 22n);
          porNonce.set(corpo.nonce, feita);
          lista.push(feita);
        }
        return json(res, 200, feita), true;
      }
      if (oque === "read") return res.writeHead(204).end(), true;
      if (oque === "commands") return json(res, 200, s.comandos[canal] ?? []), true;
      if (oque === "interactions") {
        s.invocacoes.push({ canal, ...corpo });
        return json(res, 200, {}), true;
      }
      return false;
    },
  };
  return s;
}
