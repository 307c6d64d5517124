// Conversations with companies and the business-store layer (cart, checkout,
// orders) that the showcase reuses.
export * from "./loja";
export * from "./ganchos";
export {
  reais, idDaConsulta, rotaDaEmpresa, textoDosHorarios, progressoDoPedido, errosDaNota, compradorDaNota, notaDoComprador,
  rodapeDoPagamento, nomeDoGateway, textoDaExpiracao, enderecoDePagamento, UFS, NOTA_VAZIA,
  type TelaDaEmpresa as NomeDaTelaDaEmpresa, type FormularioDaNota, type ErrosDaNota, type ProgressoDoPedido,
} from "./regras";
export { ListaDeEmpresas } from "./ListaDeEmpresas";
export { TelaDaEmpresa, consultaDaEmpresa, type ConsultaDaEmpresa } from "./TelaDaEmpresa";
export { CarrinhoDaLoja } from "./CarrinhoDaLoja";
export { PagamentoDaLoja } from "./PagamentoDaLoja";
export { CatalogoDaLoja } from "./CatalogoDaLoja";
export { CartaoDoPedido } from "./ConversaComEmpresa";
