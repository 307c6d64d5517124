// The stand-in API's showcase: a small fixed catalogue that honours the
// catalogue query (term, collection, category, stores, price, rating,
// delivery, "no Pirela", order, size and cursor), a product with the whole
// sheet and its price history, comparisons, collections, favourites and
// alerts, a product of a business store with reviews by source, the own
// review and reports, and partnership claims. A test's scripted rules still answer first.

const CATEGORIAS = ["Celulares", "Notebooks", "Fones de ouvido", "Smart TV"];
const LOJAS = [["kabum", "KaBuM!"], ["magalu", "Magalu"], ["amazon", null]];

/** 30 products: ids "1".."30", four categories, prices and ratings spread out. */
export function catalogoDeTeste() {
  return Array.from({ length: 30 }, (_, i) => {
    const n = i + 1;
    const categoria = CATEGORIAS[i % CATEGORIAS.length];
    const semOferta = n === 30;
    const preco = 9_900 + ((i * 37_700) % 480_000);
    return {
      id: String(n),
      titulo: `${categoria} modelo ${n}`,
      marca: ["Sansung", "Motorela", "Lenovio", "JBL"][i % 4],
      categoria,
      imagem: null,
      imagem_versoes: {},
      score: n % 7 === 0 ? null : 40 + ((n * 13) % 60),
      menor_preco: semOferta ? null : preco,
      menor_preco_texto: semOferta ? null : `R$ ${(preco / 100).toFixed(2).replace(".", ",")}`,
      ofertas: semOferta ? 0 : 1 + (n % 3),
      no_pirela: n % 5 === 0,
      // Test-only fields, dropped from answers.
      _lojas: semOferta ? [] : [LOJAS[n % 3][0], ...(n % 2 ? [LOJAS[(n + 1) % 3][0]] : [])],
      _frete_gratis: n % 2 === 0,
      _prazo: n % 4,
      _colecoes: n <= 6 ? ["dia-dos-pais"] : [],
    };
  });
}

const COLECOES = [
  { id: "c1", slug: "dia-dos-pais", titulo: "Presentes para o Dia dos Pais", total_itens: 6 },
  { id: "c2", slug: "home-office", titulo: "Home office sem dor", total_itens: 12 },
];

function publico(p) {
  return Object.fromEntries(Object.entries(p).filter(([k]) => !k.startsWith("_")));
}

function contar(lista, chave) {
  const m = new Map();
  for (const p of lista) for (const v of [].concat(chave(p))) m.set(v, (m.get(v) ?? 0) + 1);
  return [...m];
}

function buscar(catalogo, q) {
  const termo = (q.get("q") ?? "").toLowerCase();
  const lojas = q.get("loja")?.split(",") ?? null;
  const num = (k) => (q.has(k) ? Number(q.get(k)) : null);
  const [min, max, score] = [num("preco_min"), num("preco_max"), num("score_min")];
  const base = catalogo.filter((p) =>
    (!termo || `${p.titulo} ${p.marca}`.toLowerCase().includes(termo)) &&
    (!q.has("colecao") || p._colecoes.includes(q.get("colecao"))) &&
    (min === null || (p.menor_preco ?? -1) >= min) &&
    (max === null || (p.menor_preco !== null && p.menor_preco <= max)) &&
    (score === null || (p.score ?? -1) >= score) &&
    (q.get("frete_gratis") !== "true" || p._frete_gratis) &&
    (!q.has("prazo_max") || p._prazo <= Number(q.get("prazo_max"))) &&
    (q.get("pirela") !== "true" || p.no_pirela));
  const comLojas = base.filter((p) => !lojas || p._lojas.some((l) => lojas.includes(l)));
  const achados = comLojas.filter((p) => !q.has("categoria") || p.categoria === q.get("categoria"));
  const ordem = q.get("ordem") === "preco"
    ? (a, b) => (a.menor_preco ?? Infinity) - (b.menor_preco ?? Infinity)
    : (a, b) => (b.score ?? -1) - (a.score ?? -1);
  achados.sort((a, b) => ordem(a, b) || Number(a.id) - Number(b.id));
  const limite = Math.max(1, Number(q.get("limite") ?? 24));
  const inicio = Number(q.get("cursor") ?? 0);
  const fim = inicio + limite;
  return {
    produtos: achados.slice(inicio, fim).map(publico),
    total: achados.length,
    proximo: fim < achados.length ? String(fim) : null,
    categorias: contar(comLojas, (p) => p.categoria).map(([valor, quantos]) => ({ valor, quantos })),
    lojas: contar(achados, (p) => p._lojas).map(([valor, quantos]) => ({
      valor, nome: LOJAS.find(([v]) => v === valor)?.[1] ?? null, quantos,
    })),
  };
}

