// The account pages: sign-in, sign-up, the e-mail links and device pairing.
import "./contas.css";

export { PaginaEntrar } from "./componentes/PaginaEntrar";
export { PaginaCadastro } from "./componentes/PaginaCadastro";
export { PaginaConfirmar, PaginaRedefinirSenha } from "./componentes/PaginasDoLink";
export { PaginaParear } from "./componentes/PaginaParear";
export { gravarConvitePendente, lerConvitePendente, removerConvitePendente, CHAVE_DO_CONVITE } from "./regras";
