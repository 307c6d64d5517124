// The account pages: sign-in, sign-up, the e-mail links, device pairing,
// the settings page with account security, the protection of minors and the
// educational account, and the pages a link leads to (invite, friend code,
// privacy) with the client core's diagnostic page, and the user panel of the
// side bar.
import "./contas.css";
import "./perfil/perfil.css";
import "./configuracoes/ajustes.css";

export { PaginaEntrar } from "./componentes/PaginaEntrar";
export { PaginaCadastro } from "./componentes/PaginaCadastro";
export { PaginaConfirmar, PaginaRedefinirSenha } from "./componentes/PaginasDoLink";
export { PaginaParear } from "./componentes/PaginaParear";
export { gravarConvitePendente, lerConvitePendente, removerConvitePendente, CHAVE_DO_CONVITE, origemDaWeb } from "./regras";
export { PaginaConfiguracoes } from "./configuracoes/PaginaConfiguracoes";
export { BlocoDeAcesso, BlocoDoTelefone } from "./configuracoes/SecaoConta";
export { LinhaDeChave } from "./configuracoes/Pecas";
export { PainelDoUsuario } from "./configuracoes/PainelDoUsuario";
export { SECOES_DAS_CONFIGURACOES, ROTULOS_DA_FAIXA, TITULOS_DAS_PROTECOES, CATEGORIAS_DE_DENUNCIA, rotuloDaCategoria, lerFaixa, type Faixa } from "./configuracoes/regras";
export { DADOS_DA_EMPRESA, ENCARREGADO_DE_DADOS, type DadosDaEmpresa, type EncarregadoDeDados } from "./empresa";
export { PaginaConvite } from "./paginas/PaginaConvite";
export { PaginaAdicionar } from "./paginas/PaginaAdicionar";
export { PaginaPrivacidade } from "./paginas/PaginaPrivacidade";
export { PaginaDiagnostico } from "./paginas/PaginaDiagnostico";