/**
 * One product with the whole sheet: two offers of one store (the cheaper one
 * checked 7 hours ago), a business offer, a buy address with its own query,
 * and a title that tries to close the structured-data script.
 */
function produtoCompleto(agora) {
  const horas = (h) => new Date(agora - h * 3_600_000).toISOString();
  const oferta = (id, o) => ({
    id, business: null, disponivel: true, comprar: "", preco_de_texto: null, frete_gratis: false, frete_texto: null,
    prazo_dias: null, reputacao: null, avaliacao_decimos: null, avaliacoes: null, atualizado_em: horas(1), ...o,
  });
  return {
    id: "100", slug: "fone-pro", titulo: "Fone Pro </script><b>2", marca: "JBL", categoria: "Fones de ouvido",
    imagem: null, imagem_versoes: {}, modelo: "FP2", capacidade_gb: null, menor_preco: 19_990, menor_preco_texto: "R$ 199,90",
    score: {
      nota: 82, confianca: 90, versao: "1",
      criterios: [{ criterio: "preco", nome: "Preço", peso_milesimos: 200, valor: 70 }],
      ausentes: [{ nome: "Durabilidade" }, { nome: "Especialistas" }],
    },
    ofertas: [
      oferta("o1", { loja: { nome: "Loja Azul" }, comprar: "https://azul.exemplo/fone?ref=x#topo", preco: 19_990, preco_texto: "R$ 199,90", atualizado_em: horas(7), frete_gratis: true }),
      oferta("o2", { loja: { nome: "Loja Azul" }, comprar: "https://azul.exemplo/fone2", preco: 24_990, preco_texto: "R$ 249,90", prazo_dias: 2, reputacao: 88, avaliacao_decimos: 46, avaliacoes: 1200 }),
      oferta("o3", { loja: { nome: "Loja Ruim" }, comprar: "javascript:alert(1)", preco: 29_990, preco_texto: "R$ 299,90" }),
    ],
    destaques: { menor_preco: "o1", melhor_prazo: "o2", melhor_reputacao: "o2" },
    ficha: {
      descricao: "Fone sem fio com cancelamento de ruído.",
      especificacoes: [{ grupo: "Áudio", nome: "Drivers", valor: "40 mm" }, { grupo: " ", nome: "Peso", valor: "250 g" }],
      fabricante: "JBL", sku: "FP2-PRE", part_number: null, ean: "7890000000001", manual_url: "https://jbl.exemplo/manual.pdf",
      imagens: ["https://img.exemplo/fone-a.jpg", "", "https://img.exemplo/fone-b.jpg"], videos: ["v-fone"],
      categoria: { nome: "Fones de ouvido" }, categoria_pai: { nome: "Áudio" },
    },
    avaliacoes: { media_decimos: 44, total: 310 },
    review: {
      titulo: "Grave forte, bateria longa", autor: "Ana Lima", publicado_em: "2026-03-05T10:00:00Z", revisado_em: null,
      resumo: "Bom para quem viaja.", texto: "Texto completo.", nota_decimos: 84,
      notas: [{ criterio: "som", nome: "Som", nota_texto: "8,5", nota_decimos: 85 }], pros: ["Bateria"], contras: ["Estojo grande"],
    },
    perfil: {
      conteudo: { resumo: "Para quem viaja.", vantagens: ["Bateria"], desvantagens: ["Peso"], publico_indicado: ["Viajantes"], publico_nao_indicado: ["Atletas"] },
      modelo: "modelo-x", gerado_em: "2026-03-01T00:00:00Z",
    },
    colecoes: [{ tipo: "guia", slug: "melhores-fones", titulo: "Melhores fones" }],
    aprovado_em_analises: 1,
  };
}

