// Rules of the educational account that need no screen: the registry card's
// formats, the application's and the mail server's checks, the limits that
// stop a request before it is sent.

export const LIMITE_DE_DOCUMENTOS = 5;
export const TAMANHO_MAXIMO_DO_DOCUMENTO = 5 * 1024 * 1024;
export const MAXIMO_DE_CONTATOS = 10;
export const MAXIMO_DE_ENDERECOS = 20;
export const INTERVALO_DO_TESTE_MS = 2000;

export const TIPOS_DE_DOCUMENTO: Readonly<Record<string, string>> = {
  "application/pdf": "PDF",
  "image/png": "PNG",
  "image/jpeg": "JPEG",
};

export const TIPOS_DE_ENDERECO = [
  { valor: "filial", rotulo: "Filial" },
  { valor: "unidade", rotulo: "Unidade / polo" },
  { valor: "correspondencia", rotulo: "Correspondência" },
  { valor: "cobranca", rotulo: "Cobrança" },
  { valor: "sede", rotulo: "Sede" },
] as const;

export const UFS = [
  "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
  "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO",
] as const;

export const PORTAS_DO_SMTP = [
  { valor: 587, rotulo: "587 (STARTTLS)" },
  { valor: 465, rotulo: "465 (TLS)" },
  { valor: 2525, rotulo: "2525" },
  { valor: 25, rotulo: "25" },
] as const;

export const EXEMPLO_DE_SERVIDOR = "smtp.exemplo.edu.br";
export const EXEMPLO_DE_REMETENTE = "secretaria@exemplo.edu.br";

export const digitos = (texto: string | null | undefined): string => (texto ?? "").replace(/\D/g, "");

/** 00.000.000/0000-00 for 14 digits; anything else as it came. */
export function formatarCnpj(texto: string): string {
  const d = digitos(texto);
  if (d.length !== 14) return texto;
  return `${d.slice(0, 2)}.${d.slice(2, 5)}.${d.slice(5, 8)}/${d.slice(8, 12)}-${d.slice(12)}`;
}

/** 00000-000 for 8 digits; anything else as it came. */
export function formatarCep(texto: string): string {
  const d = digitos(texto);
  return d.length === 8 ? `${d.slice(0, 5)}-${d.slice(5)}` : texto;
}

/** (00)00000-0000 for 11 digits, else (00)0000-0000. */
export function formatarTelefone(texto: string): string {
  const d = digitos(texto);
  if (d.length === 11) return `(${d.slice(0, 2)})${d.slice(2, 7)}-${d.slice(7)}`;
  return `(${d.slice(0, 2)})${d.slice(2, 6)}-${d.slice(6)}`;
}

/** "R$ 1.234,56" from an integer number of cents. */
export function formatarCapital(centavos: number): string {
  const texto = String(Math.trunc(Math.abs(centavos))).padStart(3, "0");
  const inteiro = texto.slice(0, -2).replace(/\B(?=(\d{3})+(?!\d))/g, ".");
  return `${centavos < 0 ? "-" : ""}R$ ${inteiro},${texto.slice(-2)}`;
}

/** 0000-0/00 for a 7-digit activity code; anything else as it came. */
export function formatarCnae(codigo: string): string {
  const d = digitos(codigo);
  return d.length === 7 ? `${d.slice(0, 4)}-${d.slice(4, 5)}/${d.slice(5)}` : codigo;
}

/** Day/month/year of a "YYYY-MM-DD…" date; anything else as it came. */
export function formatarDia(data: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(data);
  return m ? `${m[3]}/${m[2]}/${m[1]}` : data;
}

/** Only an active registration may ask; the registry's case does not matter. */
export const situacaoAtiva = (situacao: string | null | undefined): boolean =>
  (situacao ?? "").trim().toUpperCase() === "ATIVA";

// ---- the registry card

export interface Atividade {
  codigo: string;
  descricao: string;
}

export interface EnderecoDaReceita {
  logradouro: string;
  numero: string;
  complemento: string;
  bairro: string;
  municipio: string;
  uf: string;
  cep: string;
}

