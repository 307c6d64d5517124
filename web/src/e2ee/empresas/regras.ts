// The pure decisions of the business views: money, opening hours, order
// progress, the invoice form's rules and the query values they accept.
import type { Comprador, ConversaDeEmpresa, HorarioDaEmpresa, MensagemDaEmpresa, ResumoDoPedido } from "./loja";

const REAIS = new Intl.NumberFormat("pt-BR", { style: "currency", currency: "BRL" });

/** Centavos as Brazilian reais ("R$ 12,50"). */
export function reais(centavos: number): string {
  return REAIS.format(centavos / 100);
}

const LIMITE_DE_ID = 2n ** 63n;

/**
 * A query value that names an account or an order: only a decimal id below
 * 2^63 is taken, anything else is as if absent (it would reach a REST path).
 */
export function idDaConsulta(valor: string | null | undefined): string | null {
  if (!valor || !/^[0-9]{1,19}$/.test(valor)) return null;
  return BigInt(valor) < LIMITE_DE_ID ? valor : null;
}

export type TelaDaEmpresa = "conversa" | "catalogo" | "carrinho" | "pagamento";

export function telaDaConsulta(valor: string | null | undefined): TelaDaEmpresa {
  return valor === "catalogo" || valor === "carrinho" || valor === "pagamento" ? valor : "conversa";
}

/** The address of a business view inside "/mensagens". */
export function rotaDaEmpresa(empresa: string, tela: TelaDaEmpresa = "conversa", extra: Record<string, string> = {}): string {
  const busca = new URLSearchParams({ empresa });
  if (tela !== "conversa") busca.set("tela", tela);
  for (const [k, v] of Object.entries(extra)) busca.set(k, v);
  return `/mensagens?${busca}`;
}

const DIAS = ["dom", "seg", "ter", "qua", "qui", "sex", "sáb"];

/**
 * Opening hours in groups: consecutive days with the same hours merged
 * ("Seg a sex, 08:00 às 18:00 · sáb, 09:00 às 13:00").
 */
export function textoDosHorarios(horarios: readonly HorarioDaEmpresa[]): string {
  const dias = horarios.filter((h) => h.dia >= 0 && h.dia <= 6).slice().sort((a, b) => a.dia - b.dia);
  const grupos: { de: number; ate: number; abre: string; fecha: string }[] = [];
  for (const h of dias) {
    const ultimo = grupos[grupos.length - 1];
    if (ultimo && ultimo.ate + 1 === h.dia && ultimo.abre === h.abre && ultimo.fecha === h.fecha) ultimo.ate = h.dia;
    else grupos.push({ de: h.dia, ate: h.dia, abre: h.abre, fecha: h.fecha });
  }
  const texto = grupos
    .map((g) => `${DIAS[g.de]}${g.ate !== g.de ? ` a ${DIAS[g.ate]}` : ""}, ${g.abre} às ${g.fecha}`)
    .join(" · ");
  return texto.charAt(0).toLocaleUpperCase("pt-BR") + texto.slice(1);
}

const INDICE_DO_PASSO: Record<string, number> = { pago: 0, preparo: 1, pronto: 2, saiu: 2, concluido: 3 };

const OUTROS_ESTADOS: Record<string, string> = {
  "aguardando-pagamento": "Aguardando o pagamento",
  expirado: "O Pix expirou sem pagamento",
  cancelado: "Cancelado · o reembolso foi solicitado",
  reembolsado: "Reembolsado",
};

export type ProgressoDoPedido =
  | { tipo: "passos"; passos: { rotulo: string; feito: boolean }[] }
  | { tipo: "texto"; texto: string };

/** The order card's progress: the steps done up to the status, or the status's words. */
export function progressoDoPedido(status: string, recebimento: string): ProgressoDoPedido {
  const indice = INDICE_DO_PASSO[status];
  if (indice === undefined) return { tipo: "texto", texto: OUTROS_ESTADOS[status] ?? status };
  const rotulos = recebimento === "entrega" ? ["Pago", "Em preparo", "Saiu", "Entregue"] : ["Pago", "Em preparo", "Pronto", "Retirado"];
  return { tipo: "passos", passos: rotulos.map((rotulo, i) => ({ rotulo, feito: i <= indice })) };
}

