// Message templates and campaigns: the checks before a template goes to
// review, what a save sends, the preview's text, and the campaign rates.

export type Categoria = "marketing" | "utilidade" | "autenticacao";
export type TipoDeBotao = "catalogo" | "url" | "resposta" | "descadastro";

export interface Botao {
  tipo: TipoDeBotao;
  texto: string;
  valor?: string;
}

export interface Modelo {
  id: string;
  nome: string;
  versao: number;
  categoria: Categoria;
  idioma: string;
  status: "rascunho" | "em-analise" | "aprovado" | "reprovado" | "pausado";
  arquivado: boolean;
  motivo_reprovacao: string | null;
  revisado_por: string | null;
  recurso: boolean;
  atualizado_em: string;
  cabecalho: { tipo: "texto" | "imagem"; valor: string } | null;
  corpo: string;
  exemplos: string[];
  rodape: string | null;
  botoes: Botao[];
}

export const ROTULOS_DAS_CATEGORIAS: Record<Categoria, string> = { marketing: "Marketing", utilidade: "Utilidade", autenticacao: "Autenticação" };
export const ROTULOS_DOS_ESTADOS: Record<string, string> = {
  rascunho: "Rascunho", "em-analise": "Em análise", aprovado: "Aprovado", reprovado: "Reprovado", pausado: "Pausado",
};
export const ROTULOS_DOS_BOTOES: Record<TipoDeBotao, string> = {
  catalogo: "Ver catálogo", url: "Link", resposta: "Resposta rápida", descadastro: "Não quero promoções",
};
export const DESCADASTRO: Botao = { tipo: "descadastro", texto: "Não quero promoções" };

/** The form as the editor holds it: the header as a kind, the opt-out button never among the buttons. */
export interface Rascunho {
  nome: string;
  categoria: Categoria;
  idioma: string;
  cabecalho: "nenhum" | "texto" | "imagem";
  cabecalhoTexto: string;
  corpo: string;
  exemplos: string[];
  rodape: string;
  botoes: Botao[];
}

export type CampoDoModelo = "nome" | "corpo" | "exemplos" | "rodape" | "botoes" | "cabecalho";
export type ErrosDoModelo = Partial<Record<CampoDoModelo, string>>;

/** The distinct variable numbers of a body, sorted. */
export function variaveis(corpo: string): number[] {
  const numeros = new Set<number>();
  for (const m of corpo.matchAll(/\{\{(\d+)\}\}/g)) numeros.add(Number(m[1]));
  return [...numeros].sort((a, b) => a - b);
}

export function maiorVariavel(corpo: string): number {
  const v = variaveis(corpo);
  return v.length === 0 ? 0 : v[v.length - 1]!;
}

// Whole words only: no letter or digit on either side. The phrases' accented
// letters may come without their accent.
const SENSIVEL = new RegExp(
  String.raw`(?<![\p{L}\p{N}])(?:senha|cpf|cvv|token|n[uú]mero do cart[aã]o|c[oó]digo de seguran[cç]a)(?![\p{L}\p{N}])`,
  "iu",
);

export function pedeDadoSensivel(texto: string): boolean {
  return SENSIVEL.test(texto);
}

function marcar(erros: ErrosDoModelo, campo: CampoDoModelo, texto: string) {
  erros[campo] ??= texto;
}

/** The form's own limits, checked on every save. */
export function limitesDoFormulario(r: Rascunho): ErrosDoModelo {
  const erros: ErrosDoModelo = {};
  if (r.cabecalho === "texto" && r.cabecalhoTexto.trim() === "") marcar(erros, "cabecalho", "Escreva o texto do cabeçalho.");
  if (r.botoes.some((b) => b.tipo === "url" && !(b.valor ?? "").startsWith("https://"))) marcar(erros, "botoes", "O link começa com https://.");
  const total = r.botoes.length + (r.categoria === "marketing" ? 1 : 0);
  if (total > 3) marcar(erros, "botoes", "No máximo 3 botões (em Marketing, contando o “Não quero promoções”).");
  return erros;
}

/** Every check before "Enviar para aprovação"; the first failure per field. */
export function checarParaAprovacao(r: Rascunho, empresa: string): ErrosDoModelo {
  const erros: ErrosDoModelo = {};
  if (!/^[a-z0-9_]{3,64}$/.test(r.nome)) marcar(erros, "nome", "Use só letras minúsculas, números e _ (3 a 64 caracteres).");
  if (r.corpo.trim() === "") marcar(erros, "corpo", "Escreva o corpo da mensagem.");
  else if (r.corpo.length > 1024) marcar(erros, "corpo", "O corpo passa de 1.024 caracteres.");
  const numeros = variaveis(r.corpo);
  if (numeros.some((n, i) => n !== i + 1)) marcar(erros, "corpo", "As variáveis precisam ser sequenciais: {{1}}, {{2}}, {{3}}…");
  const aparado = r.corpo.trim();
  if (/^\{\{\d+\}\}/.test(aparado) || /\{\{\d+\}\}$/.test(aparado)) marcar(erros, "corpo", "A mensagem não pode começar nem terminar com uma variável.");
  if (numeros.some((n) => (r.exemplos[n - 1] ?? "").trim() === "")) marcar(erros, "exemplos", "Preencha um exemplo para cada variável.");
  if (pedeDadoSensivel(r.corpo)) marcar(erros, "corpo", "Modelos não podem pedir senha, CPF ou dados de cartão.");
  const botoes = comDescadastro(r);
  if (r.categoria === "marketing") {
    if (!botoes.some((b) => b.tipo === "descadastro")) marcar(erros, "botoes", "Modelos de Marketing precisam do botão “Não quero promoções”.");
    const nome = empresa.toLocaleLowerCase("pt-BR");
    if (!`${r.corpo}\n${r.rodape}`.toLocaleLowerCase("pt-BR").includes(nome)) {
      marcar(erros, r.corpo.trim() === "" ? "rodape" : "corpo", `Identifique a empresa (“${empresa}”) no corpo ou no rodapé.`);
    }
  }
  if (r.categoria === "autenticacao" && botoes.some((b) => b.tipo === "url" || b.tipo === "catalogo")) {
    marcar(erros, "botoes", "Modelos de Autenticação não podem ter links nem catálogo.");
  }
  if (botoes.length > 3) marcar(erros, "botoes", "No máximo 3 botões.");
  return erros;
}

