export * from "./constantes";
export * from "./cores";
export * from "./presenca";
export * from "./avatares";
export * from "./sons";
export * from "./porta";
export { Icone, type PropsDoIcone } from "./Icone";
export { Avatar, type PropsDoAvatar } from "./Avatar";
export { CAMINHOS_DOS_ICONES, type NomeDoIcone } from "./icones";
