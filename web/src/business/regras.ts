// The console's fixed tables and pure rules: roles, the permission test,
// sections and menu, initials, and the small formats every section shares.
import tabela from "./permissoes.json";

export type Cargo = "dono" | "admin" | "gerente" | "marketing" | "financeiro" | "atendente" | "vendedor";

export const NIVEIS: Readonly<Record<Cargo, number>> = {
  dono: 100, admin: 80, gerente: 60, marketing: 40, financeiro: 40, atendente: 30, vendedor: 30,
};

export const ROTULOS_DOS_CARGOS: Readonly<Record<Cargo, string>> = {
  dono: "Proprietário", admin: "Administrador", gerente: "Gerente", marketing: "Marketing",
  financeiro: "Financeiro", atendente: "Atendente", vendedor: "Vendedor",
};

/** The shipped table of default rights, shown to the user and never used to decide. */
export const TABELA_DE_PERMISSOES = tabela;
export type ValorDaPermissao = "S" | "N" | "Q" | "A" | "X" | "F";

export function eCargo(valor: unknown): valor is Cargo {
  return typeof valor === "string" && Object.hasOwn(NIVEIS, valor);
}

export function nivelDoCargo(cargo: string): number {
  return eCargo(cargo) ? NIVEIS[cargo] : 0;
}

/** The label of a role; an unknown one is shown as it came. */
export function rotuloDoCargo(cargo: string): string {
  return eCargo(cargo) ? ROTULOS_DOS_CARGOS[cargo] : cargo;
}

/** The short description of a role, from the shipped table. */
export function descricaoDoCargo(cargo: string): string {
  return tabela.cargos.find((c) => c.cargo === cargo)?.curta ?? "";
}

/** Whether someone with role `de` may give role `para`: only roles below one's own. */
export function podeDarCargo(de: string, para: string): boolean {
  return eCargo(para) && nivelDoCargo(para) < nivelDoCargo(de);
}

export interface EntradaDePermissao {
  ok: boolean;
  motivo?: string;
  aprovacao?: boolean;
  so_nas_filas?: boolean;
}

export interface MinhasPermissoes {
  cargo: string;
  dois_fatores: boolean;
  permissoes: Record<string, EntradaDePermissao | undefined>;
}

/** A right exists when its entry is ok, or needs only the passkey step-up at each use. */
export function temPermissao(registro: MinhasPermissoes | null | undefined, chave: string): boolean {
  if (!registro || !Object.hasOwn(registro.permissoes, chave)) return false;
  const entrada = registro.permissoes[chave];
  return Boolean(entrada && (entrada.ok === true || entrada.motivo === "exige_chave_de_acesso"));
}

export type Secao =
  | "visao-geral" | "caixa" | "pedidos" | "equipe" | "modelos" | "campanhas" | "vitrine"
  | "catalogo" | "pagamentos" | "crm" | "contatos" | "assinatura" | "cnpj";

interface DadosDaSecao {
  menu: string;
  titulo: string;
  abre: readonly string[];
  lead: string;
}