/**
 * A product sold by a business store of the stand-in (the café's "Café coado")
 * and an outside store, with reviews by every source but the brand.
 */
function produtoDeLoja(agora) {
  const base = produtoCompleto(agora);
  const oferta = (o) => ({ ...base.ofertas[1], ...o });
  return {
    ...base, id: "101", slug: null, titulo: "Café coado da Lagoa", marca: "Lagoa", categoria: "Cafés", menor_preco: 800, menor_preco_texto: "R$ 8,00",
    ofertas: [
      oferta({ id: "b1", loja: { nome: "Café da Lagoa" }, business: { conta: "7001", produto: "501" }, comprar: "", preco: 800, preco_texto: "R$ 8,00" }),
      oferta({ id: "f1", loja: { nome: "Empório" }, comprar: "https://emporio.exemplo/cafe", preco: 1_200, preco_texto: "R$ 12,00" }),
    ],
    destaques: { menor_preco: "b1" },
    ficha: { ...base.ficha, videos: [] },
    review: null, perfil: null, colecoes: [], aprovado_em_analises: 0,
    avaliacoes: {
      media_decimos: 44, total: 1_310, frase: "Quem comprou gostou", recomendam_percentual: 92, comunidade: 25,
      fontes: [{ fonte: "Empório", nota_decimos: 46, avaliacoes: 1_285 }, { fonte: "Feira", nota_decimos: null, avaliacoes: 0 }],
      recentes: [{ id: "r1", nota: 4, recomenda: true, em: "2026-03-02T12:00:00Z", texto: "Forte e cheiroso.", compra_verificada: true }],
    },
    especialistas: [
      { fonte: "Canal do Café", titulo: "Prova às cegas", url: "https://video.exemplo/prova", video_id: "vid-prova", nota_decimos: 42 },
      { fonte: "Revista Xícara", titulo: "Os coados do ano", url: "https://revista.exemplo/coados", video_id: null, nota_decimos: null },
    ],
    midias: [
      { id: "m1", tipo: "video", video_id: "vid-publi", url: "https://video.exemplo/publi", titulo: "Meu café da manhã", criador: "barista", marca: "Lagoa", origem: "parceiro", parceria: "publi" },
    ],
  };
}

/** Daily lowest prices for the window: today is the lowest. */
function historicoDeTeste(janela, agora) {
  const dias = Math.min(janela, 5);
  const pontos = Array.from({ length: dias }, (_, i) => ({
    dia: new Date(agora - (dias - 1 - i) * 86_400_000).toISOString().slice(0, 10), preco: 25_000 - i * 1_000,
  }));
  return { janela, series: [{ pontos }] };
}

const produtoResumido = (p) => ({
  ...publico(p), slug: null, modelo: null, capacidade_gb: null,
  score: { nota: p.score, confianca: 80, criterios: [], ausentes: [] }, ofertas: [], destaques: {},
});

/** A catalogue product as the comparison sends it: one offer at its lowest price, one rating criterion. */
function comparavel(p) {
  const ofertas = p.menor_preco === null ? [] : [{
    id: `o${p.id}`, loja: { nome: "KaBuM!" }, business: null, disponivel: true, comprar: "https://kabum.exemplo/p", preco: p.menor_preco,
    preco_texto: p.menor_preco_texto, preco_de_texto: null, frete_gratis: p._frete_gratis, frete_texto: null, prazo_dias: p._prazo,
    reputacao: 80, avaliacao_decimos: null, avaliacoes: null, atualizado_em: new Date().toISOString(),
  }];
  const criterios = p.score === null ? [] : [{ criterio: "preco", nome: "Preço", peso_milesimos: 200, valor: p.score }];
  return { ...produtoResumido(p), score: { nota: p.score, confianca: 80, criterios, ausentes: [] }, ofertas, destaques: ofertas.length ? { menor_preco: ofertas[0].id } : {} };
}