export interface CartaoCnpj {
  cnpj: string;
  razao_social: string;
  nome_fantasia: string;
  situacao: string;
  matriz_ou_filial: string;
  data_abertura: string;
  data_situacao: string;
  motivo_situacao: string;
  situacao_especial: string;
  natureza_juridica: string;
  porte: string;
  capital_social_centavos: number | null;
  optante_simples: boolean | null;
  optante_mei: boolean;
  atividade_principal: Atividade | null;
  atividades_secundarias: Atividade[];
  endereco: EnderecoDaReceita;
  telefones: string[];
  email: string;
  ente_federativo: string;
  fonte: string;
}

const atividade = (a: Atividade) => `${formatarCnae(a.codigo)} — ${a.descricao}`;

export function linhaDoEndereco(e: EnderecoDaReceita): string {
  return [
    [e.logradouro, e.numero].filter(Boolean).join(", "),
    e.complemento,
    e.bairro,
    [e.municipio, e.uf].filter(Boolean).join("/"),
    digitos(e.cep) ? `CEP ${formatarCep(e.cep)}` : "",
  ].filter(Boolean).join(" · ");
}

/** The card's rows in order; a row without a value is left out. */
export function linhasDoCartao(c: CartaoCnpj): [string, string][] {
  const simples = c.optante_simples === null && !c.optante_mei
    ? ""
    : `${c.optante_simples ? "Optante do Simples" : "Não optante do Simples"}${c.optante_mei ? " · MEI" : ""}`;
  const linhas: [string, string][] = [
    ["CNPJ", formatarCnpj(c.cnpj)],
    ["Matriz ou filial", c.matriz_ou_filial],
    ["Abertura", c.data_abertura ? formatarDia(c.data_abertura) : ""],
    ["Situação cadastral", [c.situacao, c.data_situacao ? formatarDia(c.data_situacao) : ""].filter(Boolean).join(" desde ")],
    ["Motivo da situação", c.motivo_situacao],
    ["Situação especial", c.situacao_especial],
    ["Natureza jurídica", c.natureza_juridica],
    ["Porte", c.porte],
    ["Capital social", c.capital_social_centavos === null ? "" : formatarCapital(c.capital_social_centavos)],
    ["Simples / MEI", simples],
    ["Atividade principal (CNAE)", c.atividade_principal ? atividade(c.atividade_principal) : ""],
    ["Atividades secundárias", c.atividades_secundarias.map(atividade).join("\n")],
    ["Endereço da sede", linhaDoEndereco(c.endereco)],
    ["Telefone na Receita", c.telefones.filter((t) => digitos(t) !== "").map(formatarTelefone).join(" · ")],
    ["E-mail na Receita", c.email],
    ["Ente federativo", c.ente_federativo],
  ];
  return linhas.filter(([, valor]) => valor !== "");
}

// ---- the application

export interface Contato {
  nome: string;
  cargo: string;
  email: string;
  telefone: string;
}

/** An address of the application: the registry's fields and its kind. */
export interface Endereco extends EnderecoDaReceita {
  tipo: string;
}

export type ErrosDoContato = Partial<Record<keyof Contato, string>>;
export type ErrosDoEndereco = Partial<Record<keyof Endereco, string>>;

export const novoContato = (c: Partial<Contato> = {}): Contato => ({ nome: "", cargo: "", email: "", telefone: "", ...c });
export const novoEndereco = (): Endereco => ({
  tipo: "filial", cep: "", logradouro: "", numero: "", complemento: "", bairro: "", municipio: "", uf: "",
});

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
export const emailValido = (texto: string): boolean => EMAIL.test(texto.trim());

export function errosDoContato(c: Contato): ErrosDoContato {
  const e: ErrosDoContato = {};
  if (c.nome.trim().length < 2) e.nome = "O nome de quem atende.";
  if (c.cargo.length > 80) e.cargo = "Até 80 caracteres.";
  if (!emailValido(c.email)) e.email = "Um e-mail válido.";
  const d = digitos(c.telefone).length;
  if (d !== 10 && d !== 11) e.telefone = "DDD e número.";
  return e;
}

const LIMITES_DO_ENDERECO: [keyof Endereco, number][] = [["numero", 20], ["complemento", 150], ["bairro", 80]];

