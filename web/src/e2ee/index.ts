// The page's entry to the encrypted direct messages: the engine and the
// encryption library's typings. Every `aparelho` must be freed with `free()`
// when its guarded operation ends; the module frees a forgotten one when the
// page's garbage collector drops it.
export { carregarE2ee } from "./carregar";
export type {
  ModuloE2ee,
  ConstrutorDeAparelho,
  MensagemDeErroE2ee,
  aparelho,
  adicao,
  recebimento,
} from "../nucleo/gerado/tuq_e2ee_wasm";
export {
  com_aparelho,
  publicar_pacotes,
  sincronizar_dm,
  enviar_dm,
  criar_dm,
  reiniciar_dm,
  canal_da_conta,
  importar_do_canal,
  fazer_backup,
  nova_chave,
  estado_do_backup,
  restaurar_backup,
  dispositivo_local,
  previa_para_notificacao,
  mensagens_da_dm,
  mensagens_da_conta,
  listar_aparelhos,
  remover_aparelho,
  type Sincronizacao,
} from "./motor";
export {
  PREFIXO_ACAO,
  PREFIXO_ANEXO,
  PREFIXO_CHAMADA,
  PREFIXO_HISTORICO,
  TEXTO_ILEGIVEL,
  previaDaMensagem,
  type MensagemLocal,
  type AnexoCifrado,
  type CodigoDeAviso,
} from "./formatos";
export { compararIds } from "./ordem";
export { chaves as chavesDoBanco, NOME_DO_BANCO } from "./banco";
export type { AparelhoDaConta } from "./rest";
export { HistoricoDaConta } from "./HistoricoDaConta";
export { TelaDaLigacao } from "./TelaDaLigacao";
export { usarLigacao } from "./chamada";
export { ChamadaGlobal } from "./ChamadaGlobal";
export {
  usarSala,
  listasDasSalas,
  TEXTOS_DA_SALA,
  CHAVE_DA_SALA,
  type EstadoDaSala,
  type ChamadaDaSala,
  type SituacaoDaSala,
  type Estatisticas,
  type ResultadoDeAssistir,
} from "./sala";
export { restDaSala } from "./rest-de-voz";
export { unirPorConta, type ParticipanteDeVoz, type ListaDaSala, type ResultadoDoEvento } from "./participantes";
export {
  TEMPO_DE_TOQUE,
  TEXTOS_DA_LIGACAO,
  type EstadoDaLigacao,
  type FaseDaLigacao,
} from "./ligacao";
export { lerSinal, linhaDoSinal, previaDoSinal, type SinalDeChamada } from "./sinais";
export {
  abrir_microfone,
  microfone_da_conversa,
  medir_nivel,
  listar_dispositivos,
  rotear_saida,
  escolheSaida,
  type Microfone,
} from "./microfone";
export {
  lerDispositivosDeVoz,
  gravarDispositivosDeVoz,
  lerSupressao,
  gravarSupressao,
  type DispositivosDeVoz,
  type ModoDeSupressao,
} from "./ajustes-de-voz";
export { AVISO_SEM_WEBRTC, temWebRtc } from "./webrtc";
export {
  aplicarAcoes,
  eCompacta,
  selo,
  previaDaConversa,
  nomeDaConversa,
  dmDaConsulta,
  tamanhoLegivel,
  escolherArquivos,
  textoDaFalhaDeAnexo,
  type MensagemMostrada,
  type FalhaDeAnexo,
} from "./conversa";
export { PaginaDasMensagens } from "./PaginaDasMensagens";
// The composer's and the message views' shared pieces.
export { anexoEmTexto, lerAnexos, type Resposta, type MensagemLida } from "./formatos";
export {
  cifrar_anexo,
  decifrar_anexo,
  subir_anexos_da_dm,
  baixar_anexo_da_dm,
  denunciar_midia,
  relatar_falha_de_download,
  comoMostrar,
  FalhaAoBaixar,
  type ArquivoParaSubir,
  type ComoMostrar,
} from "./anexos";
export {
  AnexoDaDm,
  AnexosDaDm,
  AnexosDoCanal,
  PreviaDeTexto,
  useUrlDoAnexo,
  caixaDaImagem,
  duracaoLegivel,
  type AnexoDoCanal,
  type BaixadorDoCanal,
} from "./componentes/Anexos";
export { SeletorDeEmoji, PreviaDeEmojis, EmojiMostrado } from "./componentes/SeletorDeEmoji";
export { carregarEmojis, buscarEmojis, emojiProprio, guardarRecente, lerRecentes, CHAVE_DOS_RECENTES } from "./emojis";
export { useMencoes, ListaDeMencoes, type Mencoes } from "./componentes/Mencoes";
export {
  gatilhoDaMencao,
  ordenarCandidatos,
  inserirMencao,
  formaDaMencao,
  MAXIMO_DE_SUGESTOES,
  type CandidatoDeMencao,
  type TipoDeMencao,
  type Gatilho,
} from "./mencoes";
export {
  ZonaDeSoltar,
  useSelecao,
  BarraDeSelecao,
  CaixaDeSelecao,
  useFimDaFita,
  textoDaSelecao,
  type Selecao,
  type AcaoDaSelecao,
} from "./componentes/Conversas";
export { GravadorDeVoz } from "./componentes/GravadorDeVoz";
export { gravarVoz, vozParaEnviar, NOME_DA_MENSAGEM_DE_VOZ, VOZ_MAXIMA_MS } from "./voz";
export { AvisoDeLinkDoApp, EmbedDeApp, MensagemDeModelo, PreviaDeLinkDaMensagem } from "./componentes/Conteudos";
export {
  primeiroLink,
  buscarPreviaDeLink,
  lerEmbed,
  linkAbrivel,
  type EmbedDoApp,
  type ModeloDeMensagem,
  type BotaoDeApp,
  type PreviaDeLink,
} from "./conteudos";
export {
  usarAoVivo,
  criarAoVivo,
  reagirAoVivo,
  useMensagemAoVivo,
  aplicarReacao,
  aplicarReacaoLocal,
  lerReacoes,
  EVENTOS_AO_VIVO,
  type EstadoAoVivo,
  type DadosAoVivo,
  type Reacao,
  type MudancaDeReacao,
} from "./ao-vivo";
export { useEventosAoVivo } from "./eventos-ao-vivo";
export * as clienteDoCanal from "./cliente-do-canal";
export { EnvioCancelado, AnexoRecusado, TEXTO_DA_RECUSA_DO_ANEXO, consultasDoCanal, type FiltrosDaBusca, type OpcoesDoEnvio } from "./cliente-do-canal";
export { interpretarBusca, buscaPronta, nomeDaBusca, type FiltrosDeBusca, type MembroDaBusca, type CanalDaBusca } from "./busca";
export {
  lerSituacao,
  textoDaSituacao,
  REACOES_RAPIDAS,
  rotuloDaReacao,
  dicaDaReacao,
  instanteDoId,
  quandoFoi,
  mencionaAConta,
  paraEdicao,
  paraEnvio,
  mencaoNaEdicao,
  type SituacaoDaLinha,
  type Troca,
  type NomesParaEdicao,
} from "./linha";
export {
  LinhaDaMensagem,
  type PropsDaLinha,
  type AutorDaLinha,
  type CitacaoDaLinha,
} from "./LinhaDaMensagem";
export * from "./empresas";
export { encaminhar, encaminhar_arquivos_para_dm, type ParaEncaminhar } from "./encaminhar";