export const SECOES: Readonly<Record<Secao, DadosDaSecao>> = {
  "visao-geral": { menu: "Visão geral", titulo: "Olá, ", abre: [],
    lead: "Pedidos, conversas e campanhas num só lugar. Termine a configuração para vender pelo chat." },
  caixa: { menu: "Caixa de entrada", titulo: "Caixa de entrada", abre: ["conv.ver"],
    lead: "As conversas dos clientes com a empresa, por fila." },
  pedidos: { menu: "Pedidos", titulo: "Pedidos", abre: ["pedido.ver"],
    lead: "Mover um pedido avisa o cliente na conversa. Pagamento só é confirmado pelo gateway." },
  equipe: { menu: "Equipe e permissões", titulo: "Equipe e permissões", abre: ["conta.equipe"],
    lead: "Quem atende pela empresa, com que cargo, e o que cada cargo pode." },
  modelos: { menu: "Modelos de mensagem", titulo: "Modelos de mensagem", abre: ["modelo.criar", "campanha.agendar"],
    lead: "Campanhas e avisos usam modelos aprovados. Marketing exige botão de descadastro e revisão antes do primeiro envio." },
  campanhas: { menu: "Campanhas", titulo: "Campanhas", abre: ["campanha.agendar"],
    lead: "Envie para quem autorizou receber. O Pirela exclui automaticamente quem não deu consentimento, menores e quem atingiu o limite semanal." },
  vitrine: { menu: "Vitrine", titulo: "Vitrine", abre: ["vitrine.catalogo", "vitrine.campanha", "vitrine.metricas"],
    lead: "Seus produtos na lojinha da conversa e na Vitrine." },
  catalogo: { menu: "Catálogo", titulo: "Catálogo de produtos", abre: ["catalogo.editar"],
    lead: "Seus produtos na lojinha da conversa e na Vitrine." },
  pagamentos: { menu: "Carrinho e pagamentos", titulo: "Carrinho e pagamentos", abre: ["conta.gateway", "catalogo.cupons"],
    lead: "Escolha o gateway, os meios de pagamento e as regras do carrinho. O checkout acontece dentro da conversa." },
  crm: { menu: "Integrações (CRM)", titulo: "Integração com CRM", abre: ["conta.integracoes"],
    lead: "Atendimento, vendas, leads, oportunidades e marketing ligados ao seu CRM em tempo real. Use o Vemra, nosso CRM nativo, ou conecte outro." },
  contatos: { menu: "Contatos e consentimento", titulo: "Contatos e consentimento", abre: ["contatos.ver"],
    lead: "Quem pode receber marketing, de onde veio a autorização e quando." },
  assinatura: { menu: "Assinatura", titulo: "Assinatura", abre: ["conta.assinatura"],
    lead: "Plano, uso e faturas. Contas pessoais do Pirela são sempre grátis; o Business é por assinatura." },
  cnpj: { menu: "Verificação do CNPJ", titulo: "Verificação do CNPJ", abre: [],
    lead: "Com o CNPJ verificado a empresa vende pela conversa, envia campanhas e ganha o selo de verificada." },
};

export function eSecao(valor: unknown): valor is Secao {
  return typeof valor === "string" && Object.hasOwn(SECOES, valor);
}

export function secaoPermitida(registro: MinhasPermissoes | null | undefined, secao: Secao): boolean {
  const chaves = SECOES[secao].abre;
  return chaves.length === 0 || chaves.some((c) => temPermissao(registro, c));
}

// The showcase section's pages, in order, with the rights of which any one opens them.
export const PAGINAS_DA_VITRINE: readonly (readonly [string, readonly string[]])[] = [
  ["visao", ["vitrine.metricas"]],
  ["catalogo", ["vitrine.catalogo", "vitrine.campanha"]],
  ["campanhas", ["vitrine.campanha", "vitrine.metricas"]],
  ["links", ["vitrine.metricas"]],
  ["copy", ["vitrine.campanha"]],
  ["influenciador", ["vitrine.campanha"]],
  ["conteudo", ["vitrine.catalogo"]],
  ["redes", ["vitrine.campanha"]],
  ["afiliados", ["vitrine.catalogo"]],
  ["programas", ["vitrine.catalogo"]],
];

export function paginaDaVitrinePermitida(registro: MinhasPermissoes | null | undefined, pagina: string): boolean {
  const chaves = PAGINAS_DA_VITRINE.find(([p]) => p === pagina)?.[1];
  return Boolean(chaves?.some((c) => temPermissao(registro, c)));
}