export function errosDoEndereco(e: Endereco): ErrosDoEndereco {
  const r: ErrosDoEndereco = {};
  if (digitos(e.cep).length !== 8) r.cep = "8 dígitos.";
  if (e.logradouro.trim() === "") r.logradouro = "A rua.";
  for (const [campo, maximo] of LIMITES_DO_ENDERECO) {
    if (e[campo].length > maximo) r[campo] = `Até ${maximo} caracteres.`;
  }
  if (e.municipio.trim() === "") r.municipio = "A cidade.";
  if (!/^[A-Za-z]{2}$/.test(e.uf)) r.uf = "A UF.";
  return r;
}

export interface ErrosDoPedido {
  contatos: ErrosDoContato[];
  enderecos: ErrosDoEndereco[];
  semContato: string | null;
  termo: string | null;
}

export const vazio = (e: object): boolean => Object.keys(e).length === 0;

export function errosDoPedido(contatos: Contato[], enderecos: Endereco[], aceito: boolean): ErrosDoPedido {
  return {
    contatos: contatos.map(errosDoContato),
    enderecos: enderecos.map(errosDoEndereco),
    semContato: contatos.length === 0 ? "Ao menos um contato." : null,
    termo: aceito ? null : "Sem o termo, não há conta educacional.",
  };
}

export function pedidoValido(e: ErrosDoPedido): boolean {
  return e.semContato === null && e.termo === null && e.contatos.every(vazio) && e.enderecos.every(vazio);
}

export interface Pedido {
  cnpj: string;
  aceito: true;
  versao_do_termo: string;
  contatos: Contato[];
  enderecos: Endereco[];
}

/** The body of the ask: trimmed texts, phones and postal codes as digits. */
export function montarPedido(cnpj: string, versao: string, contatos: Contato[], enderecos: Endereco[]): Pedido {
  return {
    cnpj: digitos(cnpj),
    aceito: true,
    versao_do_termo: versao,
    contatos: contatos.map((c) => ({ nome: c.nome.trim(), cargo: c.cargo.trim(), email: c.email.trim(), telefone: digitos(c.telefone) })),
    enderecos: enderecos.map((e) => ({
      tipo: e.tipo,
      cep: digitos(e.cep),
      logradouro: e.logradouro.trim(),
      numero: e.numero.trim(),
      complemento: e.complemento.trim(),
      bairro: e.bairro.trim(),
      municipio: e.municipio.trim(),
      uf: e.uf.toUpperCase(),
    })),
  };
}

// ---- the mail server

export type Seguranca = "starttls" | "tls";

export interface FormularioDoSmtp {
  host: string;
  porta: number;
  seguranca: Seguranca;
  usuario: string;
  senha: string;
  remetente: string;
}

export type ErrosDoSmtp = Partial<Record<keyof FormularioDoSmtp, string>>;

export function errosDoSmtp(f: FormularioDoSmtp): ErrosDoSmtp {
  const e: ErrosDoSmtp = {};
  if (f.host.trim() === "") e.host = `O servidor de e-mail (${EXEMPLO_DE_SERVIDOR}).`;
  if (!Number.isInteger(f.porta)) e.porta = "A porta.";
  if (f.usuario.length > 320) e.usuario = "Até 320 caracteres.";
  if (f.senha.length > 512) e.senha = "Até 512 caracteres.";
  if (!emailValido(f.remetente)) e.remetente = "O endereço que sai como remetente.";
  return e;
}

/** The PUT body: blank user or password go as null (a blank password keeps the stored one). */
export function corpoDoSmtp(f: FormularioDoSmtp) {
  return {
    host: f.host.trim(),
    porta: f.porta,
    seguranca: f.seguranca,
    usuario: f.usuario.trim() === "" ? null : f.usuario.trim(),
    senha: f.senha === "" ? null : f.senha,
    remetente: f.remetente.trim(),
  };
}

export type EstadoDoTeste = "pedido" | "ok" | "falhou" | null;

export function linhaDoTeste(teste: EstadoDoTeste, motivo: string | null): string {
  switch (teste) {
    case "ok": return "O teste chegou: os comunicados sairão por este servidor.";
    case "falhou": return `O teste não saiu: ${motivo || "motivo desconhecido"}.`;
    case "pedido": return "Enviando o teste para o seu e-mail…";
    default: return "Envie um teste antes do primeiro comunicado.";
  }
}
