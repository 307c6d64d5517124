import "./kit.css";
export * from "./constantes";
export * from "./cores";
export * from "./presenca";
export * from "./avatares";
export * from "./sons";
export * from "./porta";
export { Icone, type PropsDoIcone } from "./Icone";
export { Avatar, type PropsDoAvatar } from "./Avatar";
export { CAMINHOS_DOS_ICONES, type NomeDoIcone } from "./icones";
export { Logo, RostoDoPirela } from "./Marca";
export { IconeDoCelular, IconesDoCelular, CAMINHOS_DO_CELULAR, type NomeDoIconeDoCelular } from "./IconesDoCelular";
export { Botao, type PropsDoBotao } from "./Botao";
export { Carregando, FalhaAoCarregar, SemAcesso, Vazio, type PropsDaFalhaAoCarregar } from "./Estados";
export { Dialogo, DialogoDeConfirmacao, type PropsDoDialogo, type PropsDaConfirmacao } from "./Dialogo";
export { Campo, AreaDeTexto, type PropsDoCampo, type PropsDaAreaDeTexto } from "./Campo";
export {
  Selecao, Abas, Interruptor,
  type OpcaoDaSelecao, type PropsDaSelecao, type Aba, type PropsDasAbas, type PropsDoInterruptor,
} from "./Escolhas";
export * from "./tons";
