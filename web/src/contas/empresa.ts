// The maker's company data and its data-protection officer: settings of the
// build, shown as they are. The terms and privacy addresses are the sign-up
// page's, so every page that links them agrees.
import { ENDERECO_DA_PRIVACIDADE, ENDERECO_DOS_TERMOS } from "./enderecos";
import { origemDaWeb } from "./regras";

const origem = origemDaWeb(undefined, "");

export interface DadosDaEmpresa {
  nome: string;
  cnpj: string;
  endereco: string;
  politica: string;
  termos: string;
  cookies: string;
  contato: string;
}

export interface EncarregadoDeDados {
  email: string;
  whatsapp: string;
  whatsappLink: string;
}

export const DADOS_DA_EMPRESA: DadosDaEmpresa = {
  nome: process.env.NEXT_PUBLIC_EMPRESA_NOME ?? "Pirela Tecnologia Ltda.",
  cnpj: process.env.NEXT_PUBLIC_EMPRESA_CNPJ ?? "00.000.000/0001-00",
  endereco: process.env.NEXT_PUBLIC_EMPRESA_ENDERECO ?? "São Paulo, SP, Brasil",
  politica: ENDERECO_DA_PRIVACIDADE,
  termos: ENDERECO_DOS_TERMOS,
  cookies: process.env.NEXT_PUBLIC_ENDERECO_DOS_COOKIES ?? `${origem}/cookies`,
  contato: process.env.NEXT_PUBLIC_EMPRESA_CONTATO ?? "contato@pirela.com.br",
};

export const ENCARREGADO_DE_DADOS: EncarregadoDeDados = {
  email: process.env.NEXT_PUBLIC_DPO_EMAIL ?? "dpo@pirela.com.br",
  whatsapp: process.env.NEXT_PUBLIC_DPO_WHATSAPP ?? "+55 11 4000-0000",
  whatsappLink: process.env.NEXT_PUBLIC_DPO_WHATSAPP_LINK ?? "https://wa.me/551140000000",
};
