// The stand-in API's shopping assistant: conversations kept in memory, the
// day's quota, and answers streamed as "data:" lines in timed pieces (two
// progress steps, then the final event built from the showcase's catalogue).
// A test's scripted rules still answer first; `api.assistente` changes the
// quota and the answers.

/**
 * Writes the pieces (text or bytes) one by one, `intervalo` ms apart, then ends
 * the answer; `antesDoUltimo` runs just before the last piece leaves.
 */
export function enviarEmPedacos(res, status, cabecalhos, pedacos, intervalo, antesDoUltimo = null) {
  res.writeHead(status, { "Content-Type": "text/event-stream", "Cache-Control": "no-store", ...cabecalhos });
  let i = 0;
  const proximo = () => {
    if (res.destroyed) return;
    if (i >= pedacos.length) return res.end();
    if (i === pedacos.length - 1) antesDoUltimo?.();
    res.write(pedacos[i++]);
    setTimeout(proximo, intervalo);
  };
  proximo();
}

const linha = (evento) => `data: ${JSON.stringify(evento)}\n`;

export function criarAssistenteDeTeste(catalogo) {
  const estado = { conversas: new Map(), n: 0, usadas: 0, limite: 20, intervalo: 150, resposta: null };
  const cota = () => ({ usadas: estado.usadas, limite: estado.limite, restantes: Math.max(0, estado.limite - estado.usadas), aviso: estado.limite - estado.usadas <= 2 });

  function respostaPadrao(conversa, texto) {
    const achados = catalogo.filter((p) => p.categoria === "Notebooks").slice(0, 3).map(({ _lojas, ...p }) => ({ ...p, lojas: _lojas.map((tipo) => ({ tipo })) }));
    return {
      id: `m${++estado.n}`, autor: "assistente", texto: `Separei ${achados.length} opções.`,
      corpo: [{ tipo: "paragrafo", dados: [{ tipo: "texto", dados: "Para " }, { tipo: "negrito", dados: [{ tipo: "texto", dados: texto }] }, { tipo: "texto", dados: ", o melhor é o " }, { tipo: "produto", dados: { id: achados[0].id, texto: achados[0].titulo } }, { tipo: "texto", dados: ", por " }, { tipo: "preco", dados: achados[0].id }, { tipo: "texto", dados: "." }] }],
      referencias: achados,
      produtos: achados.map((p, i) => ({ produto: p, motivos: [{ criterio: ["Desempenho", "Bateria", "Preço"][i], texto: `Motivo ${i + 1}.` }] })),
      catalogo: achados,
      filtros: { consulta: "notebook", categoria: "Notebooks", preco_max: 500000, preco_max_texto: "Até R$ 5.000,00" },
      perguntas: ["E com tela maior?"],
      aprovacao: null,
    };
  }

  return {
    estado,
    /** The quota's figures; the next answers count from them. */
    definirCota(usadas, limite) {
      estado.usadas = usadas;
      estado.limite = limite;
    },
    /** pedacos(conversa, texto) → the answer's pieces, or null for the default answer. */
    definirResposta(fn) {
      estado.resposta = fn;
    },
    limpar() {
      estado.conversas.clear();
      estado.n = 0;
      estado.usadas = 0;
      estado.limite = 20;
      estado.resposta = null;
    },
    atender(req, res, caminho, corpo, json) {
      const m = req.method;
      if (caminho === "/vitrine/conversas") {
        if (m === "GET") {
          return json(res, 200, [...estado.conversas.values()].reverse()
            .map((c) => ({ id: c.id, titulo: c.titulo, atualizada_em: c.atualizada_em, mensagens: c.mensagens.length }))), true;
        }
        if (m === "POST") {
          const c = { id: `c${++estado.n}`, titulo: "", atualizada_em: new Date().toISOString(), mensagens: [] };
          estado.conversas.set(c.id, c);
          return json(res, 201, { id: c.id }), true;
        }
      }
      const [, id, resto] = /^\/vitrine\/conversas\/([^/]+)(\/.*)?$/.exec(caminho) ?? [];
      if (!id) return false;
      const c = estado.conversas.get(decodeURIComponent(id));
      if (!c) return json(res, 404, { code: "UNKNOWN_CONVERSATION", message: "Conversa não encontrada." }), true;
      if (!resto && m === "GET") return json(res, 200, { ...c, cota: cota() }), true;
      if (!resto && m === "DELETE") return estado.conversas.delete(c.id), res.writeHead(204).end(), true;
      if (/^\/mensagens\/[^/]+\/aprovacao$/.test(resto ?? "") && (m === "PUT" || m === "DELETE")) return res.writeHead(204).end(), true;
      if (resto === "/mensagens" && m === "POST") {
        const { texto } = JSON.parse(corpo.toString("utf8") || "{}");
        if (estado.usadas >= estado.limite) {
          return json(res, 429, { code: "ASSISTANT_QUOTA", message: "As perguntas de hoje acabaram." }), true;
        }
        const proprios = estado.resposta?.(c, texto);
        if (proprios) return enviarEmPedacos(res, 200, {}, proprios, estado.intervalo), true;
        estado.usadas += 1;
        const pergunta = { id: `m${++estado.n}`, autor: "pessoa", texto };
        const resposta = respostaPadrao(c, texto);
        // The conversation holds the answer once its final event leaves.
        enviarEmPedacos(res, 200, {}, [
          linha({ tipo: "etapa", texto: "Entendendo o pedido…" }),
          linha({ tipo: "etapa", texto: "Conferindo preços…" }),
          linha({ tipo: "resposta", pergunta, resposta, cota: cota(), patrocinado: null }),
        ], estado.intervalo, () => {
          c.mensagens.push(pergunta, resposta);
          c.titulo ||= texto.slice(0, 40);
          c.atualizada_em = new Date().toISOString();
        });
        return true;
      }
      return false;
    },
  };
}