/** What the address asks for, resolved against the user's rights. */
export function resolverDestino(
  permissoes: MinhasPermissoes,
  secaoPedida: string | null,
  paginaPedida: string | null,
): { desconhecida: true } | { desconhecida: false; secao: Secao; pagina: string | null } {
  if (secaoPedida !== null && !eSecao(secaoPedida)) return { desconhecida: true };
  let secao: Secao = secaoPedida === null ? "visao-geral" : secaoPedida;
  if (secao !== "cnpj" && !secaoPermitida(permissoes, secao)) secao = "visao-geral";
  // Without two-step verification the inbox does not open.
  if (secao === "caixa" && !permissoes.dois_fatores) secao = "visao-geral";
  if (secao !== "vitrine") return { desconhecida: false, secao, pagina: null };
  const pagina = paginaPedida !== null && paginaDaVitrinePermitida(permissoes, paginaPedida)
    ? paginaPedida
    : PAGINAS_DA_VITRINE.map(([p]) => p).find((p) => paginaDaVitrinePermitida(permissoes, p)) ?? null;
  if (pagina === null || pagina === "visao") return { desconhecida: false, secao: "visao-geral", pagina: null };
  return { desconhecida: false, secao, pagina };
}

export function enderecoDoConsole(conta: string, destino: { secao: string; pagina?: string | null }, extra: Record<string, string> = {}): string {
  const p = new URLSearchParams({ conta });
  if (destino.secao !== "visao-geral") p.set("secao", destino.secao);
  if (destino.pagina) p.set("pagina", destino.pagina);
  for (const [k, v] of Object.entries(extra)) p.set(k, v);
  return `/business?${p}`;
}

/** A destination of the menu: a section, or a page of the showcase. */
export type Destino = { secao: Secao; pagina?: undefined; aba?: string } | { secao: "vitrine"; pagina: string; aba?: string };

export function destinoPermitido(registro: MinhasPermissoes | null | undefined, destino: Destino): boolean {
  return destino.pagina !== undefined ? paginaDaVitrinePermitida(registro, destino.pagina) : secaoPermitida(registro, destino.secao);
}

export interface EntradaDoMenu {
  rotulo: string;
  destinos: readonly Destino[];
  /** Which badge it shows, when any. */
  selo?: "modelos" | "caixa" | "pedidos" | "catalogo" | "conteudo";
}

export const MENU: readonly { titulo: string | null; entradas: readonly EntradaDoMenu[] }[] = [
  { titulo: null, entradas: [{ rotulo: "Visão geral", destinos: [{ secao: "visao-geral" }] }] },
  { titulo: "Operação", entradas: [
    { rotulo: "Caixa de entrada", destinos: [{ secao: "caixa" }], selo: "caixa" },
    { rotulo: "Pedidos", destinos: [{ secao: "pedidos" }], selo: "pedidos" },
    { rotulo: "Equipe e permissões", destinos: [{ secao: "equipe" }] },
  ] },
  { titulo: "Vitrine", entradas: [
    { rotulo: "Catálogo", selo: "catalogo", destinos: [
      { secao: "catalogo", aba: "Produtos" }, { secao: "vitrine", pagina: "catalogo", aba: "Publicação na Vitrine" }] },
    { rotulo: "Patrocinados", destinos: [{ secao: "vitrine", pagina: "campanhas" }] },
    { rotulo: "Links inteligentes", destinos: [{ secao: "vitrine", pagina: "links" }] },
    { rotulo: "Conteúdo", selo: "conteudo", destinos: [
      { secao: "vitrine", pagina: "copy", aba: "Textos e vídeos" },
      { secao: "vitrine", pagina: "influenciador", aba: "Influenciador virtual" },
      { secao: "vitrine", pagina: "conteudo", aba: "Parceiros" }] },
    { rotulo: "Afiliados", destinos: [
      { secao: "vitrine", pagina: "afiliados", aba: "Links de afiliado" },
      { secao: "vitrine", pagina: "programas", aba: "Programas conectados" }] },
  ] },
  { titulo: "Vender no Pirela", entradas: [
    { rotulo: "Carrinho e pagamentos", destinos: [{ secao: "pagamentos" }] },
    { rotulo: "Integrações (CRM)", destinos: [{ secao: "crm" }] },
  ] },
  { titulo: "Marketing", entradas: [{ rotulo: "Campanhas", destinos: [{ secao: "campanhas" }] }] },
  { titulo: "Configuração", entradas: [
    { rotulo: "Modelos de mensagem", destinos: [{ secao: "modelos" }], selo: "modelos" },
    { rotulo: "Contatos e consentimento", destinos: [{ secao: "contatos" }] },
    { rotulo: "Redes conectadas", destinos: [{ secao: "vitrine", pagina: "redes" }] },
    { rotulo: "Assinatura", destinos: [{ secao: "assinatura" }] },
  ] },
];