function melhoresDe(produtos) {
  const melhor = (valor) => produtos.filter((p) => valor(p) !== null).sort((a, b) => valor(b) - valor(a))[0];
  const barato = melhor((p) => (p.menor_preco === null ? null : -p.menor_preco));
  const nota = melhor((p) => p.score);
  return [
    ...(barato ? [{ rotulo: "Menor preço", produto: barato.id, fonte: "ofertas de hoje" }] : []),
    ...(nota ? [{ rotulo: "Melhor Pirela Score", produto: nota.id, fonte: "Pirela Score v1" }] : []),
  ];
}

function vinculosIniciais() {
  return [
    { id: "v1", titulo: "Unboxing do modelo 1", marca: "Sansung", produto_titulo: "Celulares modelo 1", url: "https://video.exemplo/v1", origem: "parceiro", parceria: "publi" },
    { id: "v2", titulo: "Review do fone", marca: "JBL", produto_titulo: "Fones de ouvido modelo 3", url: "javascript:alert(1)", origem: "parceiro", parceria: "cedido" },
  ];
}

export function criarVitrineDeTeste() {
  const catalogo = catalogoDeTeste();
  const estado = { favoritos: new Set(), alertas: new Map(), vinculos: vinculosIniciais(), avaliacoes: new Map() };

  return {
    limpar() {
      estado.favoritos.clear();
      estado.alertas.clear();
      estado.avaliacoes.clear();
      estado.vinculos = vinculosIniciais();
    },
    /** An answer { status, corpo } for a showcase path, or null when it is not one. */
    responder(metodo, caminho, consulta) {
      const q = new URLSearchParams(consulta);
      const agora = Date.now();
      if (metodo === "GET" && caminho === "/vitrine/assistente") {
        return { status: 200, corpo: { disponivel: true, cota: { usadas: 0, limite: 20, restantes: 20, aviso: false } } };
      }
      if (metodo === "GET" && caminho === "/vitrine/produtos") return { status: 200, corpo: buscar(catalogo, q) };
      const precos = /^\/vitrine\/produtos\/([^/]+)\/precos$/.exec(caminho);
      if (metodo === "GET" && precos) {
        const janela = [30, 90, 365].includes(Number(q.get("janela"))) ? Number(q.get("janela")) : 90;
        return { status: 200, corpo: historicoDeTeste(janela, agora) };
      }
      const porSlug = /^\/vitrine\/por-slug\/([^/]+)$/.exec(caminho);
      if (metodo === "GET" && porSlug) {
        return decodeURIComponent(porSlug[1]) === "fone-pro" ? { status: 200, corpo: produtoCompleto(agora) } : { status: 404, corpo: { code: "NOT_FOUND" } };
      }
      const produto = /^\/vitrine\/produtos\/([^/]+)$/.exec(caminho);
      if (metodo === "GET" && produto && decodeURIComponent(produto[1]) === "100") return { status: 200, corpo: produtoCompleto(agora) };
      if (metodo === "GET" && produto && decodeURIComponent(produto[1]) === "101") return { status: 200, corpo: produtoDeLoja(agora) };
      const minha = /^\/vitrine\/produtos\/([^/]+)\/avaliacao$/.exec(caminho);
      if (minha) {
        const id = decodeURIComponent(minha[1]);
        // Bodies do not reach this module: a published review is kept as 4 stars, under moderation.
        if (metodo === "PUT") {
          estado.avaliacoes.set(id, { nota: 4, estado: "em_revisao" });
          return { status: 200, corpo: { aviso: "Sua avaliação passa por revisão antes de aparecer." } };
        }
        if (metodo === "GET") return estado.avaliacoes.has(id) ? { status: 200, corpo: estado.avaliacoes.get(id) } : { status: 404, corpo: { code: "NOT_FOUND" } };
      }
      if (metodo === "PUT" && /^\/vitrine\/(avaliacoes|midias)\/[^/]+\/denuncia$/.test(caminho)) return { status: 204 };
      if (metodo === "GET" && produto) {
        const p = catalogo.find((x) => x.id === decodeURIComponent(produto[1]));
        if (!p) return { status: 404, corpo: { code: "NOT_FOUND" } };
        return { status: 200, corpo: produtoResumido(p) };
      }
      if (metodo === "GET" && caminho === "/vitrine/comparar") {
        const ids = (q.get("ids") ?? "").split(",");
        const produtos = ids.map((id) => catalogo.find((x) => x.id === id)).filter(Boolean);
        return { status: 200, corpo: { produtos: produtos.map(comparavel), melhores: melhoresDe(produtos) } };
      }
      if (metodo === "GET" && caminho === "/vitrine/favoritos") {
        const ids = [...new Set([...estado.favoritos, ...estado.alertas.keys()])];
        return { status: 200, corpo: ids.map((id) => {
          const p = id === "100" ? produtoCompleto(agora) : catalogo.find((x) => x.id === id);
          return {
            produto: { id, titulo: p?.titulo ?? id, imagem: null, categoria: p?.categoria ?? "", menor_preco: p?.menor_preco ?? null, menor_preco_texto: p?.menor_preco_texto ?? null },
            favorito: estado.favoritos.has(id), alerta: estado.alertas.get(id) ?? null,
          };
        }) };
      }
      const alerta = /^\/vitrine\/alertas\/([^/]+)$/.exec(caminho);
      if (alerta && (metodo === "PUT" || metodo === "DELETE")) {
        const id = decodeURIComponent(alerta[1]);
        if (metodo === "DELETE") {
          estado.alertas.delete(id);
          return { status: 204 };
        }
        // Bodies do not reach this module: a kept alert is one for any drop;
        // tests script the favourites answer for a target.
        estado.alertas.set(id, { alvo: null, alvo_texto: "", referencia: 25_000, ultimo_aviso_em: null });
        return { status: 204 };
      }
      const favorito = /^\/vitrine\/favoritos\/([^/]+)$/.exec(caminho);
      if (favorito && (metodo === "PUT" || metodo === "DELETE")) {
        const id = decodeURIComponent(favorito[1]);
        if (metodo === "PUT") estado.favoritos.add(id);
        else estado.favoritos.delete(id);
        return { status: 204 };
      }
      if (metodo === "GET" && caminho === "/vitrine/colecoes/vitrine") {
        return { status: 200, corpo: { colecoes: COLECOES.map((c, i) => ({ ...c, atualizado_em: new Date(agora - i * 86_400_000).toISOString() })) } };
      }
      const colecao = /^\/vitrine\/colecoes\/vitrines\/([^/]+)$/.exec(caminho);
      if (metodo === "GET" && colecao) {
        const c = COLECOES.find((x) => x.slug === decodeURIComponent(colecao[1]));
        return c ? { status: 200, corpo: { titulo: c.titulo } } : { status: 404, corpo: { code: "NOT_FOUND" } };
      }
      if (metodo === "GET" && caminho === "/vitrine/carrinhos") return { status: 200, corpo: [] };
      if (metodo === "GET" && caminho === "/vitrine/vinculos") return { status: 200, corpo: estado.vinculos };
      const vinculo = /^\/vitrine\/vinculos\/([^/]+)\/(confirmar|recusar)$/.exec(caminho);
      if (metodo === "POST" && vinculo) {
        estado.vinculos = estado.vinculos.filter((v) => v.id !== decodeURIComponent(vinculo[1]));
        return { status: 204 };
      }
      return null;
    },
  };
}
