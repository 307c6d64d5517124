// Stand-in server settings of the REST API, kept as state so a page sees its
// own writes: the roles of server 100 and the apps installed in it, with the
// apps catalogue. A scripted rule of api-de-teste.mjs still wins over these.
//
//   api.servidor.atrasoDosCargos = 150   each role PATCH answers that late
//   api.servidor.papeis                  the current roles
//   api.servidor.instalados              the installed apps
//   GET  /apps                           the catalogue (APPS_DE_TESTE)
//   GET|POST /guilds/100/roles, PATCH|DELETE /guilds/100/roles/{id}
//   GET /guilds/100/apps, PUT|DELETE /guilds/100/apps/{app}, PUT /guilds/100/apps/{app}/channels

export const PAPEIS_DE_TESTE = [
  { id: "101", nome: "@everyone", cor: null, posicao: 0, permissoes: "3" },
  { id: "102", nome: "Moderação", cor: 0x2fb46e, posicao: 3, permissoes: "256" },
  { id: "103", nome: "Monitoria", cor: null, posicao: 1, permissoes: "0" },
];

export const APPS_DE_TESTE = [
  {
    id: "dado", nome: "Dado", descricao: "Rola dados com /rolar.", desenvolvedor: "Girino Labs", verificado: true, instalavel: true, bot: "900",
    escopos: [
      { escopo: "comandos", necessario: true, proibido: false },
      { escopo: "enviar_mensagens", necessario: false, proibido: false },
      { escopo: "ver_membros", necessario: false, proibido: false },
      { escopo: "placar", necessario: false, proibido: false },
    ],
  },
  {
    id: "espiao", nome: "Espião", descricao: "Guarda tudo.", desenvolvedor: "Ninguém", verificado: false, instalavel: false, bot: "901",
    escopos: [
      { escopo: "comandos", necessario: true, proibido: false },
      { escopo: "ler_dm", necessario: true, proibido: true, motivo: "Mensagens diretas são só de quem conversa." },
      { escopo: "gravar_audio", necessario: false, proibido: true, motivo: "Ninguém grava chamadas." },
    ],
  },
];

const copia = (v) => JSON.parse(JSON.stringify(v));

export function criarConfiguracoesDoServidor() {
  const servidor = { atrasoDosCargos: 0, papeis: [], instalados: [], proximo: 500, limpar, atender };

  function limpar() {
    servidor.atrasoDosCargos = 0;
    servidor.papeis = copia(PAPEIS_DE_TESTE);
    servidor.instalados = [];
    servidor.proximo = 500;
  }
  limpar();

  function atender(req, res, caminho, corpoBruto, json) {
    const m = req.method;
    let corpo = {};
    try {
      corpo = corpoBruto.length ? JSON.parse(corpoBruto.toString("utf8")) : {};
    } catch {
      corpo = {};
    }
    if (m === "GET" && caminho === "/apps") return json(res, 200, APPS_DE_TESTE), true;
    if (caminho === "/guilds/100/roles") {
      if (m === "GET") return json(res, 200, servidor.papeis), true;
      if (m === "POST") {
        const novo = { id: String(servidor.proximo++), nome: corpo.nome, cor: null, posicao: 1, permissoes: "0" };
        servidor.papeis.push(novo);
        return json(res, 200, novo), true;
      }
    }
    const papel = /^\/guilds\/100\/roles\/([^/]+)$/.exec(caminho);
    if (papel) {
      const achado = servidor.papeis.find((p) => p.id === papel[1]);
      if (!achado) return json(res, 404, { code: "UNKNOWN_ROLE" }), true;
      if (m === "DELETE") {
        servidor.papeis = servidor.papeis.filter((p) => p !== achado);
        return res.writeHead(204).end(), true;
      }
      if (m === "PATCH") {
        const responder = () => {
          Object.assign(achado, corpo);
          res.writeHead(204).end();
        };
        if (servidor.atrasoDosCargos > 0) setTimeout(responder, servidor.atrasoDosCargos);
        else responder();
        return true;
      }
    }
    if (m === "GET" && caminho === "/guilds/100/apps") return json(res, 200, servidor.instalados), true;
    const app = /^\/guilds\/100\/apps\/([^/]+)(\/channels)?$/.exec(caminho);
    if (app) {
      const doCatalogo = APPS_DE_TESTE.find((a) => a.id === app[1]);
      if (!doCatalogo) return json(res, 404, { code: "UNKNOWN_APP" }), true;
      const instalado = servidor.instalados.find((i) => i.app === app[1]);
      if (app[2] && m === "PUT") {
        if (!instalado) return json(res, 404, { code: "UNKNOWN_APP" }), true;
        instalado.canais = corpo.canais ?? null;
        return res.writeHead(204).end(), true;
      }
      if (m === "PUT") {
        if (!doCatalogo.instalavel) return json(res, 403, { code: "APP_NOT_ALLOWED" }), true;
        const necessarios = doCatalogo.escopos.filter((e) => e.necessario).map((e) => e.escopo);
        const escopos = [...necessarios, ...(corpo.opcionais ?? [])];
        if (instalado) instalado.escopos = escopos;
        else servidor.instalados.push({ app: app[1], escopos, canais: null });
        return res.writeHead(204).end(), true;
      }
      if (m === "DELETE") {
        servidor.instalados = servidor.instalados.filter((i) => i !== instalado);
        return res.writeHead(204).end(), true;
      }
    }
    return false;
  }

  return servidor;
}
