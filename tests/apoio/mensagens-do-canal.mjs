// One channel's history for the channel row tests: channel 10 of server 100
// with the members of canais.mjs, as rules for api-de-teste.mjs. The
// signed-in account is "1" (the stand-in's default session).
//
//   const { regras, mensagens } = regrasDoCanal();
//   api.roteiro([...minhasRegras, ...regras]);

const EPOCA_DOS_IDS = Date.UTC(2026, 0, 1);

// Ids from a moment of today, a minute apart, so every row reads "Hoje às".
const BASE = (() => {
  const agora = new Date();
  const meiaNoite = new Date(agora.getFullYear(), agora.getMonth(), agora.getDate()).getTime();
  return Math.max(meiaNoite, agora.getTime() - 30 * 60_000);
})();

/** The id of a message created `minutos` after the history's first moment. */
export function idDaMensagem(minutos) {
  return String(BigInt(BASE + minutos * 60_000 - EPOCA_DOS_IDS) << 22n);
}

export function regrasDoCanal() {
  const mensagens = {
    bomDia: idDaMensagem(1),
    seguinte: idDaMensagem(2),
    minha: idDaMensagem(3),
    resposta: idDaMensagem(4),
    perdida: idDaMensagem(5),
    doBot: idDaMensagem(6),
    encaminhada: idDaMensagem(7),
  };
  const m = (id, autor, conteudo, extra = {}) => ({
    id, canal: "10", autor, conteudo, anexos: [], embed: null, responde_a: null, editada_em: null, flags: 0, reacoes: [], ...extra,
  });
  const historia = [
    m(mensagens.bomDia, "2", "Bom dia, <@1>! Vamos revisar **hoje**?", { reacoes: [{ emoji: "👍", total: 5, eu_reagi: true }, { emoji: "🐸", total: 1, eu_reagi: false }] }),
    m(mensagens.seguinte, "2", "Trago os resumos de _história_."),
    m(mensagens.minha, "1", "Combinei com <@3> e <@&103> no <#10>, `<@2>` fica"),
    m(mensagens.resposta, "4", "Eu levo o café ☕", { responde_a: mensagens.bomDia }),
    m(mensagens.perdida, "3", "Concordo!", { responde_a: "4194304" }),
    m(mensagens.doBot, "5", "Lembrete: prova na sexta.", {
      embed: { titulo: "Prova de história", texto: "Sexta, 8h, sala 3", botoes: [{ tipo: "comando", rotulo: "Confirmar presença", comando: "presenca" }] },
    }),
    m(mensagens.encaminhada, "6", "Olhem este edital: https://escola.exemplo.br/edital", {
      flags: 8,
      anexos: [
        { id: "901", nome: "edital.pdf", tipo: "application/pdf", tamanho: 48_000, removido: false, miniatura: false },
        { id: "902", nome: "velho.pdf", tipo: "application/pdf", tamanho: 1_000, removido: true, miniatura: false },
      ],
    }),
  ];
  const regras = [
    { metodo: "GET", caminho: "/channels/10/messages", status: 200, corpo: historia.slice().reverse() },
    { metodo: "GET", prefixo: "/channels/10/messages/", status: 200, corpo: ["1", "2", "3", "4", "6"] },
    { metodo: "PUT", prefixo: "/channels/10/messages/", status: 204 },
    { metodo: "DELETE", prefixo: "/channels/10/messages/", status: 204 },
    { metodo: "GET", prefixo: "/link-preview", status: 200, corpo: { site: "Escola Exemplo", titulo: "Edital 2026", descricao: "Inscrições até sexta." } },
  ];
  return { regras, mensagens };
}
