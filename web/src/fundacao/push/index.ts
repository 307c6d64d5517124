export { inscreverPush, desinscreverPush, registrarTrabalhador, registroDoTrabalhador, suportaPush, type DesfechoDaInscricao } from "./push";
