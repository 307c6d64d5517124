// The realtime gateway's shell around the client core: the connection and
// the page hook that owns one per library instance.
export {
  ConexaoDoGateway,
  motivoDoFechamento,
  lerRetryAfter,
  MOTIVOS_DE_FECHAMENTO,
  type AvisoDoGateway,
  type Despachante,
  type EnderecosDoGateway,
  type EstadoDaConexao,
  type SituacaoDoEnvio,
} from "./ConexaoDoGateway";
export { useGateway, INTENTS_DA_PAGINA, type GatewayDaPagina, type EnvioEmVoo, type OpcoesDoGateway } from "./useGateway";
