// The showcase tools' pure rules: the records' labels, the campaign's shown
// state and numbers, and the forms checked before anything is sent.
import { centavosDoTexto } from "./catalogo";

/** Query keys of the showcase section; a change marks all of them stale. */
export const chaveDaVitrine = (conta: string, ...resto: unknown[]) => ["vitrine-anunciante", conta, ...resto] as const;

export const NEUTRALIDADE = "Pagar não muda o Pirela Score nem a ordem das recomendações. O patrocinado aparece numa vaga separada, sempre com o rótulo “Patrocinado”.";
export const SO_COM_CNPJ = "Os produtos e as campanhas só aparecem para os compradores depois que o CNPJ da empresa for verificado.";

export const LEADS_DAS_PAGINAS: Readonly<Record<string, string>> = {
  visao: "Pedidos, conversas e campanhas num só lugar.",
  catalogo: "Seus produtos na lojinha da conversa e na Vitrine.",
  conteudo: "Textos, vídeos e conteúdo de parceiros, do rascunho à publicação.",
  copy: "Textos, vídeos e conteúdo de parceiros, do rascunho à publicação.",
  influenciador: "Textos, vídeos e conteúdo de parceiros, do rascunho à publicação.",
  campanhas: "Destaque um produto numa vaga separada e rotulada. O Score e a ordem não mudam.",
};

export const FORMATOS_DO_FEED: readonly (readonly [string, string])[] = [["xml", "XML (Google Merchant)"], ["csv", "CSV"]];
export const FREQUENCIAS_DO_FEED: readonly (readonly [string, string])[] = [
  ["6h", "A cada 6 horas"], ["diaria", "Uma vez por dia"], ["manual", "Só quando eu pedir"],
];

export const CANAIS_DOS_LINKS: readonly (readonly [string, string])[] = [
  ["link", "Link inteligente"], ["qr", "Link inteligente (QR na loja)"], ["instagram", "Instagram"], ["facebook", "Facebook"],
  ["whatsapp", "WhatsApp"], ["telegram", "Telegram"], ["linkedin", "LinkedIn"], ["x", "X"],
  ["assistente", "Resposta do assistente"], ["busca", "Busca"],
];

export function rotuloDoCanal(canal: string): string {
  return CANAIS_DOS_LINKS.find(([c]) => c === canal)?.[1] ?? canal;
}

export const SITUACOES_DOS_LINKS: Readonly<Record<string, string>> = { ativo: "Ativo", pausado: "Pausado", arquivado: "Arquivado" };

/** Today as YYYY-MM-DD in local time. */
export function hojeLocal(agora = new Date()): string {
  const d = (n: number) => String(n).padStart(2, "0");
  return `${agora.getFullYear()}-${d(agora.getMonth() + 1)}-${d(agora.getDate())}`;
}

/** A YYYY-MM-DD day moved by whole days. */
export function somarDias(dia: string, dias: number): string {
  const [a, m, d] = dia.split("-").map(Number);
  return hojeLocal(new Date(a!, m! - 1, d! + dias));
}

export interface Campanha {
  id: string;
  chamada: string;
  produto: { id: string; titulo: string };
  inicio: string;
  fim: string;
  estado: "ativa" | "pausada" | "em_aprovacao" | "encerrada" | "arquivada";
  orcamento_centavos: number;
  gasto_centavos: number;
  orcamento_texto: string;
  gasto_texto: string;
  cliques: number;
  conversoes: number;
}

/** The state a campaign shows: the days decide between scheduled, live and ended. */
export function estadoMostrado(c: Pick<Campanha, "estado" | "inicio" | "fim">, hoje: string): string {
  if (c.estado === "arquivada") return "Arquivada";
  if (c.estado === "em_aprovacao") return "Em revisão";
  if (c.estado === "pausada") return "Pausada";
  if (c.estado === "encerrada" || c.fim.slice(0, 10) < hoje) return "Encerrada";
  if (c.inicio.slice(0, 10) > hoje) return "Agendada";
  return "Ativa";
}

export const ABAS_DAS_CAMPANHAS: readonly (readonly [string, string, (mostrado: string) => boolean])[] = [
  ["todas", "Todas", (e) => e !== "Arquivada"],
  ["ativas", "Ativas", (e) => e === "Ativa" || e === "Agendada"],
  ["pausadas", "Pausadas", (e) => e === "Pausada"],
  ["revisao", "Em revisão", (e) => e === "Em revisão"],
  ["encerradas", "Encerradas", (e) => e === "Encerrada"],
  ["arquivadas", "Arquivadas", (e) => e === "Arquivada"],
];

