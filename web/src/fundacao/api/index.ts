export { chamarApi, chamarApiEmFluxo, lerBytesDaApi, FalhaDaApi, SemRede, lerTentarEm } from "./cliente";
export * from "./operacoes";
export { chavesDeConsulta } from "./chaves";
export { explicarFalha } from "./explicarFalha";
export { ProvedorDeDados } from "./ProvedorDeDados";
export { criarClienteDeDados } from "./dados";