export function contarItens(itens: ResumoDoPedido["itens"]): number {
  if (typeof itens === "number") return itens;
  return itens.reduce((soma, i) => soma + (typeof i.qtd === "number" ? i.qtd : 1), 0);
}

export const NOMES_DOS_MEIOS: Record<string, string> = { pix: "Pix", cartao: "Cartão", boleto: "Boleto" };

export function itensPorExtenso(n: number): string {
  return `${n} ${n === 1 ? "item" : "itens"}`;
}

/** Ids of the order messages that draw the order card: the first one of each order. */
export function primeirasDosPedidos(mensagens: readonly MensagemDaEmpresa[]): Set<string> {
  const vistos = new Set<string>();
  const primeiras = new Set<string>();
  for (const m of mensagens) {
    const pedido = m.tipo === "pedido" ? m.conteudo?.pedido_id : null;
    if (!pedido || vistos.has(pedido)) continue;
    vistos.add(pedido);
    primeiras.add(m.id);
  }
  return primeiras;
}

/** A template body: the spans between single asterisks are bold. */
export function trechosEmNegrito(texto: string): { texto: string; negrito: boolean }[] {
  const saida: { texto: string; negrito: boolean }[] = [];
  const re = /\*([^*\n]+)\*/g;
  let inicio = 0;
  for (const m of texto.matchAll(re)) {
    if (m.index > inicio) saida.push({ texto: texto.slice(inicio, m.index), negrito: false });
    saida.push({ texto: m[1]!, negrito: true });
    inicio = m.index + m[0].length;
  }
  if (inicio < texto.length) saida.push({ texto: texto.slice(inicio), negrito: false });
  return saida;
}

/** The business list filtered by a search term in the name or the handle. */
export function filtrarEmpresas(lista: readonly ConversaDeEmpresa[], termo: string): ConversaDeEmpresa[] {
  const t = termo.trim().toLocaleLowerCase("pt-BR").replace(/^@/, "");
  if (!t) return [...lista];
  return lista.filter((c) => c.nome_fantasia.toLocaleLowerCase("pt-BR").includes(t) || c.handle.toLocaleLowerCase("pt-BR").includes(t));
}

/** A business list row's second line. */
export function previaDaEmpresa(c: ConversaDeEmpresa): string {
  if (!c.ultima) return `@${c.handle}`;
  const texto = c.ultima.texto.replace(/\*/g, "");
  return c.ultima.autor_tipo === "cliente" ? `Você: ${texto}` : texto;
}

const DIAS_CURTOS = ["Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"];

/** The time of a business row: hours and minutes today, else the short weekday. */
export function horaDaEmpresa(em: string, agora: number): string {
  const d = new Date(em);
  if (Number.isNaN(d.getTime())) return "";
  const hoje = new Date(agora);
  if (d.getFullYear() === hoje.getFullYear() && d.getMonth() === hoje.getMonth() && d.getDate() === hoje.getDate()) {
    return horaCurta(em);
  }
  return DIAS_CURTOS[d.getDay()]!;
}

export function horaCurta(em: string): string {
  const d = new Date(em);
  if (Number.isNaN(d.getTime())) return "";
  return `${String(d.getHours()).padStart(2, "0")}:${String(d.getMinutes()).padStart(2, "0")}`;
}

export function contagemCurta(n: number): string {
  return n > 99 ? "99+" : String(n);
}

/** "Expira em 14:07.", counting from the order's expiry. */
export function textoDaExpiracao(expira: string | null, agora: number): string {
  const fim = expira ? new Date(expira).getTime() : Number.NaN;
  if (Number.isNaN(fim)) return "Expira em 15 min.";
  const resto = Math.max(0, Math.floor((fim - agora) / 1000));
  return `Expira em ${Math.floor(resto / 60)}:${String(resto % 60).padStart(2, "0")}.`;
}

/** The states of an invoice address, in order. */
export const UFS = [
  "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
  "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO",
] as const;

export function ufValida(uf: string): boolean {
  return /^[A-Z]{2}$/.test(uf);
}

export interface FormularioDaNota {
  nome: string;
  documento: string;
  cep: string;
  logradouro: string;
  numero: string;
  complemento: string;
  bairro: string;
  uf: string;
  municipio: string;
}

