// The shopping showcase: its home and catalogue, the product page, the comparison, favourites and alerts, the rating
// explanation, the partnership claims, and the pieces its other pages and the app reuse.
import "./vitrine.css";

export { PaginaVitrine, PaginaMaiorDeIdade } from "./componentes/PaginaVitrine";
export { PaginaDoScore, PaginaDosVinculos } from "./componentes/PaginasDoScore";
export { CabecalhoDaVitrine, CabecalhoDaVitrineComSessao, BuscaDaVitrine } from "./componentes/Cabecalho";
export { CartaoDaLista, CartaoDaGrade, CaixaDoPatrocinado } from "./componentes/Cartoes";
export { ChipDoScore, AnelDoScore, ImagemDoProduto } from "./componentes/Pecas";
export { BarraDeComparacao } from "./componentes/BarraDeComparacao";
export { CatalogoCompleto } from "./componentes/CatalogoCompleto";
export { PainelDoProduto } from "./componentes/PainelDoProduto";
export { PaginaDoProduto } from "./componentes/PaginaDoProduto";
export { FichaDoProduto } from "./componentes/FichaDoProduto";
export { PaginaDeComparacao, TabelaDeComparacao } from "./componentes/PaginaDeComparacao";
export { PaginaDosFavoritos, CaixaDeFavorito, DialogoDeAlerta } from "./componentes/Favoritos";
export { PaginaDoCarrinho, BotaoComprar } from "./componentes/Carrinho";
export { SecoesDoApp, LinkDaVitrine, secaoDoApp, type SecaoDoApp } from "./componentes/SecoesDoApp";
export { useEstadoDaVitrine, abrirAssistente, fecharAssistente, CHAVE_DA_VITRINE, VERSAO_DA_VITRINE, type EstadoDaVitrine } from "./estado";
export { useProduto, useStatusDaVitrine, lerJanela, caminhoDoProduto } from "./api";
export * from "./regras";
export type * from "./tipos";
export { enviarPergunta, novoNonce } from "./assistente";
export { lerRespostaEmFluxo, LeitorDeEventos } from "./fluxo";
export { VistaDoAssistente } from "./componentes/VistaDoAssistente";
export { CatalogoDaConversa } from "./componentes/CatalogoDaConversa";
export { PlayerDeVideo } from "./componentes/PlayerDeVideo";
