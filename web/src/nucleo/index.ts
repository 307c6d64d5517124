export { carregar, type ModuloDoNucleo } from "./carregar";
export { NucleoDoCliente, sementeAleatoria } from "./NucleoDoCliente";
export { ProvedorDeNucleo, useNucleo, OuvintesPorNome, type ValorDoNucleo, type EstadoDoGateway, type MensagemEmVoo, type MudancaDeVoz } from "./ProvedorDeNucleo";
export { CacheDeMarcacao, LIMITE_DO_CACHE_DE_MARCACAO, type NoDeMarcacao } from "./marcacao";
export { mensagemDoCampo, refinarCampo, type CampoValidado } from "./campos";
export { testarAutomod, type RegraDoAutomod, type ResultadoDoAutomod } from "./automod";
export { obter_prova, com_prova, TAMANHO_DO_LOTE, type Prova } from "./prova";
