// Servers, members, roles and permissions, the drawing of message bodies and
// the context menu: what every server page is built on.
import "./servidores.css";
import "./configuracoes/configuracoes.css";

export * from "./permissoes";
export * from "./tipos";
export * as apiDosServidores from "./api";
export {
  useMeusServidores, useMembros, useMembrosPaginados, useMembrosPorConta, usePapeis, usePode, useExplicacao,
  useEducacionalAprovado,
} from "./ganchos";
export {
  DialogoCriarServidor, DialogoConvite, DialogoApelido, DialogoSairDoServidor, linkDoConvite,
} from "./componentes/DialogosDoServidor";
export { NomeTingido, useItensDeCargos, DialogoDePermissoes, type CanalParaExplicar } from "./componentes/Cargos";
export { Contador, AoVivo, SeloDeTipo, ChipDeCargo, SeloDeIdade, ChipDeSituacao } from "./componentes/Selos";
export {
  ConteudoMarcado, EmojiDoServico, EmojiEmTexto, DialogoDeSaida, soEmojiGrande, abrirFora,
} from "./marcacao/ConteudoMarcado";
export { emojiDoServico, imagemDoEmoji, hostDoLink, type EmojiDoCatalogo } from "./marcacao/emojis";
export {
  ProvedorDeAutores, useContextoDeAutores, CONTEXTO_VAZIO, type ContextoDeAutores,
} from "./marcacao/ContextoDeAutores";
export { MenuDeContexto, type PropsDoMenuDeContexto } from "./menu/MenuDeContexto";
export { posicaoDoMenu, LARGURA_DO_MENU, TELA_ESTREITA, type ItemDoMenu } from "./menu/itens";
export { PaginaDosCanais } from "./pagina/PaginaDosCanais";
export { definirMotorDaSala, definirAbridorDeConversa, type MotorDaSala, type AbridorDeConversa } from "./canais/sala";
export type { Canal, LeituraDoCanal, Sobreposicao } from "./canais/modelo";
export { PaginaDoServidor } from "./configuracoes/PaginaDoServidor";
export { PaginaDaTurma } from "./turma/PaginaDaTurma";
export { useModeracaoDoMembro, useMenuDoMembroComModeracao } from "./moderacao/useModeracaoDoMembro";
export { comModeracao, itensDeModeracao, DURACOES_DO_CASTIGO } from "./moderacao/itens";
export { RegistroDaDenuncia } from "./moderacao/RegistroDaDenuncia";
export {
  DialogoDeDenuncia, CATEGORIAS_DA_DENUNCIA, type AlvoDaDenuncia, type AnexoDenunciado,
} from "./moderacao/DialogoDeDenuncia";
export { ProtecaoContraAssedio } from "./moderacao/ProtecaoContraAssedio";
