// The customer's side of the business API for the stand-in REST API: two
// companies with a conversation, a card, a catalogue and a cart each, the
// checkout, orders paid by Pix or card, the buyer's stored data and the
// municipalities of two states. Stateful; `limpar` starts it over. Only the
// companies below answer here, so the console's scripted paths are left alone.
//
// Test controls: `lojas.pagar(pedido)`, `lojas.expirar(pedido)`,
// `lojas.leiturasDoPedido(pedido)` (how many times the order was read),
// `lojas.pedidos` (by id), `lojas.comprador` (the stored buyer data).

export const CAFE = "7001";
export const DOCES = "7002";
export const PIX_DE_TESTE = "00020126580014br.gov.bcb.pix0136cafe-da-lagoa-teste5204000053039865802BR6006RECIFE62070503***6304ABCD";

const MUNICIPIOS = {
  PE: [
    { codigo: "2611606", nome: "Recife" },
    { codigo: "2609600", nome: "Olinda" },
    { codigo: "2607901", nome: "Jaboatão dos Guararapes" },
  ],
  SP: [
    { codigo: "3550308", nome: "São Paulo" },
    { codigo: "3509502", nome: "Campinas" },
  ],
};

function agoraMenos(ms) {
  return new Date(Date.now() - ms).toISOString();
}

function empresasIniciais() {
  return {
    [CAFE]: {
      ficha: {
        id: CAFE, nome_fantasia: "Café da Lagoa", handle: "cafedalagoa", cnpj: "12.345.678/0001-90", verificada: true,
        horarios: [1, 2, 3, 4, 5].map((dia) => ({ dia, abre: "08:00", fecha: "18:00" })).concat([{ dia: 6, abre: "09:00", fecha: "13:00" }]),
        endereco: "Rua da Aurora, 100 · Boa Vista, Recife - PE",
        compartilha_numero: false, tem_numero: true, marketing: "opt-in", protegido: false, bloqueada: false,
      },
      autorizou_em: "2026-11-20T12:00:00.000Z",
      sistema_da_loja: "Sistema de pedidos",
      loja: { nome_fantasia: "Café da Lagoa", retirada: true, entrega: true },
      categorias: ["Cafés", "Doces"],
      produtos: [
        { id: "501", nome: "Café coado", descricao: "Grãos do Agreste, 300 ml.", preco_centavos: 800, categoria: "Cafés", fotos: [], esgotado: false },
        { id: "502", nome: "Cappuccino", descricao: "Com canela.", preco_centavos: 1250, categoria: "Cafés", fotos: [], esgotado: false },
        { id: "503", nome: "Bolo de rolo", descricao: "Fatia com goiabada.", preco_centavos: 1800, categoria: "Doces", fotos: [], esgotado: true },
        { id: "504", nome: "Cartola", descricao: "Banana, queijo e canela.", preco_centavos: 1500, categoria: "Doces", fotos: [], esgotado: false },
      ],
      entrega: { retirada: true, entrega: true, taxa: 700, raio_km: 5 },
      pagamento: { pix: true, cartao: true, gateway: "PagaLeve", modo_teste: true, aceita_cupom: true },
      mensagens: [
        { id: "1", tipo: "texto", autor_tipo: "sistema", nome_exibido: null, em: agoraMenos(3_600_000), conteudo: { texto: "Conversa iniciada pela Vitrine." } },
        { id: "2", tipo: "texto", autor_tipo: "empresa", nome_exibido: "Ana · Café da Lagoa", em: agoraMenos(3_500_000), conteudo: { texto: "Olá! Em que posso ajudar?" } },
        {
          id: "3", tipo: "modelo", autor_tipo: "empresa", nome_exibido: "Café da Lagoa", em: agoraMenos(3_400_000),
          conteudo: {
            categoria: "marketing", cabecalho: { tipo: "texto", valor: "Semana do café" }, corpo: "Leve *2 cafés* e pague 1.",
            rodape: "Válido até domingo", botoes: [{ tipo: "descadastro", texto: "Não quero promoções" }, { tipo: "catalogo", texto: "Ver o catálogo" }],
          },
        },
        { id: "4", tipo: "pedido", autor_tipo: "sistema", nome_exibido: null, em: agoraMenos(3_000_000), conteudo: { pedido_id: "8800" } },
        { id: "5", tipo: "texto", autor_tipo: "cliente", nome_exibido: "Você", em: agoraMenos(2_900_000), conteudo: { texto: "Obrigado!" } },
        { id: "6", tipo: "pedido", autor_tipo: "sistema", nome_exibido: null, em: agoraMenos(2_800_000), conteudo: { pedido_id: "8800" } },
        { id: "7", tipo: "catalogo", autor_tipo: "empresa", nome_exibido: "Ana · Café da Lagoa", em: agoraMenos(2_700_000), conteudo: { texto: null } },
      ],
      pedidos: {
        8800: { numero: 1042, itens: 3, total: 3550, meio: "pix", recebimento: "entrega", status: "preparo", pago_em: agoraMenos(3_000_000) },
      },
      nao_lidas: 2,
    },
    [DOCES]: {
      ficha: {
        id: DOCES, nome_fantasia: "Doces da Vila", handle: "docesdavila", cnpj: null, verificada: false,
        horarios: [{ dia: 0, abre: "10:00", fecha: "16:00" }], endereco: null,
        compartilha_numero: false, tem_numero: false, marketing: "opt-out", protegido: false, bloqueada: false,
      },
      autorizou_em: null,
      sistema_da_loja: null,
      loja: { nome_fantasia: "Doces da Vila", retirada: true, entrega: false },
      categorias: ["Doces"],
      produtos: [
        { id: "601", nome: "Brigadeiro", descricao: null, preco_centavos: 350, categoria: "Doces", fotos: [], esgotado: false },
      ],
      entrega: { retirada: true, entrega: false, taxa: 0, raio_km: 0 },
      pagamento: { pix: false, cartao: true, gateway: null, modo_teste: false, aceita_cupom: false },
      mensagens: [],
      pedidos: {},
      nao_lidas: 0,
    },
  };
}

