export * from "./ponte";
export * from "./arquivos";
export * from "./notificacoes";
export { useBaixarArquivo } from "./useBaixarArquivo";
export { useAbreComOSistema } from "./useAbreComOSistema";