/** "dd/mm a dd/mm", each with a two-digit year when the years differ. */
export function periodo(inicio: string, fim: string): string {
  const partes = (dia: string) => dia.slice(0, 10).split("-");
  const [ai, mi, di] = partes(inicio);
  const [af, mf, df] = partes(fim);
  const comAno = ai !== af;
  const dia = (a?: string, m?: string, d?: string) => `${d}/${m}${comAno ? `/${(a ?? "").slice(-2)}` : ""}`;
  return `${dia(ai, mi, di)} a ${dia(af, mf, df)}`;
}

/** A count; from 10,000 on as "{n} mil" with one decimal. */
export function contagem(n: number): string {
  if (n < 10_000) return new Intl.NumberFormat("pt-BR").format(n);
  return `${new Intl.NumberFormat("pt-BR", { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(n / 1000)} mil`;
}

export interface ValoresDaCampanha { produto: string; chamada: string; inicio: string; fim: string; orcamento: string; cpc: string }
export interface CorpoDaCampanha { produto: string; chamada: string; inicio: string; fim: string; orcamento_reais: number; cpc_centavos: number }
type ErrosDaCampanha = Partial<Record<keyof ValoresDaCampanha, string>>;

function conferirOrcamento(texto: string): { erro: string } | { reais: number } {
  const centavos = centavosDoTexto(texto);
  if (centavos === null) return { erro: "Use só números, como 0,50." };
  if (centavos < 100 || centavos > 100_000_000) return { erro: "Orçamento de R$ 1,00 a R$ 1.000.000,00." };
  return { reais: Math.round(centavos / 100) };
}

/** A new campaign: the budget goes in whole reais, the cost per click in cents. */
export function conferirCampanha(v: ValoresDaCampanha): { erros: ErrosDaCampanha; corpo: CorpoDaCampanha | null } {
  const erros: ErrosDaCampanha = {};
  const chamada = v.chamada.trim();
  if (!v.produto) erros.produto = "Escolha um produto do seu feed.";
  if (chamada === "" || [...chamada].length > 60) erros.chamada = "A chamada tem de 1 a 60 caracteres.";
  if (!v.inicio) erros.inicio = "Escolha o início.";
  if (!v.fim || (v.inicio && v.fim <= v.inicio)) erros.fim = "O fim vem depois do início.";
  const orcamento = conferirOrcamento(v.orcamento);
  if ("erro" in orcamento) erros.orcamento = orcamento.erro;
  const cpc = centavosDoTexto(v.cpc);
  if (cpc === null) erros.cpc = "Use só números, como 0,50.";
  else if (cpc < 10 || cpc > 5000) erros.cpc = "De R$ 0,10 a R$ 50,00.";
  if (Object.keys(erros).length > 0 || "erro" in orcamento || cpc === null) return { erros, corpo: null };
  return { erros, corpo: { produto: v.produto, chamada, inicio: v.inicio, fim: v.fim, orcamento_reais: orcamento.reais, cpc_centavos: cpc } };
}

/** The budget and end of a running campaign. */
export function conferirEdicaoDaCampanha(v: { orcamento: string; fim: string }, inicio: string): {
  erros: { orcamento?: string; fim?: string }; corpo: { orcamento_reais: number; fim: string } | null;
} {
  const orcamento = conferirOrcamento(v.orcamento);
  const erros: { orcamento?: string; fim?: string } = {};
  if ("erro" in orcamento) erros.orcamento = orcamento.erro;
  if (!v.fim || v.fim <= inicio.slice(0, 10)) erros.fim = "O fim vem depois do início.";
  if ("erro" in orcamento || erros.fim) return { erros, corpo: null };
  return { erros, corpo: { orcamento_reais: orcamento.reais, fim: v.fim } };
}

export interface LinhaDoRelatorio { canal: string; dia: string; impressoes: number; cliques: number; conversoes: number }

/** The report's rows summed per key, in the order each key first appears. */
export function somarPor(linhas: readonly LinhaDoRelatorio[], chave: "canal" | "dia"): { chave: string; impressoes: number; cliques: number; conversoes: number }[] {
  const somas = new Map<string, { chave: string; impressoes: number; cliques: number; conversoes: number }>();
  for (const l of linhas) {
    const s = somas.get(l[chave]) ?? { chave: l[chave], impressoes: 0, cliques: 0, conversoes: 0 };
    s.impressoes += l.impressoes;
    s.cliques += l.cliques;
    s.conversoes += l.conversoes;
    somas.set(l[chave], s);
  }
  return [...somas.values()];
}

/** The feed's address: https, at most 2,000 characters, no blanks. */
export function erroDaUrlDoFeed(url: string): string | null {
  const u = url.trim();
  if (u === "") return "Cole a URL do feed.";
  if (u.length > 2000) return "A URL tem até 2.000 caracteres.";
  if (!u.toLowerCase().startsWith("https://")) return "A URL do feed começa com https://.";
  if (/\s/.test(u)) return "A URL não tem espaço.";
  return null;
}

