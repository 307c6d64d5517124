export { ProvedorDeSessao, useSessao, useSessaoOpcional, type Sessao, type EstadoDaSessao } from "./ProvedorDeSessao";
export { nomeDoNavegador } from "./navegador";
export { criarPasskey, obterPasskey, confirmarComPasskey } from "./passkey";
export { passkeyDisponivel, temPasskeyNoNavegador } from "./usePasskeyDisponivel";
export type { FalhaDeEntrada } from "./palavras";
export { PortaoDaSessao } from "./PortaoDaSessao";
export { useEu, type Eu } from "./useEu";