export const LIMITES_DA_NOTA: Record<keyof FormularioDaNota, number> = {
  nome: 60, documento: 18, cep: 9, logradouro: 60, numero: 60, complemento: 60, bairro: 60, uf: 2, municipio: 20,
};

export const NOTA_VAZIA: FormularioDaNota = {
  nome: "", documento: "", cep: "", logradouro: "", numero: "", complemento: "", bairro: "", uf: "", municipio: "",
};

const digitos = (t: string) => t.replace(/\D/g, "");

/** The stored buyer data in the form's shape. */
export function notaDoComprador(c: Comprador | null | undefined): FormularioDaNota {
  if (!c) return NOTA_VAZIA;
  const e = c.endereco;
  return {
    nome: c.nome ?? "", documento: c.documento ?? "", cep: e?.cep ?? "", logradouro: e?.logradouro ?? "",
    numero: e?.numero ?? "", complemento: e?.complemento ?? "", bairro: e?.bairro ?? "",
    uf: e?.uf ?? "", municipio: e?.municipio_ibge ?? "",
  };
}

export type ErrosDaNota = Partial<Record<keyof FormularioDaNota, string>>;

/** The invoice form's rules; an empty answer means the form can go. */
export function errosDaNota(f: FormularioDaNota): ErrosDaNota {
  const erros: ErrosDaNota = {};
  for (const [campo, limite] of Object.entries(LIMITES_DA_NOTA) as [keyof FormularioDaNota, number][]) {
    if (f[campo].length > limite) erros[campo] = `Use no máximo ${limite} caracteres.`;
  }
  if (!f.nome.trim()) erros.nome = "Informe o nome para a nota.";
  const doc = digitos(f.documento);
  if (!erros.documento && doc.length !== 11 && doc.length !== 14) erros.documento = "Informe um CPF (11 dígitos) ou CNPJ (14 dígitos).";
  if (!erros.cep && digitos(f.cep).length !== 8) erros.cep = "O CEP tem 8 dígitos.";
  if (!f.logradouro.trim()) erros.logradouro = "Informe a rua.";
  if (!f.bairro.trim()) erros.bairro = "Informe o bairro.";
  if (!(UFS as readonly string[]).includes(f.uf)) erros.uf = "Escolha a UF.";
  else if (!f.municipio) erros.municipio = "Escolha a cidade.";
  return erros;
}

/** The buyer as the checkout sends it: documents and CEP in digits only. */
export function compradorDaNota(f: FormularioDaNota): Comprador {
  const complemento = f.complemento.trim();
  return {
    nome: f.nome.trim(),
    documento: digitos(f.documento),
    endereco: {
      logradouro: f.logradouro.trim(),
      numero: f.numero.trim() || "S/N",
      complemento: complemento === "" ? null : complemento,
      bairro: f.bairro.trim(),
      cep: digitos(f.cep),
      municipio_ibge: f.municipio,
      uf: f.uf,
    },
  };
}

/** The checkout's footer; a missing gateway reads as a generic name, never a placeholder. */
export function rodapeDoPagamento(gateway: string | null | undefined, loja: string): string {
  return `Pagamento processado por ${nomeDoGateway(gateway)}. O pedido vai para o sistema da ${loja}.`;
}

export function nomeDoGateway(gateway: string | null | undefined): string {
  return gateway && gateway.trim() ? gateway.trim() : "gateway de pagamento";
}

/** The invoice address in one line. */
export function textoDoEndereco(endereco: unknown): string {
  if (typeof endereco === "string") return endereco;
  if (!endereco || typeof endereco !== "object") return "";
  const e = endereco as Record<string, unknown>;
  const partes = [e.logradouro, e.numero, e.complemento, e.bairro, e.cidade ?? e.municipio, e.uf];
  return partes.filter((p) => typeof p === "string" && p.trim() !== "").join(", ");
}

/** A payment address from the network, kept only when it is a web address. */
export function enderecoDePagamento(url: string | null | undefined): string | null {
  if (!url) return null;
  try {
    const u = new URL(url);
    return u.protocol === "https:" || u.protocol === "http:" ? u.href : null;
  } catch {
    return null;
  }
}

/** The statuses of an order whose payment went through. */
export function pedidoPago(status: string): boolean {
  return status in INDICE_DO_PASSO;
}