function leva(entrada: EntradaDoMenu, secao: Secao, pagina?: string | null): boolean {
  return entrada.destinos.some((d) => d.secao === secao && (secao !== "vitrine" || d.pagina === pagina));
}

/** The menu entry that leads to a destination. */
export function entradaDoDestino(secao: Secao, pagina?: string | null): EntradaDoMenu | undefined {
  return MENU.flatMap((g) => g.entradas).find((e) => leva(e, secao, pagina));
}

/** The title of the menu group a destination belongs to (null for the untitled first group). */
export function grupoDaSecao(secao: Secao, pagina?: string | null): string | null {
  return MENU.find((g) => g.entradas.some((e) => leva(e, secao, pagina)))?.titulo ?? null;
}

/**
 * A company's initials: words split at blanks, stripped of all but letters
 * and digits; two words give two first letters, one its first two characters.
 */
export function iniciais(nome: string, reserva = "B"): string {
  const palavras = nome.split(/\s+/).map((p) => p.replace(/[^\p{L}\p{N}]/gu, "")).filter((p) => p !== "");
  if (palavras.length === 0) return reserva;
  const texto = palavras.length >= 2 ? [...palavras[0]!][0]! + [...palavras[1]!][0]! : [...palavras[0]!].slice(0, 2).join("");
  return texto.toLocaleUpperCase("pt-BR");
}

const MOEDA = new Intl.NumberFormat("pt-BR", { style: "currency", currency: "BRL" });

/** An amount in cents as pt-BR money. */
export function reais(centavos: number): string {
  return MOEDA.format(centavos / 100).replace(/\u00a0/g, " ");
}

/** A share from 0 to 1 as a pt-BR percentage with at most one decimal. */
export function porcento(fracao: number): string {
  return `${new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 1 }).format(fracao * 100)}%`;
}

function doisDigitos(n: number): string {
  return String(n).padStart(2, "0");
}

/** dd/mm/aaaa of a date, in local time. */
export function dataCurta(valor: string | number | Date): string {
  const d = new Date(valor);
  if (Number.isNaN(d.getTime())) return "—";
  return `${doisDigitos(d.getDate())}/${doisDigitos(d.getMonth() + 1)}/${d.getFullYear()}`;
}

/** HH:MM of a time, in local time. */
export function hora(valor: string | number | Date): string {
  const d = new Date(valor);
  if (Number.isNaN(d.getTime())) return "—";
  return `${doisDigitos(d.getHours())}:${doisDigitos(d.getMinutes())}`;
}

/** dd/mm HH:MM. */
export function diaEHora(valor: string | number | Date): string {
  const d = new Date(valor);
  if (Number.isNaN(d.getTime())) return "—";
  return `${doisDigitos(d.getDate())}/${doisDigitos(d.getMonth() + 1)} ${hora(d)}`;
}

/** The paged table's range text. */
export function textoDoIntervalo(pagina: number, porPagina: number, total: number): string {
  if (total <= 0) return "Nenhum item";
  const de = (pagina - 1) * porPagina + 1;
  return `${de}–${Math.min(total, pagina * porPagina)} de ${total}`;
}