export function criarLojasDeTeste() {
  let empresas;
  let carrinhos;
  let proximo;
  const s = {
    pedidos: new Map(),
    comprador: null,
    leituras: new Map(),
    atender,
    limpar,
    /** The order is paid, as the gateway would tell the shop. */
    pagar(pedido) {
      const p = s.pedidos.get(String(pedido));
      if (!p) return;
      p.status = "pago";
      p.pago_em = new Date().toISOString();
      const resumo = empresas[p.empresa].pedidos[pedido];
      Object.assign(resumo, { status: "pago", pago_em: p.pago_em });
    },
    /** The order's payment window closes without payment. */
    expirar(pedido) {
      const p = s.pedidos.get(String(pedido));
      if (!p) return;
      p.status = "expirado";
      empresas[p.empresa].pedidos[pedido].status = "expirado";
    },
    leiturasDoPedido: (pedido) => s.leituras.get(String(pedido)) ?? 0,
  };

  function limpar() {
    empresas = empresasIniciais();
    carrinhos = new Map();
    proximo = 1;
    s.pedidos.clear();
    s.leituras.clear();
    s.comprador = null;
  }
  limpar();

  function carrinhoCru(empresa) {
    if (!carrinhos.has(empresa)) carrinhos.set(empresa, { itens: new Map(), recebimento: "retirar", observacao: null, cupom: null });
    return carrinhos.get(empresa);
  }

  function carrinho(empresa) {
    const e = empresas[empresa];
    const c = carrinhoCru(empresa);
    const itens = [...c.itens].map(([id, qtd]) => {
      const p = e.produtos.find((x) => x.id === id);
      return { produto_id: id, nome: p.nome, foto: null, preco_unit: p.preco_centavos, qtd, disponivel: !p.esgotado };
    });
    const subtotal = itens.reduce((n, i) => n + i.qtd * i.preco_unit, 0);
    const taxa = c.recebimento === "entrega" ? e.entrega.taxa : 0;
    const desconto = c.cupom === "CAFE10" ? Math.round(subtotal / 10) : 0;
    const indisponivel = itens.some((i) => !i.disponivel);
    return {
      itens, subtotal,
      totais: itens.length === 0 || indisponivel ? null : { subtotal, taxa_entrega: taxa, desconto, total: subtotal + taxa - desconto },
      problema: indisponivel ? "Tire do carrinho o que não está mais disponível." : null,
      entrega: e.entrega, recebimento: c.recebimento, observacao: c.observacao, cupom: c.cupom,
      aceita_cupom: e.pagamento.aceita_cupom, pix: e.pagamento.pix, cartao: e.pagamento.cartao,
      gateway: e.pagamento.gateway, modo_teste: e.pagamento.modo_teste,
    };
  }

  function conversa(empresa) {
    const e = empresas[empresa];
    return {
      empresa: { id: empresa, nome_fantasia: e.ficha.nome_fantasia, verificada: e.ficha.verificada },
      mensagens: e.mensagens, pedidos: e.pedidos, marketing: e.ficha.marketing, autorizou_em: e.autorizou_em,
      sistema_da_loja: e.sistema_da_loja,
    };
  }

  function lista() {
    return Object.entries(empresas).map(([conta, e]) => {
      const ultima = [...e.mensagens].reverse().find((m) => m.autor_tipo !== "sistema" && m.conteudo?.texto);
      return {
        conta, nome_fantasia: e.ficha.nome_fantasia, handle: e.ficha.handle, verificada: e.ficha.verificada, nao_lidas: e.nao_lidas,
        ultima: ultima ? { em: ultima.em, autor_tipo: ultima.autor_tipo, texto: ultima.conteudo.texto } : null,
      };
    });
  }

  function mensagem(e, campos) {
    e.mensagens.push({ id: String(100 + e.mensagens.length), em: new Date().toISOString(), nome_exibido: null, ...campos });
  }

  function fecharCompra(empresa, corpo) {
    const e = empresas[empresa];
    const c = carrinhoCru(empresa);
    const atual = carrinho(empresa);
    if (!atual.totais) return [409, { code: "CART_NOT_READY", message: atual.problema ?? "carrinho vazio" }];
    if (corpo.meio !== "pix" && corpo.meio !== "cartao") return [400, { code: "INVALID_PAYLOAD", message: "meio de pagamento inválido" }];
    if (!e.pagamento[corpo.meio]) return [400, { code: "INVALID_PAYLOAD", message: "a loja não aceita esse meio" }];
    const b = corpo.comprador ?? {};
    const d = b.endereco ?? {};
    if (!b.nome || !/^\d{11}$|^\d{14}$/.test(b.documento ?? "") || !/^\d{8}$/.test(d.cep ?? "") || !d.municipio_ibge || !d.uf) {
      return [400, { code: "INVALID_PAYLOAD", message: "dados da nota incompletos" }];
    }
    if (corpo.guardar_dados === true) s.comprador = b;
    const id = String(9100 + proximo);
    const numero = 2000 + proximo;
    proximo += 1;
    const itens = [...c.itens];
    const pedido = {
      empresa, itens, recebimento: c.recebimento, numero, status: "aguardando-pagamento", meio: corpo.meio,
      pix_copia_e_cola: corpo.meio === "pix" ? PIX_DE_TESTE : null,
      pagamento_expira: corpo.meio === "pix" ? new Date(Date.now() + 15 * 60_000).toISOString() : null,
      url_pagamento: corpo.meio === "cartao" ? `https://pagamento.invalid/cobranca/${id}` : null,
      notas: [], pago_em: null, total: atual.totais.total, corpo,
    };
    s.pedidos.set(id, pedido);
    e.pedidos[id] = {
      numero, itens: itens.reduce((n, [, q]) => n + q, 0), total: pedido.total, meio: corpo.meio,
      recebimento: c.recebimento, status: pedido.status, pago_em: null,
    };
    mensagem(e, { tipo: "pedido", autor_tipo: "sistema", conteudo: { pedido_id: id } });
    carrinhos.delete(empresa);
    return [200, { pedido: { id }, cobranca: { url_pagamento: pedido.url_pagamento } }];
  }

  function visaoDoPedido(p) {
    return {
      numero: p.numero, status: p.status, meio: p.meio, pix_copia_e_cola: p.pix_copia_e_cola,
      pagamento_expira: p.pagamento_expira, url_pagamento: p.url_pagamento,
      notas: p.status === "pago" ? [{ numero: `NFC-${p.numero}`, url: `https://notas.invalid/${p.numero}` }] : [],
    };
  }

  /** Answers a customer-side business call; false when the path is not one of them. */
  function atender(req, res, caminho, corpoBruto, json) {
    const url = new URL(req.url, "https://x");
    const m = req.method;
    const partes = caminho.split("/").filter(Boolean).map(decodeURIComponent);
    const ehLista = m === "GET" && caminho === "/business/my-conversations";
    const ehDados = m === "GET" && caminho === "/me/purchase-details";
    const ehMunicipios = m === "GET" && caminho === "/localities/municipalities";
    const empresa = partes[0] === "business" ? partes[1] : null;
    const daLoja = empresa !== null && Object.hasOwn(empresas, empresa) &&
      (partes[2] === "me" || partes[2] === "catalog" || partes[2] === "cart" || partes[2] === "checkout" || partes[2] === "orders");
    if (!ehLista && !ehDados && !ehMunicipios && !daLoja) return false;
    if (!/^Bearer .+/.test(req.headers.authorization ?? "")) return json(res, 401, { code: "UNAUTHORIZED" }), true;
    let corpo = {};
    try {
      corpo = corpoBruto.length ? JSON.parse(corpoBruto.toString("utf8")) : {};
    } catch {
      return json(res, 400, { code: "INVALID_PAYLOAD" }), true;
    }
    const ok = (valor) => (json(res, 200, valor ?? {}), true);
    const falha = (status, code, message) => (json(res, status, message ? { code, message } : { code }), true);

    if (ehLista) return ok(lista());
    if (ehDados) return ok({ comprador: s.comprador });
    if (ehMunicipios) {
      const uf = url.searchParams.get("uf") ?? "";
      if (!/^[A-Z]{2}$/.test(uf)) return falha(400, "INVALID_PAYLOAD", "UF inválida");
      return ok(MUNICIPIOS[uf] ?? []);
    }

    const e = empresas[empresa];
    const resto = partes.slice(2).join("/");
    if (resto === "me/conversation" && m === "GET") {
      e.nao_lidas = 0;
      return ok(conversa(empresa));
    }
    if (resto === "me/messages" && m === "POST") {
      const texto = typeof corpo.texto === "string" ? corpo.texto.trim() : "";
      if (!texto || texto.length > 4096) return falha(400, "INVALID_PAYLOAD", "texto inválido");
      if (e.ficha.bloqueada) return falha(403, "BLOCKED");
      mensagem(e, { tipo: "texto", autor_tipo: "cliente", nome_exibido: "Você", conteudo: { texto } });
      if (corpo.descadastrar === true) {
        e.ficha.marketing = "opt-out";
        mensagem(e, { tipo: "texto", autor_tipo: "sistema", conteudo: { texto: "Você não recebe mais promoções desta empresa." } });
      }
      return ok(conversa(empresa));
    }
    if (resto === "me/profile" && m === "GET") return ok(e.ficha);
    if (resto === "me/marketing" && m === "PUT") {
      e.ficha.marketing = corpo.aceito === true ? "opt-in" : "opt-out";
      if (corpo.aceito === true) e.autorizou_em = new Date().toISOString();
      return ok({});
    }
    if (resto === "me/sharing" && m === "PUT") {
      if (!e.ficha.tem_numero) return falha(409, "NO_PHONE");
      e.ficha.compartilha_numero = corpo.compartilhar_numero === true;
      return ok({});
    }
    if (resto === "me/block" && (m === "POST" || m === "DELETE")) {
      e.ficha.bloqueada = m === "POST";
      if (e.ficha.bloqueada) e.ficha.marketing = "opt-out";
      return ok({});
    }
    if (resto === "catalog" && m === "GET") return ok({ loja: e.loja, categorias: e.categorias, produtos: e.produtos });
    if (resto === "cart" && m === "GET") return ok(carrinho(empresa));
    if (resto === "cart" && m === "PATCH") {
      const c = carrinhoCru(empresa);
      if ("recebimento" in corpo) {
        if (corpo.recebimento !== "retirar" && corpo.recebimento !== "entrega") return falha(400, "INVALID_PAYLOAD");
        if (!e.entrega[corpo.recebimento]) return falha(400, "INVALID_PAYLOAD", "a loja não faz isso");
        c.recebimento = corpo.recebimento;
      }
      if ("observacao" in corpo) c.observacao = corpo.observacao;
      if ("cupom" in corpo) {
        if (corpo.cupom !== null && corpo.cupom !== "CAFE10") return falha(400, "INVALID_PAYLOAD", "cupom não encontrado");
        c.cupom = corpo.cupom;
      }
      return ok(carrinho(empresa));
    }
    if (partes[2] === "cart" && partes[3] === "items" && partes.length === 5 && m === "PUT") {
      const produto = e.produtos.find((p) => p.id === partes[4]);
      if (!produto) return falha(404, "UNKNOWN_PRODUCT");
      const qtd = Number(corpo.qtd);
      if (!Number.isInteger(qtd) || qtd < 0 || qtd > 99) return falha(400, "INVALID_PAYLOAD");
      if (qtd > 0 && produto.esgotado) return falha(409, "OUT_OF_STOCK", "produto esgotado");
      const c = carrinhoCru(empresa);
      if (qtd === 0) c.itens.delete(produto.id);
      else c.itens.set(produto.id, qtd);
      return ok(carrinho(empresa));
    }
    if (resto === "checkout" && m === "POST") {
      const [status, valor] = fecharCompra(empresa, corpo);
      return json(res, status, valor), true;
    }
    if (partes[2] === "orders" && partes[3]) {
      const p = s.pedidos.get(partes[3]);
      if (!p || p.empresa !== empresa) return falha(404, "UNKNOWN_ORDER");
      if (partes.length === 4 && m === "GET") {
        s.leituras.set(partes[3], (s.leituras.get(partes[3]) ?? 0) + 1);
        return ok(visaoDoPedido(p));
      }
      if (partes[4] === "redo" && m === "POST") {
        if (p.status !== "expirado") return falha(409, "ORDER_NOT_EXPIRED");
        const c = carrinhoCru(empresa);
        c.itens = new Map(p.itens);
        c.recebimento = p.recebimento;
        return ok(carrinho(empresa));
      }
      if (partes[4] === "simulate-payment" && m === "POST") {
        if (!e.pagamento.modo_teste) return falha(403, "NOT_IN_TEST_MODE");
        s.pagar(partes[3]);
        return ok({});
      }
    }
    return falha(404, "NAO_ENCONTRADO");
  }

  return s;
}