function comDescadastro(r: Pick<Rascunho, "categoria" | "botoes">): Botao[] {
  const proprios = r.botoes.filter((b) => b.tipo !== "descadastro");
  return r.categoria === "marketing" ? [...proprios, DESCADASTRO] : proprios;
}

/** What a save sends: the opt-out button last in Marketing, only the examples used, url values only on links. */
export function conteudoParaSalvar(r: Rascunho) {
  const usados = maiorVariavel(r.corpo);
  const exemplos = Array.from({ length: usados }, (_, i) => r.exemplos[i] ?? "");
  return {
    nome: r.nome,
    categoria: r.categoria,
    idioma: r.idioma,
    cabecalho: r.cabecalho === "nenhum" ? null : { tipo: r.cabecalho, valor: r.cabecalho === "imagem" ? "" : r.cabecalhoTexto },
    corpo: r.corpo,
    exemplos,
    rodape: r.rodape.trim() === "" ? null : r.rodape,
    botoes: comDescadastro(r).map((b) => (b.tipo === "url" ? { tipo: b.tipo, texto: b.texto, valor: b.valor ?? "" } : { tipo: b.tipo, texto: b.texto })),
  };
}

export function rascunhoDe(m: Modelo | null): Rascunho {
  if (!m) {
    return { nome: "", categoria: "utilidade", idioma: "pt_BR", cabecalho: "nenhum", cabecalhoTexto: "", corpo: "", exemplos: [], rodape: "", botoes: [] };
  }
  return {
    nome: m.nome, categoria: m.categoria, idioma: m.idioma,
    cabecalho: m.cabecalho ? m.cabecalho.tipo : "nenhum", cabecalhoTexto: m.cabecalho?.tipo === "texto" ? m.cabecalho.valor : "",
    corpo: m.corpo, exemplos: [...m.exemplos], rodape: m.rodape ?? "", botoes: m.botoes.filter((b) => b.tipo !== "descadastro"),
  };
}

/** The body with each variable replaced by its trimmed example (kept as written when the example is empty). */
export function corpoDaPrevia(corpo: string, exemplos: readonly string[]): string {
  if (corpo === "") return "O corpo da mensagem aparece aqui.";
  return corpo.replace(/\{\{(\d+)\}\}/g, (todo, n: string) => {
    const exemplo = (exemplos[Number(n) - 1] ?? "").trim();
    return exemplo === "" ? todo : exemplo;
  });
}

/** The editor's read-only notice, or null while the template may be edited. */
export function avisoDoEditor(m: Modelo | null, podeCriar: boolean): string | null {
  if (!podeCriar) return "O seu cargo vê os modelos, mas não cria nem edita.";
  if (!m) return null;
  if (m.arquivado) return "Modelo arquivado: não se edita nem se envia. Desarquive na lista para usar de novo.";
  if (m.status === "em-analise") {
    return m.recurso
      ? "Em revisão humana: o recurso está com a equipe do Pirela, e o modelo não se edita."
      : "Em análise: a revisão automática responde em instantes, e o modelo não se edita.";
  }
  if (m.status === "aprovado") return "Modelo aprovado não se edita: para mudar, use “Duplicar e editar” — a nova versão passa pela revisão, e esta segue valendo até lá.";
  if (m.status === "pausado") return "Modelo pausado: não se envia, nem por campanha. Retome para usar de novo.";
  return null;
}

/** An automatic refusal not yet appealed may still be appealed. */
export function podeRecorrer(m: Modelo): boolean {
  return m.status === "reprovado" && m.revisado_por === "automatico" && !m.recurso;
}

/** A campaign rate: "—" without messages sent; one decimal below 10 %, whole hundredths from there. */
export function taxa(parte: number, enviadas: number): string {
  if (!enviadas) return "—";
  const fracao = parte / enviadas;
  const fmt = (f: number, casas: number) => `${new Intl.NumberFormat("pt-BR", { minimumFractionDigits: casas, maximumFractionDigits: casas }).format(f * 100)}%`;
  return fracao < 0.1 ? fmt(fracao, 1) : fmt(Math.round(fracao * 100) / 100, 0);
}

/** The name of a copy: "{name} (cópia)", cut to 80 characters. */
export function nomeDaCopia(nome: string): string {
  return [...`${nome} (cópia)`].slice(0, 80).join("");
}

/** Tomorrow at 08:30 local time, as the value of a datetime-local field. */
export function amanhaAsOitoEMeia(agora = new Date()): string {
  const d = new Date(agora.getFullYear(), agora.getMonth(), agora.getDate() + 1, 8, 30);
  const p = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}T${p(d.getHours())}:${p(d.getMinutes())}`;
}