export const TAMANHO_MAXIMO_DO_FEED = 5_242_880;

/** An affiliate link: the store chosen and an https address. */
export function conferirLinkDeAfiliado(v: { loja: string; url: string; nome: string }): {
  erros: { loja?: string; url?: string }; corpo: { loja: string; url: string; nome: string } | null;
} {
  const erros: { loja?: string; url?: string } = {};
  const url = v.url.trim();
  if (!v.loja) erros.loja = "Escolha a loja.";
  if (url === "") erros.url = "Cole o link.";
  else if (!url.toLowerCase().startsWith("https://") || /\s/.test(url)) erros.url = "O link começa com https://.";
  if (erros.loja || erros.url) return { erros, corpo: null };
  return { erros, corpo: { loja: v.loja, url, nome: v.nome.trim() } };
}

/** A day's bar height in percent: scaled to the busiest day, never under 2%. */
export function alturaDaBarra(cliques: number, maximo: number): number {
  if (maximo <= 0) return 2;
  return Math.max(2, Math.round((cliques / maximo) * 1000) / 10);
}

/** The click rate from tenths of a percent. */
export function taxaDeClique(decimos: number | null | undefined, impressoes: number): string {
  if (!impressoes || decimos === null || decimos === undefined) return "sem impressão ainda";
  return `taxa de clique de ${new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 1 }).format(decimos / 10)}%`;
}

/** The QR file of a smart link's path: "qr-" and its parts joined by "-". */
export function arquivoDoQr(caminho: string): string {
  return `qr-${caminho.split("/").filter((p) => p !== "").join("-")}.png`;
}

export const ESTADOS_DO_CONTEUDO: Readonly<Record<string, string>> = {
  gerando: "Gerando…", rascunho: "Rascunho", aprovado: "Aprovado", recusado: "Recusado", erro: "A IA não conseguiu", arquivado: "Arquivada",
};
export const TONS: readonly (readonly [string, string])[] = [["consultivo", "Consultivo"], ["vendedor", "Vendedor"], ["divertido", "Divertido"]];
export const REDES: readonly (readonly [string, string])[] = [
  ["instagram", "Instagram"], ["facebook", "Facebook"], ["linkedin", "LinkedIn"], ["x", "X"], ["telegram", "Telegram"],
];
export function nomeDaRede(rede: string): string {
  return REDES.find(([r]) => r === rede)?.[1] ?? rede;
}

/** The network's destination and credential fields, as the API stores them. */
export const CAMPOS_DAS_REDES: Readonly<Record<string, { destino: [string, string]; credencial: [string, string] }>> = {
  instagram: { destino: ["conta_id", "ID da conta profissional"], credencial: ["token", "Token da página ligada"] },
  facebook: { destino: ["pagina_id", "ID da página"], credencial: ["token", "Token da página"] },
  linkedin: { destino: ["urn", "URN da organização ou pessoa"], credencial: ["token", "Token de acesso"] },
  x: { destino: ["usuario", "Usuário (referência)"], credencial: ["token", "Token OAuth 2.0 do usuário"] },
  telegram: { destino: ["chat_id", "ID do canal ou chat"], credencial: ["token", "Token do bot"] },
};

export interface Publicacao { id: string; conteudo?: string; rede: string; estado: "agendada" | "publicada" | "despublicando" | "despublicada"; publicada_em: string | null; despublicada_em: string | null; erro: string | null }

/** The content tab a piece belongs to, from its state and its publications. */
export function abaDoConteudo(estado: string, publicacoes: readonly Publicacao[]): "rascunhos" | "aprovadas" | "agendadas" | "publicadas" | "arquivadas" {
  if (estado === "arquivado") return "arquivadas";
  if (publicacoes.some((p) => p.estado === "publicada" || p.estado === "despublicando")) return "publicadas";
  if (publicacoes.some((p) => p.estado === "agendada")) return "agendadas";
  if (estado === "aprovado") return "aprovadas";
  return "rascunhos";
}

/** Whether the content list must be read again soon. */
export function conteudoEmAndamento(conteudos: readonly { estado: string }[], publicacoes: readonly Publicacao[]): boolean {
  return conteudos.some((c) => c.estado === "gerando") || publicacoes.some((p) => p.estado === "agendada" || p.estado === "despublicando");
}

/** What removing a post from a network tells the user. */
export function avisoDaDespublicacao(rede: string, erro: string | null | undefined): string {
  const nome = nomeDaRede(rede);
  return erro === "sem_api" ? `Despublicada no Pirela. Apague o post no app do ${nome}.` : `Apagando o post do ${nome}…`;
}
